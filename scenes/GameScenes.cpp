/*
 * Links the game's parts, then registers the builder of each scene under its name.
 */
#include "engine/core/SceneManager.h"
#include "scenes/Scenes.h"

void RegisterGameScenes() {
    LinkGame();
    auto& scenes = engine::SceneManager::Get();
    // Clearing first lets a repeated call start from an empty registry.
    scenes.ClearRegistry();
    scenes.Register("Splash", BuildFirstScreen);
    scenes.Register("Start Screen", BuildStartScreen);
    scenes.Register("Map System", BuildMapSystem);
    scenes.Register("Level", BuildLevel);
    scenes.Register("Tutorial", BuildTutorial);
}
