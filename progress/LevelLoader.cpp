#include "progress/LevelLoader.h"

#include "audio/BackGroundSoundController.h"
#include "core/BlockController.h"
#include "core/Constants.h"
#include "economy/NewHeartController.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/services/Analytics.h"
#include "engine/services/Log.h"
#include "engine/services/Services.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/StoreTransaction.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "progress/FlowLinks.h"

namespace {
using Key = Constants::PREFERENCE_KEY;
using Scene = Constants::SCENE_NAME;
constexpr std::string_view START_SCREEN = "Start Screen";
constexpr std::string_view MAIN_CANVAS = "Main Canvas";

// The stage of the cycle's first round (21 to 50) with the same board as the given one.
int InFirstRoundOfCycle(int stage) {
    constexpr int first = BlockController::LAST_TABLE_STAGE + 1;
    return first + (stage - first) % BlockController::CYCLE_LENGTH;
}

std::string Saved(int stored) {
    return "the saved \"" + std::string(Key::CURRENT_LEVEL_NUMBER) + "\" " + std::to_string(stored);
}
}  // namespace

int LevelLoader::PlayableStageNumber(int stored) {
    if (stored < 0) {
        engine::Log::Warn("stage number: " + Saved(stored) + " is no stage; reading it as missing (0)");
        return 0;
    }
    if (stored > MAX_STAGE_NUMBER) {
        int stage = InFirstRoundOfCycle(stored);
        engine::Log::Warn("stage number: " + Saved(stored) + " is past the last stage " +
                          std::to_string(MAX_STAGE_NUMBER) + "; playing stage " + std::to_string(stage) +
                          ", which has the same board");
        return stage;
    }
    return stored;
}

int LevelLoader::NextStageNumber(int stage) {
    return stage < MAX_STAGE_NUMBER ? stage + 1 : InFirstRoundOfCycle(stage) + 1;
}

// The layout controller's start-button and heart-use looks join these moves once that controller is
// in the game; until then their steps are skipped.
void LevelLoader::Awake() {
    engine::World& world = engine::World::Get();
    newHeartController = engine::RefOf(world.FindObjectOfType<NewHeartController>());
    engine::GameObject* canvas = world.FindIncludingInactive(MAIN_CANVAS);
    mainCanvas = canvas ? canvas->Handle() : engine::Ref<engine::GameObject>();
    engine::SceneManager& scenes = engine::SceneManager::Get();
    currentSceneIndex = scenes.ActiveSceneIndex();
    currentSceneName = scenes.ActiveSceneName();
    int stored =
        carriedStageNumber ? *carriedStageNumber : engine::Services::Preferences().GetInt(Key::CURRENT_LEVEL_NUMBER, 0);
    carriedStageNumber.reset();
    currentLevelNumber = PlayableStageNumber(stored);
    // A stage asks for the stage music alone: asking for the menu music first would stop the stage
    // music and start it over at every replay and every next stage.
    if (BackGroundSoundController* music = BackGroundSoundController::instance.Get()) {
        bool stage = currentSceneName == Scene::LEVEL || currentSceneName == Scene::TUTORIAL;
        using Bgm = BackGroundSoundController::BGM_NAME;
        music->StartPlay(stage ? Bgm::GAME_BGM : Bgm::MAIN_BGM);
    }
    if (currentSceneIndex == 0) StartCoroutine(LoadSceneAfterWaiting());
}

engine::Routine LevelLoader::LoadSceneAfterWaiting() {
    co_await engine::Wait(timeToWait);
    engine::SceneManager::Get().LoadScene(1);
}

std::string LevelLoader::GetCurrentSceneName() const { return engine::SceneManager::Get().ActiveSceneName(); }

void LevelLoader::LoadNextScene() { engine::SceneManager::Get().LoadScene(currentSceneIndex + 1); }

