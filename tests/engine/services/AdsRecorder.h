#pragma once
// An advert listener that writes down what it hears, as "ready P", "started P", "finished P RESULT", "error M".
#include <functional>
#include <string>
#include <vector>

#include "engine/services/Ads.h"

namespace engine {

class AdsRecorder : public Ads::Listener {
public:
    void OnVideoReady(std::string_view placement) override { events.push_back("ready " + std::string(placement)); }
    void OnVideoStarted(std::string_view placement) override { events.push_back("started " + std::string(placement)); }
    void OnVideoFinished(std::string_view placement, Ads::Result result) override {
        const char* name = result == Ads::Result::FINISHED  ? "FINISHED"
                           : result == Ads::Result::SKIPPED ? "SKIPPED"
                                                            : "FAILED";
        events.push_back("finished " + std::string(placement) + " " + name);
        if (onFinished) onFinished();
    }
    void OnAdsError(std::string_view message) override { events.push_back("error " + std::string(message)); }

    std::vector<std::string> events;
    std::function<void()> onFinished;
};

} // namespace engine
