// The HUD's part of each scene. Screen layers are in the layout's pixels; on the map the shop and the
// no-heart panel move in the camera's world, so their contents are scaled from pixels to its units.
#include "scenes/HudScene.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Constants.h"
#include "economy/AdsController.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "hud/HudLinks.h"
#include "hud/UIAlignController.h"
#include "hud/UIController.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "shops/AfterPurchaseEffectController.h"
#include "shops/HeartShopController.h"
#include "shops/ItemShopController.h"
#include "shops/PopupController.h"
#include "shops/ShopNames.h"

using namespace scenekit;

namespace {

constexpr float W = LAYOUT_WIDTH;
constexpr float H = LAYOUT_HEIGHT;
constexpr float CX = W / 2;
constexpr float CY = H / 2;

const Color SOFT_INK = Color::Rgba(120, 84, 52);
const Color CLEAR = Color(1, 1, 1, 0);

// Drawing orders. On the stage the shops sit over the pause screen (100) and under the no-diamond popup
// (110); the announcement, the heart-use animation and the toast over everything the shops show.
struct Orders {
    int shops, announcement, heartUse, toast;
};
constexpr Orders STAGE_ORDERS{105, 115, 118, 125};
// On the map the heart-use animation shows over the cover that darkens the map while a stage loads (200).
constexpr Orders MAP_ORDERS{150, 160, 210, 170};

// The map's camera when the map brings none: a half-height of 2 units keeps the shop (at -4) and the
// no-heart panel (at -3) wholly below the view while they are out of it.
constexpr float MAP_CAMERA_SIZE = 2;
// "Border Sign" when the map brings none: it puts the header's groups about 1.3 units in from the edges.
constexpr float BORDER_SIGN_X = -4.675f;

// The bars' places: on the stage above the right-hand counters; on the map in the header's groups.
constexpr Vec3 STAGE_HEART_BAR_AT{1170, 750, 0};
constexpr Vec3 STAGE_DIAMOND_BAR_AT{1510, 750, 0};
// The reward box timer sits at the right of the footer's group, clear of the map's flags.
constexpr Vec3 REWARD_TIMER_AT{416, 0, 0};

constexpr std::string_view SPRITE_HEART_FULL = "heartSpriteFull";
constexpr std::string_view SPRITE_HEART_NORMAL = "heartSpriteNormal";
constexpr std::string_view SPRITE_HEART_EMPTY = "heartSpriteEmpty";

bool InScene(std::string_view name) { return engine::SceneManager::Get().IsActiveScene(name); }

// The dim behind the sliding panels. It stays where it is and darkens as far as a panel has come into view, so
// that no edge of it shows below the screen while the panels wait out of view.
class PanelDim : public engine::Behaviour {
    ENGINE_COMPONENT(PanelDim)
public:
    struct Watched {
        engine::Ref<GameObject> mover;
        float shownY = 0, hiddenY = 0;
    };
    std::vector<Watched> panels;
    float alpha = DIM.a;

