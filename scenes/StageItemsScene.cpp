// The special lands' and items' part of the stage scene. Screen positions are in the layout's pixels;
// the land's own parts are in its units, which the board scales with the board's width.
#include "scenes/StageItemsScene.h"

#include <string>

#include "audio/CameraShaker.h"
#include "core/Block.h"
#include "core/BlockController.h"
#include "core/Constants.h"
#include "core/StageLinks.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Layout.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "special/ItemController.h"
#include "special/ItemSlotPanel.h"
#include "special/LandTooltip.h"
#include "special/NewLandInfoController.h"
#include "special/PowerUpBodyController.h"
#include "special/PowerUpController.h"

using namespace scenekit;

namespace {

constexpr float W = LAYOUT_WIDTH;
constexpr float H = LAYOUT_HEIGHT;
// The sweep node on each land is 44 units square, while lands count as 46 units apart. At a drawn
// board scale of 2 that pitch becomes 92 on the screen, the figure ItemEffectFit works from.
constexpr float LAND = 44;
constexpr float LAND_PITCH = 46;

// Drawing orders: the sweeps over every land (raised ones included), the tooltip over the captions,
// the pop-ups and effects over the right-hand panel, the card over the opening banner.
constexpr int SWEEP_ORDER = 25;
constexpr int POPUP_ORDER = 32;
constexpr int GUIDE_ORDER = 33;
constexpr int ITEM_EFFECT_ORDER = 34;
constexpr int TOOLTIP_ORDER = 35;
constexpr int CARD_ORDER = 45;

// Where the items sit on the right-hand panel (its local units).
constexpr Vec3 ITEM_SLOT_AT{0, -210, 0};
// BuildPowerUp places its body at -SLOT_X as well, so it stays in the left slot's column when this
// value changes.
constexpr float SLOT_X = 275;
constexpr Vec3 ITEM_BAR_AT{0, -326, 0};
constexpr float ITEM_BUTTON_X = 140;
constexpr Vec3 MINE_POPUP_AT{118, -178, 0};
constexpr Vec3 DUNGEON_POPUP_AT{0, 118, 0};
constexpr Vec3 RELICS_AT{0, -20, 0};
constexpr Vec3 GUIDE_AT{1370, 582, 0};

constexpr float POPUP_SIZE = 400;
// The pop-ups are laid out at full size and shrunk as a whole: 400 units at 0.3 rest as 120, with
// the number inside shrinking along.
constexpr float POPUP_REST_SCALE = 0.3f;
constexpr float SMOG_REST_SCALE = 0.25f;
// ItemEffectFit divides the bands' size by this value, so it has to equal the largest scale they
// are shown at; otherwise they end short of or beyond the intended land.
constexpr float SMOG_FULL_SCALE = 0.476f;

const Color CREAM = Color::Rgba(255, 244, 220);

// Sizes the board items' effects by the board's drawn land pitch, once the board has its scale.
class ItemEffectFit : public engine::Behaviour {
    ENGINE_COMPONENT(ItemEffectFit)
public:
    engine::Ref<GameObject> board;
    engine::Ref<ItemController> items;

