// The stage scene: the board on the left; gold, gauge, dice and re-roll on the right; overlays on top.
#include <string>
#include <string_view>
#include <vector>

#include "audio/CameraShaker.h"
#include "core/AttackGageDisplay.h"
#include "core/Block.h"
#include "core/BlockController.h"
#include "core/Constants.h"
#include "core/Dice.h"
#include "core/DiceController.h"
#include "core/LevelController.h"
#include "core/ResetDiceController.h"
#include "economy/AdsController.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "progress/LevelLoader.h"
#include "scenes/HintScene.h"
#include "scenes/HudScene.h"
#include "scenes/ResultsScene.h"
#include "scenes/SceneControllers.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "scenes/SoundKit.h"
#include "scenes/StageItemsScene.h"
#include "shops/NoDiceNoCoinController.h"
#include "shops/PauseController.h"
#include "shops/PopupController.h"
#include "special/SpeicalBlockController.h"

using namespace scenekit;

namespace {

constexpr float W = LAYOUT_WIDTH;
constexpr float H = LAYOUT_HEIGHT;
constexpr float LAND = 44;  // a land's rectangle inside its 46-unit pitch
// The board side is drawn at twice the layout units; the layout controller scales the board area by the board's width
// on top of it.
constexpr float BOARD_SCALE = 2;
constexpr float LAND_PITCH = 46;
constexpr int TUTORIAL_BOARD_WIDTH = 3;
constexpr float TUTORIAL_BOARD_SCALE = 1.5f;  // its three lands would look lost on the mat at the base scale

// Above every resting land, below the lands an aimed item lifts (20) and the effect captions (30).
constexpr int STAMP_ORDER = 10;

// A land's picture is drawn at this scale of its own units, in which the castle's code sizes its picture 68 x 68
// and moves it up and to the right: so the castle stays inside its own cell, clear of its neighbours' numbers.
constexpr float PICTURE_SCALE = 40.0f / 68;
constexpr float CASTLE_MARKER = 64; // the ring around the castle once it can be attacked

// Where a land's number sits, and the plate under it, clear of the emblem above.
constexpr Vec3 NUMBER_AT = {0, -8, 0};
constexpr float EMBLEM_Y = 10, EMBLEM = 22;
constexpr float PLATE_HEIGHT = 17, PLATE_PADDING = 7, PLATE_PER_DIGIT = 11;
constexpr float PLATE_RISE = 1; // digits stand a little above the middle of their text box

const Color LAND_NUMBER = Color::Rgba(72, 62, 54);

// The stage background's two mats end and start at x 880 and 990: the pause button sits between them.
constexpr float PAUSE_X = (880 + 990) / 2.0f;
constexpr float PAUSE_SIZE = 80;

// Centres the board on the mat for its width, and sizes the tutorial's. It starts before the board, so the lands
// already stand in their places when they record their positions.
class BoardFit : public engine::Behaviour {
    ENGINE_COMPONENT(BoardFit)
public:
    engine::Ref<LevelLoader> levelLoader;
    engine::Ref<GameObject> boardArea;
    engine::Ref<GameObject> board;

