#pragma once

#include <optional>
#include <string>

#include "engine/services/Ads.h"

namespace engine {

// Adverts driven by tests and scripts, at one placement: "ads ready|none" says whether a video is
// ready, "ad finish|skip|fail" ends the running one.
class FakeAds final : public Ads {
public:
    explicit FakeAds(bool ready = false, std::string placement = DEFAULT_PLACEMENT);

    // Once initialised, a ready video is reported to the listeners, now or when it becomes ready.
    void Initialize(std::string_view gameId, bool testMode) override;
    [[nodiscard]] bool IsReady(std::string_view placement) const override;
    void Show(std::string_view placement) override;

    void SetReady(bool value);
    [[nodiscard]] bool IsInitialized() const { return initialized; }
    [[nodiscard]] const std::string& GameId() const { return gameId; }
    [[nodiscard]] bool IsShowing() const { return showing.has_value(); }
    // End the running video; false, with a log line, when none is running.
    bool Finish();
    bool Skip();
    bool Fail();

private:
    bool End(Result result);

    bool ready;
    std::string placement;
    bool initialized = false;
    std::string gameId;
    std::optional<std::string> showing; // the placement of the running video
};

} // namespace engine
