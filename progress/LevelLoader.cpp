#include "progress/LevelLoader.h"

#include "core/Constants.h"
#include "engine/core/SceneManager.h"
#include "engine/services/Analytics.h"
#include "engine/services/Services.h"
#include "engine/store/PreferenceStore.h"

namespace {
using Key = Constants::PREFERENCE_KEY;
}

void LevelLoader::Awake() {
    engine::SceneManager& scenes = engine::SceneManager::Get();
    currentSceneIndex = scenes.ActiveSceneIndex();
    currentSceneName = scenes.ActiveSceneName();
    currentLevelNumber = engine::Services::Preferences().GetInt(Key::CURRENT_LEVEL_NUMBER, 0);
}

std::string LevelLoader::GetCurrentSceneName() const { return engine::SceneManager::Get().ActiveSceneName(); }

// Hearts are not spent here yet: entering a stage costs one once the heart controller is in the game.
void LevelLoader::OnClickLoadNextLevel() {
    goingToNextLevel = true;
    LoadNextLevel();
}

void LevelLoader::LoadNextLevel() {
    engine::Services::Preferences().SetInt(Key::CURRENT_LEVEL_NUMBER, currentLevelNumber + 1);
    engine::SceneManager::Get().LoadScene(Constants::SCENE_NAME::LEVEL);
}

void LevelLoader::LoadCurrentScene() {
    engine::Services::Preferences().SetInt(Key::CURRENT_LEVEL_NUMBER, currentLevelNumber);
    engine::SceneManager::Get().LoadScene(GetCurrentSceneName());
}

void LevelLoader::LoadMapScene() {
    engine::Services::Analytics().Log(Constants::ANALYTICS_EVENT::LEVEL_QUIT,
                                      {{std::string(Constants::ANALYTICS_EVENT::LEVEL_PARAM),
                                        std::to_string(currentLevelNumber)}});
    engine::Services::Preferences().DeleteKey(Key::CURRENT_LEVEL_NUMBER);
    engine::SceneManager::Get().LoadScene(Constants::SCENE_NAME::MAP_SYSTEM);
}

void LevelLoader::LoadHomeScene() { engine::SceneManager::Get().LoadScene("Start Screen"); }
