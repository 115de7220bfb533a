/*
 * Lays out a scene when it starts and changes its look when other controllers ask. Start first
 * learns the scene's name and finds the level loader, then runs the one layout that fits the
 * scene, picks the background and hides the heart-use animation. The later calls build on what
 * Start left behind: the won background uses the index chosen there, the heart-use animation the
 * handle found there, and the buttons are looked up by the scene's name. Positions pass through
 * helpers that convert between screen pixels and camera world units, so the same layout works on
 * either kind of canvas.
 */
#include "hud/UIAlignController.h"

#include "core/Block.h"
#include "core/BlockController.h"
#include "core/Constants.h"
#include "core/Dice.h"
#include "core/DiceController.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/services/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "progress/LevelLoader.h"
#include "progress/StorageController.h"

namespace {

using Scene = Constants::SCENE_NAME;

// Whether the object is drawn on a layer of screen pixels (else in the camera's world units).
bool OnScreenLayer(const engine::GameObject& object) {
    engine::CanvasSpace space = engine::CanvasSpace::Screen;
    // Kept apart from the space, because an object under no canvas must count as standing in the
    // world, although the space starts out as Screen.
    bool underLayer = false;
    for (const engine::Transform* t = &object.transform; t; t = t->Parent())
        if (auto* layer = t->gameObject->GetComponent<engine::Canvas>()) {
            space = layer->space; // the outermost layer decides, as it does for drawing
            underLayer = true;
        }
    return underLayer && space == engine::CanvasSpace::Screen;
}

// Where the object stands in the camera's world.
engine::Vec3 WorldOf(const engine::GameObject& object, const engine::Camera& camera) {
    engine::Vec3 at = object.transform.Position();
    return OnScreenLayer(object) ? camera.ScreenToWorldPoint(at) : at;
}

// Puts the object at a point of the camera's world; on a layer of screen pixels, at the pixel showing it.
void PlaceAtWorld(engine::GameObject& object, engine::Vec3 world, const engine::Camera& camera) {
    object.transform.SetPosition(OnScreenLayer(object) ? camera.WorldToScreenPoint(world) : world);
}

// Puts the object at a screen point; a camera's layer takes it at the given depth.
void PlaceAtScreenPoint(engine::GameObject& object, engine::Vec2 point, float depth) {
    engine::Camera* camera = engine::Camera::Main();
    // The depth matters for a camera's layer alone; on a screen layer, or without a camera, the
    // point is used as pixels and the object keeps its own z.
    if (camera && !OnScreenLayer(object)) {
        object.transform.SetPosition(camera->ScreenToWorldPoint({point.x, point.y, depth}));
        return;
    }
    object.transform.SetPosition({point.x, point.y, object.transform.Position().z});
}

// Accepts a null parent, so lookups can be chained: a missing header simply gives null for its
// children too.
engine::GameObject* ChildOf(engine::GameObject* parent, std::string_view name) {
    if (!parent) return nullptr;
    engine::Transform* child = parent->transform.Find(name);
    return child ? child->gameObject : nullptr;
}

// Puts the index in place of "{0}": "bg_play_{0}_done" with 2 gives "bg_play_2_done". The pattern
// must contain "{0}", since replace throws when find comes back with npos.
std::string Named(std::string_view pattern, int index) {
    std::string name(pattern);
    name.replace(name.find("{0}"), 3, std::to_string(index));
    return name;
}

// The heart-use animation shows and plays, or hides and stops.
void PlayHeartUse(engine::GameObject& animation, bool played) {
    if (auto* group = animation.GetComponent<engine::CanvasGroup>()) group->alpha = played ? 1.0f : 0.0f;
    if (auto* animator = animation.GetComponent<engine::Animator>()) animator->enabled = played;
}

constexpr std::string_view BACKGROUND = "bg_play_{0}";
constexpr std::string_view WON_BACKGROUND = "bg_play_{0}_done";

} // namespace

// Narrow boards are drawn larger: 4 columns at 1.3, 7 at their natural size. Any width not listed
// gets 0.9.
float UIAlignController::BoardScale(int boardWidth) {
    switch (boardWidth) {
        case 4:
            return 1.3f;
        case 5:
            return 1.2f;
        case 6:
            return 1.1f;
        case 7:
            return 1;
        default:
            return 0.9f;
    }
}

void UIAlignController::Start() {
    // Must come first: the branches below compare the scene name it stores, and the level layout
    // and the background need its level loader.
    Initialize();
    if (currentSceneName == HOME)
        HomeAlignItems();
    else if (currentSceneName == Scene::MAP_SYSTEM)
        MapAlignItems();
    else if (currentSceneName == Scene::LEVEL)
        LevelAlignItems();
    if (mainCanvas) SetBackgroundImage();
    DeactiveHeartUseAnimation();
}

bool UIAlignController::ScriptProperty(std::string_view name, std::string& out) const {
    if (name != "background") return false;
    out = std::to_string(backgroundImageIndex);
    return true;
}

