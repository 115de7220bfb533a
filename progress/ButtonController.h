#pragma once
// The use button of one special dice type on the stage start screen: chosen, it shows its in-use mark and
// saves the choice; the other types' buttons let go of theirs.
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"

class ButtonController : public engine::Behaviour {
    ENGINE_COMPONENT(ButtonController)
public:
    // "maldivesdice" or "goldrushdice"; set by the scene.
    std::string targetProductId;
    // Child 0 the use button, child 1 the in-use mark; set by the scene.
    engine::Ref<engine::GameObject> UseButtonGroup;

    // The saved choice shows itself.
    void Awake() override;

    // Bound to the use button.
    void UseDice();
    void NotUseDice();
    // The carousel's choice: this type chosen on its button, every other let go; "defaultdice" lets all go.
    void UseDice(std::string_view currentDiceName);

private:
    void ShowInUse(bool inUse);
};
