// The stage-complete panel: the won ribbon over three star slots, the three result lines, and the map and
// next-stage buttons. Showing the won label shows the whole panel; its parts appear as the results play them.
#include "scenes/ResultsScene.h"

#include <string>

#include "core/LevelController.h"
#include "economy/DiamondController.h"
#include "economy/NewHeartController.h"
#include "engine/anim/Animator.h"
#include "progress/LevelLoader.h"
#include "progress/MapController.h"
#include "progress/StatisticsController.h"
#include "scenes/SceneKit.h"
#include "scenes/SceneMotions.h"
#include "scenes/Scenes.h"
#include "special/ItemController.h"

using namespace scenekit;

namespace {

constexpr float W = LAYOUT_WIDTH;
constexpr float H = LAYOUT_HEIGHT;
const Color SOFT_INK = Color::Rgba(120, 90, 60);

// A part that the results play: an animation player, and the look that pops it in once the player is enabled.
engine::Animator* Played(GameObject* part) {
    // The look reads the player's enabled flag each frame and does the showing itself, so whoever
    // runs the results only has to enable the player. The group starts at alpha 0, which keeps the
    // part unseen before the look's first Start.
    auto* player = part->AddComponent<engine::Animator>();
    auto* look = part->AddComponent<scenemotions::AppearWhenPlayed>();
    look->player = engine::RefOf(player);
    look->group = engine::RefOf(FadeGroup(part, 0));
    return player;
}

// What one star hands back for wiring. The pointers are used only while the panel is built and are
// stored as references or handles. The root is the filled star's object, not its slot.
struct StarParts {
    engine::Image* image;
    engine::Animator* imagePlayer;
    engine::Text* label;
    engine::Animator* labelPlayer;
    GameObject* root;
};

// The slot is a plain picture that stays visible, and the filled star lies at the same place and
// size, so a star that was not won leaves its empty slot. Only the filled star and its label go
// through Played.
StarParts BuildStar(GameObject* panel, int n, Vec3 at, float size, const std::string& label) {
    std::string name = "Star " + std::to_string(n);
    Picture(panel, name + " Slot", "unclearStar", at, {size, size});
    engine::Image* star = Picture(panel, name, "clearStar", at, {size, size});
    engine::Animator* starPlayer = Played(star->gameObject);
    // The label hangs under the star: for size 120 its middle is 60 + 26 = 86 below the star's
    // middle, so a star at y 140 has its label at 54. It is a child of the panel, not of the star,
    // so the star's pop does not scale it.
    engine::Text* text = Label(panel, name + " Label", label, at + Vec3{0, -size / 2 - 26, 0}, {250, 40}, 24, INK);
    text->bold = true;
    engine::Animator* textPlayer = Played(text->gameObject);
    return {star, starPlayer, text, textPlayer, star->gameObject};
}

// The caption spans x -240 to 60 and the value 60 to 240, so the two rectangles meet without
// overlapping. Only the value is returned, as the caption does not change.
engine::Text* ResultLine(GameObject* panel, int n, const std::string& caption, float y) {
    std::string name = "Factor 0" + std::to_string(n);
    Label(panel, name + " Caption", caption, {-90, y, 0}, {300, 44}, 30, SOFT_INK);
    engine::Text* value = Label(panel, name, "0", {150, y, 0}, {180, 44}, 34, INK);
    value->bold = true;
    return value;
}

} // namespace

