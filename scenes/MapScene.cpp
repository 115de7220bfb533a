// The stage map: pages of flags in a scroll view drawn through the camera, the next-stage button and the
// reward box over it, the stage start screen and the reward effect above everything else.
#include <string>

#include "economy/DiamondController.h"
#include "economy/NewHeartController.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/ScrollRect.h"
#include "progress/ButtonController.h"
#include "progress/LevelLoader.h"
#include "progress/MapController.h"
#include "progress/RewardController.h"
#include "progress/RewardEffectController.h"
#include "progress/StartController.h"
#include "scenes/HudScene.h"
#include "scenes/MapScene.h"
#include "scenes/SceneControllers.h"
#include "scenes/SceneKit.h"
#include "scenes/SceneMotions.h"
#include "scenes/Scenes.h"
#include "scenes/SoundKit.h"
#include "special/ItemController.h"

using namespace scenekit;

namespace {

constexpr float W = LAYOUT_WIDTH;
constexpr float H = LAYOUT_HEIGHT;
const Color COVER = Color::Rgba(20, 12, 8);

using mapgeometry::CAMERA_SIZE;
using mapgeometry::PAGE_SCALE;

// The flag template, in page units: the flag's own picture 120 x 140 drawn at this size.
constexpr Vec2 FLAG_SIZE = {60, 70};
// The number sits on the cloth; drawn at 0.75 of its font size, so that three digits fit on it.
constexpr Vec3 NUMBER_AT = {7, 15, 0};
constexpr float NUMBER_SCALE = 0.75f;
constexpr int TEMPLATE_FONT_SIZE = 26;

GameObject* BuildFlagTemplate(GameObject* parent) {
    engine::Button* flag = PressButton(parent, "Level", "mapFlagImage", {0, 0, 0}, FLAG_SIZE);
    GameObject* root = flag->gameObject;
    // touches land on the touch area below, which no other flag's overlaps; the picture's see-through corners
    // would reach over a close neighbour
    root->GetComponent<engine::Image>()->raycastTarget = false;
    engine::Text* number =
        Label(root, "Level Number", "0", NUMBER_AT, {FLAG_SIZE.x / NUMBER_SCALE, 40}, TEMPLATE_FONT_SIZE);
    number->bold = true;
    number->transform().localScale = {NUMBER_SCALE, NUMBER_SCALE, 1};

    // the stars stand under the cloth, beside the pole: where a path climbs steeply the next flag's pole rises
    // just below this flag's mound, so stars on the mound would run into it
    GameObject* stars = Node(root, "Stars", {11, -21, 0}, {40, 14});
    FadeGroup(stars, 0, false, false);
    Layer(stars, 1);
    for (int i = 0; i < 3; ++i)
        Picture(stars, "Star " + std::to_string(i + 1), "mapEmptyStar",
                {-13.0f + 13.0f * float(i), i == 1 ? -2.0f : 0, 0}, {14, 14});

    // the next stage: a glow at its foot and a gold edge on its cloth, drawn above the neighbouring flags (an arrow
    // over it would cover the flag above where a path climbs)
    GameObject* next = Node(root, "Next Marker");
    Layer(next, 1);
    engine::Image* glow = Picture(next, "Next Glow", "mapNextGlow", {-7, -29, 0}, {96, 35});
    // a few pulses catch the eye when the map opens; then the map rests and costs nothing while it is left alone
    glow->gameObject->AddComponent<scenemotions::Pulse>()->pulses = 4;
    Picture(next, "Next Frame", "mapNextFrame", {0, 0, 0}, FLAG_SIZE);
    next->SetActive(false);

    engine::Image* heart = Picture(root, "Heart Marker", "mapHeartMarker", {31, 28, 0}, {25, 26});
    heart->gameObject->SetActive(false);

    Picture(root, "Flag Touch Area", "", mapgeometry::FLAG_TOUCH_AT, mapgeometry::FLAG_TOUCH_SIZE, Color(1, 1, 1, 0),
            true);

    root->SetActive(false);
    return root;
}

// "Page 1" to "Page 4", side by side in the content; the map places and fills them.
void BuildPages(GameObject* content) {
    for (int i = 1; i <= 4; ++i) {
        GameObject* page = Node(content, "Page " + std::to_string(i), {0, mapgeometry::PAGE_Y, 0},
                                {mapgeometry::PAGE_PICTURE_WIDTH, mapgeometry::PAGE_PICTURE_HEIGHT});
        page->transform.localScale = {PAGE_SCALE, PAGE_SCALE, 1};
        auto* image = page->AddComponent<engine::Image>();
        image->raycastTarget = true; // a drag may start anywhere on the map
    }
}

MapController* BuildMap() {
    GameObject* camera = Node(nullptr, "Main Camera");
    camera->AddComponent<engine::Camera>()->orthographicSize = CAMERA_SIZE;

    GameObject* canvas = Node(nullptr, "Map Canvas");
    auto* layer = canvas->AddComponent<engine::Canvas>();
    layer->space = engine::CanvasSpace::Camera;
    FadeGroup(canvas);
    // the left edge of the view: the page padding is worked out from it
    Node(canvas, "Border Sign", {-mapgeometry::CameraWidth() / 2, 0, 0});

    GameObject* view = Node(canvas, "Map Scroll View", {0, 0, 0}, {mapgeometry::CameraWidth(), 2 * CAMERA_SIZE});
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    GameObject* content = Node(view, "Map Content");
    scroll->content = content->Handle();
    BuildPages(content);

    GameObject* templates = Node(canvas, "Map Templates");
    templates->transform.localScale = {PAGE_SCALE, PAGE_SCALE, 1};
    GameObject* flagTemplate = BuildFlagTemplate(templates);

    auto* map = Node(nullptr, "Map Controller")->AddComponent<MapController>();
    map->mainCanvas = canvas->Handle();
    map->level = flagTemplate->Handle();
    map->borderSign = engine::World::Get().Find("Border Sign")->Handle();
    map->scrollRect = engine::RefOf(scroll);
    map->flagCleared = {"mapFlagCleared1", "mapFlagCleared2", "mapFlagCleared3"};
    map->mapViewImages = {"mapPage0", "mapPage1", "mapPage2", "mapPage3"};
    map->clearStar = "mapClearStar";
    return map;
}

void BuildNextStageButton(GameObject* hud) {
    engine::Button* next = PressButton(hud, "Next Stage Button", "nextStageButton", {W - 230, 86, 0}, {340, 110});
    BoldLabel(next->gameObject, "Next Stage Caption", "다음 스테이지", {40, 18, 0}, {220, 40}, 26, Color::White());
    BoldLabel(next->gameObject, "Next Stage Number", "1", {40, -18, 0}, {220, 44}, 36, Color::White());
}

void BuildRewardBox(GameObject* hud, GameObject* effect) {
    auto* box = Node(nullptr, "Reward Controller")->AddComponent<RewardController>();
    constexpr Vec3 AT = {130, 130, 0};
    const Color LABEL = Color::Rgba(255, 244, 220);
    Picture(hud, "Reward Box Plate", "rewardBoxPlate", AT, {200, 200});
    GameObject* closed = Node(hud, "Reward Box Closed", AT, {200, 200});
    Picture(closed, "Reward Box Closed Picture", "rewardBoxClosed", {0, 14, 0}, {130, 114});
    // the countdown on the plate's band; the HUD writes it
    BoldLabel(closed, "Reward Timer Text", "", {0, -70, 0}, {140, 36}, 26, LABEL);

    engine::Button* open = PressButton(hud, "Reward Box", "", AT, {200, 200});
    open->gameObject->GetComponent<engine::Image>()->color = Color(1, 1, 1, 0);
    engine::Image* picture = Picture(open->gameObject, "Reward Box Picture", "rewardBoxOpen", {0, 16, 0}, {150, 131});
    BoldLabel(open->gameObject, "Reward Box Caption", "보상 받기", {0, -70, 0}, {140, 36}, 26, LABEL);
    engine::Ref<RewardController> boxRef = engine::RefOf(box);
    open->AddListener([boxRef] {
        if (RewardController* b = boxRef.Get()) b->OnClickReward();
    });
    open->gameObject->SetActive(false);

    box->uiObject = {closed->Handle(), open->gameObject->Handle(), effect->Handle()};
    box->uiTransform.box = picture->gameObject->Handle();
}

// The reward effect, shown by the HUD once a video for the box was watched.
GameObject* BuildRewardEffect() {
    GameObject* effect = ScreenCanvas("Reward Effect", 60);
    auto* controller = effect->AddComponent<RewardEffectController>();
    engine::Image* background =
        Picture(effect, "Reward Effect Background", "dim", {W / 2, H / 2, 0}, {W, H}, DIM, true);

    GameObject* before = Node(effect, "Reward Before", {W / 2, H / 2, 0});
    auto* beforeGroup = FadeGroup(before, 1, false, false);
    Picture(before, "Reward Before Chest", "rewardEffectChest", {0, 0, 0}, {320, 280});
    BoldLabel(before, "Reward Before Text", "두근두근...", {0, -190, 0}, {500, 60}, 44, Color::Rgba(255, 244, 220));

    GameObject* after = Node(effect, "Reward After", {W / 2, H / 2, 0});
    auto* afterGroup = FadeGroup(after, 0, false, false);
    Picture(after, "Reward Rays", "rewardEffectRays", {0, 40, 0}, {520, 520});
    BoldLabel(after, "Reward After Text", "보상을 받았어요!", {0, 250, 0}, {700, 70}, 48, Color::Rgba(255, 244, 220));
    // the reward picture moves in the holder's units, in which it rises from 37 to 18.62 as it opens
    GameObject* holder = Node(after, "Reward Item Holder", {0, -60, 0});
    holder->transform.localScale = {4, 4, 1};
    engine::Image* item = Picture(holder, "Reward Item", "rewardHeart", {0, 37, 0}, {44, 44});
    item->transform().localScale = {0.9f, 0.9f, 1};
    engine::Ref<RewardEffectController> effectRef = engine::RefOf(controller);
    engine::Button* collect =
        PressButton(after, "Collect Button", "nextLevelButton", {0, -260, 0}, {360, 84}, [effectRef] {
            if (RewardEffectController* e = effectRef.Get()) e->OnClickGettingReward();
        });
    BoldLabel(collect->gameObject, "Collect Caption", "받기", {-20, 2, 0}, {240, 50}, 34, Color::White());

    controller->uiCanvasGroup = {engine::RefOf(beforeGroup), engine::RefOf(afterGroup)};
    controller->uiTransform.rewardItem = item->gameObject->Handle();
    controller->uiImage.rewardItem = engine::RefOf(item);
    controller->uiSprite = {"rewardHeart", "rewardDiamond", "goldMineIllust", "dynamiteImage"};
    controller->uiObject.background = background->gameObject->Handle();
    effect->SetActive(false);
    return effect;
}

struct DiceChoice {
    const char* type;
    const char* picture;
    const char* caption;
    const char* usePrefix; // the use button's name, "" for the default dice
};
const DiceChoice DICE[] = {
    {"defaultDice", "defaultDiceDisplay", "기본 주사위", ""},
    {"maldivesdice", "maldivesDiceDisplay", "몰디브 주사위", "Maldives"},
    {"goldrushdice", "goldrushDiceDisplay", "골드러시 주사위", "Goldrush"},
};

StartController* BuildStartScreen(MapController* map) {
    GameObject* panel = ScreenCanvas("Start Screen Panel", 50);
    auto* start = panel->AddComponent<StartController>();
    FadeGroup(panel, 0, false, false);
    panel->AddComponent<engine::Animator>();
    engine::Ref<StartController> startRef = engine::RefOf(start);
    auto hide = [startRef] {
        if (StartController* s = startRef.Get()) s->HideScreen();
    };

    // child 0: the dim over the map; touching it closes the screen
    engine::Button* dim = PressButton(panel, "Start Dim", "dim", {W / 2, H / 2, 0}, {W, H}, hide);
    dim->gameObject->GetComponent<engine::Image>()->color = DIM;
    // child 1: the body, with a fade group of its own
    GameObject* body = Node(panel, "Start Body", {W / 2, H / 2, 0});
    FadeGroup(body);
    constexpr Vec2 PANEL{820, 740};
    Picture(body, "Start Panel", "popupPanel", {0, 0, 0}, PANEL);
    engine::Text* title =
        BoldLabel(body, "Stage Title", "Stage 1", {0, PanelTitleY(PANEL.y, 60), 0}, {600, 80}, 60, INK);

    GameObject* stars = Node(body, "Stage Stars", {0, 172, 0}, {300, 90});
    for (int i = 0; i < 3; ++i)
        Picture(stars, "Stage Star " + std::to_string(i + 1), "unclearStar",
                {-100.0f + 100.0f * float(i), i == 1 ? 8.0f : 0, 0}, {84, 84});

    engine::Image* bar = Picture(body, "Heart Reward Bar", "heartRewardBar", {0, 92, 0}, {520, 70});
    BoldLabel(bar->gameObject, "Heart Reward Text", "특별 스테이지 · 첫 클리어 보상!", {0, 4, 0}, {470, 44}, 28,
              Color::White());
    bar->gameObject->SetActive(false);

    GameObject* carousel = Node(body, "Dice Carousel", {0, -40, 0});
    BoldLabel(carousel, "Dice Title", "주사위 선택", {0, 78, 0}, {400, 44}, 30, INK);
    std::vector<engine::Ref<GameObject>> displays;
    for (const DiceChoice& choice : DICE) {
        GameObject* display = Node(carousel, choice.type);
        Picture(display, std::string(choice.type) + " Picture", choice.picture, {0, 0, 0}, {110, 110});
        BoldLabel(display, std::string(choice.type) + " Name", choice.caption, {0, -74, 0}, {360, 40}, 28, INK);
        displays.push_back(display->Handle());
        if (std::string(choice.usePrefix).empty()) continue;
        std::string prefix = choice.usePrefix;
        // the button's controller stays awake while its dice are not shown; its group shows with them
        GameObject* group = Node(display, prefix + " Use Group", {0, -126, 0});
        auto* use = Node(carousel, prefix + " Dice Button")->AddComponent<ButtonController>();
        use->targetProductId = choice.type;
        use->UseButtonGroup = group->Handle();
        engine::Ref<ButtonController> useRef = engine::RefOf(use);
        engine::Button* useButton =
            PressButton(group, prefix + " Use Button", "diceUseButton", {0, 0, 0}, {200, 64}, [useRef] {
                if (ButtonController* b = useRef.Get()) b->UseDice();
            });
        BoldLabel(useButton->gameObject, prefix + " Use Caption", "사용하기", {0, 2, 0}, {180, 40}, 26, Color::White());
        engine::Image* mark = Picture(group, prefix + " In Use", "diceInUseMark", {0, 0, 0}, {200, 64});
        BoldLabel(mark->gameObject, prefix + " In Use Caption", "사용 중", {12, 2, 0}, {150, 40}, 26, Color::White());
    }
    engine::Button* left = PressButton(carousel, "Left Arrow", "carouselArrowLeft", {-210, 0, 0}, {80, 84}, [startRef] {
        if (StartController* s = startRef.Get()) s->FixedDiceDisplay("left");
    });
    engine::Button* right =
        PressButton(carousel, "Right Arrow", "carouselArrowRight", {210, 0, 0}, {80, 84}, [startRef] {
            if (StartController* s = startRef.Get()) s->FixedDiceDisplay("right");
        });

    engine::Ref<MapController> mapRef = engine::RefOf(map);
    PressButton(body, "Start Button", "startButtonImage", {0, PanelBottomButtonY(PANEL.y, 100), 0}, {300, 100},
                [mapRef] {
                    if (MapController* m = mapRef.Get()) m->OnClickMap();
                });
    PressButton(body, "Start Close Button", "closeButton", PanelCornerButtonAt(PANEL, {132, 46}), {132, 46}, hide);

    // until a saved choice shows itself, the carousel shows the default dice
    for (size_t i = 1; i < displays.size(); ++i) displays[i].Get()->SetActive(false);
    start->currentDice = displays.front();
    left->gameObject->SetActive(false);
    start->rightButtonNumber = 1;
    start->diceDisplays = displays;
    start->leftButton = left->gameObject->Handle();
    start->rightButton = right->gameObject->Handle();
    start->stageTextObject = title->gameObject->Handle();
    start->stageStarObject = stars->Handle();
    start->heartRewardBar = bar->gameObject->Handle();
    start->clearStar = "clearStar";
    start->unclearStar = "unclearStar";
    // the map shows it as it starts, and it hides itself at once
    panel->SetActive(false);
    return start;
}

} // namespace

