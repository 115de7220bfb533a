/*
 * Counts cleared blocks, perfect ones and turns while a stage is played, then turns them into
 * stars, rewards and the results display. Start has to run first: it reads the stage number, its
 * saved stars and its cleared flag, and the reward rules compare against these values from before
 * the win. When the stage is won, DecideOutcome settles and saves everything at once and returns
 * an Outcome. ResultsSequence then only plays that decision back with waits between the steps, and
 * at its end unlocks the buttons that Start had locked.
 */
#include "progress/StatisticsController.h"

#include <algorithm>
#include <cmath>

#include "core/Constants.h"
#include "core/ControllerManager.h"
#include "core/ResetDiceController.h"
#include "economy/DiamondController.h"
#include "economy/NewHeartController.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/services/Log.h"
#include "engine/services/Services.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/StoreTransaction.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progress/LevelLoader.h"
#include "progress/PanelLinks.h"
#include "progress/StageKeys.h"

namespace {

engine::PreferenceStore& Prefs() { return engine::Services::Preferences(); }

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->text = value;
}

void Enable(const engine::Ref<engine::Animator>& player, bool enabled) {
    if (engine::Animator* a = player.Get()) a->enabled = enabled;
}

// The counters are floats; the cast drops the fraction so they print as whole numbers.
std::string Whole(float value) { return std::to_string(static_cast<long long>(value)); }

} // namespace

// Rounds down, so 2 perfect out of 3 reads "66%". The check for zero keeps the division valid
// before the first block is cleared.
std::string StatisticsController::PerfectRatio(float ddacks, float cleared) {
    if (cleared <= 0) return "0%";
    return Whole(std::floor(ddacks / cleared * 100)) + "%";
}

// One star for finishing, one when every cleared block was perfect, one for keeping within
// TURN_LIMIT, so the result is 1 to 3. Comparing the floats exactly works because the counters
// grow in steps of one.
int StatisticsController::StarsFor(float cleared, float ddacks, int turns) {
    return 1 + (cleared == ddacks ? 1 : 0) + (turns <= TURN_LIMIT ? 1 : 0);
}

void StatisticsController::Start() {
    engine::World& world = engine::World::Get();
    levelLoader = engine::RefOf(world.FindObjectOfType<LevelLoader>());
    newHeartController = engine::RefOf(world.FindObjectOfType<NewHeartController>(true));
    diamondController = engine::RefOf(world.FindObjectOfType<DiamondController>(true));
    resetDiceController = engine::RefOf(world.FindObjectOfType<ResetDiceController>(true));
    LevelLoader* loader = levelLoader.Get();
    // Without a loader the stage is 0, which earns no rewards and which SaveResult refuses to
    // save.
    currentLevelNumber = loader ? loader->GetCurrentLevelNumber() : 0;
    int saved = Prefs().GetInt(stagekeys::LevelStar(currentLevelNumber), 0);
    // A saved 7 is read as 3 and a saved -1 as 0. Only the copy in memory is corrected here; the
    // preference keeps its value.
    savedLevelStarCount = std::clamp(saved, 0, 3);
    if (saved != savedLevelStarCount)
        engine::Log::Warn("results: the saved \"" + stagekeys::LevelStar(currentLevelNumber) + "\" " +
                          std::to_string(saved) + " is no star count; reading it as " +
                          std::to_string(savedLevelStarCount));
    // Read before the win is saved, so it still tells a first clear from a replay when the rewards
    // are decided.
    levelCleared = Prefs().GetInt(stagekeys::Level(currentLevelNumber), 0);
    SetText(factor01, "0%");
    SetText(factor02, "0");
    SetText(factor03, "0");
    // The animators stay off until ResultsSequence enables them one after another; the map and
    // next buttons wait for EnableButtons.
    const LevelCompleteCanvas::UIAnimator& players = levelCompleteCanvas.uiAnimator;
    for (const auto* player : {&players.star01Img, &players.star01Txt, &players.star02Img, &players.star02Txt,
                               &players.star03Img, &players.star03Txt, &players.mapBtn, &players.nextBtn})
        Enable(*player, false);
    for (const auto* button : {&levelCompleteCanvas.uiButton.mapBtn, &levelCompleteCanvas.uiButton.nextBtn})
        if (engine::Button* b = button->Get()) b->interactable = false;
}

