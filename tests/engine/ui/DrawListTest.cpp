#include <gtest/gtest.h>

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

class DrawListTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }

    static GameObject* Layer(const char* name, int order, GameObject* parent = nullptr) {
        GameObject* o = World::Get().CreateObject(name, parent);
        auto* canvas = o->AddComponent<Canvas>();
        canvas->sortingOrder = order;
        canvas->overrideSorting = parent != nullptr;
        return o;
    }
    static GameObject* Picture(const char* name, GameObject* parent, Vec3 at, Vec2 size) {
        GameObject* o = World::Get().CreateObject(name, parent);
        o->transform.localPosition = at;
        o->transform.size = size;
        o->AddComponent<Image>();
        return o;
    }
    // A 100 x 100 button at (200, 200) that counts its presses.
    GameObject* MakeButton(GameObject* parent, const char* name = "Dice") {
        GameObject* o = Picture(name, parent, {200, 200, 0}, {100, 100});
        o->AddComponent<Button>()->AddListener([this] { ++presses; });
        return o;
    }
    static GameObject* FullScreen(GameObject* parent) {
        return Picture("Dim", parent, {Screen::width / 2.0f, Screen::height / 2.0f, 0},
                       {float(Screen::width), float(Screen::height)});
    }

    int presses = 0;
};

struct CoverCase {
    const char* name;
    int overlayOrder;
    bool groupBlocks;      // the overlay's fade group
    bool imageIsTarget;    // the overlay picture's touch target flag
    bool overlayActive;
    bool expectPressed;
};

class CoverTest : public DrawListTest, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(CoverTest, TapReachesOnlyWhatIsOnTop) {
    const CoverCase& c = GetParam();
    GameObject* button = MakeButton(Layer("Stage Canvas", 0));
    GameObject* popup = Layer("Popup Canvas", c.overlayOrder);
    popup->AddComponent<CanvasGroup>()->blocksRaycasts = c.groupBlocks;
    GameObject* dim = FullScreen(popup);
    dim->GetComponent<Image>()->raycastTarget = c.imageIsTarget;
    popup->SetActive(c.overlayActive);

    GameObject* hit = DrawList::Tap({210, 190});
    EXPECT_EQ(presses, c.expectPressed ? 1 : 0);
    EXPECT_EQ(hit, c.expectPressed ? button : dim);
    EXPECT_TRUE(Input::GetTouchDown());
}

INSTANTIATE_TEST_SUITE_P(
    Overlays, CoverTest,
    ::testing::Values(CoverCase{"CoveredByHigherOrder", 10, true, true, true, false},
                      CoverCase{"SameOrderLaterInTree", 0, true, true, true, false},
                      CoverCase{"GroupLetsTouchesThrough", 10, false, true, true, true},
                      CoverCase{"PictureIsNoTarget", 10, true, false, true, true},
                      CoverCase{"DrawnBelow", -1, true, true, true, true},
                      CoverCase{"Hidden", 10, true, true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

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
    FullScreen(stage)->AddComponent<Button>()->AddListener([&] { ++behind; });
    GameObject* panel = World::Get().CreateObject("Panel", stage);
    panel->AddComponent<CanvasGroup>()->interactable = c.groupInteractable;
    GameObject* button = MakeButton(panel);
    button->GetComponent<Button>()->interactable = c.buttonInteractable;
    button->GetComponent<Button>()->enabled = c.buttonEnabled;

    GameObject* hit = DrawList::Tap({200, 200});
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
    GameObject* face = Picture("Image", button, {10, 0, 0}, {20, 20});  // a child picture on top
    GameObject* land = World::Get().CreateObject("Land", stage);
    auto* tappable = land->AddComponent<Tappable>();
    GameObject* label = Picture("Number Text", land, {600, 600, 0}, {50, 50});

    EXPECT_EQ(DrawList::Tap({210, 200}), face);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(DrawList::Tap({600, 600}), label);
    EXPECT_EQ(tappable->taps, 1);
    EXPECT_EQ(DrawList::Tap({1000, 100}), nullptr);
    EXPECT_EQ(presses, 1);
}

TEST_F(DrawListTest, RaisedLayerInsideALowCanvasSortsAboveTheDimming) {
    GameObject* stage = Layer("Stage Canvas", 0);
    GameObject* raised = Layer("Reset Dice Screen", 102, stage);
    GameObject* button = MakeButton(raised);
    FullScreen(Layer("Guide Canvas", 101));

    EXPECT_EQ(Canvas::SortingOrderOf(button), 102);
    EXPECT_EQ(DrawList::Tap({200, 200}), button);
    EXPECT_EQ(presses, 1);

    raised->GetComponent<Canvas>()->overrideSorting = false;  // lowered again: under the dimming
    EXPECT_EQ(Canvas::SortingOrderOf(button), 0);
    EXPECT_NE(DrawList::Tap({200, 200}), button);
    EXPECT_EQ(presses, 1);

    // Drawing order: sorting order first, tree order within one order.
    auto items = DrawList::Build();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].object, button);
    EXPECT_EQ(items[1].object->name, "Dim");
}

TEST_F(DrawListTest, CameraLayerIsPlacedThroughTheCamera) {
    GameObject* cam = World::Get().CreateObject("Main Camera");
    cam->transform.localPosition = {2, 1, 0};
    cam->AddComponent<Camera>()->orthographicSize = 5;  // 828 px tall: 82.8 px a unit
    GameObject* map = Layer("Map Canvas", 0);
    map->GetComponent<Canvas>()->space = CanvasSpace::Camera;
    GameObject* flag = Picture("Flag", map, {3, 1, 0}, {1, 2});

    ScreenRect r = DrawList::RectOf(flag);
    EXPECT_NEAR(r.Center().x, 896 + 82.8f, 1e-3f);
    EXPECT_NEAR(r.Center().y, 414, 1e-3f);
    EXPECT_NEAR(r.w, 82.8f, 1e-3f);
    EXPECT_NEAR(r.h, 165.6f, 1e-3f);
    EXPECT_EQ(DrawList::Hit({896 + 82.8f, 414 + 80}), flag);
    EXPECT_EQ(DrawList::Hit({896, 414}), nullptr);

    Vec3 world = Camera::Main()->ScreenToWorldPoint({896 + 82.8f, 414, 0});
    EXPECT_NEAR(world.x, 3, 1e-4f);
    EXPECT_NEAR(world.y, 1, 1e-4f);
}

}  // namespace
