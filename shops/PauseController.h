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
    void ShowScreen();
    void HideScreen();

    // Drawn above the tutorial's highlighted layers (102).
    static constexpr int TUTORIAL_SORTING_ORDER = 103;
};
