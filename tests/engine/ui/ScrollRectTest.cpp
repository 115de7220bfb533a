// A finger on a scroll view: it drags the content, which then coasts and slows down as a phone's list does;
// a touch that does not move taps what it went down on; a listener that holds the content stops it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/ScrollRect.h"
#include "scenes/SceneKit.h"
#include "tests/TestWorld.h"

namespace {

using namespace scenekit;
using engine::Pointer;
using engine::ScrollRect;

constexpr float FRAME = 1.0f / 60;

// The button callbacks capture nothing, so their counters live outside the fixture and SetUp has
// to zero them for each test.
int inside = 0, outside = 0;

// A view over the left half of the screen, drawn through a camera 100 pixels a unit, holding a button.
void BuildScrollScene() {
    // A half-height of 4.14 units is 828 pixels at 100 a unit. The view's centre at x -4.48 is
    // then pixel 448, and its middle height is pixel 414, which is where most touches below go
    // down.
    Node(nullptr, "Camera")->AddComponent<engine::Camera>()->orthographicSize = 4.14f;
    GameObject* canvas = Node(nullptr, "World");
    canvas->AddComponent<engine::Canvas>()->space = engine::CanvasSpace::Camera;
    engine::Image* view = Picture(canvas, "View", "", {-4.48f, 0, 0}, {8.96f, 8.28f}, Color(1, 1, 1, 0), true);
    auto* scroll = view->gameObject->AddComponent<ScrollRect>();
    GameObject* content = Node(view->gameObject, "Content");
    scroll->content = content->Handle();
    // One unit square at the content's origin, so until the content moves the button covers about
    // 100 pixels around (448, 414).
    PressButton(content, "Inside", "", {0, 0, 0}, {1, 1}, [] { ++inside; });
    GameObject* hud = ScreenCanvas("Hud", 10);
    // This canvas is placed in pixels, and x 1500 is well to the right of the view, which ends at
    // 896.
    PressButton(hud, "Outside", "", {1500, 400, 0}, {100, 100}, [] { ++outside; });
}

class ScrollRectTest : public ::testing::Test {
protected:
    void SetUp() override {
        testkit::OpenOnlyScene("Scroll", BuildScrollScene);
        inside = outside = 0;
    }

    static ScrollRect* View() { return engine::World::Get().Find("View")->GetComponent<ScrollRect>(); }
    // Where the content stands in the view.
    static float X() { return engine::World::Get().Find("Content")->transform.localPosition.x; }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Step(FRAME);
    }
    static void Down(engine::Vec2 at) {
        // The touch goes through the engine's input dispatch instead of calling Pointer directly;
        // Move and Up do the same.
        engine::Engine::DispatchInput([at] { Pointer::Down(at); });
    }
    static void Move(engine::Vec2 at) {
        engine::Engine::DispatchInput([at] { Pointer::Move(at); });
    }
    static void Up(engine::Vec2 at) {
        engine::Engine::DispatchInput([at] { Pointer::Up(at); });
    }
    // A finger dragged `pixels` to the right at `perFrame` pixels a frame, then lifted.
    static void Fling(float pixels, float perFrame) {
        // The drag starts in the middle of the view. Each move is followed by one frame so the
        // view can measure a speed, and the finger lifts with no idle frame after the last move.
        // The distance is rounded up to whole steps: 600 at 30 a frame is 20 moves.
        engine::Vec2 at = {448, 414};
        Down(at);
        for (float done = 0; done < pixels; done += perFrame) {
            at.x += perFrame;
            Move(at);
            Frames(1);
        }
        Up(at);
    }
};

TEST_F(ScrollRectTest, TheContentFollowsTheFingerInTheUnitsItIsDrawnIn) {
    Down({448, 414});
    Move({458, 414});
    EXPECT_FALSE(Pointer::Dragging()) << "10 pixels are still a touch";
    EXPECT_EQ(X(), 0);
    // The distance counts from the touch at 448 and not from the earlier move to 458, so the 10
    // pixels spent below the drag threshold are not lost. The 50 pixels upwards must leave y
    // alone.
    Move({648, 464});
    EXPECT_TRUE(Pointer::Dragging());
    EXPECT_NEAR(X(), 2, 1e-4f) << "200 pixels at 100 a unit, from where the finger went down";
    EXPECT_EQ(engine::World::Get().Find("Content")->transform.localPosition.y, 0) << "sideways only";
    Up({648, 464});
    EXPECT_EQ(inside, 0) << "a drag taps nothing";
}

