#pragma once
// The stage start screen of the map: "Stage " and the number, the best stars, the heart-reward bar of a
// special stage, and the dice carousel. Its start button enters the stage through the map.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"

class StartController : public engine::Behaviour {
    ENGINE_COMPONENT(StartController)
public:
    struct DICE_TYPE {
        static constexpr std::string_view DEFAULT_DICE = "defaultDice";
        static constexpr std::string_view MALDIVES_DICE = "maldivesdice";
        static constexpr std::string_view GOLDRUSH_DICE = "goldrushdice";
    };
    static constexpr std::string_view USED_PREFIX = "used-";
    static constexpr std::string_view HEART_SHOP_CANVAS = "Heart Shop Canvas";
    static constexpr std::string_view IS_CLICKED = "isClicked";

    // Set by the scene.
    std::vector<engine::Ref<engine::GameObject>> diceDisplays; // in carousel order, named like their types
    engine::Ref<engine::GameObject> leftButton;
    engine::Ref<engine::GameObject> rightButton;
    engine::Ref<engine::GameObject> stageTextObject;
    engine::Ref<engine::GameObject> stageStarObject; // its first three children are the star images
    engine::Ref<engine::GameObject> heartRewardBar;
    std::string clearStar;
    std::string unclearStar;

    engine::Ref<engine::GameObject> currentDice;
    engine::Ref<engine::GameObject> heartShopCanvas;
    int leftButtonNumber = 0;
    int rightButtonNumber = 0;

    // The map activates the panel as it starts: it comes up hidden.
    void Awake() override;
    // "stage" (the number shown), "dice" (the dice shown).
    bool ScriptProperty(std::string_view name, std::string& out) const override;

    void ShowScreen();
    void HideScreen();
    void UpdateStageNumber(int levelNumber);
    void UpdateStageStar(int clearStarCount);

    // "maldivesdice" or "goldrushdice" when chosen (the Maldives dice first), else "defaultDice".
    [[nodiscard]] static std::string GetCurrentDiceType();
    void SetCurrentDiceDisplay();
    void SetDiceIndexToButton();
    // "left" or "right": one step of the carousel, saved at once.
    void FixedDiceDisplay(std::string_view type);
    // Back to the default dice.
    static void DeleteDiceRecords();
    // The preference that holds whether a special dice type is chosen: "used-maldivesdice".
    [[nodiscard]] static std::string UsedKey(std::string_view type);

private:
    // The panel seen and taking touches, its body over the map's dim, or neither.
    void SetScreenShown(bool shown);
    void Show(int index);
    [[nodiscard]] int IndexOfCurrentDice() const;

    int shownStage_ = 0;
};
