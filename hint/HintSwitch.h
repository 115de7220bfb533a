#pragma once
// The hint switch of the settings panel: shows its state in its picture and label, turns it over when
// touched.
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class HintSwitch : public engine::Behaviour {
    ENGINE_COMPONENT(HintSwitch)
public:
    static constexpr std::string_view ON_TEXT = "힌트 On";
    static constexpr std::string_view OFF_TEXT = "힌트 Off";

    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> label;
    std::string onIcon;
    std::string offIcon;

    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;

    void SetHintUI();
    void OnClickChangeHint();
};
