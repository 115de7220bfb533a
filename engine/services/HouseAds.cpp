/*
 * Lends the advert service to a player function supplied from outside. A video is ready once an
 * identifier and a player are set and nothing is showing; Show hands the player a callback, and
 * End reports the outcome to the listeners. Initialize and SetPlayer may come in either order, as
 * both report readiness.
 */
#include "engine/services/HouseAds.h"

#include "engine/services/Log.h"

namespace engine {

HouseAds::HouseAds(std::string placement) : placement(std::move(placement)) {}

void HouseAds::SetPlayer(Player value) {
    player = std::move(value);
    ReportReady();
}

void HouseAds::Initialize(std::string_view gameId, bool testMode) {
    if (gameId.empty()) {
        Log::Error("ads: no app identifier (setting ads_game_id); no advert will play");
        NotifyError("no app identifier");
        return;
    }
    if (initialized) return;
    initialized = true;
    Log::Info("ads: house adverts for " + std::string(gameId) + (testMode ? " (test mode)" : ""));
    ReportReady();
}

bool HouseAds::IsReady(std::string_view asked) const { return initialized && player && !showing && asked == placement; }

void HouseAds::ReportReady() {
    if (IsReady(placement)) NotifyReady(placement);
}

void HouseAds::Show(std::string_view asked) {
    std::string shown(asked);
    if (!IsReady(shown)) {
        Log::Warn(showing ? "ads: a video is already playing" : "ads: no video is ready at \"" + shown + "\"");
        NotifyFinished(shown, Result::FAILED);
        return;
    }
    showing = true;
    NotifyStarted(shown);
    // Shared by the callback's copies and the check below, so a player that both calls back and
    // returns false still ends the video once.
    auto once = std::make_shared<bool>(false);
    std::weak_ptr<HouseAds*> service = self;
    bool playing = player([service, once](Result result) {
        std::shared_ptr<HouseAds*> alive = service.lock();
        if (*once || !alive) return;
        *once = true;
        (*alive)->End(result);
    });
    if (!playing && !*once) {
        *once = true;
        Log::Warn("ads: the house advert cannot play");
        End(Result::FAILED);
    }
}

// A failure reports no readiness, or a listener that shows on ready would loop with a player that
// keeps failing.
void HouseAds::End(Result result) {
    showing = false;
    NotifyFinished(placement, result);
    // after one that played, the next is ready at once: it is drawn, not downloaded
    if (result != Result::FAILED) ReportReady();
}

} // namespace engine
