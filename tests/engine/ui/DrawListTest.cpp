/*
 * Tests the list of drawable UI items and the touches resolved against it. The fixture helpers
 * build small trees of canvases, pictures and buttons; the tests then call DrawList to build, hit
 * or tap and compare the object reached, the presses counted and the placement of each item. The
 * later tests are about the list being kept between calls: they change something, then compare the
 * kept list with one built after ResetStatics. Engine and DrawList state is shared by the whole
 * process, so the fixture resets the engine before each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// A land that takes touches without being a button.
class Tappable : public Behaviour, public PointerClickHandler {
    ENGINE_COMPONENT(Tappable)
public:
    int taps = 0;
    void OnPointerClick() override { ++taps; }
};

// The helpers are public because the change cases further down call Layer and Picture from lambdas
// outside the class.
class DrawListTest : public ::testing::Test {
public:
    void SetUp() override { Engine::Reset(); }

    static GameObject* Layer(const char* name, int order, GameObject* parent = nullptr) {
        GameObject* o = World::Get().CreateObject(name, parent);
        auto* canvas = o->AddComponent<Canvas>();
        canvas->sortingOrder = order;
        // A nested canvas gets its own place in the sorting only when it overrides; without this
        // it takes the order of the canvas above. A root canvas has nothing to override, so the
        // flag stays off.
        canvas->overrideSorting = parent != nullptr;
        return o;
    }
    static GameObject* Picture(const char* name, GameObject* parent, Vec3 at, Vec2 size) {
        GameObject* o = World::Get().CreateObject(name, parent);
        // The position is local to the parent and marks the middle of the picture, so a child at
        // {0, 0, 0} sits on its parent's centre.
        o->transform.localPosition = at;
        o->transform.size = size;
        o->AddComponent<Image>();
        return o;
    }
    // A 100 x 100 button at (200, 200) that counts its presses.
    GameObject* MakeButton(GameObject* parent, const char* name = "Dice") {
        GameObject* o = Picture(name, parent, {200, 200, 0}, {100, 100});
        // The listener holds this fixture. GoogleTest makes a new fixture object for each test, so
        // presses starts at 0 every time.
        o->AddComponent<Button>()->AddListener([this] { ++presses; });
        return o;
    }
    static GameObject* FullScreen(GameObject* parent) {
        // The screen size is read at the moment of the call. At 1792 x 828 the picture is centred
        // on (896, 414); a later change of Screen::width does not resize it.
        return Picture("Dim", parent, {Screen::width / 2.0f, Screen::height / 2.0f, 0},
                       {float(Screen::width), float(Screen::height)});
    }

    int presses = 0;
};

struct CoverCase {
    const char* name;
    // Compared with the stage, which has order 0. On a tie the layer later in the tree is on top.
    int overlayOrder;
    bool groupBlocks;      // the overlay's fade group
    bool imageIsTarget;    // the overlay picture's touch target flag
    bool overlayActive;
    bool expectPressed;
};

// DrawListTest already derives from Test, so the parameter is added through WithParamInterface.
// TestWithParam would bring in a second Test base.
class CoverTest : public DrawListTest, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(CoverTest, TapReachesOnlyWhatIsOnTop) {
    const CoverCase& c = GetParam();
    GameObject* button = MakeButton(Layer("Stage Canvas", 0));
    GameObject* popup = Layer("Popup Canvas", c.overlayOrder);
    popup->AddComponent<CanvasGroup>()->blocksRaycasts = c.groupBlocks;
    GameObject* dim = FullScreen(popup);
    dim->GetComponent<Image>()->raycastTarget = c.imageIsTarget;
    popup->SetActive(c.overlayActive);

    // The point is off centre but inside both the button, which covers 150 to 250 on each axis,
    // and the full-screen picture. Which one answers therefore depends on the case alone, not on
    // the spot.
    GameObject* hit = DrawList::Tap({210, 190});
    EXPECT_EQ(presses, c.expectPressed ? 1 : 0);
    EXPECT_EQ(hit, c.expectPressed ? button : dim);
    // The touch is reported to Input in every case, whether or not a button took it.
    EXPECT_TRUE(Input::GetTouchDown());
}

// The last argument turns each case into a test name. GoogleTest needs these names to be unique
// and made of letters, digits and underscores, so keep to that when adding a case.
INSTANTIATE_TEST_SUITE_P(
    Overlays, CoverTest,
    ::testing::Values(CoverCase{"CoveredByHigherOrder", 10, true, true, true, false},
                      CoverCase{"SameOrderLaterInTree", 0, true, true, true, false},
                      CoverCase{"GroupLetsTouchesThrough", 10, false, true, true, true},
                      CoverCase{"PictureIsNoTarget", 10, true, false, true, true},
                      CoverCase{"DrawnBelow", -1, true, true, true, true},
                      CoverCase{"Hidden", 10, true, true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Each of the three flags is enough to stop the press by itself. The failing cases switch off one
// at a time so that none can hide behind another.
struct InteractCase {
    const char* name;
    bool buttonInteractable;
    bool groupInteractable;
    bool buttonEnabled;
    bool expectPressed;
};

class InteractTest : public DrawListTest, public ::testing::WithParamInterface<InteractCase> {};

TEST_P(InteractTest, ButtonThatCannotBePressedStillTakesTheTouch) {
    const InteractCase& c = GetParam();
    int behind = 0;
    GameObject* stage = Layer("Stage Canvas", 0);
    // A second button fills the screen behind the tested one. If a blocked button let the touch
    // fall through, this counter would go up.
    FullScreen(stage)->AddComponent<Button>()->AddListener([&] { ++behind; });
    GameObject* panel = World::Get().CreateObject("Panel", stage);
    // Only interactable is changed on the group; it still blocks touches, which is why the button
    // under it remains the object hit.
    panel->AddComponent<CanvasGroup>()->interactable = c.groupInteractable;
    GameObject* button = MakeButton(panel);
    button->GetComponent<Button>()->interactable = c.buttonInteractable;
    button->GetComponent<Button>()->enabled = c.buttonEnabled;

    GameObject* hit = DrawList::Tap({200, 200});
    // The button is hit in all four cases, pressed or not: being a touch target comes from its
    // picture, not from the state of the Button component.
    EXPECT_EQ(hit, button);
    EXPECT_EQ(presses, c.expectPressed ? 1 : 0);
    EXPECT_EQ(behind, 0);
}

INSTANTIATE_TEST_SUITE_P(States, InteractTest,
                         ::testing::Values(InteractCase{"Pressable", true, true, true, true},
                                           InteractCase{"ButtonNotInteractable", false, true, true, false},
                                           InteractCase{"GroupNotInteractable", true, false, true, false},
                                           InteractCase{"ButtonSwitchedOff", true, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawListTest, TouchGoesUpToTheFirstButtonOrClickHandler) {
    GameObject* stage = Layer("Stage Canvas", 0);
    GameObject* button = MakeButton(stage);
    // Placed 10 to the right of the button's centre, so it covers x 200 to 220 on the screen and
    // takes the tap at (210, 200).
    GameObject* face = Picture("Image", button, {10, 0, 0}, {20, 20});  // a child picture on top
    // Land has no picture of its own, so it can be reached only through the label below it.
    GameObject* land = World::Get().CreateObject("Land", stage);
    auto* tappable = land->AddComponent<Tappable>();
    GameObject* label = Picture("Number Text", land, {600, 600, 0}, {50, 50});

    // Tap gives back the picture that was touched, not the object that handled it: the child is
    // returned while the button above it counts the press.
    EXPECT_EQ(DrawList::Tap({210, 200}), face);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(DrawList::Tap({600, 600}), label);
    EXPECT_EQ(tappable->taps, 1);
    // No picture lies at this point, so the tap gives null and no count changes.
    EXPECT_EQ(DrawList::Tap({1000, 100}), nullptr);
    EXPECT_EQ(presses, 1);
}

TEST_F(DrawListTest, RaisedLayerInsideALowCanvasSortsAboveTheDimming) {
    GameObject* stage = Layer("Stage Canvas", 0);
    // Having a parent, this canvas overrides its sorting: 102 puts it above the guide at 101,
    // although the stage around it is at 0.
    GameObject* raised = Layer("Reset Dice Screen", 102, stage);
    GameObject* button = MakeButton(raised);
    FullScreen(Layer("Guide Canvas", 101));

    EXPECT_EQ(Canvas::SortingOrderOf(button), 102);
    EXPECT_EQ(DrawList::Tap({200, 200}), button);
    EXPECT_EQ(presses, 1);

    raised->GetComponent<Canvas>()->overrideSorting = false;  // lowered again: under the dimming
    EXPECT_EQ(Canvas::SortingOrderOf(button), 0);
    EXPECT_NE(DrawList::Tap({200, 200}), button);
    // The dimming picture now takes the tap, so the count stays at the 1 from before.
    EXPECT_EQ(presses, 1);

    // Drawing order: sorting order first, tree order within one order.
    auto items = DrawList::Build();
    ASSERT_EQ(items.size(), 2u);
    // The button is at order 0 and the dimming at 101. The list runs from back to front, so the
    // item on top comes last.
    EXPECT_EQ(items[0].object, button);
    EXPECT_EQ(items[1].object->name, "Dim");
}

TEST_F(DrawListTest, CameraLayerIsPlacedThroughTheCamera) {
    GameObject* cam = World::Get().CreateObject("Main Camera");
    cam->transform.localPosition = {2, 1, 0};
    // The size is half the height seen, so 828 / (2 x 5) = 82.8.
    cam->AddComponent<Camera>()->orthographicSize = 5;  // 828 px tall: 82.8 px a unit
    GameObject* map = Layer("Map Canvas", 0);
    map->GetComponent<Canvas>()->space = CanvasSpace::Camera;
    GameObject* flag = Picture("Flag", map, {3, 1, 0}, {1, 2});

    ScreenRect r = DrawList::RectOf(flag);
    // The flag is at x 3 and the camera at x 2, one unit to the right of the screen's middle at
    // 896. Their y is the same, which gives 414.
    EXPECT_NEAR(r.Center().x, 896 + 82.8f, 1e-3f);
    EXPECT_NEAR(r.Center().y, 414, 1e-3f);
    EXPECT_NEAR(r.w, 82.8f, 1e-3f);
    EXPECT_NEAR(r.h, 165.6f, 1e-3f);
    // The flag is two units tall, 82.8 px each way from its centre, so 80 px up is still inside.
    EXPECT_EQ(DrawList::Hit({896 + 82.8f, 414 + 80}), flag);
    // The middle of the screen misses the flag, whose left edge is at 896 + 41.4.
    EXPECT_EQ(DrawList::Hit({896, 414}), nullptr);

    // The way back: the flag's centre on the screen must turn into its place in the world again.
    Vec3 world = Camera::Main()->ScreenToWorldPoint({896 + 82.8f, 414, 0});
    EXPECT_NEAR(world.x, 3, 1e-4f);
    EXPECT_NEAR(world.y, 1, 1e-4f);
}

// Each drawable is placed from its parent's placement handed down the walk: the same place, size and
// turn as its own transform gives by climbing its parents.
TEST_F(DrawListTest, PlacementHandedDownMatchesTheTransforms) {
    struct Level {
        Vec3 position;
        float turn;
        Vec3 scale;
    };
    // Each level is the child of the one before it. They mix turns, uneven scales and a mirrored
    // x, so an error in combining them at one level carries on into those below. The last level
    // adds just an offset.
    const Level levels[] = {{{900, 400, 0}, 30, {1.5f, 1.5f, 1}},
                            {{40, -20, 0}, -75, {1, 0.5f, 1}},
                            {{-12, 8, 0}, 180, {-2, 1, 1}},
                            {{5, 5, 0}, 0, {1, 1, 1}}};
    GameObject* parent = Layer("Stage Canvas", 0);
    std::vector<GameObject*> pictures;
    for (const Level& level : levels) {
        GameObject* o = Picture("Part", parent, level.position, {30, 20});
        o->transform.localEulerAngles.z = level.turn;
        o->transform.localScale = level.scale;
        pictures.push_back(o);
        parent = o;
    }
    const std::vector<DrawItem>& items = DrawList::Build();
    ASSERT_EQ(items.size(), pictures.size());
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        ScreenRect expected = DrawList::RectOf(pictures[i]);
        // A parent is listed before its child, so the order of the items matches the order in
        // which the pictures were made.
        EXPECT_EQ(items[i].object, pictures[i]);
        EXPECT_NEAR(items[i].rect.x, expected.x, 1e-3f);
        EXPECT_NEAR(items[i].rect.y, expected.y, 1e-3f);
        EXPECT_NEAR(items[i].rect.w, expected.w, 1e-3f);
        EXPECT_NEAR(items[i].rect.h, expected.h, 1e-3f);
        EXPECT_NEAR(items[i].rotation, pictures[i]->transform.WorldRotationZ(), 1e-3f);
        // Taken as an absolute value, since a scale can be negative while a pixel scale is a plain
        // size factor.
        EXPECT_NEAR(items[i].pixelScale, std::abs(pictures[i]->transform.LossyScale().y), 1e-5f);
    }
}

// The list is kept between builds. Whatever changes, the next build and the next touch see the
// change: the kept list matches one made from nothing, and a touch reaches what is now on top.
struct Board {
    GameObject* stage; // layer 0: two lands side by side under a board
    GameObject* board;
    GameObject* left;  // a 100 x 100 land at (200, 200)
    GameObject* right; // a 100 x 100 land at (400, 200)
    GameObject* popup; // layer 10, hidden: a dim over the whole screen
    GameObject* dim;
};

struct ChangeCase {
    const char* name;
    // The same point is also tapped once before the change, so the list has already answered a
    // touch there when the change comes.
    Vec2 touch; // where the finger lands after the change
    // Makes the change; gives what the touch should reach then (null: nothing).
    std::function<GameObject*(Board&)> change;
};

// GoogleTest finds this by the argument's type and uses it in messages. Without it the case would
// be shown as raw bytes.
void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }

void ExpectSameLists(const std::vector<DrawItem>& kept, const std::vector<DrawItem>& fresh) {
    // The loop indexes both lists by the length of one, so a difference in length has to end the
    // comparison here. The assertion leaves this function only; the caller goes on.
    ASSERT_EQ(kept.size(), fresh.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(kept[i].object, fresh[i].object);
        EXPECT_EQ(kept[i].image, fresh[i].image);
        EXPECT_EQ(kept[i].text, fresh[i].text);
        // The numbers are compared exactly, with no tolerance: an item that was kept must hold the
        // very values a new build would work out. A shortcut that rounds differently fails here.
        EXPECT_EQ(kept[i].rect.x, fresh[i].rect.x);
        EXPECT_EQ(kept[i].rect.y, fresh[i].rect.y);
        EXPECT_EQ(kept[i].rect.w, fresh[i].rect.w);
        EXPECT_EQ(kept[i].rect.h, fresh[i].rect.h);
        EXPECT_EQ(kept[i].rotation, fresh[i].rotation);
        EXPECT_EQ(kept[i].alpha, fresh[i].alpha);
        EXPECT_EQ(kept[i].pixelScale, fresh[i].pixelScale);
        EXPECT_EQ(kept[i].sortingOrder, fresh[i].sortingOrder);
        EXPECT_EQ(kept[i].touchTarget, fresh[i].touchTarget);
    }
}

// The list as it is now, and one made from nothing.
void ExpectKeptListIsCurrent() {
    // Held as a copy, so that it outlives the reset and the second build. With a reference, the
    // new list could end up being compared with itself.
    std::vector<DrawItem> kept = DrawList::Build();
    // Drops the kept list, so the next build starts from nothing. That new list then stays as the
    // kept one for whatever the test does next.
    DrawList::ResetStatics();
    ExpectSameLists(kept, DrawList::Build());
}

class KeptListTest : public DrawListTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(KeptListTest, ChangeShowsInTheNextBuildAndTouch) {
    Board b;
    b.stage = Layer("Stage Canvas", 0);
    b.board = World::Get().CreateObject("Board", b.stage);
    b.left = Picture("Left", b.board, {200, 200, 0}, {100, 100});
    b.right = Picture("Right", b.board, {400, 200, 0}, {100, 100});
    b.popup = Layer("Popup Canvas", 10);
    b.dim = FullScreen(b.popup);
    b.popup->SetActive(false);

    // Drawn and touched once: the list is kept.
    (void)DrawList::Build();
    // With no change made since the build, a tap and a plain hit must agree on the object.
    EXPECT_EQ(DrawList::Tap(GetParam().touch), DrawList::Hit(GetParam().touch));

    GameObject* expected = GetParam().change(b);
    // The tap comes before any build that follows the change, so the touch itself has to notice
    // that the list is out of date. The lists are compared after that.
    EXPECT_EQ(DrawList::Tap(GetParam().touch), expected);
    ExpectKeptListIsCurrent();
}

INSTANTIATE_TEST_SUITE_P(
    Changes, KeptListTest,
    ::testing::Values(ChangeCase{"Moved",
                                 {400, 200},
                                 [](Board& b) {
                                     b.left->transform.localPosition.x = 400; // onto the right land, under it
                                     // The right land is later in the tree and would win at (400,
                                     // 200) if it stayed. At 600 it covers x 550 to 650, out of
                                     // the way.
                                     b.right->transform.localPosition.x = 600;
                                     return b.left;
                                 }},
                      ChangeCase{"ParentMoved",
                                 {300, 200},
                                 [](Board& b) {
                                     // The right land moves from x 400 to 300. The point (300,
                                     // 200) was in the gap between the lands before, so an old
                                     // list would give nothing.
                                     b.board->transform.localPosition.x = -100;
                                     return b.right;
                                 }},
                      ChangeCase{"ParentScaled",
                                 {800, 200},
                                 [](Board& b) {
                                     b.board->transform.localScale = {2, 1, 1}; // the right land now at x 800, 200 wide
                                     return b.right;
                                 }},
                      ChangeCase{"ParentTurned",
                                 {200, 400},
                                 [](Board& b) {
                                     // the lands now stand one above the other
                                     b.board->transform.localEulerAngles.z = 90;
                                     // A turn of 90 takes (x, y) to (-y, x). The right land goes
                                     // from (400, 200) to (-200, 400), and adding 400 to x puts it
                                     // at (200, 400), where the finger lands.
                                     b.board->transform.localPosition = {400, 0, 0};
                                     return b.right;
                                 }},
                      ChangeCase{"Resized",
                                 {260, 200},
                                 [](Board& b) {
                                     // The land now covers x 100 to 300. Its edge was at 250, so
                                     // 260 is reached only with the new size.
                                     b.left->transform.size = {200, 100};
                                     return b.left;
                                 }},
                      ChangeCase{"Hidden",
                                 {200, 200},
                                 [](Board& b) {
                                     b.left->SetActive(false);
                                     // Neither the board nor the stage has a picture, so nothing
                                     // is left under the finger.
                                     return static_cast<GameObject*>(nullptr);
                                 }},
                      ChangeCase{"PopupShown",
                                 {200, 200},
                                 [](Board& b) {
                                     b.popup->SetActive(true);
                                     return b.dim;
                                 }},
                      ChangeCase{"Destroyed",
                                 {200, 200},
                                 [](Board& b) {
                                     World::Get().Destroy(b.left); // gone from the list at once, before the frame ends
                                     return static_cast<GameObject*>(nullptr);
                                 }},
                      ChangeCase{"LayerDestroyed",
                                 {200, 200},
                                 [](Board& b) {
                                     b.popup->SetActive(true);
                                     (void)DrawList::Build();
                                     World::Get().Destroy(b.popup);
                                     // The list built just before holds the dimming picture. Once
                                     // the destroys are applied that object is gone, and no entry
                                     // for it may remain.
                                     World::Get().ApplyDestroys();
                                     return b.left;
                                 }},
                      ChangeCase{"Created",
                                 {200, 200},
                                 [](Board& b) {
                                     // A child is drawn over its parent, so the small tile takes
                                     // the touch at the centre of the left land.
                                     return DrawListTest::Picture("Tile", b.left, {0, 0, 0}, {10, 10});
                                 }},
                      ChangeCase{"ReParented",
                                 {200, 200},
                                 [](Board& b) {
                                     b.left->transform.SetParent(&b.popup->transform); // into the hidden layer
                                     return static_cast<GameObject*>(nullptr);
                                 }},
                      ChangeCase{"ReSorted",
                                 {300, 200},
                                 [](Board& b) {
                                     b.left->transform.localPosition.x = 300;
                                     b.right->transform.localPosition.x = 300; // both there: the later one on top
                                     b.right->transform.SetAsFirstSibling();
                                     // The right land is now the first sibling, which leaves the
                                     // left one later in the tree and so on top.
                                     return b.left;
                                 }},
                      ChangeCase{"LayerOrderChanged",
                                 {200, 200},
                                 [](Board& b) {
                                     b.popup->SetActive(true);
                                     b.popup->GetComponent<Canvas>()->sortingOrder = -1; // now under the stage
                                     return b.left;
                                 }},
                      ChangeCase{"LayerSwitchedOff",
                                 {200, 200},
                                 [](Board& b) {
                                     GameObject* raised = DrawListTest::Layer("Raised", 20, b.left);
                                     // The place is local to the raised layer inside the left
                                     // land, so the badge ends up at (400, 400), away from the
                                     // finger. The dimming answers the touch, and the list
                                     // comparison covers the badge's sorting order.
                                     DrawListTest::Picture("Badge", raised, {200, 200, 0}, {10, 10});
                                     b.popup->SetActive(true);
                                     raised->GetComponent<Canvas>()->enabled = false; // sorts with the stage again
                                     return b.dim;
                                 }},
                      ChangeCase{"GroupStopsBlocking",
                                 {200, 200},
                                 [](Board& b) {
                                     b.popup->SetActive(true);
                                     // The group is in place for the build that follows, so the
                                     // flag is the one thing that differs from the kept list.
                                     b.popup->AddComponent<CanvasGroup>();
                                     (void)DrawList::Build();
                                     b.popup->GetComponent<CanvasGroup>()->blocksRaycasts = false;
                                     return b.left;
                                 }},
                      ChangeCase{"GroupFaded",
                                 {200, 200},
                                 [](Board& b) {
                                     b.stage->AddComponent<CanvasGroup>();
                                     (void)DrawList::Build();
                                     // Fading does not stop touches, so the land is still hit. The
                                     // new alpha shows up in the list comparison.
                                     b.stage->GetComponent<CanvasGroup>()->alpha = 0.5f;
                                     return b.left;
                                 }},
                      ChangeCase{"PictureNoLongerATarget",
                                 {200, 200},
                                 [](Board& b) {
                                     b.left->GetComponent<Image>()->raycastTarget = false;
                                     return static_cast<GameObject*>(nullptr);
                                 }},
                      ChangeCase{"PictureSwitchedOff",
                                 {200, 200},
                                 [](Board& b) {
                                     b.left->GetComponent<Image>()->enabled = false;
                                     return static_cast<GameObject*>(nullptr);
                                 }},
                      ChangeCase{"PictureFaded",
                                 {200, 200},
                                 [](Board& b) {
                                     b.left->GetComponent<Image>()->color.a = 0.25f;
                                     return b.left;
                                 }},
                      ChangeCase{"TextBecomesATarget",
                                 {400, 300},
                                 [](Board& b) {
                                     GameObject* label = World::Get().CreateObject("Label", b.right);
                                     // Local to the right land at (400, 200), so the label is
                                     // centred on (400, 300). The land ends at y 250 and cannot
                                     // take this touch instead.
                                     label->transform.localPosition = {0, 100, 0};
                                     label->transform.size = {50, 20};
                                     label->AddComponent<Text>();
                                     (void)DrawList::Build();
                                     label->GetComponent<Text>()->raycastTarget = true;
                                     return label;
                                 }},
                      ChangeCase{
                          "CameraMoved",
                          {896, 414},
                          [](Board& b) {
                              GameObject* cam = World::Get().CreateObject("Main Camera");
                              cam->AddComponent<Camera>()->orthographicSize = 5;
                              b.stage->GetComponent<Canvas>()->space = CanvasSpace::Camera;
                              // On a camera layer, places and sizes are in world units. At x 3 the
                              // land starts 3 x 82.8 = 248.4 px to the right of the middle, and
                              // the untouched right land is far off screen.
                              b.left->transform.localPosition = {3, 0, 0};
                              b.left->transform.size = {1, 1};
                              (void)DrawList::Build();
                              cam->transform.localPosition = {3, 0, 0}; // the land now in the middle of the screen
                              return b.left;
                          }},
                      ChangeCase{"CameraZoomed",
                                 {896 + 82.8f * 2, 414},
                                 [](Board& b) {
                                     GameObject* cam = World::Get().CreateObject("Main Camera");
                                     // At 10 a unit is 41.4 px and the land's centre is at 896 +
                                     // 82.8. Halving the size doubles that distance to 165.6,
                                     // which is where the finger lands, outside the old rectangle.
                                     cam->AddComponent<Camera>()->orthographicSize = 10;
                                     b.stage->GetComponent<Canvas>()->space = CanvasSpace::Camera;
                                     b.left->transform.localPosition = {2, 0, 0};
                                     b.left->transform.size = {1, 1};
                                     (void)DrawList::Build();
                                     cam->GetComponent<Camera>()->orthographicSize = 5; // 82.8 px a unit
                                     return b.left;
                                 }},
                      ChangeCase{"ScreenResized",
                                 {896, 414},
                                 [](Board& b) {
                                     GameObject* cam = World::Get().CreateObject("Main Camera");
                                     cam->AddComponent<Camera>()->orthographicSize = 5;
                                     b.stage->GetComponent<Canvas>()->space = CanvasSpace::Camera;
                                     b.left->transform.localPosition = {0, 0, 0};
                                     b.left->transform.size = {1, 1};
                                     // The build at this width places the land around x 500, so a
                                     // list left over from it would miss the touch at 896.
                                     Screen::width = 1000;
                                     (void)DrawList::Build();
                                     Screen::width = 1792; // the middle of the screen moved back to x 896
                                     return b.left;
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// Changes at random, several between builds: the kept list always matches one made from nothing.
TEST_F(DrawListTest, KeptListMatchesAFreshOneThroughRandomChanges) {
    GameObject* cam = World::Get().CreateObject("Main Camera");
    cam->AddComponent<Camera>();
    std::vector<GameObject*> objects{Layer("Stage Canvas", 0), Layer("Popup Canvas", 5)};
    objects[1]->GetComponent<Canvas>()->space = CanvasSpace::Camera;
    // A fixed seed gives the same run of changes each time the same build is run, so a failing
    // step can be reached again.
    uint32_t seed = 99;
    auto next = [&](uint32_t below) {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after a short cycle, so the lowest eight are
        // dropped. The argument must not be 0, as it is the divisor.
        return (seed >> 8) % below;
    };
    // Gives -500 to 500 in steps of 25; a draw of 20 gives 0. Sizes and scales made from it can
    // therefore be zero or negative, which the list has to handle too.
    auto value = [&] { return float(next(41)) * 25 - 500; };
    for (int step = 0; step < 500; ++step) {
        // Zero, one or two changes a step. With none, the kept list is checked when nothing has
        // happened since the last build.
        for (uint32_t changes = next(3); changes > 0; --changes) {
            // An object that was destroyed but not yet removed is still in this vector, so a
            // change can also land on one that is waiting to go.
            GameObject* o = objects[next(static_cast<uint32_t>(objects.size()))];
            switch (next(16)) {
                case 0:
                    objects.push_back(Picture("Picture", o, {value(), value(), 0}, {value(), value()}));
                    break;
                case 1: {
                    GameObject* label = World::Get().CreateObject("Label", o);
                    label->AddComponent<Text>()->raycastTarget = next(2);
                    objects.push_back(label);
                    break;
                }
                case 2:
                    o->transform.localPosition = {value(), value(), 0};
                    break;
                case 3:
                    // From -5 to 5 in steps of 0.25, so mirrored and flattened objects both occur.
                    o->transform.localScale = {value() / 100, value() / 100, 1};
                    break;
                case 4:
                    o->transform.localEulerAngles.z = float(next(8)) * 45;
                    break;
                case 5:
                    o->transform.size = {value(), value()};
                    break;
                case 6:
                    o->SetActive(!o->ActiveSelf());
                    break;
                case 7:
                    // One time in six the object becomes a root. Otherwise the new parent is any
                    // object in the vector, which can be the object itself or something below it.
                    o->transform.SetParent(next(6) ? &objects[next(static_cast<uint32_t>(objects.size()))]->transform
                                                   : nullptr);
                    break;
                case 8:
                    // The index can be larger than the number of siblings.
                    o->transform.SetSiblingIndex(static_cast<int>(next(4)));
                    break;
                case 9:
                    if (auto* c = o->GetComponent<Canvas>()) {
                        // Converted to int before subtracting, since an unsigned 0 - 3 would wrap
                        // round to a huge number. The orders run from -3 to 3, so ties between
                        // layers are common.
                        c->sortingOrder = static_cast<int>(next(7)) - 3;
                        c->overrideSorting = next(2);
                        c->enabled = next(4) != 0;
                    } else {
                        // Any object can become a layer in this way, including a picture or a
                        // label deep in the tree.
                        o->AddComponent<Canvas>()->sortingOrder = static_cast<int>(next(7)) - 3;
                    }
                    break;
                case 10:
                    if (auto* g = o->GetComponent<CanvasGroup>()) {
                        // One of 0, 0.25, 0.5, 0.75 and 1, so both ends of the range are drawn.
                        g->alpha = float(next(5)) / 4;
                        g->blocksRaycasts = next(2);
                        g->ignoreParentGroups = next(2);
                        g->enabled = next(4) != 0;
                    } else {
                        o->AddComponent<CanvasGroup>();
                    }
                    break;
                case 11:
                    if (auto* i = o->GetComponent<Image>()) {
                        i->color.a = float(next(5)) / 4;
                        i->raycastTarget = next(2);
                        i->enabled = next(4) != 0;
                    }
                    break;
                case 12:
                    if (auto* t = o->GetComponent<Text>()) {
                        t->color.a = float(next(5)) / 4;
                        t->enabled = next(4) != 0;
                    }
                    break;
                case 13:
                    cam->transform.localPosition = {value() / 50, value() / 50, 0};
                    // Adding 1 keeps the size between 1 and 8; at 0 there would be no scale from
                    // units to pixels.
                    cam->GetComponent<Camera>()->orthographicSize = float(next(8) + 1);
                    break;
                case 14:
                    // Keeps a few objects alive for the other changes. One destroy can still take
                    // a whole branch with it.
                    if (objects.size() > 4) {
                        World::Get().Destroy(o);
                        // Half the time the removal is left for later, so the list is checked both
                        // with objects waiting to go and with objects already gone.
                        if (next(2)) {
                            World::Get().ApplyDestroys();
                            // Children go with their parent, so the vector may hold pointers to
                            // objects that no longer exist. It is filled again from what is left
                            // in the world, leaving out the camera, which the changes above must
                            // not destroy or move under a parent.
                            objects.clear();
                            World::Get().ForEachInTreeOrder([&](GameObject* g) {
                                if (g != cam) objects.push_back(g);
                            });
                            // An empty vector would make the next pick divide by zero, so one
                            // layer is put back.
                            if (objects.empty()) objects.push_back(Layer("Stage Canvas", 0));
                        }
                    }
                    break;
                default: {
                    // Shifted to 0 to 1000 on both axes, since the screen has no negative points.
                    Vec2 at{value() + 500, value() + 500};
                    // The comma operator clears the kept list before the second hit, so that
                    // answer comes from a new list. This checks a touch in the middle of a step,
                    // before the build at its end.
                    EXPECT_EQ(DrawList::Hit(at), (DrawList::ResetStatics(), DrawList::Hit(at))) << "step " << step;
                }
            }
        }
        SCOPED_TRACE(step);
        ExpectKeptListIsCurrent();
        // Stops at the first step that fails. Later steps build on the same tree and would bury
        // the cause under repeated messages.
        if (HasFailure()) return;
    }
}

}  // namespace
