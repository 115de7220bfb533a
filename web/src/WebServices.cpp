/*
 * Connects the engine's services to the page. A clock check is a round trip: Check files a
 * numbered request and asks the page, web_origin_time_answer brings the result to Answer, which
 * only marks the request, and a later Poll runs the callback. The numbering is shared by all
 * checks, so an answer finds its request whichever check made it.
 */
#include "web/src/WebServices.h"

#include <emscripten.h>

#include <algorithm>

#include "engine/services/HouseAds.h"
#include "engine/services/Services.h"
#include "engine/services/Settings.h"
#include "engine/services/StandardSystem.h"
#include "engine/services/SystemClock.h"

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

// Leaves the list so that Answer cannot reach a destroyed check; one that never asked is not
// listed, and then nothing is erased.
OriginTimeCheck::~OriginTimeCheck() { std::erase(LiveChecks(), this); }

void OriginTimeCheck::Check(Done done) {
    if (std::find(LiveChecks().begin(), LiveChecks().end(), this) == LiveChecks().end()) LiveChecks().push_back(this);
    int id = nextRequest++;
    // Filed before the page is asked, so that even an answer given at once would find it.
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
        // Moved out before any callback runs: a callback that calls Check again appends to
        // pending_, which would invalidate the iterator of a loop still walking it.
        ready.push_back(std::move(*it));
        it = pending_.erase(it);
    }
    for (Pending& p : ready)
        if (p.done) p.done(p.answer == 1);
}

void InstallBrowserServices(const std::filesystem::path& dataDir) {
    using namespace engine;
    // the standard library's files serve: the page's folders are the runtime's own
    Services::SetSystem(std::make_unique<StandardSystem>());
    Services::SetClock(std::make_unique<SystemClock>());
    Services::SetReachability(std::make_unique<OnlineReachability>());
    Settings::Load(dataDir);
    // The tolerance comes from the settings, so Settings::Load has to run first.
    long long tolerance = Settings::GetInteger("time_tolerance", OriginTimeCheck::DEFAULT_TOLERANCE_SECONDS, 0,
                                               OriginTimeCheck::MAX_TOLERANCE_SECONDS);
    Services::SetTimeCheck(std::make_unique<OriginTimeCheck>(tolerance));
    Services::SetAds(std::make_unique<HouseAds>());
    Services::OpenDataDirectory(dataDir);
}

} // namespace web

extern "C" EMSCRIPTEN_KEEPALIVE void web_origin_time_answer(int id, int trusted) {
    web::OriginTimeCheck::Answer(id, trusted != 0);
}
