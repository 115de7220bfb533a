#include "engine/services/FakeAds.h"

#include "engine/services/Log.h"

namespace engine {

FakeAds::FakeAds(bool ready) : ready(ready) {}

bool FakeAds::IsReady() const { return ready; }

void FakeAds::SetReady(bool value) { ready = value; }

bool FakeAds::IsShowing() const { return static_cast<bool>(running); }

void FakeAds::Show(Listener listener) {
    if (!listener) {
        return;
    }
    if (!ready || running) {
        Log::Warn(running ? "ads: a video is already playing" : "ads: no video is ready");
        listener(Result::FAILED);
        return;
    }
    running = std::move(listener);
}

bool FakeAds::Finish() { return End(Result::FINISHED); }
bool FakeAds::Skip() { return End(Result::SKIPPED); }
bool FakeAds::Fail() { return End(Result::FAILED); }

bool FakeAds::End(Result result) {
    if (!running) {
        Log::Warn("ads: no video is playing");
        return false;
    }
    // Cleared first: the listener may show the next video.
    Listener listener = std::move(running);
    running = nullptr;
    listener(result);
    return true;
}

} // namespace engine
