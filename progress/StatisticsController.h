#pragma once
// The stage's results: counts the lands taken, the perfect captures and the turns on three lines, and at the
// win rates the stage with one to three stars, plays the stars of the stage-complete panel one after another,
// grants the random rewards of a first three-star result and of a special stage's first clear, saves the
// cleared flag and the best stars with the rewards in one go as the castle falls, and opens the panel's map and
// next-stage buttons.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/routine/Routine.h"
#include "progress/RewardDraw.h"

namespace engine {
class Animator;
class Button;
class Image;
class Text;
} // namespace engine
class LevelLoader;
class NewHeartController;
class DiamondController;
class ResetDiceController;

// The stage-complete panel's parts, set by the scene.
struct LevelCompleteCanvas {
    // Animation players: enabling one plays its appear animation.
    struct UIAnimator {
        engine::Ref<engine::Animator> star01Img, star01Txt, star02Img, star02Txt, star03Img, star03Txt, mapBtn, nextBtn;
    };
    struct UIImage {
        engine::Ref<engine::Image> star01, star02, star03;
    };
    struct UIText {
        engine::Ref<engine::Text> star01, star02, star03;
    };
    struct UIButton {
        engine::Ref<engine::Button> mapBtn, nextBtn;
    };
    UIAnimator uiAnimator;
    UIImage uiImage;
    UIText uiText;
    UIButton uiButton;
};

class StatisticsController : public engine::Behaviour {
    ENGINE_COMPONENT(StatisticsController)
public:
    static constexpr int TURN_LIMIT = 30;
    static constexpr float STAR_WAIT = 0.7f;
    static constexpr float SECOND_REWARD_WAIT = 2.0f;
    static constexpr float BUTTONS_WAIT_FEW_STARS = 0.7f;
    static constexpr float BUTTONS_WAIT = 1.5f;
    static constexpr std::string_view ALL_PERFECT_LABEL = "딱뎀 100%";
    static constexpr std::string_view IN_TURNS_LABEL = "30턴 안에 클리어!";

    // Set by the scene: the heart controller, the diamond wallet and the item controller, in the order the
    // draw uses (the last one gets 10 %, the other two 45 % each).
    RewardSources controllers;
    LevelCompleteCanvas levelCompleteCanvas;
    engine::Ref<engine::Text> factor01, factor02, factor03;
    engine::Ref<engine::GameObject> star01, star02, star03, buttons;

    float clearedBlockCount = 0;
    float ddackCount = 0;
    float turnCount = 0;
    int currentLevelNumber = 0;
    int savedLevelStarCount = 0;
    int levelCleared = 0;
    int getStarCount = 0;

    engine::Ref<LevelLoader> levelLoader;
    engine::Ref<NewHeartController> newHeartController;
    engine::Ref<DiamondController> diamondController;
    engine::Ref<ResetDiceController> resetDiceController;

    void Start() override;
    // "getStarCount", "clearedBlockCount", "ddackCount", "turnCount".
    bool ScriptProperty(std::string_view name, std::string& out) const override;

    // A land taken with a perfect capture, a land taken otherwise, a turn gone by.
    void UpdateFactor01();
    void UpdateFactor02();
    void UpdateFactor03();
    // The stage is won: the results sequence.
    void UpdateStarsStatisticDisplay();

    void SetStarCount();
    void SetReward();
    void SetRewardAtSpecialStage();

    // The perfect ratio as the line shows it: rounded down, followed by "%".
    [[nodiscard]] static std::string PerfectRatio(float ddacks, float cleared);
    // 1, plus one when every capture was perfect, plus one within 30 turns.
    [[nodiscard]] static int StarsFor(float cleared, float ddacks, int turns);

private:
    // What the win earned, decided as the castle falls; the sequence only shows it.
    struct Outcome {
        bool turnsOk = false;
        bool allPerfect = false;
        bool rewarded = false;        // a three-star result in a stage scene
        bool specialReward = false;   // the draw of a special stage's first clear
        bool threeStarReward = false; // the draw of a first three-star result
    };
    Outcome DecideOutcome();
    engine::Routine ResultsSequence(Outcome outcome);
    void RefreshLandLines();
    [[nodiscard]] bool InLevelScene() const;
    [[nodiscard]] int TurnNumber() const;
    void SaveResult();
    void EnableButtons();

    bool sequenceStarted_ = false;
};