    void Update() override {
        auto* image = gameObject->GetComponent<engine::Image>();
        if (!image) return;
        float in = 0;
        for (const Watched& w : panels)
            if (GameObject* mover = w.mover.Get(); mover && w.shownY != w.hiddenY)
                in = std::max(
                    in, std::clamp((mover->transform.Position().y - w.hiddenY) / (w.shownY - w.hiddenY), 0.0f, 1.0f));
        image->color.a = alpha * in;
        // it takes the touches behind a panel that is in view, and none while they wait
        image->raycastTarget = in > 0.5f;
    }
};

// A root layer in the camera's world units.
GameObject* CameraCanvas(const std::string& name, int sortingOrder) {
    GameObject* o = Node(nullptr, name);
    auto* canvas = o->AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->space = engine::CanvasSpace::Camera;
    return o;
}

// The camera's world units per layout pixel.
float UnitsPerPixel() {
    engine::Camera* camera = engine::Camera::Main();
    return camera ? 2 * camera->orthographicSize / H : 1;
}

// A node whose children are laid out in pixels, whatever its layer draws in.
GameObject* PixelNode(GameObject* parent, const std::string& name, Vec3 at) {
    GameObject* node = Node(parent, name, at);
    if (engine::Canvas::SpaceOf(node) == engine::CanvasSpace::Camera) {
        float k = UnitsPerPixel();
        node->transform.localScale = {k, k, 1};
    }
    return node;
}

GameObject* ChildNamed(GameObject* parent, std::string_view name) {
    engine::Transform* child = parent->transform.Find(name);
    return child ? child->gameObject : Node(parent, std::string(name));
}

// How a panel's timers are drawn: `unit` pixels per unit of the texts whose sizes and heights the HUD sets
// (the stage draws them twice as large as the map), and where the shop's title group sits.
struct PanelLook {
    float unit;
    float headerY;
    float titleY;
};
// the heart shop's panel: taller than its packs by room for the title under the ribbon and the close button
constexpr float HEART_SHOP_HEIGHT = 520;
// the title clear of the announcement that opens over the packs
constexpr PanelLook MAP_LOOK{1, 160, UIController::SHOP_TITLE_HEIGHT_IN_MAP};
constexpr PanelLook STAGE_LOOK{2, 120, UIController::SHOP_TITLE_HEIGHT};

std::function<void()> OpenHeartShop() {
    return [] {
        if (auto* shop = engine::World::Get().FindObjectOfType<HeartShopController>(true))
            shop->ToggleHeartShopCanvas(true);
    };
}

PanelDim* BuildPanelDim(GameObject* parent, Vec3 at) {
    GameObject* node = PixelNode(parent, "Panel Dim", at);
    engine::Image* dim = Picture(node, "Panel Dim Cover", "dim", {0, 0, 0}, {W, H}, Color(0, 0, 0, 0), false);
    return dim->gameObject->AddComponent<PanelDim>();
}

// The heart picture with the count on it, the recharge timer, and the button that opens the heart shop.
void BuildHeartBar(GameObject* parent, Vec3 at, UIController& hud) {
    GameObject* bar = PixelNode(parent, "Heart Bar", at);
    Picture(bar, "Heart Bar Frame", "heartBarFrame", {0, 0, 0}, {320, 64});
    engine::Image* heart = Picture(bar, "Heart Image", std::string(SPRITE_HEART_FULL), {-131, 3, 0}, {50, 50});
    BoldLabel(bar, "Heart Status", "5", {-131, 5, 0}, {46, 34}, 24, Color::White());
    BoldLabel(bar, "Heart Timer Text", "full", {4, 3, 0}, {176, 50}, UIController::HEART_BAR_FONT, INK);
    PressButton(bar, "Heart Shop Button", "plusButton", {126, 3, 0}, {52, 52}, OpenHeartShop());
    hud.heartImage = engine::RefOf(heart);
    hud.heartSpriteFull = std::string(SPRITE_HEART_FULL);
    hud.heartSpriteNormal = std::string(SPRITE_HEART_NORMAL);
    hud.heartSpriteEmpty = std::string(SPRITE_HEART_EMPTY);
}

void BuildDiamondBar(GameObject* parent, Vec3 at, UIController& hud) {
    GameObject* bar = PixelNode(parent, "Diamond Bar", at);
    Picture(bar, "Diamond Bar Frame", "diamondBarFrame", {0, 0, 0}, {240, 64});
    Picture(bar, "Diamond Icon", "spDiamond", {-91, 3, 0}, {40, 40});
    hud.diamondAmount = engine::RefOf(BoldLabel(bar, "Diamond Amount", "0", {22, 3, 0}, {150, 50}, 32, INK));
}

void BuildRewardTimer(GameObject* parent, Vec3 at, UIController& hud) {
    GameObject* bar = PixelNode(parent, "Reward Timer", at);
    Picture(bar, "Reward Timer Frame", "diamondBarFrame", {0, 0, 0}, {240, 64});
    Picture(bar, "Reward Timer Icon", "turnIcon", {-91, 3, 0}, {40, 40});
    hud.rewardTimerText = engine::RefOf(BoldLabel(bar, "Reward Timer Text", "", {22, 3, 0}, {150, 50}, 30, INK));
    // shown once the game has a reward box whose time it can tell
    bar->SetActive(HudLinks::hooks.rewardTargetTimeStamp != nullptr);
}

// The popup that says the diamonds do not suffice.
void BuildNoDiamondPopup(GameObject* parent, Vec3 at) {
    GameObject* popup = PixelNode(parent, std::string(Constants::GAME_OBJECT_NAME::NO_DIAMOND_POPUP), at);
    Picture(popup, "No Diamond Dim", "dim", {0, 0, 0}, {W, H}, DIM, true);
    Picture(popup, "No Diamond Panel", "popupPanel", {0, 0, 0}, {600, 400}, Color::White(), true);
    Picture(popup, "No Diamond Icon", "spDiamond", {0, 70, 0}, {90, 90});
    BoldLabel(popup, "No Diamond Text", "다이아몬드가 부족해요", {0, -30, 0}, {540, 60}, 38, INK);
    PressButton(popup, "No Diamond Close Button", "closeButton", {0, PanelBottomButtonY(400, 77), 0}, {220, 77},
                [] { PopupController::ToggleNoDiamondPopup(false); });
    popup->SetActive(false);
}

// A pack's card: its picture, the hearts it holds and its price.
void BuildHeartPack(GameObject* panel, const std::string& name, const std::string& sprite, float x,
                    const HeartShopController::Pack& pack, engine::Ref<HeartShopController> shop) {
    std::string id(pack.id);
    engine::Button* card = PressButton(panel, name, sprite, {x, -32, 0}, {180, 210}, [shop, id] {
        if (HeartShopController* s = shop.Get()) s->HandleClick(id);
    });
    GameObject* face = card->gameObject;
    BoldLabel(face, name + " Hearts", "하트 " + std::to_string(pack.hearts) + "개", {0, -32, 0}, {170, 40}, 26, INK);
    Picture(face, name + " Price Icon", "spDiamond", {-28, -72, 0}, {32, 32});
    BoldLabel(face, name + " Price", std::to_string(pack.price), {16, -72, 0}, {80, 40}, 28, Color::Rgba(31, 94, 140));
}

// The heart shop: the panel (the shop's first child), its title group with the recharge timer, the two
// packs and the close button; on the map also the no-diamond popup, which must sit under the shop.
HeartShopController* BuildHeartShop(GameObject* parent, const PanelLook& look, bool inMap, int order) {
    GameObject* shopObject =
        Node(parent, "Heart Shop Canvas", inMap ? Vec3{0, HeartShopController::MAP_HIDDEN_Y, 0} : Vec3{0, 0, 0});
    auto* shop = shopObject->AddComponent<HeartShopController>();
    engine::Ref<HeartShopController> shopRef = engine::RefOf(shop);
    auto* group = FadeGroup(shopObject, 1, true, true);
    auto* layer = Layer(shopObject, order, false);

    // out of view until it is opened
    GameObject* panel = PixelNode(shopObject, "Heart Shop Panel", inMap ? Vec3{0, 0, 0} : Vec3{CX, -CY, 0});
    engine::Image* board =
        Picture(panel, "Heart Shop Board", "popupPanel", {0, 0, 0}, {720, HEART_SHOP_HEIGHT}, Color::White(), true);

    GameObject* header = Node(panel, "Heart Shop Header", {0, look.headerY, 0});
    header->transform.localScale = {look.unit, look.unit, 1};
    float u = look.unit;
    BoldLabel(header, std::string(UIController::OBJECT_NAME::TITLE_IN_SHOP), "하트 상점", {0, look.titleY, 0},
              {400 / u, 56 / u}, int(40 / u), INK);
    Label(header, std::string(UIController::OBJECT_NAME::TIMER_TITLE_IN_SHOP), "", {-52 / u, -22 / u, 0},
          {140 / u, 36 / u}, int(22 / u), SOFT_INK);
    BoldLabel(header, std::string(UIController::OBJECT_NAME::HEART_TIMER_TEXT_IN_SHOP), "", {48 / u, -22 / u, 0},
              {120 / u, 40 / u}, inMap ? UIController::PANEL_TIMER_FONT_IN_MAP : UIController::PANEL_TIMER_FONT,
              Color::Rgba(200, 66, 58));

    BuildHeartPack(panel, "Small Heart Button", "smallHeartButton", -140, HeartShopController::SMALL_PACK, shopRef);
    BuildHeartPack(panel, "Large Heart Button", "largeHeartButton", 140, HeartShopController::LARGE_PACK, shopRef);
    PressButton(panel, "Heart Shop Close Button", "closeButton", {0, PanelBottomButtonY(HEART_SHOP_HEIGHT, 63), 0},
                {180, 63}, [shopRef] {
                    if (HeartShopController* s = shopRef.Get()) s->ToggleHeartShopCanvas(false);
                });
    if (inMap) BuildNoDiamondPopup(shopObject, {0, 0, 0});

    shop->heartShopCanvas.image = engine::RefOf(board);
    shop->heartShopCanvas.canvas = engine::RefOf(layer);
    shop->heartShopCanvas.canvasGroup = engine::RefOf(group);
    return shop;
}

// The no-heart panel: the recharge timer, the advert for a heart, the way to the heart shop.
GameObject* BuildNoHeartPanel(GameObject* parent, const PanelLook& look, bool inMap, std::string_view adType,
                              engine::Ref<UIController> hud) {
    GameObject* canvas = Node(parent, std::string(UIController::OBJECT_NAME::NO_HEART_CANVAS),
                              inMap ? Vec3{0, UIController::NO_HEART_HIDDEN_Y_IN_MAP, 0} : Vec3{0, 0, 0});
    GameObject* panel = PixelNode(canvas, "No Heart Panel", inMap ? Vec3{0, 0, 0} : Vec3{CX, -CY, 0});
    constexpr float BOARD_HEIGHT = 420;
    Picture(panel, "No Heart Board", "popupPanel", {0, 0, 0}, {570, BOARD_HEIGHT}, Color::White(), true);
    BoldLabel(panel, "No Heart Title", "하트가 모두 떨어졌어요", {0, 118, 0}, {500, 50}, 34, INK);
    Picture(panel, "No Heart Icon", std::string(SPRITE_HEART_EMPTY), {-170, 36, 0}, {84, 84});
    Label(panel, "No Heart Timer Label", "다음 하트까지", {40, 62, 0}, {300, 36}, 24, SOFT_INK);
    GameObject* timer = Node(panel, "No Heart Timer", {40, 22, 0});
    timer->transform.localScale = {look.unit, look.unit, 1};
    BoldLabel(timer, std::string(UIController::OBJECT_NAME::HEART_TIMER_TEXT_IN_NO_HEART_CANVAS), "", {0, 0, 0},
              {200 / look.unit, 44 / look.unit},
              inMap ? UIController::PANEL_TIMER_FONT_IN_MAP : UIController::PANEL_TIMER_FONT, Color::Rgba(200, 66, 58));
    std::string type(adType);
    PressButton(panel, "Heart Ad Button", "heartAdButton", {-118, -62, 0}, {260, 66}, [hud, type] {
        if (UIController* h = hud.Get()) h->OnClickAds(type);
    });
    engine::Button* toShop =
        PressButton(panel, "No Heart Shop Button", "buyButton", {142, -62, 0}, {220, 68}, OpenHeartShop());
    BoldLabel(toShop->gameObject, "No Heart Shop Label", "하트 상점", {0, 2, 0}, {200, 50}, 28, Color::White());
    PressButton(panel, "No Heart Close Button", "closeButton", {0, PanelBottomButtonY(BOARD_HEIGHT, 52), 0}, {150, 52},
                [hud] {
                    if (UIController* h = hud.Get()) h->ToggleNoHeartCanvas(false);
                });
    return canvas;
}

// The item shop: shown on the page of the item touched while none is held.
void BuildItemShop(GameObject* parent) {
    GameObject* shopObject = Node(parent, "Item Shop Canvas");
    auto* group = FadeGroup(shopObject, 1, true, true);
    auto* layer = Layer(shopObject, STAGE_ORDERS.shops, false);
    engine::Button* background = PressButton(shopObject, "Item Shop Background", "dim", {CX, CY, 0}, {W, H});
    engine::Image* dim = background->gameObject->GetComponent<engine::Image>();
    dim->color = DIM;
    constexpr float BOARD_HEIGHT = 620;
    Picture(shopObject, "Item Shop Board", "popupPanel", {CX, CY, 0}, {840, BOARD_HEIGHT}, Color::White(), true);
    engine::Text* title = BoldLabel(shopObject, "Item Shop Title", "", {CX, CY + 196, 0}, {500, 56}, 40, INK);
    engine::Text* description = Label(shopObject, "Item Shop Description", "", {CX, CY + 108, 0}, {760, 100}, 24, INK);

    struct Offer {
        const char* name;
        const char* button;
        const char* label;
        int price;
        float x;
    };
    engine::Image* pictures[2] = {};
    engine::Button* buttons[2] = {};
    int i = 0;
    for (const Offer& o : {Offer{"Item Image 1", "Buy 1 Button", "1개", 10, -190},
                           Offer{"Item Image 2", "Buy 5 Button", "5개", 40, 190}}) {
        engine::Image* picture = Picture(shopObject, o.name, "goldMineIllust", {CX + o.x, CY - 8, 0}, {120, 120});
        picture->preserveAspect = true;
        if (i == 1)
            BoldLabel(picture->gameObject, "Item Image 2 Count", "x5", {52, -42, 0}, {70, 40}, 30,
                      Color::Rgba(200, 66, 58));
        engine::Button* buy = PressButton(shopObject, o.button, "buyButton", {CX + o.x, CY - 136, 0}, {240, 74});
        BoldLabel(buy->gameObject, std::string(o.button) + " Label", o.label, {-52, 3, 0}, {80, 44}, 30,
                  Color::White());
        Picture(buy->gameObject, std::string(o.button) + " Price Icon", "spDiamond", {18, 3, 0}, {34, 34});
        BoldLabel(buy->gameObject, std::string(o.button) + " Price", std::to_string(o.price), {64, 3, 0}, {60, 44}, 30,
                  Color::White());
        pictures[i] = picture;
        buttons[i] = buy;
        ++i;
    }
    engine::Button* close = PressButton(shopObject, "Item Shop Close Button", "closeButton",
                                        {CX, CY + PanelBottomButtonY(BOARD_HEIGHT, 60), 0}, {170, 60});

    auto* shop = shopObject->AddComponent<ItemShopController>();
    shop->itemShopCanvas.image = engine::RefOf(dim);
    shop->itemShopCanvas.canvasGroup = engine::RefOf(group);
    shop->itemShopCanvas.canvas = engine::RefOf(layer);
    shop->itemShopCanvas.panelSetting = engine::RefOf(background);
    shop->title = engine::RefOf(title);
    shop->description = engine::RefOf(description);
    shop->itemImage1 = engine::RefOf(pictures[0]);
    shop->itemImage2 = engine::RefOf(pictures[1]);
    shop->itemButton1 = engine::RefOf(buttons[0]);
    shop->itemButton2 = engine::RefOf(buttons[1]);
    shop->goldMineItemIllust = "goldMineIllust";
    shop->explosiveWarehouseItemIllust = "explosiveWarehouseIllust";
    shop->closeButton = engine::RefOf(close);
}

// A reward's picture with its "+N" beside it.
engine::Image* RewardPicture(GameObject* body, const std::string& name, const std::string& sprite,
                             engine::Ref<engine::Text>& amount) {
    engine::Image* picture = Picture(body, name, sprite, {-34, -36, 0}, {62, 62});
    picture->preserveAspect = true;
    amount = engine::RefOf(
        BoldLabel(picture->gameObject, name + " Amount", "+1", {74, 0, 0}, {80, 40}, 28, Color::Rgba(200, 66, 58)));
    picture->gameObject->SetActive(false);
    return picture;
}

// The announcement: the body is the screen's first child, drawn at twice its units. Its first three
// children stay; the reward pictures come from the fourth on, the fifth being the extra effect.
void BuildAnnouncement(int order) {
    GameObject* screen = ScreenCanvas("After Purchase Effect Canvas", order);
    // it never takes a touch: the shop under it stays in use
    auto* group = FadeGroup(screen, 0, false, false);
    GameObject* body = Node(screen, "Effect Body", {CX, CY, 0});
    body->transform.localScale = {2, 2, 1};
    // its ribbon lies where the headline goes, between the heights of the two kinds of headline
    Picture(body, "Effect Panel", "rewardEffectPanel", {0, -7, 0}, {300, 170});
    BoldLabel(body, "Effect Headline", "", {0, AfterPurchaseEffectController::REWARD_HEADLINE_HEIGHT, 0}, {270, 26}, 17,
              INK);
    engine::Image* dash = Picture(body, "Dash Point", "spPointYellow", {0, 20, 0}, {150, 10});

    auto* controller = screen->AddComponent<AfterPurchaseEffectController>();
    auto& images = controller->uiImage;
    auto& texts = controller->uiText;
    images.heartReward = engine::RefOf(RewardPicture(body, "Heart Reward", "spHeart", texts.heartRewardAmount));
    engine::Image* extra = Picture(body, "Effect Image", "spPointYellow", {0, -62, 0}, {150, 10});
    extra->gameObject->SetActive(false);
    images.goldMineReward =
        engine::RefOf(RewardPicture(body, "Gold Mine Reward", "goldMineIllust", texts.goldMineRewardAmount));
    images.dynamiteReward =
        engine::RefOf(RewardPicture(body, "Dynamite Reward", "explosiveWarehouseIllust", texts.dynamiteRewardAmount));
    images.dashPoint = engine::RefOf(dash);
    controller->afterPurchaseEffectCanvas.canvasGroup = engine::RefOf(group);
    controller->afterPurchaseEffectCanvas.transform = screen->Handle();
    controller->rewardSprite = {"spHeart", "spDiamond", "goldMineIllust", "explosiveWarehouseIllust", "spPointYellow"};
}

// The toast rests below its anchor, hidden, and rises to it while it shows.
void BuildToast(UIController& hud, int order, Vec3 at) {
    GameObject* canvas = ScreenCanvas("Toast Canvas", order);
    GameObject* anchor = Node(canvas, "Toast Anchor", at);
    GameObject* toast = Node(anchor, "HUD Toast", {0, UIController::TOAST_REST_Y, 0});
    Picture(toast, "Toast Box", "toastBox", {0, 0, 0}, {900, 110});
    engine::Text* description = Label(toast, "Toast Description", "", {0, 0, 0}, {850, 96}, 30, Color::White());
    description->lineSpacing = 1.1f;
    toast->SetActive(false);
    hud.toast = toast->Handle();
    hud.toastTransform = toast->Handle();
    hud.toastDescription = engine::RefOf(description);
}

// A heart given for the stage about to be entered; the layout controller shows it while the stage loads.
void BuildHeartUseAnimation(int order) {
    GameObject* canvas = ScreenCanvas("Heart Use Canvas", order);
    GameObject* animation = Node(canvas, std::string(UIAlignController::OBJECT_NAME::HEART_USE_ANIMATION), {CX, CY, 0});
    FadeGroup(animation, 0, false, false);
    animation->AddComponent<engine::Animator>()->enabled = false;
    Picture(animation, "Heart Use Picture", std::string(SPRITE_HEART_NORMAL), {0, 0, 0}, {220, 220});
    BoldLabel(animation, "Heart Use Text", "-1", {0, 12, 0}, {160, 90}, 72, Color::White());
}

UIController* AddUIController() { return Node(nullptr, "UI Controller")->AddComponent<UIController>(); }
UIAlignController* AddLayoutController() {
    return Node(nullptr, "Layout Controller")->AddComponent<UIAlignController>();
}

} // namespace