bool StatisticsController::ScriptProperty(std::string_view name, std::string& out) const {
    if (name == "getStarCount")
        out = std::to_string(getStarCount);
    else if (name == "clearedBlockCount")
        out = Whole(clearedBlockCount);
    else if (name == "ddackCount")
        out = Whole(ddackCount);
    else if (name == "turnCount")
        out = Whole(turnCount);
    else
        return false;
    return true;
}

void StatisticsController::RefreshLandLines() {
    SetText(factor01, PerfectRatio(ddackCount, clearedBlockCount));
    SetText(factor02, Whole(clearedBlockCount));
}

// A perfect block raises both counters, so the two stay equal as long as each block is perfect.
void StatisticsController::UpdateFactor01() {
    ++clearedBlockCount;
    ++ddackCount;
    RefreshLandLines();
}

// Raises only the cleared count, which costs the all-perfect star for the rest of the stage: 3
// perfect blocks and one of these give "75%".
void StatisticsController::UpdateFactor02() {
    ++clearedBlockCount;
    RefreshLandLines();
}

// The text runs one ahead of the counter: when turnCount goes from 0 to 1, it shows 2.
void StatisticsController::UpdateFactor03() {
    ++turnCount;
    SetText(factor03, Whole(turnCount + 1));
}

bool StatisticsController::InLevelScene() const {
    return engine::SceneManager::Get().IsActiveScene(Constants::SCENE_NAME::LEVEL);
}

// The dice controller's own count decides the turn star. The one found in Start is preferred, then
// the one in the shared slot; turnCount is used only when both are missing.
int StatisticsController::TurnNumber() const {
    ResetDiceController* dice = resetDiceController.Get();
    if (!dice) dice = ControllerManager::resetDiceController.Get();
    return dice ? dice->GetTurnCount() : static_cast<int>(turnCount);
}

void StatisticsController::SetStarCount() { getStarCount = StarsFor(clearedBlockCount, ddackCount, TurnNumber()); }

// Relies on SetStarCount having run. A stage whose saved stars are already 3 draws nothing, so
// replaying it does not pay again.
void StatisticsController::SetReward() {
    if (!InLevelScene() || getStarCount != 3 || savedLevelStarCount > 2) return;
    GrantRandomReward(controllers);
}

// For a stage divisible by ten that was not cleared before. Nothing is drawn once the hearts have
// reached HEART_MAX_CHARGE_COUNT.
void StatisticsController::SetRewardAtSpecialStage() {
    if (!InLevelScene() || currentLevelNumber % 10 != 0 || levelCleared == 1) return;
    if (NewHeartController::GetHeartAmount() > Constants::HEART_MAX_CHARGE_COUNT - 1) return;
    GrantRandomReward(controllers);
}

void StatisticsController::UpdateStarsStatisticDisplay() {
    // the castle falls once: a second call would grant the rewards twice
    if (sequenceStarted_) return;
    sequenceStarted_ = true;
    Outcome outcome = DecideOutcome();
    // The outcome goes in by value because the coroutine keeps running after this method has
    // returned.
    StartCoroutine(ResultsSequence(outcome));
}

// Everything the win earns is decided and saved as the castle falls, in one transaction: a game closed during
// the results keeps the cleared stage, its stars and its rewards, or (killed before) none of them.
StatisticsController::Outcome StatisticsController::DecideOutcome() {
    Outcome outcome;
    outcome.turnsOk = TurnNumber() <= TURN_LIMIT;
    // Must come before the draws and the save, since SetReward, the two-star case below and
    // SaveResult all read getStarCount.
    SetStarCount();
    outcome.allPerfect = clearedBlockCount == ddackCount;
    bool specialFirstClear = currentLevelNumber % 10 == 0 && levelCleared != 1;
    // Opened before the first draw, so that the granted rewards and the stage's result are
    // committed together.
    engine::StoreTransaction transaction = engine::Services::Transaction();
    // Stage 1 draws no rewards. Stage 20 cleared for the first time with three stars makes two
    // draws, the special one and the three-star one; with two stars it makes only the special one.
    if (currentLevelNumber >= 2) {
        bool threeStars = outcome.allPerfect && outcome.turnsOk;
        // the draws in the order the announcements show them
        if (threeStars && InLevelScene()) {
            outcome.rewarded = true;
            outcome.specialReward = specialFirstClear;
            if (specialFirstClear) SetRewardAtSpecialStage();
            outcome.threeStarReward = savedLevelStarCount <= 2;
            if (outcome.threeStarReward) SetReward();
        }
        if (!outcome.rewarded && specialFirstClear && getStarCount <= 2) {
            outcome.specialReward = true;
            SetRewardAtSpecialStage();
        }
    }
    SaveResult();
    if (!transaction.Commit()) engine::Log::Error("results: the stage's result and rewards could not be saved");
    return outcome;
}