void UIAlignController::Initialize() {
    engine::World& world = engine::World::Get();
    levelLoader = engine::RefOf(world.FindObjectOfType<LevelLoader>(true));
    currentSceneName = engine::SceneManager::Get().ActiveSceneName();
    // The sign is the map layout's reference point; in other scenes the handle stays empty.
    if (currentSceneName == Scene::MAP_SYSTEM)
        if (engine::GameObject* sign = world.FindIncludingInactive(OBJECT_NAME::BORDER_SIGN))
            borderSign = sign->Handle();
}

void UIAlignController::HomeAlignItems() {
    const int width = engine::Screen::width, height = engine::Screen::height;
    // The inset is added from a width of 1792 pixels on; narrower screens get none.
    const int inset = width >= WIDE_SCREEN ? WIDE_SCREEN_INSET : 0;
    struct Placement {
        engine::GameObject* button;
        int fromBottom; // height / fromBottom above the bottom
    };
    for (Placement p : {Placement{creditButton.Get(), 5}, Placement{helpButton.Get(), 15}}) {
        if (!p.button) continue;
        engine::Vec2 size = p.button->transform.size;
        // Half the button's size is added to the margins, so these are measured to its edges. On a
        // 1920 by 1080 screen a 200 by 100 credit button lands at x = 1920 - 100 - 128 - 180 =
        // 1512 and y = 50 + 216 = 266; the help button, at a fifteenth of the height, gets y = 50
        // + 72 = 122. The divisions are whole-number ones.
        engine::Vec2 point{float(width) - size.x / 2 - float(width / 15) - float(inset),
                           size.y / 2 + float(height / p.fromBottom)};
        PlaceAtScreenPoint(*p.button, point, HOME_CAMERA_DEPTH);
    }
}

void UIAlignController::MapAlignItems() {
    engine::Camera* camera = engine::Camera::Main();
    engine::GameObject* sign = borderSign.Get();
    engine::GameObject* canvas = mainCanvas.Get();
    if (!camera || !sign || !canvas) {
        engine::Log::Warn("layout: the map has no camera, \"Border Sign\" or main layer; its header and footer stay");
        return;
    }
    const float s = camera->orthographicSize, r = camera->Aspect();
    // Half the view's width, negated, is the left edge of a camera centred on x = 0; the sign's
    // world position then shifts it. With s = 5, r = 2 and the sign at 0, x is -10 + 0.325 =
    // -9.675.
    const float x = -(2 * s * r) / 2 - WorldOf(*sign, *camera).x + 0.325f;
    engine::GameObject* header = ChildOf(canvas, OBJECT_NAME::HEADER);
    engine::GameObject* footer = ChildOf(canvas, OBJECT_NAME::FOOTER);
    struct Placement {
        engine::GameObject* item;
        engine::Vec3 at;
    };
    // The right-hand items use -x, which mirrors them: with x = -9.675 the header's left item goes
    // to -13.375 and its right one to 13.375. With s = 5 the footer's item sits at y = -10 / 3 -
    // 0.15, about -3.48.
    for (Placement p : {Placement{ChildOf(header, OBJECT_NAME::LEFT), {x - 3.7f, 1.65f, 0}},
                        Placement{ChildOf(header, OBJECT_NAME::RIGHT), {3.7f - x, 1.7f, 0}},
                        Placement{ChildOf(footer, OBJECT_NAME::RIGHT), {2.4f - x, -(2 * s) / 3 - 0.15f, 0}}})
        if (p.item) PlaceAtWorld(*p.item, p.at, *camera);
}

void UIAlignController::LevelAlignItems() {
    engine::GameObject* area = levelLeftArea.Get();
    engine::Transform* board = area ? area->transform.GetChild(0) : nullptr;
    if (!board) return;
    // The controller starts before the board is built: the width is the one the stage's board is built with.
    LevelLoader* loader = levelLoader.Get();
    int width = BlockController::GetBoardType(loader ? loader->currentLevelNumber : 0).width;
    float scale = BoardScale(width);
    // The scale goes on the area's first child, not on the area itself, so the area keeps its own
    // size.
    board->localScale = {scale, scale, 1};
}

// Returns a view into backgroundImages, valid while that list is unchanged, so the callers copy it
// into the sprite. An unknown name gives an empty view, and the callers then leave the sprite as
// it is.
std::string_view UIAlignController::Picture(const std::string& name) const {
    for (const std::string& picture : backgroundImages)
        if (picture == name) return picture;
    return {};
}