void AddHomeHud(GameObject* canvas) {
    auto* layout = AddLayoutController();
    struct Entry {
        const char* button;
        const char* label;
        const char* panel;
        const char* title;
        const char* text;
    };
    GameObject* buttons[2] = {};
    int i = 0;
    for (const Entry& e :
         {Entry{"Credit Button", "만든 사람들", "Credit Panel", "만든 사람들",
                "기획 · 그림 · 프로그램 · 소리\n주사위 공성전 팀"},
          Entry{"Help Button", "도움말", "Help Panel", "도움말",
                "주사위를 골라 합만큼 땅을 공격하세요.\n방어력과 똑같으면 딱뎀! 마왕성을 점령하면 승리!"}}) {
        GameObject* panel = ScreenCanvas(e.panel, 90);
        Picture(panel, std::string(e.panel) + " Dim", "dim", {CX, CY, 0}, {W, H}, DIM, true);
        constexpr float BOARD_HEIGHT = 480;
        Picture(panel, std::string(e.panel) + " Board", "popupPanel", {CX, CY, 0}, {720, BOARD_HEIGHT}, Color::White(),
                true);
        BoldLabel(panel, std::string(e.panel) + " Title", e.title, {CX, CY + 150, 0}, {500, 60}, 42, INK);
        engine::Text* body =
            Label(panel, std::string(e.panel) + " Text", e.text, {CX, CY + 10, 0}, {640, 180}, 27, INK);
        body->lineSpacing = 1.3f;
        engine::Ref<GameObject> panelRef = panel->Handle();
        PressButton(panel, std::string(e.panel) + " Close Button", "closeButton",
                    {CX, CY + PanelBottomButtonY(BOARD_HEIGHT, 70), 0}, {200, 70}, [panelRef] {
                        if (GameObject* p = panelRef.Get()) p->SetActive(false);
                    });
        panel->SetActive(false);
        // placed by the layout controller when the screen starts
        engine::Button* button = PressButton(canvas, e.button, "menuButton", {0, 0, 0}, {240, 84}, [panelRef] {
            if (GameObject* p = panelRef.Get()) p->SetActive(true);
        });
        BoldLabel(button->gameObject, std::string(e.button) + " Label", e.label, {0, 3, 0}, {220, 60}, 30,
                  Color::White());
        buttons[i++] = button->gameObject;
    }
    layout->creditButton = buttons[0]->Handle();
    layout->helpButton = buttons[1]->Handle();
}

