// Any bytes as settings.ini: the reader takes what it can, and every value it gives for a setting of the
// game is the default or one within the setting's bounds.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/services/Log.h"
#include "engine/services/Settings.h"
#include "tests/fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(FuzzFolder() / engine::Settings::FILE_NAME, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::Settings::Load(FuzzFolder());
    double timeout = engine::Settings::GetNumber("time_check_timeout", 3, 0.1, 60);
    if (!(timeout >= 0.1 && timeout <= 60)) std::abort();
    int64_t port = engine::Settings::GetInteger("time_server_port", 123, 1, 65535);
    if (port < 1 || port > 65535) std::abort();
    int64_t tolerance = engine::Settings::GetInteger("time_tolerance", 300, 0, 86400);
    if (tolerance < 0 || tolerance > 86400) std::abort();
    (void)engine::Settings::Get("time_server", "pool.ntp.org");
    (void)engine::Settings::Get("window_size", "");
    // a key as the file may spell it
    std::string key(reinterpret_cast<const char*>(data), size < 16 ? size : 16);
    double any = engine::Settings::GetNumber(key, 1, -1e6, 1e6);
    if (!std::isfinite(any) || any < -1e6 || any > 1e6) std::abort();
    engine::Settings::Clear();
    engine::Log::ClearCapture();
    return 0;
}
