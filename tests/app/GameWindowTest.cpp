/*
 * Opens a real window over a small scene and checks when a frame is shown, what a screenshot holds
 * and how long drawn pictures are kept. The fixture loads the scene, runs its starts and only then
 * opens the window, so the first refresh has something to draw. The tests then change the world or
 * the scene and read the outcome from what the window returns and from the rasterisation counters
 * of the text and sprite caches.
 */
#include "app/window/GameWindow.h"

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include "tests/TestWorld.h"

#include "app/window/SdlSession.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/services/Services.h"
#include "scenes/SceneKit.h"
#include "tests/app/AppTestKit.h"

namespace {

using namespace scenekit;

// Runs on SDL's dummy video driver: a real window and renderer without a display.
class GameWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& scenes = testkit::FreshWorld();
        scenes.Register("Small", [] {
            GameObject* canvas = ScreenCanvas("Canvas", 0);
            Picture(canvas, "Box", "", {400, 300, 0}, {200, 200}, Color(1, 0, 0, 1));
            Label(canvas, "Caption", "일시정지", {900, 400, 0}, {400, 80}, 40);
        });
        // The one scene registered above is loaded by its index, and its starts run before the
        // window opens.
        scenes.LoadNow(0);
        engine::Engine::RunStarts();
        ASSERT_TRUE(session.Ok()) << session.Error();
        std::string error;
        ASSERT_TRUE(window.Open("test", error)) << error;
    }

    // Declared before the window, so SDL is started before the window is built and shut down only
    // after the window is destroyed.
    window::SdlSession session{SDL_INIT_VIDEO};
    window::GameWindow window;
    apptest::TempFolder folder;
};

TEST_F(GameWindowTest, AFrameIsShownOnlyWhenThePictureChanged) {
    EXPECT_TRUE(window.Refresh(false));
    EXPECT_FALSE(window.Refresh(false));
    engine::Engine::Step(1 / 60.0f);  // a frame in which nothing moves
    EXPECT_FALSE(window.Refresh(false));
    // The counter is read before the box moves. An equal count afterwards shows that the new frame
    // reused the caption's rasterised text.
    long long texts = render::TextCache::Rasterisations();
    engine::World::Get().Find("Box")->transform.localPosition.x += 10;
    EXPECT_TRUE(window.Refresh(false));
    EXPECT_EQ(render::TextCache::Rasterisations(), texts);
    // Passing true shows a frame even though nothing changed since the last one.
    EXPECT_TRUE(window.Refresh(true));
    EXPECT_FALSE(window.Moving());
}

TEST_F(GameWindowTest, AScreenshotIsTheWholeWindowAsShown) {
    std::string file = (folder.Path() / "window.png").string();
    std::string error;
    ASSERT_TRUE(window.Screenshot(file, error)) << error;
    SDL_Surface* shot = IMG_Load(file.c_str());
    ASSERT_NE(shot, nullptr);
    window::PointerMapping mapping = window.Mapping();
    EXPECT_EQ(shot->w, mapping.view.OutputWidth());
    EXPECT_EQ(shot->h, mapping.view.OutputHeight());
    // The loaded file decides the surface's pixel format, so it is converted to one fixed layout
    // before a pixel is read.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGB888, 0);
    SDL_Rect box = apptest::PixelBox(mapping.view, engine::World::Get().Find("Box"));
    apptest::Rgb centre = apptest::PixelAt(rgb, box.x + box.w / 2, box.y + box.h / 2);
    EXPECT_TRUE(apptest::Near(centre, {255, 0, 0}));
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(shot);
    // nothing changed since the screenshot showed it
    EXPECT_FALSE(window.Refresh(false));
    // The folders on this path do not exist, so the write fails and the error must name the file.
    EXPECT_FALSE(window.Screenshot((folder.Path() / "no" / "such" / "folder.png").string(), error));
    EXPECT_NE(error.find("folder.png"), std::string::npos);
}

// When another screen takes the place of the last, the pictures only the last one drew go at once, and a
// screen's own pictures stay for as long as it is shown.
TEST_F(GameWindowTest, PicturesOfAScreenLeftBehindGoWhenAnotherTakesItsPlace) {
    auto& scenes = engine::SceneManager::Get();
    scenes.Register("Splash Like", [] {
        Picture(ScreenCanvas("Canvas", 0), "Splash", "bg_splash", {896, 414, 0}, {1792, 828});
    });
    scenes.Register("Home Like", [] {
        Picture(ScreenCanvas("Canvas", 0), "Home", "bg_start", {896, 414, 0}, {1792, 828});
    });
    // The first refresh draws the new scene and so asks for its pictures; Finish comes next, and
    // the second refresh draws with the result.
    auto show = [&](const char* scene) {
        scenes.LoadNow(scenes.IndexOf(scene));
        engine::Engine::RunStarts();
        window.Refresh(true);
        window.Scene()->Sprites().Finish();
        window.Refresh(true);
    };
    show("Splash Like");
    // The counter is compared with this starting value, not with zero. Home adds one, the return
    // to Splash adds another, and showing Splash twice running adds none.
    long long made = render::SpriteCache::Rasterisations();
    window.Refresh(true);
    EXPECT_EQ(render::SpriteCache::Rasterisations(), made) << "a screen keeps its own pictures";
    show("Home Like");
    EXPECT_EQ(render::SpriteCache::Rasterisations(), made + 1);
    show("Splash Like");
    EXPECT_EQ(render::SpriteCache::Rasterisations(), made + 2) << "the first screen's picture had gone";
    show("Splash Like");
    EXPECT_EQ(render::SpriteCache::Rasterisations(), made + 2) << "the same screen again keeps it";
}

}  // namespace