void UIAlignController::SetBackgroundImage() {
    // Only the stages have backgrounds to choose from: the map's main layer keeps its own, and no key is
    // written for it.
    const int pairs = int(backgroundImages.size() / 2);
    // Pictures come in pairs of a normal and a won look: six pictures make three pairs, with
    // indices 0 to 2.
    if (pairs == 0) return;
    LevelLoader* loader = levelLoader.Get();
    const int level = loader ? loader->currentLevelNumber : 0;
    if (StorageController::IsBackgroundImageIndexSaved(level)) {
        backgroundImageIndex = StorageController::LoadBackgroundImageIndex(level);
        // A saved index can be out of range when the list now holds fewer pairs than when it was
        // saved.
        if (backgroundImageIndex < 0 || backgroundImageIndex >= pairs) {
            // the saved choice is kept as it is; this visit shows the first background
            engine::Log::Warn(
                "layout: the saved \"" +
                StorageController::LevelKey(StorageController::STORAGE_KEY::BACKGROUND_INDEX_BY_LEVEL, level) + "\" " +
                std::to_string(backgroundImageIndex) + " names no background; showing background 0");
            backgroundImageIndex = 0;
        }
    } else {
        backgroundImageIndex = engine::Random::Range(0, pairs);
        // Saved at once, so a later visit to the stage reads the same index back instead of
        // drawing a new one.
        StorageController::SaveBackgroundImageIndex(level, backgroundImageIndex);
    }
    engine::GameObject* canvas = mainCanvas.Get();
    engine::Image* image = canvas ? canvas->GetComponentInChildren<engine::Image>(true) : nullptr;
    std::string_view picture = Picture(Named(BACKGROUND, backgroundImageIndex));
    // A picture absent from the list leaves the sprite set in the scene.
    if (image && !picture.empty()) image->sprite = std::string(picture);
}

void UIAlignController::UpdateBackgroundImage() {
    engine::Image* won = background.Get();
    if (!won) return;
    // Uses the index SetBackgroundImage chose, so the won picture is the partner of the one on
    // show; before that call the index is 0.
    std::string_view picture = Picture(Named(WON_BACKGROUND, backgroundImageIndex));
    if (!picture.empty()) won->sprite = std::string(picture);
    // With a canvas group the fade covers the image's children as well; without one, the image
    // fades alone.
    if (auto* group = won->gameObject->GetComponent<engine::CanvasGroup>())
        engine::Tweens::Fade(*group, 1, WON_BACKGROUND_FADE_SECONDS);
    else
        engine::Tweens::Fade(*won, 1, WON_BACKGROUND_FADE_SECONDS);
}

void UIAlignController::UpdateBlocksNumberColor() {
    for (Block* land : engine::World::Get().FindObjectsOfType<Block>(true))
        if (!land->isDestroyed && land->blocksType == Constants::BLOCK_TYPE::NORMAL && !land->isClickable)
            land->SetNumberColor(UNTAKEN_NUMBER_COLOR);
}

void UIAlignController::ActiveHeartUseAnimation() {
    // Relies on the handle DeactiveHeartUseAnimation stored at the start; while that is empty
    // nothing plays.
    if (engine::GameObject* animation = heartUseAnimationObject.Get()) PlayHeartUse(*animation, true);
}

void UIAlignController::DeactiveHeartUseAnimation() {
    // Looked up afresh, inactive objects included, and stored even when missing, so an old handle
    // does not linger.
    engine::GameObject* animation = engine::World::Get().FindIncludingInactive(OBJECT_NAME::HEART_USE_ANIMATION);
    heartUseAnimationObject = animation ? animation->Handle() : engine::Ref<engine::GameObject>();
    if (animation) PlayHeartUse(*animation, false);
}

void UIAlignController::DeactiveStartButton() {
    engine::World& world = engine::World::Get();
    if (currentSceneName == Scene::MAP_SYSTEM) {
        engine::GameObject* object = world.FindIncludingInactive(OBJECT_NAME::START_BUTTON);
        if (!object) return;
        // The image and the button are fetched separately, so an object with just one of them
        // still gets its part of the change.
        startButtonImage = engine::RefOf(object->GetComponent<engine::Image>());
        startButton = engine::RefOf(object->GetComponent<engine::Button>());
        if (engine::Image* image = startButtonImage.Get()) image->sprite = startButtonLoadingImage;
        if (engine::Button* button = startButton.Get()) button->interactable = false;
    } else if (currentSceneName == Scene::LEVEL) {
        // the pause screen and the results may each have a retry button
        for (std::string_view name : {OBJECT_NAME::RETRY_BUTTON, OBJECT_NAME::NEXT_LEVEL_BUTTON})
            for (engine::GameObject* object : world.FindAllByName(name, true))
                if (auto* button = object->GetComponent<engine::Button>()) {
                    // Every button found is switched off, but the field holds one reference: with
                    // two retry buttons, startButton ends up at the last.
                    button->interactable = false;
                    (name == OBJECT_NAME::RETRY_BUTTON ? startButton : nextLevelButton) = engine::RefOf(button);
                }
    }
}

void UIAlignController::UnClickDices() {
    // Dice first, then the tooltips of all lands, whichever die or land opened them.
    for (Dice* dice : DiceController::AllDice()) dice->UnClickDice();
    CloseTooltips();
}

void UIAlignController::CloseTooltips() {
    for (Block* land : engine::World::Get().FindObjectsOfType<Block>(true)) land->CloseTooltip();
}
