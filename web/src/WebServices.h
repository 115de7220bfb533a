#pragma once
// The browser's own device services: reachability from navigator.onLine, the device-clock check from
// the Date header of a request to the page's own origin, and the stores in one SQLite file on a
// folder that the page keeps in IndexedDB.
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/services/Reachability.h"
#include "engine/services/TimeCheck.h"

namespace web {

class OnlineReachability final : public engine::Reachability {
public:
    [[nodiscard]] bool IsReachable() const override;
};

// Asks the page's server for its time; a failed request or no Date header answers "untrusted",
// as an unanswered time query does on the desktop.
class OriginTimeCheck final : public engine::TimeCheck {
public:
    static constexpr long long DEFAULT_TOLERANCE_SECONDS = 300;
    static constexpr long long MAX_TOLERANCE_SECONDS = 86400;
    explicit OriginTimeCheck(long long toleranceSeconds) : toleranceSeconds_(toleranceSeconds) {}
    ~OriginTimeCheck() override;

    void Check(Done done) override;
    void Poll() override;

    // The page's answer to request number id.
    static void Answer(int id, bool trusted);

private:
    struct Pending {
        int id;
        Done done;
        int answer = -1; // -1 not yet, 0 untrusted, 1 trusted
    };
    long long toleranceSeconds_;
    std::vector<Pending> pending_;
};

// The saved data's folder in the page.
inline const std::filesystem::path DATA_DIR = "/data";

// The browser's services over dataDir: settings, log, analytics and the database there.
void InstallBrowserServices(const std::filesystem::path& dataDir);

} // namespace web