    void Start() override {
        bool inLevel = engine::SceneManager::Get().ActiveSceneName() == Constants::SCENE_NAME::LEVEL;
        LevelLoader* loader = levelLoader.Get();
        int width = !inLevel ? TUTORIAL_BOARD_WIDTH
                             : BlockController::GetBoardType(loader ? loader->currentLevelNumber : 0).width;
        // lands stand at 46 * (1 .. width): their middle goes on the area's origin, whatever the area's scale
        float origin = -LAND_PITCH * float(width + 1) / 2;
        if (GameObject* b = board.Get()) b->transform.localPosition = {origin, origin, 0};
        // a stage's board is scaled by the layout controller
        if (GameObject* area = boardArea.Get(); area && !inLevel)
            area->transform.localScale = {TUTORIAL_BOARD_SCALE, TUTORIAL_BOARD_SCALE, 1};
    }
};

// The colour of each tile where its number sits, as drawn.
struct NumberGround {
    std::string_view picture;
    Color colour;
};
const NumberGround NUMBER_GROUNDS[] = {
    {"blockImage", Color::Rgba(205, 197, 184)},
    {"destroyableBlockImage", Color::Rgba(255, 232, 180)},
    {"lastBlockNormal", Color::Rgba(91, 55, 120)},
    {"mineBackgroundImage", Color::Rgba(240, 220, 165)},
    {"dungeonBackgroundImage", Color::Rgba(68, 51, 55)},
    {"armyBackgroundImage", Color::Rgba(216, 219, 226)},
    {"horizontalBackgroundImage", Color::Rgba(216, 215, 243)},
    {"verticalBackgroundImage", Color::Rgba(210, 223, 243)},
    {"bombBackgroundImage", Color::Rgba(227, 212, 234)},
    {"wizardBackgroundImage", Color::Rgba(229, 209, 242)},
    {"relicsBackgroundImage", Color::Rgba(204, 227, 230)},
    {"clearLandImage", Color::Rgba(140, 200, 105)},
    {"clearLandOccupiedImage", Color::Rgba(140, 200, 105)},
};
const Color UNKNOWN_GROUND = Color::Rgba(128, 128, 128);
// A number needs 4.5 : 1 against what lies under it; the margins cover the shading of the tiles.
constexpr double READS_WITHOUT_PLATE = 5;
constexpr double READS_ON_PLATE = 4.75;

// A plate under a land's number wherever the number would not read on the tile: the colours of the numbers
// come with the land types, the tiles with the land's state, and not every pair reads well.
class NumberPlate : public engine::Behaviour {
    ENGINE_COMPONENT(NumberPlate)
public:
    void Start() override {
        number_ = Part<engine::Text>("Block Text");
        plate_ = Part<engine::Image>("Number Plate");
        background_ = Part<engine::Image>("Background Image");
        fitted_ = false;
        Fit();
    }
    void Update() override { Fit(); }

    // The tile's own colour, darkened (or lightened, under a dark number) just enough for the number to read;
    // black or white when nothing less will do.
    static Color PlateFor(Color number, Color ground) {
        const Color black(0, 0, 0, 1), white = Color::White();
        bool darken = ContrastRatio(number, black) >= ContrastRatio(number, white);
        for (int step = 0; step <= 50; ++step) {
            float k = 1 - float(step) / 50;
            Color plate = darken ? Color(ground.r * k, ground.g * k, ground.b * k, 1) : engine::Lerp(white, ground, k);
            if (ContrastRatio(number, plate) >= READS_ON_PLATE) return plate;
        }
        return darken ? black : white;
    }

private:
    // The plate a number of this colour needs on a tile of that colour, if any.
    struct Need {
        bool plate = false;
        Color colour;
    };
    // The lands' few number and tile colours make a few pairs, and the contrast is dear to work out
    // (powers): each pair is worked out once, for every land of every board.
    static Need NeedFor(Color number, Color ground) {
        struct Known {
            Color number, ground;
            Need need;
        };
        static std::vector<Known> known;
        for (const Known& k : known)
            if (k.number == number && k.ground == ground) return k.need;
        Need need;
        need.plate = ContrastRatio(number, ground) < READS_WITHOUT_PLATE;
        if (need.plate) need.colour = PlateFor(number, ground);
        // colours a tween passes through would pile up: start again rather than grow
        if (known.size() >= 256) known.clear();
        known.push_back({number, ground, need});
        return need;
    }

    template <class T>
    engine::Ref<T> Part(std::string_view name) const {
        engine::Transform* part = transform().Find(name);
        return engine::RefOf(part ? part->gameObject->GetComponent<T>() : nullptr);
    }