    // The effect pictures live on a screen canvas of their own and don't inherit the board's
    // scale, so their sizes are worked out here. If either reference is empty, they keep the
    // provisional sizes given by BuildItemEffects.
    void Start() override {
        GameObject* b = board.Get();
        ItemController* controller = items.Get();
        if (!b || !controller) return;
        // LossyScale takes in the scale of the parents too, which matters because the board is
        // scaled through an object above it. Only x is read, so the scale is taken to be the same
        // both ways.
        float pitch = LAND_PITCH * b->transform.LossyScale().x;
        // The height is not read: the horizontal and the vertical band get the same length, which
        // fits boards as tall as they are wide.
        int width = BlockController::GetBoardType(StageLinks::CurrentLevelNumber()).width;
        // the bands reach a land past the board's ends, from the middle land, at their largest
        float along = float(width + 2) * pitch / SMOG_FULL_SCALE;
        // With a pitch of 92 and a width of 5, along is 7 * 92 / 0.476, about 1353, and across is
        // 1.5 * 92 / 0.476, about 290. Drawn at scale 0.476 they cover 644 by 138, that is seven
        // lands by one and a half.
        float across = 1.5f * pitch / SMOG_FULL_SCALE;
        // The two bands are one shape turned by a right angle: X is long sideways, and Y takes the
        // same two numbers swapped.
        if (engine::Image* x = controller->explosiveWarehouseEffect.smogX.Get()) x->transform().size = {along, across};
        if (engine::Image* y = controller->explosiveWarehouseEffect.smogY.Get()) y->transform().size = {across, along};
        // The ring, the dynamite and the coin are not divided by a scale, so these sizes hold when
        // the pictures are drawn at scale 1.
        if (engine::Image* circle = controller->goldMineCircle.Get())
            circle->transform().size = {1.6f * pitch, 1.6f * pitch};
        if (engine::Image* dynamite = controller->explosiveWarehouseEffect.dynamiteImage.Get())
            dynamite->transform().size = {1.1f * pitch, 1.1f * pitch};
        if (engine::Image* coin = controller->coin.Get()) coin->transform().size = {0.5f * pitch, 0.5f * pitch};
    }
};

// A picture that starts hidden, with a fade group at alpha 0.
engine::Image* FadedPicture(GameObject* parent, const std::string& name, const std::string& sprite, Vec3 at,
                            Vec2 size) {
    engine::Image* picture = Picture(parent, name, sprite, at, size);
    // The group sits on the picture's own object, so callers can fetch it from there, as
    // BuildItemEffects does for the smoke bands. The object itself stays active; only its alpha
    // hides it.
    FadeGroup(picture->gameObject, 0, false, false);
    return picture;
}

// The sweep, blast and tooltip every land carries.
void AddLandParts(GameObject* land) {
    // The land must already carry a Block: the finished parts are stored in it at the end without
    // a check.
    auto* block = land->GetComponent<Block>();

    // The three sweeps share one fade group and one drawing layer. Showing one takes two steps:
    // switching its picture on and raising the alpha of this node.
    GameObject* effect = Node(land, "Special Block Effect", {0, 0, 0}, {LAND, LAND});
    FadeGroup(effect, 0, false, false);
    Layer(effect, SWEEP_ORDER);
    struct EffectImage {
        const char* name;
        const char* sprite;
        Vec2 size;
    };
    // Sizes are in land units, so they grow with the board. The blast, 520 units wide, spans a
    // little over eleven lands at a pitch of 46.
    for (const EffectImage& e : {EffectImage{"Cavalry Sweep", "horizontalEffect", {120, 60}},
                                 EffectImage{"Air Raid Sweep", "verticalEffect", {60, 120}},
                                 EffectImage{"Bomb Blast", "bombEffect", {520, 520}}}) {
        engine::Image* image = Picture(effect, e.name, e.sprite, {0, 0, 0}, e.size);
        image->gameObject->SetActive(false);
    }

    // The same height places the node and fills openHeight, so the built position and the one
    // LandTooltip works with cannot drift apart.
    constexpr float TOOLTIP_HEIGHT = 38;
    GameObject* tooltip = Node(land, "Tooltip", {0, TOOLTIP_HEIGHT, 0}, {100, 22});
    FadeGroup(tooltip, 0, false, false);
    tooltip->AddComponent<engine::ContentSizeFitter>();
    Layer(tooltip, TOOLTIP_ORDER);
    auto* behaviour = tooltip->AddComponent<LandTooltip>();
    behaviour->openHeight = TOOLTIP_HEIGHT;
    behaviour->padding = 7;
    auto* box = tooltip->AddComponent<engine::Image>();
    box->sprite = "tooltipBox";
    // The box lies above its land and over neighbouring ones, so it must not catch touches meant
    // for them.
    box->raycastTarget = false;
    engine::Text* line = Label(tooltip, "Tooltip Text", "", {0, 0, 0}, {100, 22}, 10, CREAM);
    line->bold = true;
    // With centred pivots the 22-unit box ends at -11 and the 8-unit pointer covers -18 to -10, so
    // they overlap by one unit and no gap shows.
    engine::Image* pointer = Picture(tooltip, "Tooltip Pointer", "tooltipPointer", {0, -14, 0}, {12, 8});
    tooltip->SetActive(false);

    // These handles are how Block reaches the parts, so a part added here needs a field there too.
    block->specialBlockEffect = effect->Handle();
    block->tooltip = tooltip->Handle();
    block->backsideTooltipImageObject = pointer->gameObject->Handle();
}

// "Slot 1" and "Slot 2": a frame, then the icon (picture, button, fade group) that holds the item.
void BuildItemSlots(GameObject* rightArea) {
    GameObject* slots = Node(rightArea, "Item Slot", ITEM_SLOT_AT);
    // Unlike the item guide, the slots hand over no references here, so check ItemSlotPanel before
    // changing their names or child order.
    slots->AddComponent<ItemSlotPanel>();
    for (int i = 0; i < 2; ++i) {
        GameObject* slot = Node(slots, "Slot " + std::to_string(i + 1), {i == 0 ? -SLOT_X : SLOT_X, 0, 0}, {110, 110});
        Picture(slot, "Slot Frame", "itemSlotFrame", {0, 0, 0}, {110, 110});
        // The icon starts without a picture or a click action, cannot be pressed and has alpha 0,
        // so an empty slot shows just its frame.
        engine::Button* icon = PressButton(slot, "Slot Icon", "", {0, 0, 0}, {100, 100});
        icon->interactable = false;
        FadeGroup(icon->gameObject, 0, true, true);
    }
}

// The item bar's two buttons with their counts, and the guide panel shown while an item is armed.
void BuildItemBar(GameObject* rightArea, ItemController* items) {
    engine::Ref<ItemController> ref = engine::RefOf(items);
    GameObject* bar = Node(rightArea, "Item Bar", ITEM_BAR_AT);
    struct Entry {
        const char* button;
        const char* sprite;
        const char* name;
        const char* amount;
        std::string_view type;
        float x;
    };
    for (const Entry& e :
         {Entry{"Gold Mine Button", "goldMineItemButton", "황금 광산", "Gold Mine Amount",
                ItemController::TYPE::GOLD_MINE, -ITEM_BUTTON_X},
          Entry{"Explosive Warehouse Button", "explosiveWarehouseItemButton", "화약고", "Explosive Warehouse Amount",
                ItemController::TYPE::EXPLOSIVE_WAREHOUSE, ITEM_BUTTON_X}}) {
        bool goldMine = e.type == ItemController::TYPE::GOLD_MINE;
        engine::Button* button = PressButton(bar, e.button, e.sprite, {e.x, 0, 0}, {256, 72}, [ref, goldMine] {
            if (ItemController* c = ref.Get()) {
                if (goldMine)
                    c->OnClickedGoldMine();
                else
                    c->OnClickedExplosiveWarehouse();
            }
        });
        Label(button->gameObject, std::string(e.button) + " Label", e.name, {0, 0, 0}, {130, 50}, 26, INK)->bold = true;
        // the HUD keeps the count
        engine::Text* amount = Label(button->gameObject, e.amount, "0", {94, 0, 0}, {48, 48}, 26, Color::White());
        amount->bold = true;
    }

    GameObject* guide = ScreenCanvas("Item Guide Canvas", GUIDE_ORDER);
    GameObject* panel = Picture(guide, "Item Guide Panel", "itemGuidePanel", GUIDE_AT, {740, 254})->gameObject;
    engine::Image* character = Picture(panel, "Item Guide Character", "goldMineIllust", {-252, 4, 0}, {156, 156});
    character->preserveAspect = true;
    engine::Text* title = Label(panel, "Item Guide Title", "", {84, 70, 0}, {500, 52}, 34, INK);
    title->bold = true;
    engine::Text* description = Label(panel, "Item Guide Description", "", {84, 2, 0}, {500, 88}, 24, INK);
    description->lineSpacing = 1.15f;
    // the hint and the close button share the bottom row, inside the dashed frame
    constexpr float BOTTOM_ROW = -62;
    Label(panel, "Item Guide Hint", "빛나는 땅을 누르세요 (마왕성 제외)", {0, BOTTOM_ROW, 0}, {340, 40}, 22,
          Color::Rgba(138, 90, 43));
    PressButton(panel, "Item Guide Close Button", "closeButton", {262, BOTTOM_ROW, 0}, {140, 48}, [ref] {
        if (ItemController* c = ref.Get()) c->CloseItemGuide();
    });
    guide->SetActive(false);

    items->itemGuideCanvas = guide->Handle();
    items->guideCharacter = engine::RefOf(character);
    items->guideTitle = engine::RefOf(title);
    items->guideDescription = engine::RefOf(description);
    items->goldMineIllust = "goldMineIllust";
    items->explosiveWarehouseIllust = "explosiveWarehouseIllust";
}

// The gold mine's ring and coins and the explosive warehouse's dynamite and smoke bands.
void BuildItemEffects(ItemController* items, GameObject* moneyText) {
    GameObject* layer = ScreenCanvas("Item Effect Canvas", ITEM_EFFECT_ORDER);
    engine::Image* circle = Picture(layer, "Gold Mine Circle", "goldMineCircle", {0, 0, 0}, {120, 120});
    circle->raycastTarget = false;
    // The ring is hidden twice, by scale 0 and by being inactive, so it needs both undone before
    // it shows.
    circle->transform().localScale = {0, 0, 0};
    circle->gameObject->SetActive(false);

    // Only the coin is switched off. Its parent stays active, so anything else put under it can be
    // seen while this coin remains hidden.
    GameObject* coins = Node(layer, "Coins");
    engine::Image* coin = Picture(coins, "Coin", "coinIcon", {0, 0, 0}, {40, 40});
    coin->gameObject->SetActive(false);

    ExplosiveWarehouseEffect& blast = items->explosiveWarehouseEffect;
    for (const char* name : {"Smog X", "Smog Y"}) {
        // The name is turned into a std::string so that the text is compared; comparing the two
        // char pointers would compare addresses.
        bool across = std::string(name) == "Smog X";
        // The 100 by 100 size is provisional, as are those of the ring, coin and dynamite:
        // ItemEffectFit replaces them once the board's scale is known.
        engine::Image* band = FadedPicture(layer, name, across ? "smogX" : "smogY", {0, 0, 0}, {100, 100});
        band->transform().localScale = {SMOG_REST_SCALE, SMOG_REST_SCALE, 1};
        band->gameObject->SetActive(false);
        (across ? blast.smogX : blast.smogY) = engine::RefOf(band);
        (across ? blast.smogXCanvasGroup : blast.smogYCanvasGroup) = band->gameObject->GetRef<engine::CanvasGroup>();
    }
    engine::Image* dynamite = Picture(layer, "Dynamite Image", "dynamiteImage", {0, 0, 0}, {90, 90});
    auto* animator = dynamite->gameObject->AddComponent<engine::Animator>();
    dynamite->gameObject->SetActive(false);
    blast.dynamiteImage = engine::RefOf(dynamite);
    blast.dynamiteAnimator = engine::RefOf(animator);

    items->goldMineCircle = engine::RefOf(circle);
    items->coin = engine::RefOf(coin);
    items->coins = coins->Handle();
    // The money text is optional. When the object was not found, the controller's reference is
    // simply left as it was.
    if (moneyText) items->moneyText = moneyText->GetRef<engine::Text>();
}

// The mine's and the dungeon's pop-ups, and the relics picture that flies off when its item is used.
void BuildRewardPopups(GameObject* rightArea) {
    engine::Image* mine = FadedPicture(rightArea, "Mine Image", "minePopup", MINE_POPUP_AT, {POPUP_SIZE, POPUP_SIZE});
    mine->transform().localScale = {POPUP_REST_SCALE, POPUP_REST_SCALE, 1};
    Layer(mine->gameObject, POPUP_ORDER);
    engine::Text* gold = Label(mine->gameObject, "Gold Text", "5", {30, -70.1f, 0}, {240, 130}, 110, INK);
    gold->bold = true;
    // The number has its own group at alpha 1, so it can fade apart from the picture, while the
    // picture's alpha of 0 still hides both at the start.
    FadeGroup(gold->gameObject, 1, false, false);

    engine::Image* dungeon =
        FadedPicture(rightArea, "Dungeon Image", "dungeonPopup", DUNGEON_POPUP_AT, {POPUP_SIZE, POPUP_SIZE});
    dungeon->transform().localScale = {POPUP_REST_SCALE, POPUP_REST_SCALE, 1};
    Layer(dungeon->gameObject, POPUP_ORDER);
    engine::Text* power = Label(dungeon->gameObject, "Back Attack Power Text", "6", {52, -5, 0}, {200, 130}, 110, INK);
    power->bold = true;
    FadeGroup(power->gameObject, 1, false, false);

    // Unlike the two pop-ups, this picture rests at its full 130 units, so no rest scale is set.
    engine::Image* relics = FadedPicture(rightArea, "Relics Image", "relicsImage", RELICS_AT, {130, 130});
    Layer(relics->gameObject, POPUP_ORDER);
}

// The card a stage shows when it first brings a kind of special land. It slides up over the board and
// takes the touches there until it is closed; the dice and the rest of the stage stay free.
void BuildNewLandCard(GameObject* leftArea) {
    GameObject* card = ScreenCanvas("New Land Card", CARD_ORDER);
    auto* controller = card->AddComponent<NewLandInfoController>();
    engine::Ref<NewLandInfoController> ref = engine::RefOf(controller);

    // the sliding panel is the card's first child; it waits below the screen
    float x = leftArea ? leftArea->transform.Position().x : W / 2;
    // The panel is centred on the left area, or on the screen when there is none. Its centre lies
    // half a screen below the bottom edge, so its top edge is at 230 - H / 2, out of sight for any
    // H above 460.
    engine::Image* panel =
        Picture(card, "New Land Panel", "newLandCard", {x, -H / 2, 0}, {660, 460}, Color::White(), true);
    GameObject* body = panel->gameObject;
    Label(body, "New Land Badge", "새로운 땅 등장!", {0, 198, 0}, {400, 50}, 32, Color::White())->bold = true;
    // Picture, name and description start empty; the controller fills them for the land being
    // introduced through the references set below.
    engine::Image* picture = Picture(body, "New Land Image", "", {0, 70, 0}, {150, 150});
    picture->preserveAspect = true;
    engine::Text* name = Label(body, "New Land Name", "", {0, -32, 0}, {560, 64}, 50, INK);
    name->bold = true;
    engine::Text* description = Label(body, "New Land Description", "", {0, -102, 0}, {580, 84}, 30, INK);
    description->lineSpacing = 1.1f;
    // Closing goes through the controller and not straight to SetActive, so that it stays in
    // charge of the card's state.
    PressButton(body, "New Land Close Button", "closeButton", {0, -176, 0}, {190, 60}, [ref] {
        if (NewLandInfoController* c = ref.Get()) c->ToggleNewLandInfoCanvas(false);
    });
    card->SetActive(false);

    controller->newLandImageObject = engine::RefOf(picture);
    controller->newLandName = engine::RefOf(name);
    controller->newLandDescription = engine::RefOf(description);
    // One sprite name for each kind of special land. A new kind needs a field in the controller
    // and a line here.
    controller->newLandMineImage = "mineImage";
    controller->newLandDungeonImage = "dungeonImage";
    controller->newLandArmyImage = "armyImage";
    controller->newLandHorizontalImage = "horizontalImage";
    controller->newLandVerticalImage = "verticalImage";
    controller->newLandBombImage = "bombImage";
    controller->newLandWizardImage = "wizardImage";
    controller->newLandRelicsImage = "relicsImage";
}

// The paid boost of all dice. No step of the stage shows it; it waits hidden for a control that will.
void BuildPowerUp(GameObject* rightArea, GameObject* controllers) {
    // The dice are looked up by name under the right area. If they are missing, the boost is still
    // built but its Dices handle stays unset.
    GameObject* dices = nullptr;
    if (engine::Transform* hand = rightArea->transform.FindDeep(Constants::GAME_OBJECT_NAME::DICES))
        dices = hand->gameObject;
    engine::Image* body =
        Picture(rightArea, "Power Up Body", "powerUpBody", {-SLOT_X, 110, 0}, {110, 110}, Color::White(), true);
    auto* boost = body->gameObject->AddComponent<PowerUpBodyController>();
    engine::Ref<PowerUpBodyController> boostRef = engine::RefOf(boost);
    body->gameObject->AddComponent<engine::Button>()->AddListener([boostRef] {
        if (PowerUpBodyController* b = boostRef.Get()) b->OnClickBody();
    });
    GameObject* points = Node(body->gameObject, "Point Area", {0, -40, 0});
    Label(points, "Point Text", "+0", {0, 0, 0}, {100, 36}, 28, INK)->bold = true;
    boost->pointArea = points->Handle();
    if (dices) boost->Dices = dices->Handle();

    // This controller shares the object of ItemController and reaches the body through a handle,
    // so the body remains a plain part of the right area.
    auto* power = controllers->AddComponent<PowerUpController>();
    power->body = body->gameObject->Handle();
}

} // namespace

