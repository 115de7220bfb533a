/*
 * Drives the stage start panel: it fills in the stage number and stars, fades the whole panel in
 * or out, and runs the dice carousel. The carousel begins with the saved preferences, which give a
 * dice type; the display with that name is shown and remembered in currentDice, and the two arrow
 * buttons are then set from its position. A press on an arrow follows the stored neighbour number,
 * hands the new dice to the ButtonController and sets the arrows again. The arrows are worked out
 * from currentDice, so a display has to be shown before they are refreshed.
 */
#include "progress/StartController.h"

#include <algorithm>
#include <cctype>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/StoreTransaction.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/ButtonController.h"
#include "progress/MapController.h"
#include "progress/PanelLinks.h"

namespace {

// The cast to unsigned char is needed because std::tolower is undefined for negative char values.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

engine::PreferenceStore& Prefs() { return engine::Services::Preferences(); }

} // namespace

std::string StartController::UsedKey(std::string_view type) { return std::string(USED_PREFIX) + std::string(type); }

void StartController::Awake() {
    if (auto* animator = gameObject->GetComponent<engine::Animator>())
        animator->SetBool(std::string(IS_CLICKED), false);
    HideScreen();
}

bool StartController::ScriptProperty(std::string_view name, std::string& out) const {
    if (name == "stage") {
        out = std::to_string(shownStage_);
        return true;
    }
    if (name == "dice") {
        engine::GameObject* dice = currentDice.Get();
        out = dice ? dice->name : "";
        return true;
    }
    return false;
}

// The object stays active when hidden: alpha 0 makes it invisible, and the two flags stop it from
// taking touches.
void StartController::SetScreenShown(bool shown) {
    if (auto* group = gameObject->GetComponent<engine::CanvasGroup>()) {
        group->alpha = shown ? 1 : 0;
        group->interactable = shown;
        group->blocksRaycasts = shown;
    }
    // The second child is the panel's body. While shown it ignores the groups above it; when
    // hidden it must obey them again, or the alpha 0 set above would not reach it.
    if (engine::Transform* body = transform().GetChild(1))
        if (auto* group = body->gameObject->GetComponent<engine::CanvasGroup>()) group->ignoreParentGroups = shown;
}

void StartController::ShowScreen() {
    SetScreenShown(true);
    engine::GameObject* shop = engine::World::Get().FindIncludingInactive(HEART_SHOP_CANVAS);
    // A shop that isn't found clears the reference, so no handle from an earlier call remains.
    heartShopCanvas = shop ? shop->Handle() : engine::Ref<engine::GameObject>();
    if (shop) PanelLinks::ToggleHeartShopCanvas(false);
}

void StartController::HideScreen() { SetScreenShown(false); }

void StartController::UpdateStageNumber(int levelNumber) {
    shownStage_ = levelNumber;
    if (engine::GameObject* stage = stageTextObject.Get())
        if (auto* text = stage->GetComponentInChildren<engine::Text>(true))
            text->text = "Stage " + std::to_string(levelNumber);
    // Stage 20 shows the bar until it has been cleared; stage 21 never does.
    bool firstClearGivesHeart = levelNumber % 10 == 0 && !MapController::IsCleared(levelNumber);
    SetActive(heartRewardBar, firstClearGivesHeart);
}

// With a count of 2, the first two images get clearStar and the third unclearStar. Counts above 3
// light all three, and zero or less lights none.
void StartController::UpdateStageStar(int clearStarCount) {
    engine::GameObject* stars = stageStarObject.Get();
    if (!stars) return;
    for (int i = 0; i < 3 && i < stars->transform.ChildCount(); ++i)
        if (auto* star = stars->transform.GetChild(i)->gameObject->GetComponent<engine::Image>())
            star->sprite = i < clearStarCount ? clearStar : unclearStar;
}

std::string StartController::GetCurrentDiceType() {
    if (Prefs().GetInt(UsedKey(DICE_TYPE::MALDIVES_DICE), 0) == 1) return std::string(DICE_TYPE::MALDIVES_DICE);
    if (Prefs().GetInt(UsedKey(DICE_TYPE::GOLDRUSH_DICE), 0) == 1) return std::string(DICE_TYPE::GOLDRUSH_DICE);
    return std::string(DICE_TYPE::DEFAULT_DICE);
}

// Shows the display at index and hides the others. An index without a display leaves currentDice
// as it was.
void StartController::Show(int index) {
    for (size_t i = 0; i < diceDisplays.size(); ++i) {
        engine::GameObject* display = diceDisplays[i].Get();
        if (!display) continue;
        bool shown = int(i) == index;
        display->SetActive(shown);
        if (shown) currentDice = display->Handle();
    }
}

// Falls back to 0 when the current dice is gone or not in the list, so the arrows then behave as
// on the first display.
int StartController::IndexOfCurrentDice() const {
    engine::GameObject* current = currentDice.Get();
    for (size_t i = 0; i < diceDisplays.size(); ++i)
        if (current && diceDisplays[i].Get() == current) return int(i);
    return 0;
}

// Both names are lowered before comparing, so "defaultDice" matches a display whatever its
// capitals. Without a match the first display is shown.
void StartController::SetCurrentDiceDisplay() {
    std::string type = Lower(GetCurrentDiceType());
    int index = 0;
    for (size_t i = 0; i < diceDisplays.size(); ++i)
        if (engine::GameObject* display = diceDisplays[i].Get(); display && Lower(display->name) == type)
            index = int(i);
    Show(index);
    SetDiceIndexToButton();
}

// Each arrow stores the index it leads to. With three displays, the middle one gives left 0 and
// right 2, while the last hides the right arrow and gives left 1. A hidden arrow keeps its old
// number.
void StartController::SetDiceIndexToButton() {
    int i = IndexOfCurrentDice();
    int last = int(diceDisplays.size()) - 1;
    if (i == 0) {
        SetActive(leftButton, false);
        SetActive(rightButton, true);
        rightButtonNumber = 1;
    } else if (i == last) {
        SetActive(rightButton, false);
        SetActive(leftButton, true);
        leftButtonNumber = i - 1;
    } else {
        SetActive(leftButton, true);
        SetActive(rightButton, true);
        leftButtonNumber = i - 1;
        rightButtonNumber = i + 1;
    }
}

// Any type other than "left" steps right. Show comes first because the name passed to UseDice is
// read from currentDice.
void StartController::FixedDiceDisplay(std::string_view type) {
    int index = type == "left" ? leftButtonNumber : rightButtonNumber;
    if (index < 0 || index >= int(diceDisplays.size())) return;
    Show(index);
    engine::GameObject* current = currentDice.Get();
    if (auto* buttons = engine::World::Get().FindObjectOfType<ButtonController>(true); buttons && current)
        buttons->UseDice(Lower(current->name));
    SetDiceIndexToButton();
}

// With both keys at 0, GetCurrentDiceType falls through to the default dice. A carousel already on
// screen changes only at the next SetCurrentDiceDisplay.
void StartController::DeleteDiceRecords() {
    // both dice choices are cleared together, or neither
    engine::StoreTransaction transaction = engine::Services::Transaction();
    Prefs().SetInt(UsedKey(DICE_TYPE::MALDIVES_DICE), 0);
    Prefs().SetInt(UsedKey(DICE_TYPE::GOLDRUSH_DICE), 0);
    (void)transaction.Commit();
}