    void Fit() {
        engine::Text* number = number_.Get();
        engine::Image* plate = plate_.Get();
        if (!number || !plate) return;
        bool shown =
            number->enabled && number->gameObject->ActiveSelf() && !number->text.empty() && number->color.a > 0.5f;
        std::string_view tile = "blockImage";
        if (engine::Image* background = background_.Get();
            background && background->enabled && background->color.a > 0.5f && !background->ShownSprite().empty())
            tile = background->ShownSprite();
        Color ground = UNKNOWN_GROUND;
        for (const NumberGround& g : NUMBER_GROUNDS)
            if (tile == g.picture) ground = g.colour;
        Color opaque(number->color.r, number->color.g, number->color.b, 1);
        size_t digits = shown ? number->text.size() : 0;
        if (fitted_ && opaque == fittedNumber_ && ground == fittedGround_ && digits == fittedDigits_) return;
        fitted_ = true;
        fittedNumber_ = opaque;
        fittedGround_ = ground;
        fittedDigits_ = digits;
        Need need = shown ? NeedFor(opaque, ground) : Need{};
        plate->enabled = need.plate;
        if (!plate->enabled) return;
        plate->color = need.colour;
        plate->transform().size = {PLATE_PADDING + PLATE_PER_DIGIT * float(digits), PLATE_HEIGHT};
    }

