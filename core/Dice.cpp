/*
 * Keeps a die's number in its label text instead of a field, so reading it parses the text and
 * changing it rewrites the text. Selecting a die adds its number to the attack gage and
 * unselecting spends it again, which balances as long as the label stays the same in between. A
 * used die is hidden and flagged but remains in the scene until ResetDice shows it with a new
 * roll. The roll look hides the number briefly, and a delayed call brings it back unless the die
 * was used meanwhile.
 */
#include "core/Dice.h"

#include "core/AttackGageDisplay.h"
#include "core/Block.h"
#include "core/Constants.h"
#include "core/StageLinks.h"
#include "core/TextNumber.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticState.h"
#include "engine/services/Services.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace {

using Parameter = Constants::ANIMATOR_PARAMETER;

AttackGageDisplay* Gage() { return engine::World::Get().FindObjectOfType<AttackGageDisplay>(); }

constexpr float ROLL_LOOK_SECONDS = 0.15f;

}  // namespace

void Dice::Start() {
    if (engine::Transform* number = transform().Find(Constants::GAME_OBJECT_NAME::NUMBER_TEXT))
        diceText = number->gameObject->GetRef<engine::Text>();
    // SetNumber writes through diceText, so the label has to be looked up before this branch;
    // SetDiceNumber finds it by itself. The tutorial takes fixed numbers by object name, so its
    // opening hand does not depend on chance.
    if (engine::SceneManager::Get().ActiveSceneName() == Constants::SCENE_NAME::TUTORIAL)
        SetNumber(GetTutorialDiceNumber(Name()));
    else
        SetDiceNumber(minNumber, maxNumber);
    isSound = engine::Services::Preferences().GetInt(Constants::PREFERENCE_KEY::SOUND) == 1;
    if (!clickSound) clickSound = gameObject->GetRef<engine::AudioSource>();
    if (engine::AudioSource* sound = clickSound.Get()) sound->Stop();
    diceAnimator = gameObject->GetRef<engine::Animator>();
    if (engine::Animator* animator = diceAnimator.Get()) animator->ResetTrigger(std::string(Parameter::IS_CLICKED));
}

// Returns true when the name is known and out was written; for another name out stays untouched.
bool Dice::ScriptProperty(std::string_view name, std::string& out) const {
    if (name == "selected") out = isClicked ? "true" : "false";
    else if (name == "used") out = isDestroyed ? "true" : "false";
    else return false;
    return true;
}

engine::Image* Dice::FirstPicture() const { return gameObject->GetComponentInChildren<engine::Image>(true); }
engine::Text* Dice::FirstText() const { return gameObject->GetComponentInChildren<engine::Text>(true); }

void Dice::SetNumber(int number) {
    if (engine::Text* text = diceText.Get()) text->text = TextNumber::Format(number);
}

int Dice::GetCurrentNumber() const {
    engine::Text* text = diceText.Get();
    // A die without a label counts as 0.
    return text ? TextNumber::Parse(text->text) : 0;
}

void Dice::OnClickButton() {
    for (Block* land : engine::World::Get().FindObjectsOfType<Block>()) land->CloseTooltip();
    ToggleDice();
    // Sent after the toggle, so the receiver sees the new selection state.
    StageLinks::DiceClicked(*this);
}

void Dice::SetDiceNumber(int startNumber, int endNumber) {
    if (engine::Text* text = FirstText()) diceText = text->gameObject->GetRef<engine::Text>();
    // The end is exclusive: the defaults 1 and 7 roll 1 to 6, and one AddMaxNumber call raises the
    // top roll to 7.
    SetNumber(engine::Random::Range(startNumber, endNumber));
}

void Dice::ClickDice() {
    // Keeps a used die, which is hidden and shows 0, from being selected and used up again.
    if (isDestroyed) return;
    if (AttackGageDisplay* gage = Gage()) gage->AddGageNum(GetCurrentNumber());
    if (engine::Animator* animator = diceAnimator.Get()) animator->SetTrigger(std::string(Parameter::IS_CLICKED));
    isClicked = true;
    StageLinks::PlaySound("clickDice");
}

void Dice::UnClickDice() {
    // UnbounceDices calls this for the whole hand, so an unselected die has to leave before it
    // spends from the gage or plays the sound.
    if (!isClicked) return;
    if (AttackGageDisplay* gage = Gage()) gage->SpendGageNum(GetCurrentNumber());
    ResetAnimation();
    StageLinks::PlaySound("clickDice");
}

