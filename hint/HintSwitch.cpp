/*
 * Shows the hint setting as an icon and a label, and flips it when the button is touched,
 * redrawing both from the stored value.
 */
#include "hint/HintSwitch.h"

#include "engine/ui/Image.h"
#include "hint/HintController.h"
#include "hint/HintSettings.h"

void HintSwitch::Start() {
    SetHintUI();
    engine::Ref<HintSwitch> self = SelfRef(this);
    if (engine::Button* b = button.Get())
        b->AddListener([self] {
            if (HintSwitch* s = self.Get()) s->OnClickChangeHint();
        });
}

void HintSwitch::RemapReferences(const engine::CloneMap& map) {
    map.Remap(button);
    map.Remap(label);
}

void HintSwitch::SetHintUI() {
    bool on = HintSettings::IsOn();
    if (engine::Button* b = button.Get())
        if (auto* image = b->gameObject->GetComponent<engine::Image>()) image->sprite = on ? onIcon : offIcon;
    if (engine::Text* text = label.Get()) text->text = std::string(on ? ON_TEXT : OFF_TEXT);
}

void HintSwitch::OnClickChangeHint() {
    bool on = HintSettings::Toggle();
    // With no live controller only the stored setting changes, and a controller that starts later
    // picks it up in its Start.
    if (HintController* hint = HintController::instance.Get()) hint->SetEnabled(on);
    SetHintUI();
}
