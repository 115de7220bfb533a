#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"

using namespace scenekit;

namespace {
constexpr float CX = LAYOUT_WIDTH / 2.0f;
constexpr float CY = LAYOUT_HEIGHT / 2.0f;
const Color INK = Color::Rgba(60, 40, 30);
}  // namespace

void BuildFirstScreen() {
    GameObject* canvas = ScreenCanvas("Main Canvas", 0);
    Picture(canvas, "Background", "bg_splash", {CX, CY, 0}, {float(LAYOUT_WIDTH), float(LAYOUT_HEIGHT)});
    Label(canvas, "Title", "주사위 공성전", {CX, CY, 0}, {900, 160}, 96, INK);
}

void BuildStartScreen() {
    GameObject* canvas = ScreenCanvas("Main Canvas", 0);
    Picture(canvas, "Background", "bg_start", {CX, CY, 0}, {float(LAYOUT_WIDTH), float(LAYOUT_HEIGHT)});
    Label(canvas, "Title", "주사위 공성전", {CX, CY + 180, 0}, {900, 160}, 96, INK);
    PressButton(canvas, "Start Button", "startButtonImage", {CX, CY - 120, 0}, {360, 120});
    PressButton(canvas, "Settings Button", "settingsButtonImage", {LAYOUT_WIDTH - 80.0f, LAYOUT_HEIGHT - 80.0f, 0},
                {96, 96});
}

void BuildMapSystem() {
    GameObject* canvas = ScreenCanvas("Main Canvas", 0);
    Picture(canvas, "Background", "mapViewImage", {CX, CY, 0}, {float(LAYOUT_WIDTH), float(LAYOUT_HEIGHT)});
}