void LevelLoader::LoadClickedMap(int levelNumber) {
    if (isLoadingStage) return;
    std::string_view target = Scene::TUTORIAL;
    if (levelNumber == 1) {
        // the tutorial never costs a heart
        FlowLinks::DeactiveStartButton();
    } else {
        if (!CanUseHeart()) return;
        HoldButtonsForHeartUse();
        target = Scene::LEVEL;
    }
    FadeInMainCanvas();
    StartStageLoad(levelNumber, std::string(target));
}

void LevelLoader::OnClickLoadNextLevel() {
    goingToNextLevel = true;
    LoadNextLevel();
}

// The next stage is always a "Level", also after the tutorial.
void LevelLoader::LoadNextLevel() {
    if (isLoadingStage || !CanUseHeart()) return;
    HoldButtonsForHeartUse();
    StartStageLoad(NextStageNumber(currentLevelNumber), std::string(Scene::LEVEL));
}

void LevelLoader::LoadCurrentScene() {
    if (currentSceneName == Scene::TUTORIAL) {
        // Replaying the tutorial is free and immediate.
        engine::Services::Preferences().SetInt(Key::CURRENT_LEVEL_NUMBER, currentLevelNumber);
        carriedStageNumber = currentLevelNumber;
        engine::SceneManager::Get().LoadScene(currentSceneName);
        return;
    }
    if (isLoadingStage) return;
    if (!CanUseHeart()) {
        // so that the no-heart panel is seen
        FlowLinks::HidePauseScreen();
        return;
    }
    HoldButtonsForHeartUse();
    StartStageLoad(currentLevelNumber, currentSceneName);
}

void LevelLoader::LoadMapScene() {
    engine::Services::Analytics().Log(Constants::ANALYTICS_EVENT::LEVEL_QUIT,
                                      {{std::string(Constants::ANALYTICS_EVENT::LEVEL_PARAM),
                                        std::to_string(currentLevelNumber)}});
    engine::Services::Preferences().DeleteKey(Key::CURRENT_LEVEL_NUMBER);
    engine::SceneManager::Get().LoadScene(Scene::MAP_SYSTEM);
}

void LevelLoader::LoadHomeScene() { engine::SceneManager::Get().LoadScene(START_SCREEN); }

void LevelLoader::QuitGame() { engine::Engine::RequestQuit(); }

void LevelLoader::StartStageLoad(int levelNumber, std::string sceneName) {
    isLoadingStage = true;
    StartCoroutine(LoadStageAfterWindow(levelNumber, std::move(sceneName)));
}

// The number is written at the very end so that a scene left during the window keeps the old one; the heart
// taken for the stage goes in the same transaction, so that it is spent exactly when the stage starts.
engine::Routine LevelLoader::LoadStageAfterWindow(int levelNumber, std::string sceneName) {
    co_await engine::Wait(LOAD_WINDOW);
    {
        engine::StoreTransaction transaction = engine::Services::Transaction();
        engine::Services::Preferences().SetInt(Key::CURRENT_LEVEL_NUMBER, levelNumber);
        (void)NewHeartController::SaveHearts();
        (void)transaction.Commit();
    }
    carriedStageNumber = levelNumber;
    engine::SceneManager::Get().LoadScene(sceneName);
}

bool LevelLoader::CanUseHeart() {
    NewHeartController* hearts = newHeartController.Get();
    return !hearts || hearts->CanUseHeart();
}

void LevelLoader::HoldButtonsForHeartUse() {
    FlowLinks::DeactiveStartButton();
    FlowLinks::ActiveHeartUseAnimation();
}

void LevelLoader::FadeInMainCanvas() {
    engine::GameObject* canvas = mainCanvas.Get();
    if (!canvas) return;
    if (auto* group = canvas->GetComponent<engine::CanvasGroup>()) engine::Tweens::Fade(*group, 1, LOAD_WINDOW);
}

[[maybe_unused]] static const bool levelLoaderStaticsRegistered =
    engine::StaticState::Register(&LevelLoader::ResetStatics);

void LevelLoader::ResetStatics() {
    mainCanvas.Reset();
    carriedStageNumber.reset();
}
