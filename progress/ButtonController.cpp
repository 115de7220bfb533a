/*
 * Keeps one saved key per dice type, 1 for chosen and 0 for not, in step with the marks on the
 * buttons. Awake restores the state from the key; both UseDice forms write the keys of all buttons
 * found within one transaction. The form without a name also has the StartController update its
 * display.
 */
#include "progress/ButtonController.h"

#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/StoreTransaction.h"
#include "progress/StartController.h"

namespace {

engine::PreferenceStore& Prefs() { return engine::Services::Preferences(); }

} // namespace

void ButtonController::Awake() {
    // a choice not made reads as not chosen: nothing to write, so that one button's key never lands without
    // the others'
    if (Prefs().GetInt(StartController::UsedKey(targetProductId), 0) == 1)
        UseDice();
    else
        ShowInUse(false);
}

void ButtonController::ShowInUse(bool inUse) {
    engine::GameObject* group = UseButtonGroup.Get();
    if (!group) return;
    // Button and mark are always switched to opposite states; a missing child is skipped.
    if (engine::Transform* use = group->transform.GetChild(0)) use->gameObject->SetActive(!inUse);
    if (engine::Transform* mark = group->transform.GetChild(1)) mark->gameObject->SetActive(inUse);
}

void ButtonController::UseDice() {
    // the other choices cleared with this one made, or neither
    engine::StoreTransaction transaction = engine::Services::Transaction();
    // This button may be among those found and have its own key cleared, so the 1 must be written
    // after the loop.
    for (ButtonController* other : engine::World::Get().FindObjectsOfType<ButtonController>(true)) other->NotUseDice();
    Prefs().SetInt(StartController::UsedKey(targetProductId), 1);
    (void)transaction.Commit();
    ShowInUse(true);
    if (auto* start = engine::World::Get().FindObjectOfType<StartController>(true)) start->SetCurrentDiceDisplay();
}

void ButtonController::NotUseDice() {
    Prefs().SetInt(StartController::UsedKey(targetProductId), 0);
    ShowInUse(false);
}

void ButtonController::UseDice(std::string_view currentDiceName) {
    engine::StoreTransaction transaction = engine::Services::Transaction();
    for (ButtonController* button : engine::World::Get().FindObjectsOfType<ButtonController>(true)) {
        // A name that matches no button leaves every key at 0, which is how "defaultdice" clears
        // the choice.
        if (button->targetProductId != currentDiceName) {
            button->NotUseDice();
            continue;
        }
        Prefs().SetInt(StartController::UsedKey(currentDiceName), 1);
        button->ShowInUse(true);
    }
    (void)transaction.Commit();
}
