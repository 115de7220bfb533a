/*
 * Holds the one current instance of each platform service and hands out references to it. A
 * process starts with fakes and memory stores; the setters swap single services, InstallDefaults
 * swaps the whole set, and OpenDataDirectory moves the log, analytics and stores onto files. The
 * system must be installed before OpenDataDirectory, because the log and analytics files are
 * opened through it. Nothing here locks, so replacing a service while another thread uses it is
 * not allowed.
 */
#include "engine/services/Services.h"

#include <cassert>
#include <optional>
#include <utility>

#include "engine/services/FakeAds.h"
#include "engine/services/FakeClock.h"
#include "engine/services/FakeReachability.h"
#include "engine/services/FakeTimeCheck.h"
#include "engine/services/FileAnalytics.h"
#include "engine/services/Log.h"
#include "engine/services/MemoryAnalytics.h"
#include "engine/services/StandardSystem.h"
#include "engine/store/MemoryPreferenceStore.h"
#include "engine/store/MemorySaveStore.h"
#include "engine/store/SqliteDatabase.h"
#include "engine/store/SqlitePreferenceStore.h"
#include "engine/store/SqliteSaveStore.h"

namespace engine {

namespace {

// The member initialisers are the defaults, so a newly made Installed is already a complete
// working set. Both the first use and InstallDefaults depend on that, and a new service needs its
// default here as well as in its setter.
struct Installed {
    std::unique_ptr<::engine::Clock> clock = std::make_unique<FakeClock>();
    std::unique_ptr<::engine::Reachability> reachability = std::make_unique<FakeReachability>();
    std::unique_ptr<::engine::TimeCheck> timeCheck = std::make_unique<FakeTimeCheck>();
    std::unique_ptr<::engine::Ads> ads = std::make_unique<FakeAds>();
    std::unique_ptr<::engine::Analytics> analytics = std::make_unique<MemoryAnalytics>();
    std::unique_ptr<PreferenceStore> preferences = std::make_unique<MemoryPreferenceStore>();
    std::unique_ptr<SaveStore> saves = std::make_unique<MemorySaveStore>();
    std::unique_ptr<::engine::System> system = std::make_unique<StandardSystem>();
};

// Built on first use, so the services are there even for code that runs before main.
Installed& Current() {
    static Installed installed;
    return installed;
}

// Default has to be named by the caller, as the slot's type only tells the interface. The
// assignment destroys the previous instance, so a reference fetched earlier from the accessor must
// not be used after this; fetch it again instead.
template <typename Interface, typename Default>
void Replace(std::unique_ptr<Interface>& slot, std::unique_ptr<Interface> replacement) {
    assert(replacement != nullptr);
    slot = replacement ? std::move(replacement) : std::make_unique<Default>();
}

} // namespace

::engine::Clock& Services::Clock() { return *Current().clock; }
::engine::Reachability& Services::Reachability() { return *Current().reachability; }
::engine::TimeCheck& Services::TimeCheck() { return *Current().timeCheck; }
::engine::Ads& Services::Ads() { return *Current().ads; }
::engine::Analytics& Services::Analytics() { return *Current().analytics; }
PreferenceStore& Services::Preferences() { return *Current().preferences; }
SaveStore& Services::Saves() { return *Current().saves; }
::engine::System& Services::System() { return *Current().system; }

// The type is written ::engine::Clock because inside Services the plain name Clock means the
// accessor method. PreferenceStore and SaveStore have no accessor of the same name and need no
// prefix.
void Services::SetClock(std::unique_ptr<::engine::Clock> clock) {
    Replace<::engine::Clock, FakeClock>(Current().clock, std::move(clock));
}
void Services::SetReachability(std::unique_ptr<::engine::Reachability> reachability) {
    Replace<::engine::Reachability, FakeReachability>(Current().reachability, std::move(reachability));
}
void Services::SetTimeCheck(std::unique_ptr<::engine::TimeCheck> timeCheck) {
    Replace<::engine::TimeCheck, FakeTimeCheck>(Current().timeCheck, std::move(timeCheck));
}
void Services::SetAds(std::unique_ptr<::engine::Ads> ads) {
    Replace<::engine::Ads, FakeAds>(Current().ads, std::move(ads));
}
void Services::SetAnalytics(std::unique_ptr<::engine::Analytics> analytics) {
    Replace<::engine::Analytics, MemoryAnalytics>(Current().analytics, std::move(analytics));
}
void Services::SetPreferences(std::unique_ptr<PreferenceStore> preferences) {
    Replace<PreferenceStore, MemoryPreferenceStore>(Current().preferences, std::move(preferences));
}
void Services::SetSaves(std::unique_ptr<SaveStore> saves) {
    Replace<SaveStore, MemorySaveStore>(Current().saves, std::move(saves));
}
void Services::SetSystem(std::unique_ptr<::engine::System> system) {
    Replace<::engine::System, StandardSystem>(Current().system, std::move(system));
}

void Services::InstallDefaults() {
    // The new set is built completely before the old services are destroyed one by one. The log is
    // reset last, so lines they write while going away are cleared too and the next run starts
    // with an empty capture. Echo and capture switches keep their settings.
    Current() = Installed();
    Log::CloseFile();
    Log::ClearCapture();
}

void Services::OpenDataDirectory(const std::filesystem::path& dataDir) {
    Installed& installed = Current();
    // The old database goes before the new one opens, so the file is never open twice. Without a database
    // nothing written in this run is saved, and the stores say so to whoever must know.
    installed.preferences = std::make_unique<MemoryPreferenceStore>(StoredValues::Preferences{},
                                                                    MemoryPreferenceStore::Writes::THIS_RUN_ONLY);
    // Both stores are swapped for empty ones before anything is opened. If the database gives
    // neither a connection nor saved values, these simply stay in place.
    installed.saves = std::make_unique<MemorySaveStore>(StoredValues::Saves{}, MemorySaveStore::Writes::THIS_RUN_ONLY);
    if (dataDir.empty()) {
        Log::Error("services: no data directory; progress of this run is kept in memory only");
        installed.analytics = std::make_unique<MemoryAnalytics>();
        return;
    }
    // The log file comes first, so that warnings from opening the analytics file and the database
    // can land in it. The result is not needed: on failure OpenFile has already warned, and the
    // run goes on.
    Log::OpenFile(dataDir / Log::FILE_NAME);
    installed.analytics = std::make_unique<FileAnalytics>(dataDir / FileAnalytics::FILE_NAME);
    std::optional<StoredValues> saved;
    // Three outcomes follow: a database serves both stores; no database but values in saved fill
    // memory stores; neither leaves the empty stores set above.
    std::shared_ptr<SqliteDatabase> database = SqliteDatabase::Open(dataDir / SqliteDatabase::FILE_NAME, &saved);
    if (database) {
        installed.preferences = std::make_unique<SqlitePreferenceStore>(database);
        installed.saves = std::make_unique<SqliteSaveStore>(database);
    } else if (saved) {
        // The file could not be opened for writing: the run shows what it holds and keeps its changes in memory.
        installed.preferences = std::make_unique<MemoryPreferenceStore>(std::move(saved->preferences),
                                                                        MemoryPreferenceStore::Writes::THIS_RUN_ONLY);
        installed.saves =
            std::make_unique<MemorySaveStore>(std::move(saved->saves), MemorySaveStore::Writes::THIS_RUN_ONLY);
    }
}

// TimeCheck() is the accessor here, not a constructor call. Callbacks of answered checks run
// inside this call, on the calling thread.
void Services::Poll() { TimeCheck().Poll(); }

} // namespace engine