// Each pointer in parts may be null, and what depends on it is then left out. The land's parts
// come before the scene check because both stages use them.
void BuildStageItems(const StageItemsParts& parts) {
    if (parts.landTemplate) AddLandParts(parts.landTemplate);
    if (!engine::SceneManager::Get().IsActiveScene(Constants::SCENE_NAME::LEVEL)) return;

    // the board's plate shakes under the explosive warehouse's blow
    if (parts.boardArea) parts.boardArea->AddComponent<CameraShaker>();

    GameObject* controllers = Node(nullptr, "Item Controller");
    // The controller is made before the builders run: they write their references into it, and the
    // button callbacks hold one to it.
    auto* items = controllers->AddComponent<ItemController>();
    // Without a right area there are no slots, bar, guide, pop-ups or boost, but the effects and
    // the new-land card are still built.
    if (parts.rightArea) {
        BuildItemSlots(parts.rightArea);
        BuildItemBar(parts.rightArea, items);
        BuildRewardPopups(parts.rightArea);
        BuildPowerUp(parts.rightArea, controllers);
    }
    // The search covers inactive objects, so a money text that is switched off at this moment is
    // still found.
    BuildItemEffects(items, engine::World::Get().FindIncludingInactive(Constants::GAME_OBJECT_NAME::STAGE::MONEY_TEXT));
    // The card is centred by the board area's parent, not by the area itself, which is the object
    // that shakes. With no parent it falls back to the middle of the screen.
    BuildNewLandCard(parts.boardArea && parts.boardArea->transform.Parent()
                         ? parts.boardArea->transform.Parent()->gameObject
                         : nullptr);

    // Start reads both fields, so they are set right here, before it runs. An empty board
    // reference makes it return without resizing anything.
    auto* fit = controllers->AddComponent<ItemEffectFit>();
    fit->board = parts.board ? parts.board->Handle() : engine::Ref<GameObject>();
    fit->items = engine::RefOf(items);
}