void Dice::ToggleDice() {
    if (isClicked) UnClickDice();
    else ClickDice();
}

void Dice::DestoryDice() {
    // The number must be spent before HideDice writes 0 into the label. A die showing 5 takes 5
    // off the gage in this order; the other way round it would take off 0.
    ReduceAttackGage();
    HideDice();
}

void Dice::ReduceAttackGage() {
    if (AttackGageDisplay* gage = Gage()) gage->SpendGageNum(GetCurrentNumber());
}

void Dice::HideDice() {
    ResetAnimation();
    if (engine::Image* picture = FirstPicture()) {
        // The die is made transparent rather than deactivated, so its picture must also stop
        // catching clicks.
        picture->raycastTarget = false;
        picture->color.a = 0;
    }
    if (engine::Text* text = FirstText()) {
        text->text = "0";
        text->color.a = 0;
    }
    isDestroyed = true;
}

void Dice::ResetDice() {
    if (engine::Image* picture = FirstPicture()) {
        picture->raycastTarget = true;
        picture->color = engine::Color::White();
    }
    if (engine::Text* text = FirstText()) text->color = engine::Color(0, 0, 0, 1);
    SetDiceNumber(minNumber, maxNumber);
    SetDiceRollAnimation();
    // Has to be cleared before the delayed ResetDiceRollAnimation runs, because that call leaves
    // the number invisible on a die still marked as used.
    isDestroyed = false;
    // a die coming back may free a player who was stuck
    StageLinks::ToggleNoDiceNoCoinScreen();
}

void Dice::ResetDice(int timesNumber) {
    ResetDice();
    // Multiplies the roll the plain reset has just written: a 4 with timesNumber 3 becomes 12,
    // beyond the normal top roll.
    SetNumber(GetCurrentNumber() * timesNumber);
}

void Dice::PowerUpDice(int powerUpGage) { SetNumber(GetCurrentNumber() + powerUpGage); }

void Dice::EffectMaldivesDice() { SetNumber(8); }

void Dice::ToggleAllowClick(bool isAllow) {
    engine::Transform* image = transform().Find(Constants::GAME_OBJECT_NAME::IMAGE);
    if (!image) return;
    if (auto* button = image->gameObject->GetComponent<engine::Button>()) button->interactable = isAllow;
}

void Dice::ResetAnimation() {
    if (engine::Transform* first = transform().GetChild(0))
        if (auto* picture = first->gameObject->GetComponent<engine::Image>()) picture->sprite = unclickedDiceImage;
    // Drops a click trigger that no transition has taken yet, so the click animation cannot start
    // after the die was unselected or hidden.
    if (engine::Animator* animator = diceAnimator.Get()) animator->ResetTrigger(std::string(Parameter::IS_CLICKED));
    isClicked = false;
}

void Dice::SetDiceRollAnimation() {
    if (engine::Text* text = diceText.Get()) text->color.a = 0;
    if (engine::Animator* animator = diceAnimator.Get()) animator->SetTrigger(std::string(Parameter::IS_ANIMATED));
    // The delayed callback holds a reference instead of the raw pointer, so it does nothing if the
    // die is gone by then.
    engine::Ref<Dice> self = SelfRef(this);
    Invoke(ROLL_LOOK_SECONDS, [self] {
        if (Dice* dice = self.Get()) dice->ResetDiceRollAnimation();
    });
}

void Dice::ResetDiceRollAnimation() {
    if (engine::Animator* animator = diceAnimator.Get()) animator->ResetTrigger(std::string(Parameter::IS_ANIMATED));
    // a die spent before its roll ended stays invisible
    if (isDestroyed) return;
    if (engine::Text* text = diceText.Get()) text->color.a = 1;
}

int Dice::GetTutorialDiceNumber(std::string_view diceName) {
    static constexpr std::pair<std::string_view, int> NUMBERS[] = {
        {"Dice (1)", 4}, {"Dice (2)", 5}, {"Dice (3)", 3}, {"Dice (4)", 3}, {"Dice (5)", 6}, {"Dice (6)", 2},
    };
    for (const auto& [name, number] : NUMBERS)
        if (name == diceName) return number;
    return 1;
}

[[maybe_unused]] static const bool diceStaticsRegistered = engine::StaticState::Register(&Dice::ResetStatics);

// The flag is shared by the class, and a die's Start overwrites it from the saved preference; this
// puts back the declared default.
void Dice::ResetStatics() { isSound = true; }