    // the land's own parts, found at its start
    engine::Ref<engine::Text> number_;
    engine::Ref<engine::Image> plate_;
    engine::Ref<engine::Image> background_;
    // what the plate was last fitted to
    bool fitted_ = false;
    Color fittedNumber_, fittedGround_;
    size_t fittedDigits_ = 0;
};

GameObject* BuildLandTemplate(GameObject* board) {
    GameObject* land = Node(board, "Block", {0, 0, 0}, {LAND, LAND});
    auto* block = land->AddComponent<Block>();
    auto* shaker = land->AddComponent<CameraShaker>();
    Layer(land, 5, false);

    // The stone under everything else: an ordinary land switches its background off and would show a bare number.
    Picture(land, "Land Tile", "blockImage", {0, 0, 0}, {LAND, LAND});
    engine::Image* wrapper = Picture(land, "Background Image Wrapper", "", {0, 0, 0}, {LAND + 8, LAND + 8});
    wrapper->gameObject->SetActive(false);
    engine::Image* background = Picture(land, "Background Image", "", {0, 0, 0},
                                        {LAND / PICTURE_SCALE, LAND / PICTURE_SCALE}, Color::White(), true);
    background->transform().localScale = {PICTURE_SCALE, PICTURE_SCALE, 1};
    background->gameObject->AddComponent<engine::Button>();
    auto* backgroundAnimator = background->gameObject->AddComponent<engine::Animator>();
    engine::Image* emblem = Picture(land, "Special Block Image", "", {0, EMBLEM_Y, 0}, {EMBLEM, EMBLEM});
    engine::Image* plate = Picture(land, "Number Plate", "numberPlate", NUMBER_AT + Vec3{0, PLATE_RISE, 0},
                                   {PLATE_PADDING + 2 * PLATE_PER_DIGIT, PLATE_HEIGHT});
    plate->enabled = false;
    land->AddComponent<NumberPlate>();
    engine::Text* number = Label(land, "Block Text", "0", NUMBER_AT, {LAND, 24}, 18, LAND_NUMBER);
    number->bold = true;
    engine::Image* oval = Picture(land, "Last Block Oval", "lastBlockOval", {0, 0, 0}, {CASTLE_MARKER, CASTLE_MARKER});
    oval->gameObject->SetActive(false);

    // The perfect-hit stamp, asleep until a perfect hit shows one of the eleven captions on it. It stays on the
    // taken land, so it sits inside it; its own layer keeps the later lands and the castle from covering it.
    GameObject* ddackBody = Node(land, "Ddack Body", {0, 0, 0}, {LAND, LAND / 2});
    Layer(ddackBody, STAMP_ORDER);
    auto* caption = ddackBody->AddComponent<engine::Image>();
    caption->raycastTarget = false;
    ddackBody->SetActive(false);

    block->backgroundImage = engine::RefOf(background);
    block->uiImage.backgroundImage = engine::RefOf(background);
    block->uiAnimator.backgroundImageAnimator = engine::RefOf(backgroundAnimator);
    block->uiTransform.backgroundImageRect = background->gameObject->Handle();
    block->_controller.cameraShaker = engine::RefOf(shaker);
    block->backgroundImageWrapper = engine::RefOf(wrapper);
    block->specialBlockImage = engine::RefOf(emblem);
    block->blockText = engine::RefOf(number);
    block->ddackBody = ddackBody->Handle();
    block->ddackCaptionImages = {"ddackCaption0", "ddackCaption1", "ddackCaption2", "ddackCaption3",
                                 "ddackCaption4", "ddackCaption5", "ddackCaption6", "ddackCaption7",
                                 "ddackCaption8", "ddackCaption9", "ddackCaption10"};

    block->clearLandImage = "clearLandImage";
    block->clearLandOccupiedImage = "clearLandOccupiedImage";
    block->destroyableBlockImage = "destroyableBlockImage";
    block->uiSprite = {"lastBlockNormal", "lastBlockClickable", "lastBlockDestoryable"};
    block->lastBlockFinalImage = "lastBlockFinalImage";
    block->mineImage = "mineImage";
    block->dungeonImage = "dungeonImage";
    block->armyImage = "armyImage";
    block->wizardImage = "wizardImage";
    block->relicsImage = "relicsImage";
    block->horizontalImage = "horizontalImage";
    block->verticalImage = "verticalImage";
    block->bombImage = "bombImage";
    block->armySlotImage = "armySlotImage";
    block->wizardSlotImage = "wizardSlotImage";
    block->relicsSlotImage = "relicsSlotImage";
    block->mineBackgroundImage = "mineBackgroundImage";
    block->dungeonBackgroundImage = "dungeonBackgroundImage";
    block->armyBackgroundImage = "armyBackgroundImage";
    block->wizardBackgroundImage = "wizardBackgroundImage";
    block->relicsBackgroundImage = "relicsBackgroundImage";
    block->horizontalBackgroundImage = "horizontalBackgroundImage";
    block->verticalBackgroundImage = "verticalBackgroundImage";
    block->bombBackgroundImage = "bombBackgroundImage";
    return land;
}

engine::Canvas* BuildDice(GameObject* parent) {
    GameObject* dices = Node(parent, "Dices", {0, -20, 0}, {740, 120});
    engine::Canvas* layer = Layer(dices, 6, false);
    for (int i = 1; i <= 6; ++i) {
        GameObject* die = Node(dices, "Dice (" + std::to_string(i) + ")", {-305.0f + 122.0f * (i - 1), 0, 0}, {110, 110});
        auto* dice = die->AddComponent<Dice>();
        die->AddComponent<engine::Animator>();
        auto* sound = die->AddComponent<engine::AudioSource>();
        dice->unclickedDiceImage = "unclickedDiceImage";
        dice->clickedDiceImage = "clickedDiceImage";
        dice->clickSound = engine::RefOf(sound);
        engine::Ref<Dice> self = engine::RefOf(dice);
        PressButton(die, "Image", "unclickedDiceImage", {0, 0, 0}, {110, 110}, [self] {
            if (Dice* d = self.Get()) d->OnClickButton();
        });
        dice->diceText = engine::RefOf(Label(die, "Number Text", "0", {0, 0, 0}, {110, 110}, 48, Color(0, 0, 0, 1)));
    }
    return layer;
}

engine::Text* Counter(GameObject* parent, const std::string& panelName, const std::string& iconSprite,
                      const std::string& textName, const std::string& text, Vec3 at) {
    GameObject* panel = Node(parent, panelName, at, {220, 70});
    Picture(panel, panelName + " Frame", "counterFrame", {0, 0, 0}, {220, 70});
    Picture(panel, panelName + " Icon", iconSprite, {-70, 0, 0}, {52, 52});
    return Label(panel, textName, text, {25, 0, 0}, {140, 60}, 36, INK);
}

}  // namespace