// Does nothing at all without a canvas or a level. The heart, diamond and item controllers are
// looked up once, here, so they have to be in the world before this call.
void BuildStageResults(const StageResultsParts& parts) {
    if (!parts.resultCanvas || !parts.level) return;
    engine::World& world = engine::World::Get();
    // the stage scenes hold a map too: the win asks it for the page size
    Node(nullptr, "Map Controller")->AddComponent<MapController>();

    // The panel's origin is the middle of the screen, so the positions of its children below count
    // from there.
    GameObject* panel = Node(parts.resultCanvas, "Level Complete Panel", {W / 2, H / 2, 0});
    // The dim takes touches over the whole screen, so they do not go through to what lies under
    // the panel.
    Picture(panel, "Result Dim", "dim", {0, 0, 0}, {W, H}, DIM, true);
    Picture(panel, "Result Panel", "popupPanel", {0, -30, 0}, {860, 640});

    // the won ribbon crowns the panel
    if (GameObject* win = parts.level->winLabel.Get()) {
        // The existing won label is moved in rather than made anew. The panel's picture is 640
        // tall about y -30, so its top edge is at 290, and the ribbon at 292 sits across it.
        win->transform.SetParent(&panel->transform, false);
        win->transform.localPosition = {0, 292, 0};
        win->transform.size = {620, 150};
        if (auto* ribbon = win->GetComponent<engine::Image>()) ribbon->sprite = "levelCompleteRibbon";
        if (engine::Transform* text = win->transform.Find("Win Text")) {
            text->localPosition = {0, 6, 0};
            text->size = {460, 80};
            if (auto* label = text->gameObject->GetComponent<engine::Text>()) {
                label->fontSize = 50;
                label->bold = true;
            }
        }
    }
    // This has to follow the block above: swapped earlier, winLabel would give the panel itself,
    // which would then be made its own parent. The old label now shows and hides as the panel's
    // child.
    parts.level->winLabel = panel->Handle();

    // The middle star is larger and higher than its neighbours. Its caption is empty, but the
    // label is still built so that the lists below keep a full set for each star.
    StarParts star1 = BuildStar(panel, 1, {-220, 140, 0}, 120, "스테이지 클리어");
    StarParts star2 = BuildStar(panel, 2, {0, 165, 0}, 140, "");
    StarParts star3 = BuildStar(panel, 3, {220, 140, 0}, 120, "완벽한 승리!");

    engine::Text* ratio = ResultLine(panel, 1, "딱뎀 비율", -5);
    engine::Text* lands = ResultLine(panel, 2, "점령한 땅", -60);
    engine::Text* turn = ResultLine(panel, 3, "현재 턴", -115);
    // CountUp reads the three texts when the panel is enabled, so their values have to be written
    // before the panel is shown. A value written during the count would be overwritten.
    auto* countUp = panel->AddComponent<scenemotions::CountUp>();
    countUp->texts = {engine::RefOf(ratio), engine::RefOf(lands), engine::RefOf(turn)};

    // The listeners hold a reference and look it up at the press, so a press after the loader is
    // gone does nothing.
    engine::Ref<LevelLoader> loader = engine::RefOf(parts.loader);
    GameObject* buttons = Node(panel, "Result Buttons", {0, -235, 0});
    // the two buttons of the results are of one rank: one face, one caption style, the icon on the outer side
    engine::Button* map =
        CaptionedButton(buttons, "Result Map Button", "resultMapButton", {-200, 0, 0}, {330, 78}, "지도", 22, [loader] {
            if (LevelLoader* l = loader.Get()) l->LoadMapScene();
        });
    engine::Button* next = CaptionedButton(buttons, "Next Level Button", "nextLevelButton", {200, 0, 0}, {330, 78},
                                           "다음 스테이지", -22, [loader] {
                                               if (LevelLoader* l = loader.Get()) l->OnClickLoadNextLevel();
                                           });
    engine::Animator* mapPlayer = Played(map->gameObject);
    engine::Animator* nextPlayer = Played(next->gameObject);

    // The controller sits on a root object of its own, so hiding the panel does not turn it off.
    auto* results = Node(nullptr, "Statistics Controller")->AddComponent<StatisticsController>();
    // the item gets 10 % of the draws, the hearts and the diamonds 45 % each
    results->controllers = {engine::RefOf(world.FindObjectOfType<NewHeartController>(true)),
                            engine::RefOf(world.FindObjectOfType<DiamondController>(true)),
                            engine::RefOf(world.FindObjectOfType<ItemController>(true))};
    LevelCompleteCanvas& canvas = results->levelCompleteCanvas;
    // The order counts: star n has its image at 2(n - 1) and its label right after, so star 3 has
    // 4 and 5, and the map and next buttons come last at 6 and 7.
    canvas.uiAnimator = {engine::RefOf(star1.imagePlayer), engine::RefOf(star1.labelPlayer),
                         engine::RefOf(star2.imagePlayer), engine::RefOf(star2.labelPlayer),
                         engine::RefOf(star3.imagePlayer), engine::RefOf(star3.labelPlayer),
                         engine::RefOf(mapPlayer),         engine::RefOf(nextPlayer)};
    canvas.uiImage = {engine::RefOf(star1.image), engine::RefOf(star2.image), engine::RefOf(star3.image)};
    canvas.uiText = {engine::RefOf(star1.label), engine::RefOf(star2.label), engine::RefOf(star3.label)};
    canvas.uiButton = {engine::RefOf(map), engine::RefOf(next)};
    results->factor01 = engine::RefOf(ratio);
    results->factor02 = engine::RefOf(lands);
    results->factor03 = engine::RefOf(turn);
    results->star01 = star1.root->Handle();
    results->star02 = star2.root->Handle();
    results->star03 = star3.root->Handle();
    results->buttons = buttons->Handle();
    // Hidden only once everything is wired. Showing it through winLabel enables CountUp again,
    // this time with its texts in place.
    panel->SetActive(false);
}
