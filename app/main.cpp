#include <iostream>

#include "app/AppOptions.h"
#include "app/GameApp.h"
#include "app/window/SdlSession.h"

int main(int argc, char** argv) {
    window::SdlSession::LeaveComposeTableOut();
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
