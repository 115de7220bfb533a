#include <malloc.h>

#include <iostream>

#include "app/AppOptions.h"
#include "app/GameApp.h"
#include "app/render/ImageLibrary.h"
#include "app/window/SdlSession.h"
#include "platform/posix/PosixSystem.h"
#include "scenes/AssetFiles.h"
#include "tools/bot/ToolCommands.h"

int main(int argc, char** argv) {
    platform::PosixSystem system;
    SetAssetFolders(system.Environment("DICESIEGE_ASSETS").value_or(""), system.ProgramFile().parent_path());
    // before any thread starts: the tools share their plays out over forked processes
    if (argc > 1 && IsToolCommand(argv[1])) return RunToolCommand(argc, argv);
    // Pictures, their textures and sound buffers are large blocks, often made on one thread and freed on
    // another: kept out of the heaps, they go back to the system when freed, instead of the heaps
    // growing to the largest ever held (glibc's threshold would otherwise rise with each one freed).
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    render::images::StartLoading();
    window::SdlSession::KeepInputMethodOut();
    AppOptions options;
    std::string error;
    if (!ParseAppOptions(argc, argv, options, error)) {
        std::cerr << "dicesiege: " << error << "\n" << AppUsage();
        return 2;
    }
    if (options.help) {
        std::cout << AppUsage();
        return 0;
    }
    return RunGame(options);
}
