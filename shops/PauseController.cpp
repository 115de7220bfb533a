/*
 * Switches the pause canvas on and off and lets the Escape key stand in for a touch on the pause
 * button. Start writes the stage number once, 0 without a loader, and hides the canvas.
 */
#include "shops/PauseController.h"

#include "core/Block.h"
#include "core/Constants.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Text.h"
#include "progress/LevelLoader.h"

void PauseController::Start() {
    if (auto* loader = engine::World::Get().FindObjectOfType<LevelLoader>()) levelLoader = loader->SelfRef(loader);
    LevelLoader* loader = levelLoader.Get();
    if (engine::GameObject* object = stageText.Get())
        if (auto* text = object->GetComponentInChildren<engine::Text>(true))
            text->text = "Stage " + std::to_string(loader ? loader->currentLevelNumber : 0);
    HideScreen();
}

void PauseController::Update() {
    if (!engine::Input::GetKeyDown("ESCAPE")) return;
    engine::GameObject* button = engine::World::Get().Find(PAUSE_BUTTON);
    if (!button) return;
    engine::Vec2 at = engine::DrawList::RectOf(button).Center();
    // The topmost hit at the button's centre must be the button itself, so a panel drawn over that
    // point makes the key do nothing.
    if (engine::DrawList::Hit(at) != button) return;
    engine::Engine::DispatchInput([at] { engine::DrawList::Tap(at); });
}

void PauseController::ShowScreen() {
    // Tooltips are closed before the canvas is looked up, so they go even when there is no canvas
    // to show.
    for (Block* land : engine::World::Get().FindObjectsOfType<Block>()) land->HideTooltip();
    engine::GameObject* screen = PauseCanvas.Get();
    if (!screen) return;
    // Only the tutorial scene raises the order; elsewhere the canvas keeps its own.
    if (engine::SceneManager::Get().ActiveSceneName() == Constants::SCENE_NAME::TUTORIAL)
        if (auto* layer = screen->GetComponent<engine::Canvas>()) layer->sortingOrder = TUTORIAL_SORTING_ORDER;
    screen->SetActive(true);
}

void PauseController::HideScreen() {
    if (engine::GameObject* screen = PauseCanvas.Get()) screen->SetActive(false);
}