void AddMapHud(GameObject* mainCanvas) {
    engine::World& world = engine::World::Get();
    if (!world.FindObjectOfType<engine::Camera>(true)) {
        GameObject* camera = Node(nullptr, "Main Camera", {0, 0, -10});
        camera->AddComponent<engine::Camera>()->orthographicSize = MAP_CAMERA_SIZE;
    }
    if (!world.FindIncludingInactive(UIAlignController::OBJECT_NAME::BORDER_SIGN))
        Node(nullptr, std::string(UIAlignController::OBJECT_NAME::BORDER_SIGN), {BORDER_SIGN_X, 0, 0});

    UIController* hud = AddUIController();
    engine::Ref<UIController> hudRef = engine::RefOf(hud);
    if (mainCanvas) {
        GameObject* header = ChildNamed(mainCanvas, UIAlignController::OBJECT_NAME::HEADER);
        GameObject* footer = ChildNamed(mainCanvas, UIAlignController::OBJECT_NAME::FOOTER);
        BuildHeartBar(ChildNamed(header, UIAlignController::OBJECT_NAME::LEFT), {0, 0, 0}, *hud);
        BuildDiamondBar(ChildNamed(header, UIAlignController::OBJECT_NAME::RIGHT), {0, 0, 0}, *hud);
        // a map whose reward box carries its own countdown gets it written there; otherwise the footer shows one
        GameObject* own = world.FindIncludingInactive("Reward Timer Text");
        if (auto* text = own ? own->GetComponent<engine::Text>() : nullptr)
            hud->rewardTimerText = engine::RefOf(text);
        else
            BuildRewardTimer(ChildNamed(footer, UIAlignController::OBJECT_NAME::RIGHT), REWARD_TIMER_AT, *hud);
    }

    // the panels move in the camera's world: the no-heart panel first, the heart shop comes in front of it
    GameObject* popups = CameraCanvas("Map Popup Canvas", MAP_ORDERS.shops);
    PanelDim* dim = BuildPanelDim(popups, {0, 0, 0});
    GameObject* noHeart =
        BuildNoHeartPanel(popups, MAP_LOOK, true, AdsController::AD_REWARD_TYPE::LOAD_CLICKED_MAP, hudRef);
    HeartShopController* shop = BuildHeartShop(popups, MAP_LOOK, true, MAP_ORDERS.shops);
    dim->panels = {{noHeart->Handle(), UIController::NO_HEART_SHOWN_Y_IN_MAP, UIController::NO_HEART_HIDDEN_Y_IN_MAP},
                   {shop->gameObject->Handle(), HeartShopController::MAP_SHOWN_Y, HeartShopController::MAP_HIDDEN_Y}};
    BuildAnnouncement(MAP_ORDERS.announcement);
    BuildHeartUseAnimation(MAP_ORDERS.heartUse);
    BuildToast(*hud, MAP_ORDERS.toast, {CX, 150, 0});

    auto* layout = AddLayoutController();
    layout->mainCanvas = mainCanvas ? mainCanvas->Handle() : engine::Ref<GameObject>();
    layout->startButtonLoadingImage = "startButtonLoadingImage";
}

