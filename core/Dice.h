#pragma once
// One die of the hand: its number, selection, using up and rolling anew.
#include <string>
#include <string_view>

#include "core/ControllerManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class Dice : public ControllerManager {
    ENGINE_COMPONENT(Dice)
public:
    std::string unclickedDiceImage;
    std::string clickedDiceImage;
    engine::Ref<engine::GameObject> BlockBox;
    engine::Ref<engine::Text> diceText;
    engine::Ref<engine::AudioSource> clickSound;
    int minNumber = 1;
    int maxNumber = 7;  // rolls stop one below
    int tutorialCount = 0;
    engine::Ref<engine::Animator> diceAnimator;
    bool isClicked = false;
    bool isDestroyed = false;

    static inline bool isSound = true;
    static void ResetStatics(); // a fresh run

    void Start() override;
    bool ScriptProperty(std::string_view name, std::string& out) const override;

    void OnClickButton();
    void SetDiceNumber(int startNumber, int endNumber);
    void ClickDice();
    void UnClickDice();
    void ToggleDice();
    void DestoryDice();
    void ReduceAttackGage();
    void HideDice();
    void ResetDice();
    void ResetDice(int timesNumber);
    [[nodiscard]] int GetCurrentNumber() const;
    [[nodiscard]] bool CheckIsClicked() const { return isClicked; }
    [[nodiscard]] bool IsDestroyed() const { return isDestroyed; }
    void PowerUpDice(int powerUpGage);
    void AddMaxNumber() { ++maxNumber; }
    [[nodiscard]] int GetMaxNumber() const { return maxNumber; }
    void EffectMaldivesDice();
    void ToggleAllowClick(bool isAllow);
    void ResetAnimation();
    void SetDiceRollAnimation();
    void ResetDiceRollAnimation();
    static void ToggleSound(bool value) { isSound = value; }

    // The number a die shows at the start of the tutorial, by its name; 1 for any other name.
    [[nodiscard]] static int GetTutorialDiceNumber(std::string_view diceName);

private:
    [[nodiscard]] engine::Image* FirstPicture() const;
    [[nodiscard]] engine::Text* FirstText() const;
    void SetNumber(int number);
};
