#include "web/src/WebServices.h"

#include <emscripten.h>

#include <algorithm>
#include <optional>

#include "engine/services/FileAnalytics.h"
#include "engine/services/HouseAds.h"
#include "engine/services/Log.h"
#include "engine/services/Services.h"
#include "engine/services/Settings.h"
#include "engine/services/SystemClock.h"
#include "engine/store/MemoryPreferenceStore.h"
#include "engine/store/MemorySaveStore.h"
#include "engine/store/SqliteDatabase.h"
#include "engine/store/SqlitePreferenceStore.h"
#include "engine/store/SqliteSaveStore.h"

extern "C" {
int web_is_online();
void web_ask_origin_time(int id, double toleranceSeconds);
}

namespace web {

namespace {
// every live check, so that an answer after a check was replaced reaches nothing
std::vector<OriginTimeCheck*>& LiveChecks() {
    static std::vector<OriginTimeCheck*> checks;
    return checks;
}
int nextRequest = 1;
} // namespace

bool OnlineReachability::IsReachable() const { return web_is_online() != 0; }

OriginTimeCheck::~OriginTimeCheck() { std::erase(LiveChecks(), this); }

void OriginTimeCheck::Check(Done done) {
    if (std::find(LiveChecks().begin(), LiveChecks().end(), this) == LiveChecks().end()) LiveChecks().push_back(this);
    int id = nextRequest++;
    pending_.push_back({id, std::move(done)});
    web_ask_origin_time(id, double(toleranceSeconds_));
}

void OriginTimeCheck::Answer(int id, bool trusted) {
    for (OriginTimeCheck* check : LiveChecks())
        for (Pending& p : check->pending_)
            if (p.id == id) p.answer = trusted ? 1 : 0;
}

void OriginTimeCheck::Poll() {
    // answers come in from the page between frames; they are handed on here, in the frame
    std::vector<Pending> ready;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->answer < 0) {
            ++it;
            continue;
        }
        ready.push_back(std::move(*it));
        it = pending_.erase(it);
    }
    for (Pending& p : ready)
        if (p.done) p.done(p.answer == 1);
}

void InstallBrowserServices(const std::filesystem::path& dataDir) {
    using namespace engine;
    Services::SetClock(std::make_unique<SystemClock>());
    Services::SetReachability(std::make_unique<OnlineReachability>());
    Settings::Load(dataDir);
    long long tolerance = Settings::GetInteger("time_tolerance", OriginTimeCheck::DEFAULT_TOLERANCE_SECONDS, 0,
                                               OriginTimeCheck::MAX_TOLERANCE_SECONDS);
    Services::SetTimeCheck(std::make_unique<OriginTimeCheck>(tolerance));
    Services::SetAds(std::make_unique<HouseAds>());
    // the old database goes before the new one opens, so the file is never open twice
    Services::SetPreferences(std::make_unique<MemoryPreferenceStore>(StoredValues::Preferences{},
                                                                     MemoryPreferenceStore::Writes::THIS_RUN_ONLY));
    Services::SetSaves(
        std::make_unique<MemorySaveStore>(StoredValues::Saves{}, MemorySaveStore::Writes::THIS_RUN_ONLY));
    Log::OpenFile(dataDir / Log::FILE_NAME);
    Services::SetAnalytics(std::make_unique<FileAnalytics>(dataDir / FileAnalytics::FILE_NAME));
    std::optional<StoredValues> saved;
    std::shared_ptr<SqliteDatabase> database = SqliteDatabase::Open(dataDir / SqliteDatabase::FILE_NAME, &saved);
    if (database) {
        Services::SetPreferences(std::make_unique<SqlitePreferenceStore>(database));
        Services::SetSaves(std::make_unique<SqliteSaveStore>(database));
    } else if (saved) {
        Services::SetPreferences(std::make_unique<MemoryPreferenceStore>(std::move(saved->preferences),
                                                                         MemoryPreferenceStore::Writes::THIS_RUN_ONLY));
        Services::SetSaves(
            std::make_unique<MemorySaveStore>(std::move(saved->saves), MemorySaveStore::Writes::THIS_RUN_ONLY));
    }
}

} // namespace web

extern "C" EMSCRIPTEN_KEEPALIVE void web_origin_time_answer(int id, int trusted) {
    web::OriginTimeCheck::Answer(id, trusted != 0);
}
