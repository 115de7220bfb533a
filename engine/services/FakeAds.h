#pragma once

#include "engine/services/Ads.h"

namespace engine {

// Adverts driven by tests and scripts: "ads ready|none" and "ad finish|skip|fail" end the running video.
class FakeAds final : public Ads {
public:
    explicit FakeAds(bool ready = false);

    [[nodiscard]] bool IsReady() const override;
    void Show(Listener listener) override;

    void SetReady(bool value);
    [[nodiscard]] bool IsShowing() const;
    // End the running video; false, with a log line, when none is running.
    bool Finish();
    bool Skip();
    bool Fail();

private:
    bool End(Result result);

    bool ready;
    Listener running;
};

} // namespace engine
