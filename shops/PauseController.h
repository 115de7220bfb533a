#pragma once
// The pause screen: covers the board with the stage number and the way back.
#include "engine/core/Behaviour.h"

class LevelLoader;

class PauseController : public engine::Behaviour {
    ENGINE_COMPONENT(PauseController)
public:
    engine::Ref<engine::GameObject> PauseCanvas;
    engine::Ref<engine::GameObject> stageText;
    engine::Ref<LevelLoader> levelLoader;

    void Start() override;
    // Escape (a phone's back key) works the pause button, as a finger would: only while it is uncovered.
    void Update() override;
    void ShowScreen();
    void HideScreen();

    // Drawn above the tutorial's highlighted layers (102).
    static constexpr int TUTORIAL_SORTING_ORDER = 103;
    static constexpr const char* PAUSE_BUTTON = "Pause Button";
};
