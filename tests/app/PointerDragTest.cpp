// Dragging in the window: a mouse held down and moved, or a finger, drags the scroll view under it; its moves
// are watched only while it is held; a press that does not move taps on release.
#include <gtest/gtest.h>

#include "app/window/InputRouter.h"
#include "app/window/SdlSession.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/ScrollRect.h"
#include "scenes/SceneKit.h"
#include "tests/TestWorld.h"
#include "tests/app/AppTestKit.h"

namespace {

using namespace scenekit;

int taps = 0;

void BuildListScene() {
    GameObject* canvas = ScreenCanvas("Canvas", 0);
    engine::Image* view = Picture(canvas, "List", "", {896, 414, 0}, {1792, 828}, Color(1, 1, 1, 0), true);
    auto* scroll = view->gameObject->AddComponent<engine::ScrollRect>();
    GameObject* content = Node(view->gameObject, "Rows");
    scroll->content = content->Handle();
    PressButton(content, "Row", "", {0, 0, 0}, {200, 100}, [] { ++taps; });
}

SDL_Event Motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event MouseUp(int x, int y) {
    SDL_Event e = apptest::MouseDown(x, y);
    e.type = SDL_MOUSEBUTTONUP;
    return e;
}

SDL_Event Finger(Uint32 type, float x, float y) {
    SDL_Event e = apptest::FingerDown(x, y);
    e.type = type;
    return e;
}

class PointerDragTest : public ::testing::Test {
protected:
    void SetUp() override {
        testkit::OpenOnlyScene("List", BuildListScene);
        taps = 0;
        // a window of the logical size, one pixel a point
        mapping.view = engine::Letterbox(1792, 828, 1792, 828);
        window::InputRouter::WatchMoves(false); // as the game's loop starts
    }
    void TearDown() override { window::InputRouter::WatchMoves(false); }

    static float RowsX() { return engine::World::Get().Find("Rows")->transform.localPosition.x; }

    window::SdlSession session{SDL_INIT_EVENTS};
    window::InputRouter router;
    window::PointerMapping mapping;
};

TEST_F(PointerDragTest, AHeldMouseDragsTheListAndItsMovesAreWatchedOnlyMeanwhile) {
    EXPECT_EQ(SDL_EventState(SDL_MOUSEMOTION, SDL_QUERY), SDL_IGNORE);
    EXPECT_TRUE(router.Handle(apptest::MouseDown(896, 414), mapping).input);
    EXPECT_EQ(SDL_EventState(SDL_MOUSEMOTION, SDL_QUERY), SDL_ENABLE);
    EXPECT_FALSE(router.Handle(Motion(1000, 414), mapping).input) << "a move waits for the next frame";
    router.Handle(Motion(1196, 380), mapping);
    EXPECT_FLOAT_EQ(RowsX(), 300);
    // out of the window's stage area the drag goes on
    router.Handle(Motion(1900, 380), mapping);
    EXPECT_FLOAT_EQ(RowsX(), 1004);
    EXPECT_TRUE(router.Handle(MouseUp(1900, 380), mapping).input);
    EXPECT_EQ(SDL_EventState(SDL_MOUSEMOTION, SDL_QUERY), SDL_IGNORE);
    EXPECT_EQ(taps, 0);
    // moves of a mouse not held do nothing
    router.Handle(Motion(500, 300), mapping);
    EXPECT_FLOAT_EQ(RowsX(), 1004);
}

TEST_F(PointerDragTest, AFingerDragsTooAndAPressThatDoesNotMoveTapsOnRelease) {
    router.Handle(Finger(SDL_FINGERDOWN, 0.5f, 0.5f), mapping);
    router.Handle(Finger(SDL_FINGERMOTION, 0.4f, 0.5f), mapping);
    EXPECT_NEAR(RowsX(), -179.2f, 0.01f);
    router.Handle(Finger(SDL_FINGERUP, 0.4f, 0.5f), mapping);
    EXPECT_EQ(taps, 0);

    engine::World::Get().Find("Rows")->transform.localPosition.x = 0;
    router.Handle(apptest::MouseDown(896, 414), mapping);
    EXPECT_EQ(taps, 0);
    router.Handle(Motion(900, 416), mapping);
    router.Handle(MouseUp(900, 416), mapping);
    EXPECT_EQ(taps, 1);
}

TEST_F(PointerDragTest, GoingToTheBackgroundEndsADragAndTapsNothing) {
    router.Handle(apptest::MouseDown(896, 414), mapping);
    router.Handle(apptest::WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), mapping);
    EXPECT_FALSE(engine::Pointer::Tracking());
    router.Handle(MouseUp(896, 414), mapping);
    EXPECT_EQ(taps, 0);
}

} // namespace