namespace mapgeometry {

float CameraWidth() { return 2 * CAMERA_SIZE * float(LAYOUT_WIDTH) / float(LAYOUT_HEIGHT); }

} // namespace mapgeometry

void BuildMapSystem() {
    LinkGame();
    soundkit::AddSoundPlayers();
    AddWallets();
    AddAdsController();
    // the reward box's third source of rewards
    Node(nullptr, "Item Controller")->AddComponent<ItemController>();
    Node(nullptr, "Level Loader")->AddComponent<LevelLoader>();

    MapController* map = BuildMap();

    GameObject* hud = ScreenCanvas("Map HUD Canvas", 10);
    BuildNextStageButton(hud);
    GameObject* effect = BuildRewardEffect();
    BuildRewardBox(hud, effect);
    PressButton(hud, "Settings Button", "settingsButtonImage", {W - 80, H - 80, 0}, {96, 96},
                soundkit::AddSettingsPanel());

    StartController* start = BuildStartScreen(map);
    map->startController = start->gameObject->Handle();

    engine::World& world = engine::World::Get();
    auto* effectController = effect->GetComponent<RewardEffectController>();
    effectController->productControllers = {engine::RefOf(world.FindObjectOfType<NewHeartController>(true)),
                                            engine::RefOf(world.FindObjectOfType<DiamondController>(true)),
                                            engine::RefOf(world.FindObjectOfType<ItemController>(true))};

    // A cover over the map that darkens it before a stage loads; see-through and untouchable until then.
    GameObject* cover = ScreenCanvas("Main Canvas", 200);
    FadeGroup(cover, 0, false, false);
    Picture(cover, "Cover", "dim", {W / 2, H / 2, 0}, {W, H}, COVER);

    // the status bars, shops and toasts sit on the map's own HUD canvas, not on the cover
    AddMapHud(hud);
    SetHudRewardEffect(effect);
}
