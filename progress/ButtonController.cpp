/*
 * Keeps a saved in-use flag for each dice type and makes the two children of a button's group
 * follow it. Choosing a type clears the flags of the buttons found and then sets the chosen one,
 * so one of them stays in use.
 */
#include "progress/ButtonController.h"

#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "engine/store/PreferenceStore.h"
#include "progress/StartController.h"

namespace {

engine::PreferenceStore& Prefs() { return engine::Services::Preferences(); }

} // namespace

void ButtonController::Awake() {
    if (Prefs().GetInt(StartController::UsedKey(targetProductId), 0) == 1)
        UseDice();
    else
        NotUseDice();
}

void ButtonController::ShowInUse(bool inUse) {
    engine::GameObject* group = UseButtonGroup.Get();
    if (!group) return;
    if (engine::Transform* use = group->transform.GetChild(0)) use->gameObject->SetActive(!inUse);
    if (engine::Transform* mark = group->transform.GetChild(1)) mark->gameObject->SetActive(inUse);
}

void ButtonController::UseDice() {
    // This button can be among those found, and then its own flag is cleared here too; writing the
    // 1 before this loop would lose it.
    for (ButtonController* other : engine::World::Get().FindObjectsOfType<ButtonController>(true)) other->NotUseDice();
    Prefs().SetInt(StartController::UsedKey(targetProductId), 1);
    ShowInUse(true);
    if (auto* start = engine::World::Get().FindObjectOfType<StartController>(true)) start->SetCurrentDiceDisplay();
}

void ButtonController::NotUseDice() {
    Prefs().SetInt(StartController::UsedKey(targetProductId), 0);
    ShowInUse(false);
}

// Unlike the overload without a name, this one leaves the start screen's dice display alone. A
// name that no button carries clears them all.
void ButtonController::UseDice(std::string_view currentDiceName) {
    for (ButtonController* button : engine::World::Get().FindObjectsOfType<ButtonController>(true)) {
        if (button->targetProductId != currentDiceName) {
            button->NotUseDice();
            continue;
        }
        Prefs().SetInt(StartController::UsedKey(currentDiceName), 1);
        button->ShowInUse(true);
    }
}
