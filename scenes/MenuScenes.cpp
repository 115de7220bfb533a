// The screens before the map: the first screen and the home screen.
#include <string>

#include "progress/LevelLoader.h"
#include "progress/StartUIController.h"
#include "scenes/HudScene.h"
#include "scenes/SceneControllers.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "scenes/SoundKit.h"

using namespace scenekit;

namespace {
// LAYOUT_WIDTH by LAYOUT_HEIGHT is 1792 by 828, so the middle is 896, 414. Screen canvases have
// their origin at the bottom left, so adding to CY moves a part up.
constexpr float CX = LAYOUT_WIDTH / 2.0f;
constexpr float CY = LAYOUT_HEIGHT / 2.0f;

LevelLoader* AddLevelLoader() { return Node(nullptr, "Level Loader")->AddComponent<LevelLoader>(); }

}  // namespace

void BuildFirstScreen() {
    LinkGame();
    soundkit::AddSoundPlayers();
    LevelLoader* loader = AddLevelLoader();
    loader->timeToWait = 2;
    // the advertising service starts with the app, so a video is ready by the first stage
    AddAdsController();
    GameObject* canvas = ScreenCanvas("Main Canvas", 0);
    // a touch here is not lost: it goes on to the home screen without waiting
    engine::Ref<LevelLoader> loaderRef = engine::RefOf(loader);
    PressButton(canvas, "Background", "bg_splash", {CX, CY, 0}, {float(LAYOUT_WIDTH), float(LAYOUT_HEIGHT)}, [loaderRef] {
        if (LevelLoader* l = loaderRef.Get()) l->LoadNextScene();
    });
    Label(canvas, "Title", "주사위 공성전", {CX, CY, 0}, {900, 160}, 96, INK);
}

void BuildStartScreen() {
    LinkGame();
    soundkit::AddSoundPlayers();
    AddLevelLoader();
    auto* startUi = Node(nullptr, "Start UI Controller")->AddComponent<StartUIController>();
    startUi->startButtonLoadingImage = "startButtonLoadingImage";
    // The listener looks the controller up through this Ref at each press, so a press after the
    // controller is gone does nothing.
    engine::Ref<StartUIController> startUiRef = engine::RefOf(startUi);

    GameObject* canvas = ScreenCanvas("Main Canvas", 0);
    Picture(canvas, "Background", "bg_start", {CX, CY, 0}, {float(LAYOUT_WIDTH), float(LAYOUT_HEIGHT)});
    Label(canvas, "Title", "주사위 공성전", {CX, CY + 180, 0}, {900, 160}, 96, INK);
    PressButton(canvas, "Start Button", "startButtonImage", {CX, CY - 120, 0}, {360, 120}, [startUiRef] {
        if (StartUIController* s = startUiRef.Get()) s->ClickStartButton();
    });
    // AddSettingsPanel runs here, during the build: it makes the panel hidden and returns the
    // listener that opens it. The centre lies 80 units in from the top right corner, so the
    // 96-unit picture ends 80 - 48 = 32 units from both edges.
    PressButton(canvas, "Settings Button", "settingsButtonImage", {LAYOUT_WIDTH - 80.0f, LAYOUT_HEIGHT - 80.0f, 0},
                {96, 96}, soundkit::AddSettingsPanel());
    AddHomeHud(canvas);
}