TEST_F(ScrollRectTest, ALiftedFlingCoastsAndSlowsToAStopAsAPhonesListDoes) {
    Fling(600, 30);
    float speed = View()->velocity.x;
    // 30 pixels a frame at 60 frames a second and 100 pixels a unit is 18 units a second. The
    // tolerance of 2 leaves room for how the view smooths its speed.
    EXPECT_NEAR(speed, 30 * 60 / 100.0f, 2) << "the finger's last speed, units a second";
    float released = X();
    Frames(60);
    EXPECT_NEAR(View()->velocity.x, speed * View()->decelerationRate, 0.05f) << "a second keeps 13.5 %";
    // Starting from 18 units a second the formula gives about 7.8 units for the first second.
    float coasted = X() - released;
    // the distance of a speed decaying by 0.135 a second: v (1 - 0.135) / ln(1 / 0.135)
    EXPECT_NEAR(coasted, speed * (1 - 0.135f) / std::log(1 / 0.135f), 0.15f);
    // Decay alone would come ever closer to zero without reaching it, so the exact zero after ten
    // more seconds shows that the view cuts off a very small speed.
    Frames(600);
    EXPECT_EQ(View()->velocity.x, 0);
    float rest = X();
    Frames(10);
    EXPECT_EQ(X(), rest);
}

TEST_F(ScrollRectTest, AListenerThatHoldsTheContentBackStopsTheCoasting) {
    int calls = 0;
    View()->AddListener([&calls] {
        ++calls;
        GameObject* content = engine::World::Get().Find("Content");
        // The wall at 3 is beyond the drag, which ends at 2 units, so only the coasting can reach
        // it. At 12 units a second the content would otherwise come to rest near 8.
        if (content->transform.localPosition.x > 3) content->transform.localPosition = {3, 0, 0};
    });
    Fling(200, 20);
    // Taken before any coasting frame, so that the last check can tell calls made while coasting
    // from those of the ten drag moves.
    int duringDrag = calls;
    EXPECT_GT(duringDrag, 5);
    Frames(120);
    EXPECT_FLOAT_EQ(X(), 3);
    EXPECT_EQ(View()->velocity.x, 0) << "stopped at the wall";
    EXPECT_GT(calls, duringDrag) << "coasting moves are heard too";
}

TEST_F(ScrollRectTest, ATouchThatDoesNotMoveTapsWhereItWentDownAndOthersTapAtOnce) {
    engine::Vec2 button = {448, 414};
    Down(button);
    EXPECT_EQ(inside, 0) << "a touch on a scroll view waits to see whether it drags";
    // Four pixels across and two up stay below the drag threshold, so lifting the finger still
    // counts as a tap.
    Move({452, 416});
    Up({452, 416});
    EXPECT_EQ(inside, 1);

    Down({1500, 400});
    EXPECT_EQ(outside, 1) << "off the view a touch taps at once";
    // A touch that has already tapped is not followed any further, which is why lifting it must
    // not count a second time.
    EXPECT_FALSE(Pointer::Tracking());
    Up({1500, 400});
    EXPECT_EQ(outside, 1);
}

TEST_F(ScrollRectTest, TouchingACoastingViewStopsItAndTapsNothing) {
    Fling(400, 40);
    Frames(2);
    // Without this the test could pass on a view that had already come to rest, with nothing for
    // the touch to stop.
    ASSERT_TRUE(View()->IsMoving());
    float at = X();
    Down({200, 414});
    Up({200, 414});
    EXPECT_FALSE(View()->IsMoving());
    // A few more frames show that the coasting does not pick up again once the finger is lifted.
    Frames(5);
    EXPECT_EQ(X(), at);
    EXPECT_EQ(inside, 0);
}

TEST_F(ScrollRectTest, AViewThatTakesNoTouchesIsNotDragged) {
    // The group sits on the canvas above the view, so this also checks that the setting reaches
    // down to the objects below it. The move of 300 pixels would otherwise shift the content by 3
    // units.
    engine::World::Get().Find("World")->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    Down({448, 414});
    EXPECT_FALSE(Pointer::Tracking());
    Move({748, 414});
    Up({748, 414});
    EXPECT_EQ(X(), 0);
}

} // namespace
