#include "tutorial/TutorialLinks.h"

#include "core/Constants.h"
#include "core/StageLinks.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "tutorial/GuideCanvasController.h"
#include "tutorial/NewTutorialController.h"
#include "tutorial/TutorialDialogueController.h"

namespace {

bool InTutorial() { return engine::SceneManager::Get().IsActiveScene(Constants::SCENE_NAME::TUTORIAL); }

} // namespace

void LinkTutorial() {
    StageHooks& hooks = StageLinks::hooks;
    // The counter outlives the scene: a tutorial left half-way must not steer the dice and re-rolls of a stage.
    hooks.dialogueTurn = [] { return InTutorial() ? TutorialDialogueController::dialogueTurn : 0; };
    // The box on screen: the guide box while the player acts, the main box at the end.
    hooks.applyDialogue = [] {
        if (auto* box = engine::World::Get().FindObjectOfType<TutorialDialogueController>()) box->Apply();
    };
    hooks.diceClicked = [](Dice& dice) {
        if (!InTutorial()) return;
        if (auto* script = engine::World::Get().FindObjectOfType<NewTutorialController>()) script->OnDiceClicked(dice);
    };
    hooks.openGuide = [](std::string_view guideType) {
        auto* guide = engine::World::Get().FindObjectOfType<GuideCanvasController>(true);
        if (!guide) return false;
        guide->SetGuideType(guideType);
        guide->ToggleGuideCanvas(true);
        return true;
    };
}
