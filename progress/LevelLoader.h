#pragma once
// Moves the player between scenes and carries the stage number from one scene to the next.
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/routine/Routine.h"

class NewHeartController;

class LevelLoader : public engine::Behaviour {
    ENGINE_COMPONENT(LevelLoader)
public:
    // How long the first screen stays before the home screen comes up.
    int timeToWait = 2;
    std::string currentSceneName;
    int currentSceneIndex = -1;
    int currentLevelNumber = 0;
    bool goingToNextLevel = false;
    // Looked up at creation; without one every stage is free to enter.
    engine::Ref<NewHeartController> newHeartController;
    // A stage is loading after its heart was taken: a second tap in the window takes no second heart.
    bool isLoadingStage = false;

    // The scene's "Main Canvas", faded in before a stage loads.
    static inline engine::Ref<engine::GameObject> mainCanvas;
    // The stage number handed to the scene being loaded, which takes it in place of the saved one: the
    // stage chosen is played even when the store refuses to save it.
    static inline std::optional<int> carriedStageNumber;
    static void ResetStatics(); // a fresh run

    // The window between the click and the load, in which the screen fades and the buttons wait.
    static constexpr float LOAD_WINDOW = 0.4f;

    // The highest stage number taken as it stands: over 3,000 rounds of the stage cycle, more than anyone
    // plays, and far from where a sum on it could overflow.
    static constexpr int MAX_STAGE_NUMBER = 99999;
    // The stored stage number as a stage to play: a negative one reads as missing (0), one past
    // MAX_STAGE_NUMBER as the stage of the cycle's first round with the same board; each with one log line.
    [[nodiscard]] static int PlayableStageNumber(int stored);
    // The stage after this one; past MAX_STAGE_NUMBER it goes on in the cycle's first round.
    [[nodiscard]] static int NextStageNumber(int stage);

    void Awake() override;

    [[nodiscard]] std::string GetCurrentSceneName() const;
    [[nodiscard]] int GetCurrentLevelNumber() const { return currentLevelNumber; }
    [[nodiscard]] bool GetIsGoingToNextLevel() const { return goingToNextLevel; }
    void SetIsGoingToNextLevel(bool isGoingToNextLevel) { goingToNextLevel = isGoingToNextLevel; }

    void LoadNextScene();
    void LoadClickedMap(int levelNumber);
    void OnClickLoadNextLevel();
    void LoadNextLevel();
    void OnClickLoadCurrentScene() { LoadCurrentScene(); }
    void LoadCurrentScene();
    void LoadMapScene();
    void LoadHomeScene();
    void QuitGame();

private:
    engine::Routine LoadSceneAfterWaiting();
    // Saves the stage number with the heart spent on it and loads the scene once the window is over.
    void StartStageLoad(int levelNumber, std::string sceneName);
    engine::Routine LoadStageAfterWindow(int levelNumber, std::string sceneName);
    // Takes a heart, or refuses (the heart controller shows the no-heart panel).
    [[nodiscard]] bool CanUseHeart();
    // The buttons stop reacting and the heart-use animation plays while the next scene loads.
    static void HoldButtonsForHeartUse();
    void FadeInMainCanvas();
};