void BuildLevel() {
    LinkGame();
    soundkit::AddSoundPlayers();
    AddWallets();
    AddAdsController();
    GameObject* loaderObject = Node(nullptr, "Level Loader");
    auto* loader = loaderObject->AddComponent<LevelLoader>();
    engine::Ref<LevelLoader> loaderRef = engine::RefOf(loader);

    GameObject* controllers = Node(nullptr, "Stage Controllers");
    auto* diceController = controllers->AddComponent<DiceController>();
    auto* resetDice = controllers->AddComponent<ResetDiceController>();
    auto* level = controllers->AddComponent<LevelController>();
    controllers->AddComponent<SpeicalBlockController>();

    // Captions and effects over the board. They come before the main canvas in the scene so that the
    // lookups by name every land makes at its start find them without walking the whole board.
    GameObject* effects = ScreenCanvas("Effect Canvas", 30);
    for (const char* name : {"Ddack", "Dem"}) {
        float x = std::string(name) == "Ddack" ? 400 : 600;
        engine::Image* half = Picture(effects, name, std::string("caption") + name, {x, H / 2 + 200, 0}, {200, 110},
                                      Color(1, 1, 1, 0));
        half->gameObject->AddComponent<engine::Animator>();
    }
    for (const char* name : {"Army Image", "Wizard Image"}) {
        engine::Image* item = Picture(effects, name, std::string(name) == "Army Image" ? "armyImage" : "wizardImage",
                                      {1370, 160, 0}, {240, 240});
        FadeGroup(item->gameObject, 0, false, false);
        item->gameObject->AddComponent<engine::Animator>();
    }

    // Board side
    GameObject* mainCanvas = ScreenCanvas("Main Canvas", 0);
    Picture(mainCanvas, "Background", "bg_play_0", {W / 2, H / 2, 0}, {W, H});
    GameObject* leftArea = Node(mainCanvas, "Level Left Area", {500, H / 2, 0}, {410, 410});
    leftArea->transform.localScale = {BOARD_SCALE, BOARD_SCALE, 1};
    GameObject* boardArea = Node(leftArea, "Board Area");
    GameObject* board = Node(boardArea, "Board");
    auto* fit = leftArea->AddComponent<BoardFit>();
    fit->levelLoader = loaderRef;
    fit->boardArea = boardArea->Handle();
    fit->board = board->Handle();
    GameObject* landTemplate = BuildLandTemplate(board);
    AddStageLayout(mainCanvas, leftArea);

    // Right side: counters, gauge, dice, re-roll
    GameObject* rightArea = Node(mainCanvas, "Right Area", {1370, H / 2, 0}, {800, 820});
    Counter(rightArea, "Money Panel", "coinIcon", "Money Text", "0", {-250, 250, 0});
    Counter(rightArea, "Attack Power Panel", "attackPowerIcon", "Attack Power Text", "1-6", {0, 250, 0});
    engine::Text* turn = Counter(rightArea, "Turn Panel", "turnIcon", "Turn", "0턴", {250, 250, 0});
    resetDice->turnText = engine::RefOf(turn);

    GameObject* gagePanel = Node(rightArea, "Attack Gage Panel", {0, 135, 0}, {360, 120});
    Picture(gagePanel, "Attack Gage Frame", "attackGageFrame", {0, 0, 0}, {360, 120});
    Label(gagePanel, "Attack Gage Title", "공격력", {-110, 0, 0}, {120, 50}, 28, INK);
    engine::Text* gage = Label(gagePanel, "Attack Gage", "0", {50, 0, 0}, {180, 100}, 64, INK);
    gage->gameObject->AddComponent<AttackGageDisplay>();

    diceController->dicesCanvas = engine::RefOf(BuildDice(rightArea));

    engine::Ref<ResetDiceController> resetRef = engine::RefOf(resetDice);
    engine::Button* reroll = PressButton(rightArea, "Money Area", "resetDiceButton", {0, -210, 0}, {340, 110}, [resetRef] {
        if (ResetDiceController* r = resetRef.Get()) r->OnClickButton();
    });
    Label(reroll->gameObject, "Reset Dice Label", "주사위 굴리기", {-45, 0, 0}, {200, 60}, 30, INK);
    Picture(reroll->gameObject, "Cost Icon", "coinIcon", {85, 0, 0}, {44, 44});
    Label(reroll->gameObject, "Cost Text", "5", {130, 0, 0}, {50, 60}, 34, Color(0, 0, 0, 1));

    // Opening banner
    GameObject* introCanvas = ScreenCanvas("Stage Intro Canvas", 40);
    engine::Image* intro = Picture(introCanvas, "Stage Intro", "stageIntroBanner", {W / 2, H / 2, 0}, {640, 180});
    FadeGroup(intro->gameObject, 1, false, false);
    Label(intro->gameObject, "Stage Number", "Stage", {0, 0, 0}, {600, 140}, 80, Color::White());

    // The no-dice-no-coin screen; its advert rolls the dice anew
    GameObject* noDice = ScreenCanvas("No Dice No Coin Screen", 50);
    noDice->AddComponent<NoDiceNoCoinController>();
    Picture(noDice, "No Dice No Coin Dim", "dim", {W / 2, H / 2, 0}, {W, H}, DIM, true);
    Picture(noDice, "No Dice No Coin Panel", "popupPanel", {W / 2, H / 2, 0}, {720, 420});
    Label(noDice, "No Dice No Coin Text", "주사위도 골드도 없어요!", {W / 2, H / 2 + 90, 0}, {660, 80}, 40, INK);
    PressButton(noDice, "Dice Ad Button", "adButton", {W / 2, H / 2 - 90, 0}, {420, 110},
                PlayAdsFor(AdsController::AD_REWARD_TYPE::GET_ALL_DICES));

    // Labels of the stage's end
    GameObject* results = ScreenCanvas("Result Canvas", 70);
    engine::Image* win = Picture(results, "Win Label", "winLabel", {W / 2, H / 2, 0}, {720, 260});
    Label(win->gameObject, "Win Text", "마왕성 점령!", {0, 0, 0}, {680, 160}, 72, Color::White());
    engine::Image* lose = Picture(results, "Lose Label", "loseLabel", {W / 2, H / 2, 0}, {720, 260});
    Label(lose->gameObject, "Lose Text", "실패", {0, 0, 0}, {680, 160}, 72, Color::White());
    level->winLabel = win->gameObject->Handle();
    level->loseLabel = lose->gameObject->Handle();

    // Pause: the button stays above the no-dice-no-coin screen, the screen above everything
    GameObject* pauseObject = Node(nullptr, "Pause Controller");
    auto* pause = pauseObject->AddComponent<PauseController>();
    engine::Ref<PauseController> pauseRef = engine::RefOf(pause);
    GameObject* topBar = ScreenCanvas("Top Canvas", 60);
    // between the two mats, clear of both
    PressButton(topBar, "Pause Button", "pauseButton", {PAUSE_X, H - 66, 0}, {PAUSE_SIZE, PAUSE_SIZE}, [pauseRef] {
        if (PauseController* p = pauseRef.Get()) p->ShowScreen();
    });
    GameObject* pauseCanvas = ScreenCanvas("Pause Canvas", 100);
    Picture(pauseCanvas, "Pause Dim", "dim", {W / 2, H / 2, 0}, {W, H}, DIM, true);
    constexpr Vec2 PAUSE_PANEL{640, 660};
    Picture(pauseCanvas, "Pause Panel", "popupPanel", {W / 2, H / 2, 0}, PAUSE_PANEL);
    Label(pauseCanvas, "Pause Title", "일시정지", {W / 2, H / 2 + PanelTitleY(PAUSE_PANEL.y, 48), 0}, {400, 70}, 48,
          INK);
    engine::Text* stageText = Label(pauseCanvas, "Stage Text", "Stage", {W / 2, H / 2 + 188, 0}, {400, 50}, 36, INK);
    auto pauseButton = [&](const char* name, const char* sprite, float y, std::function<void()> onClick) {
        PressButton(pauseCanvas, name, sprite, {W / 2, H / 2 + y, 0}, {360, 84}, std::move(onClick));
    };
    pauseButton("Resume Button", "resumeButton", 85, [pauseRef] {
        if (PauseController* p = pauseRef.Get()) p->HideScreen();
    });
    pauseButton("Retry Button", "retryButton", -10, [loaderRef] {
        if (LevelLoader* l = loaderRef.Get()) l->OnClickLoadCurrentScene();
    });
    pauseButton("Map Button", "mapButton", -105, [loaderRef] {
        if (LevelLoader* l = loaderRef.Get()) l->LoadMapScene();
    });
    pauseButton("Home Button", "homeButton", -200, [loaderRef] {
        if (LevelLoader* l = loaderRef.Get()) l->LoadHomeScene();
    });
    PressButton(pauseCanvas, "Settings Button", "settingsButtonImage",
                Vec3{W / 2, H / 2, 0} + PanelCornerButtonAt(PAUSE_PANEL, {80, 80}), {80, 80},
                soundkit::AddSettingsPanel());
    pause->PauseCanvas = pauseCanvas->Handle();
    pause->stageText = stageText->gameObject->Handle();

    // The popup the shops open when diamonds run short
    GameObject* popups = ScreenCanvas("Popup Canvas", 110);
    popups->AddComponent<PopupController>();
    GameObject* noDiamond = Node(popups, "No Diamond Popup", {0, 0, 0});
    Picture(noDiamond, "No Diamond Dim", "dim", {W / 2, H / 2, 0}, {W, H}, DIM, true);
    Picture(noDiamond, "No Diamond Panel", "popupPanel", {W / 2, H / 2, 0}, {600, 320});
    Label(noDiamond, "No Diamond Text", "다이아몬드가 부족해요", {W / 2, H / 2 + 50, 0}, {540, 80}, 38, INK);
    PressButton(noDiamond, "No Diamond Close Button", "closeButton", {W / 2, H / 2 + PanelBottomButtonY(320, 84), 0},
                {240, 84}, [] { PopupController::ToggleNoDiamondPopup(false); });
    noDiamond->SetActive(false);

    BuildStageItems({landTemplate, boardArea, board, rightArea});
    if (engine::SceneManager::Get().IsActiveScene(Constants::SCENE_NAME::LEVEL))
        hintscene::AddStageHint(topBar, PAUSE_X, H - 66 - PAUSE_SIZE - 24, PAUSE_SIZE);
    AddStageHud();
    BuildStageResults({results, level, loader});

    // The board starts last: it takes the first land's number from a die that has already rolled.
    auto* blockController = board->AddComponent<BlockController>();
    blockController->block = landTemplate->Handle();
    blockController->goldMineBackgroundImage = "goldMineBackgroundImage";
    blockController->explosiveWarehouseBackgroundImage = "explosiveWarehouseBackgroundImage";

    if (engine::SceneManager::Get().IsActiveScene(Constants::SCENE_NAME::LEVEL)) BuildGuidePanel();
}
