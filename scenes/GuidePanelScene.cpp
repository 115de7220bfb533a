// The guide panel of the stages: it slides up to explain how a stage is won, the first time the player meets a
// stage of the map (stage 2, the one without a layout record).
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "tutorial/GuideCanvasController.h"

using namespace scenekit;

namespace {
constexpr float W = LAYOUT_WIDTH;
constexpr float H = LAYOUT_HEIGHT;
constexpr int GUIDE_PANEL_ORDER = 45; // over the board and its captions, under the pause button and popups
} // namespace

void BuildGuidePanel() {
    GameObject* panel = ScreenCanvas("Guide Canvas", GUIDE_PANEL_ORDER);
    auto* guide = panel->AddComponent<GuideCanvasController>();
    engine::Ref<GuideCanvasController> ref = engine::RefOf(guide);

    GameObject* setting = Node(panel, "PanelSetting");
    Picture(setting, "Guide Dim", "dim", {W / 2, H / 2, 0}, {W, H}, DIM, true);
    setting->SetActive(false);

    // hidden below the screen until it slides in
    GameObject* body = Node(panel, "Body", {W / 2, -H / 2, 0});
    Picture(body, "Guide Panel", "popupPanel", {0, 0, 0}, {820, 460});
    Picture(body, "Guide Character", "guider3", {-280, 10, 0}, {180, 208});
    Label(body, "Guide Title", "클리어 조건", {90, 150, 0}, {480, 70}, 46, INK)->bold = true;
    engine::Text* words =
        Label(body, "Guide Text",
              "마왕성을 점령하면 스테이지 클리어!\n모든 땅을 딱뎀으로 차지하거나\n30턴 안에 이기면 별을 더 받습니다.",
              {90, 30, 0}, {520, 150}, 30, INK);
    words->lineSpacing = 1.15f;
    engine::Button* close =
        PressButton(body, "Guide Close Button", "tutorialStartButton", {90, -140, 0}, {280, 92}, [ref] {
            if (GuideCanvasController* g = ref.Get()) g->ToggleGuideCanvas(false);
        });
    Label(close->gameObject, "Guide Close Label", "알겠어요", {10, 2, 0}, {220, 64}, 34, Color::White())->bold = true;
    panel->SetActive(false);
}
