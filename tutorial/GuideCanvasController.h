#pragma once
// The guide panel of a stage: a panel that slides up from the bottom of the screen to explain a condition of the
// stage (the stage without a layout record explains how it is won).
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"

class GuideCanvasController : public engine::Behaviour {
    ENGINE_COMPONENT(GuideCanvasController)
public:
    static inline std::string guideType; // the explanation last asked for; nothing reads it back
    static void ResetStatics();          // a fresh run

    static constexpr float SLIDE_DELAY_SECONDS = 1;
    static constexpr float SLIDE_SECONDS = 0.25f;

    void SetGuideType(std::string_view type) { guideType = std::string(type); }
    // Switches the panel on or off; its "Body" slides in (then "PanelSetting" comes on) or out a second later.
    void ToggleGuideCanvas(bool isShow);
};
