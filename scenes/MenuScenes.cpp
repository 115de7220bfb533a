// The screens around the stages: the first screen, the home screen and the stage map.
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
constexpr float CX = LAYOUT_WIDTH / 2.0f;
constexpr float CY = LAYOUT_HEIGHT / 2.0f;
const Color INK = Color::Rgba(60, 40, 30);
const Color COVER = Color::Rgba(20, 12, 8);

constexpr int MAP_FLAGS = 20;
constexpr int FLAGS_PER_ROW = 5;
constexpr float FLAG_PITCH_X = 300;
constexpr float FLAG_PITCH_Y = 160;
constexpr float FIRST_FLAG_Y = 580;
// Where the number sits on the flag's cloth, from the flag's centre.
constexpr Vec3 FLAG_NUMBER_AT = {13, 31, 0};

LevelLoader* AddLevelLoader() { return Node(nullptr, "Level Loader")->AddComponent<LevelLoader>(); }

}  // namespace

void BuildFirstScreen() {
    LinkGame();
    soundkit::AddSoundPlayers();
    AddLevelLoader()->timeToWait = 2;
    // the advertising service starts with the app, so a video is ready by the first stage
    AddAdsController();
    GameObject* canvas = ScreenCanvas("Main Canvas", 0);
    Picture(canvas, "Background", "bg_splash", {CX, CY, 0}, {float(LAYOUT_WIDTH), float(LAYOUT_HEIGHT)});
    Label(canvas, "Title", "주사위 공성전", {CX, CY, 0}, {900, 160}, 96, INK);
}

void BuildStartScreen() {
    LinkGame();
    soundkit::AddSoundPlayers();
    AddLevelLoader();
    auto* startUi = Node(nullptr, "Start UI Controller")->AddComponent<StartUIController>();
    startUi->startButtonLoadingImage = "startButtonLoadingImage";
    engine::Ref<StartUIController> startUiRef = engine::RefOf(startUi);

    GameObject* canvas = ScreenCanvas("Main Canvas", 0);
    Picture(canvas, "Background", "bg_start", {CX, CY, 0}, {float(LAYOUT_WIDTH), float(LAYOUT_HEIGHT)});
    Label(canvas, "Title", "주사위 공성전", {CX, CY + 180, 0}, {900, 160}, 96, INK);
    PressButton(canvas, "Start Button", "startButtonImage", {CX, CY - 120, 0}, {360, 120}, [startUiRef] {
        if (StartUIController* s = startUiRef.Get()) s->ClickStartButton();
    });
    PressButton(canvas, "Settings Button", "settingsButtonImage", {LAYOUT_WIDTH - 80.0f, LAYOUT_HEIGHT - 80.0f, 0},
                {96, 96}, soundkit::AddSettingsPanel());
    AddHomeHud(canvas);
}

// A plain page of the twenty first stages, until the scrolling stage map takes its place.
void BuildMapSystem() {
    LinkGame();
    soundkit::AddSoundPlayers();
    AddWallets();
    AddAdsController();
    LevelLoader* loader = AddLevelLoader();
    engine::Ref<LevelLoader> loaderRef = engine::RefOf(loader);

    GameObject* map = ScreenCanvas("Map Canvas", 0);
    Picture(map, "Background", "mapViewImage", {CX, CY, 0}, {float(LAYOUT_WIDTH), float(LAYOUT_HEIGHT)});
    Label(map, "Map Title", "스테이지 선택", {CX, LAYOUT_HEIGHT - 70.0f, 0}, {700, 90}, 56, INK);
    PressButton(map, "Settings Button", "settingsButtonImage", {LAYOUT_WIDTH - 80.0f, LAYOUT_HEIGHT - 80.0f, 0},
                {96, 96}, soundkit::AddSettingsPanel());
    GameObject* page = Node(map, "Page 1", {CX, 0, 0});
    for (int n = 1; n <= MAP_FLAGS; ++n) {
        int column = (n - 1) % FLAGS_PER_ROW;
        int row = (n - 1) / FLAGS_PER_ROW;
        Vec3 at = {(column - (FLAGS_PER_ROW - 1) / 2.0f) * FLAG_PITCH_X, FIRST_FLAG_Y - row * FLAG_PITCH_Y, 0};
        std::string name = "Level " + std::to_string(n);
        engine::Button* flag = PressButton(page, name, "mapFlagImage", at, {120, 140}, [loaderRef, n] {
            if (LevelLoader* l = loaderRef.Get()) l->LoadClickedMap(n);
        });
        Label(flag->gameObject, "Level Number", std::to_string(n), FLAG_NUMBER_AT, {70, 48}, 34)->bold = true;
    }

    // A cover over the map that darkens it before a stage loads; see-through and untouchable until then.
    GameObject* cover = ScreenCanvas("Main Canvas", 200);
    FadeGroup(cover, 0, false, false);
    Picture(cover, "Cover", "dim", {CX, CY, 0}, {float(LAYOUT_WIDTH), float(LAYOUT_HEIGHT)}, COVER);
    AddMapHud(map);
}
