/*
 * Plays the part of an advert service without any video: Initialize and SetReady decide whether
 * one is ready, Show starts it, and Finish, Skip or Fail ends it. The state is changed before the
 * listeners are told, so they may call back in.
 */
#include "engine/services/FakeAds.h"

#include "engine/services/Log.h"

namespace engine {

FakeAds::FakeAds(bool ready, std::string placement) : ready(ready), placement(std::move(placement)) {}

void FakeAds::Initialize(std::string_view id, bool testMode) {
    bool first = !initialized;
    initialized = true;
    gameId = id;
    if (first && ready) NotifyReady(placement);
}

bool FakeAds::IsReady(std::string_view asked) const { return initialized && ready && asked == placement; }

void FakeAds::SetReady(bool value) {
    // Only the step from not ready to ready is reported; before Initialize it is left for
    // Initialize to report.
    bool becameReady = value && !ready;
    ready = value;
    if (becameReady && initialized) NotifyReady(placement);
}

void FakeAds::Show(std::string_view asked) {
    std::string shown(asked); // the listeners may show the next video meanwhile
    // A second Show fails at once and leaves the running video as it is.
    if (showing || !IsReady(shown)) {
        Log::Warn(showing       ? "ads: a video is already playing"
                  : initialized ? "ads: no video is ready at \"" + shown + "\""
                                : std::string("ads: the service was not initialised"));
        NotifyFinished(shown, Result::FAILED);
        return;
    }
    showing = shown;
    NotifyStarted(shown);
}

bool FakeAds::Finish() { return End(Result::FINISHED); }
bool FakeAds::Skip() { return End(Result::SKIPPED); }
bool FakeAds::Fail() { return End(Result::FAILED); }

bool FakeAds::End(Result result) {
    if (!showing) {
        Log::Warn("ads: no video is playing");
        return false;
    }
    // Cleared first: a listener may show the next video.
    std::string ended = *showing;
    showing.reset();
    NotifyFinished(ended, result);
    return true;
}

} // namespace engine