// Plays the outcome without granting or saving anything, so an interrupted sequence loses only the
// display. Stage 1 skips the stars and announcements and goes straight to the wait for the
// buttons.
engine::Routine StatisticsController::ResultsSequence(Outcome outcome) {
    const LevelCompleteCanvas::UIAnimator& players = levelCompleteCanvas.uiAnimator;
    if (currentLevelNumber >= 2) {
        Enable(players.star01Img, true);
        Enable(players.star01Txt, true);
        co_await engine::Wait(STAR_WAIT);
        bool threeStars = false;
        // The second star goes to whichever condition was met, and its label says which. The third
        // needs both: all blocks perfect but too many turns stops at two stars.
        if (outcome.allPerfect) {
            SetText(levelCompleteCanvas.uiText.star02, std::string(ALL_PERFECT_LABEL));
            Enable(players.star02Img, true);
            Enable(players.star02Txt, true);
            if (outcome.turnsOk) {
                co_await engine::Wait(STAR_WAIT);
                threeStars = true;
            }
        } else if (outcome.turnsOk) {
            SetText(levelCompleteCanvas.uiText.star02, std::string(IN_TURNS_LABEL));
            Enable(players.star02Img, true);
            Enable(players.star02Txt, true);
        }
        if (threeStars) {
            Enable(players.star03Img, true);
            Enable(players.star03Txt, true);
        }
        // When both rewards were earned, the special stage is announced first and the three stars
        // after SECOND_REWARD_WAIT, so the second message does not cover the first at once.
        if (outcome.rewarded && outcome.specialReward) {
            co_await engine::Wait(STAR_WAIT);
            PanelLinks::ShowAfterPurchaseScreen(PanelLinks::ANNOUNCEMENT::SPECIAL_STAGE, 0);
            if (outcome.threeStarReward) {
                co_await engine::Wait(SECOND_REWARD_WAIT);
                PanelLinks::ShowAfterPurchaseScreen(PanelLinks::ANNOUNCEMENT::THREE_STARS, 0);
            }
        } else if (outcome.rewarded && outcome.threeStarReward) {
            co_await engine::Wait(STAR_WAIT);
            PanelLinks::ShowAfterPurchaseScreen(PanelLinks::ANNOUNCEMENT::THREE_STARS, 0);
        } else if (outcome.specialReward) {
            co_await engine::Wait(STAR_WAIT);
            PanelLinks::ShowAfterPurchaseScreen(PanelLinks::ANNOUNCEMENT::SPECIAL_STAGE, 0);
        }
    }
    co_await engine::Wait(getStarCount < 2 ? BUTTONS_WAIT_FEW_STARS : BUTTONS_WAIT);
    EnableButtons();
}

// Marks the stage as cleared on each win but writes stars only when they beat the saved ones: with
// 2 saved, earning 3 writes 3 and earning 1 writes nothing. Stage 1 stores 3 whatever was earned,
// as long as that beats the saved count.
void StatisticsController::SaveResult() {
    if (currentLevelNumber < 1) {
        engine::Log::Warn("results: stage " + std::to_string(currentLevelNumber) + " is no stage; nothing is saved");
        return;
    }
    Prefs().SetInt(stagekeys::Level(currentLevelNumber), 1);
    // the best stars are never lowered
    if (savedLevelStarCount < getStarCount)
        Prefs().SetInt(stagekeys::LevelStar(currentLevelNumber), currentLevelNumber == 1 ? 3 : getStarCount);
}

// Reverses the locking done in Start. It runs last, so the player cannot leave by these buttons
// while stars and announcements are still to come.
void StatisticsController::EnableButtons() {
    Enable(levelCompleteCanvas.uiAnimator.mapBtn, true);
    Enable(levelCompleteCanvas.uiAnimator.nextBtn, true);
    for (const auto* button : {&levelCompleteCanvas.uiButton.mapBtn, &levelCompleteCanvas.uiButton.nextBtn})
        if (engine::Button* b = button->Get()) b->interactable = true;
}
