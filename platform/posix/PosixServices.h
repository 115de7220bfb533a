#pragma once

#include <filesystem>

namespace platform {

// The services of a POSIX device, installed by a front-end that runs on one.
class PosixServices {
public:
    // The system calls, the system clock, the network interfaces, the SNTP check with the settings of
    // dataDir, the house adverts (ready once the front-end gives them a player), and the log, the analytics
    // file and the database in dataDir (memory stores, with a log line, if it cannot be opened).
    static void Install(const std::filesystem::path& dataDir);
};

} // namespace platform
