#pragma once
// Opens a stage with its banner and closes it when the castle falls.
#include "engine/core/Behaviour.h"
#include "engine/routine/Routine.h"

class LevelController : public engine::Behaviour {
    ENGINE_COMPONENT(LevelController)
public:
    float waitToSecond = 0.1f;
    engine::Ref<engine::GameObject> winLabel;
    engine::Ref<engine::GameObject> loseLabel;
    engine::Ref<engine::GameObject> buttonsInLoseScreen;
    engine::Ref<engine::GameObject> stageIntro;
    engine::Ref<engine::GameObject> stageTextObject;

    void Start() override;

    void AnimateStageIntro();
    void WinLastBlock();
    void HandleLoseCondition();

private:
    engine::Routine WinRoutine();
    [[nodiscard]] int LevelNumber() const;
};
