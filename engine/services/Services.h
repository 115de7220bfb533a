#pragma once

#include <filesystem>
#include <memory>

#include "engine/store/StoreTransaction.h"

namespace engine {

class Clock;
class Reachability;
class TimeCheck;
class Ads;
class Analytics;
class PreferenceStore;
class SaveStore;
class System;

// The platform services the game uses, one current instance of each.
// Replace them only while no timer is running: the timer threads read the clock.
class Services {
public:
    [[nodiscard]] static ::engine::Clock& Clock();
    [[nodiscard]] static ::engine::Reachability& Reachability();
    [[nodiscard]] static ::engine::TimeCheck& TimeCheck();
    [[nodiscard]] static ::engine::Ads& Ads();
    [[nodiscard]] static ::engine::Analytics& Analytics();
    [[nodiscard]] static PreferenceStore& Preferences();
    [[nodiscard]] static SaveStore& Saves();
    [[nodiscard]] static ::engine::System& System();
    // Values that belong together, written through Preferences() and Saves() until it commits.
    [[nodiscard]] static StoreTransaction Transaction() { return StoreTransaction(Preferences(), Saves()); }

    // A null pointer installs the in-memory or fake one of that kind.
    static void SetClock(std::unique_ptr<::engine::Clock> clock);
    static void SetReachability(std::unique_ptr<::engine::Reachability> reachability);
    static void SetTimeCheck(std::unique_ptr<::engine::TimeCheck> timeCheck);
    static void SetAds(std::unique_ptr<::engine::Ads> ads);
    static void SetAnalytics(std::unique_ptr<::engine::Analytics> analytics);
    static void SetPreferences(std::unique_ptr<PreferenceStore> preferences);
    static void SetSaves(std::unique_ptr<SaveStore> saves);
    // Null: the standard library's (StandardSystem).
    static void SetSystem(std::unique_ptr<::engine::System> system);

    // Fakes and memory stores, as a script starts: clock at FakeClock::DEFAULT_START, network on,
    // time check answering no, no advert ready, the standard library's system; the log file is closed and
    // its capture cleared. Every test's SetUp calls this.
    static void InstallDefaults();
    // The log, the analytics file and the database in dataDir, through the installed system (memory stores,
    // with a log line, if it cannot be opened). Each platform's installer calls it once its system is in.
    static void OpenDataDirectory(const std::filesystem::path& dataDir);

    // Called once a frame on the main thread: delivers answers of the time check.
    static void Poll();
};

} // namespace engine
