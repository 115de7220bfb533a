#pragma once
// Moves the player between scenes and carries the stage number from one scene to the next.
#include <string>

#include "engine/core/Behaviour.h"

class LevelLoader : public engine::Behaviour {
    ENGINE_COMPONENT(LevelLoader)
public:
    int timeToWait = 2;
    std::string currentSceneName;
    int currentSceneIndex = -1;
    int currentLevelNumber = 0;
    bool goingToNextLevel = false;

    void Awake() override;

    [[nodiscard]] std::string GetCurrentSceneName() const;
    [[nodiscard]] int GetCurrentLevelNumber() const { return currentLevelNumber; }
    [[nodiscard]] bool GetIsGoingToNextLevel() const { return goingToNextLevel; }
    void SetIsGoingToNextLevel(bool isGoingToNextLevel) { goingToNextLevel = isGoingToNextLevel; }

    void OnClickLoadNextLevel();
    void LoadNextLevel();
    void OnClickLoadCurrentScene() { LoadCurrentScene(); }
    void LoadCurrentScene();
    void LoadMapScene();
    void LoadHomeScene();
};