void SetHudRewardEffect(GameObject* rewardEffect) {
    if (auto* hud = engine::World::Get().FindObjectOfType<UIController>(true))
        hud->rewardEffect = rewardEffect ? rewardEffect->Handle() : engine::Ref<GameObject>();
}

void AddStageLayout(GameObject* mainCanvas, GameObject* levelLeftArea) {
    auto* layout = AddLayoutController();
    layout->mainCanvas = mainCanvas->Handle();
    layout->levelLeftArea = levelLeftArea ? levelLeftArea->Handle() : engine::Ref<GameObject>();
    for (int i = 0; i < 3; ++i) {
        layout->backgroundImages.push_back("bg_play_" + std::to_string(i));
        layout->backgroundImages.push_back("bg_play_" + std::to_string(i) + "_done");
    }
    // the won background lies right over the stage's own, see-through until the win
    engine::Image* won = Picture(mainCanvas, "Won Background", "bg_play_0_done", {CX, CY, 0}, {W, H});
    FadeGroup(won->gameObject, 0, false, false);
    won->transform().SetSiblingIndex(1);
    layout->background = engine::RefOf(won);

    if (!InScene(Constants::SCENE_NAME::LEVEL)) return;
    // a touch on the board's side where no land takes it lets go of the dice and closes the tooltips; the
    // dice's side keeps them, so a touch that misses a die never drops the others
    engine::Ref<UIAlignController> layoutRef = engine::RefOf(layout);
    float boardX = levelLeftArea ? levelLeftArea->transform.Position().x : CX / 2;
    engine::Button* letGo =
        PressButton(mainCanvas, "Unclick Dices Area", "", {boardX, CY, 0}, {2 * boardX, H}, [layoutRef] {
            if (UIAlignController* l = layoutRef.Get()) l->UnClickDices();
        });
    letGo->gameObject->GetComponent<engine::Image>()->color = CLEAR;
    letGo->transform().SetSiblingIndex(2);
}

