/*
 * Looks up the level loader and the start button's image once on waking, so that a press can swap
 * the picture and then ask for the next scene.
 */
#include "progress/StartUIController.h"

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "progress/LevelLoader.h"

namespace {
constexpr std::string_view START_BUTTON = "Start Button";
}

void StartUIController::Awake() {
    engine::World& world = engine::World::Get();
    if (auto* loader = world.FindObjectOfType<LevelLoader>()) levelLoader = loader->SelfRef(loader);
    if (engine::GameObject* button = world.FindIncludingInactive(START_BUTTON))
        if (auto* image = button->GetComponent<engine::Image>()) startButtonImage = image->SelfRef(image);
}

void StartUIController::ClickStartButton() {
    // The picture and the scene change are independent: a missing image does not stop the loading.
    if (engine::Image* image = startButtonImage.Get()) image->sprite = startButtonLoadingImage;
    if (LevelLoader* loader = levelLoader.Get()) loader->LoadNextScene();
}