void AddStageHud() {
    const bool inLevel = InScene(Constants::SCENE_NAME::LEVEL);
    engine::World& world = engine::World::Get();
    UIController* hud = AddUIController();
    engine::Ref<UIController> hudRef = engine::RefOf(hud);
    if (inLevel) {
        GameObject* bars = ScreenCanvas("HUD Canvas", 58);
        BuildHeartBar(bars, STAGE_HEART_BAR_AT, *hud);
        BuildDiamondBar(bars, STAGE_DIAMOND_BAR_AT, *hud);
        auto textOf = [&world](std::string_view name) {
            GameObject* o = world.FindIncludingInactive(name);
            return o ? engine::RefOf(o->GetComponent<engine::Text>()) : engine::Ref<engine::Text>();
        };
        hud->goldMineAmountText = textOf("Gold Mine Amount");
        hud->explosiveWarehouseAmountText = textOf("Explosive Warehouse Amount");
    }

    GameObject* shops = ScreenCanvas("Shop Canvas", STAGE_ORDERS.shops);
    PanelDim* dim = BuildPanelDim(shops, {CX, CY, 0});
    GameObject* noHeart =
        BuildNoHeartPanel(shops, STAGE_LOOK, false, AdsController::AD_REWARD_TYPE::LOAD_LEVEL_SCENE, hudRef);
    if (inLevel) BuildItemShop(shops);
    HeartShopController* shop = BuildHeartShop(shops, STAGE_LOOK, false, STAGE_ORDERS.shops);
    // outside the map the panels' first children move
    dim->panels = {
        {noHeart->transform.GetChild(0)->gameObject->Handle(), CY - UIController::NO_HEART_BELOW_MIDDLE, -CY},
        {shop->transform().GetChild(0)->gameObject->Handle(), CY, -CY}};
    BuildAnnouncement(STAGE_ORDERS.announcement);
    BuildHeartUseAnimation(STAGE_ORDERS.heartUse);
    BuildToast(*hud, STAGE_ORDERS.toast, {CX, 150, 0});
}
