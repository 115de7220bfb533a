// Large pictures kept as runs of equal pixels: what goes in comes out, and drawn they show exactly what the
// same picture drawn from a texture would.
#include "app/render/RunPicture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/render/RasterWorker.h"
#include "engine/ui/Image.h"
#include "scenes/SceneKit.h"
#include "tests/TestWorld.h"
#include "tests/app/AppTestKit.h"

namespace {

using render::RunPicture;

constexpr Uint32 A = 0xFF102030, B = 0xFFF0E0D0, C = 0x80402010, D = 0xFF00FF00;

TEST(RunPictureTest, RowsComeBackAsTheyWentIn) {
    // runs of one, of many, a whole row of one colour, and a row of nothing but single pixels
    const std::vector<std::vector<Uint32>> rows = {
        {A, A, A, B, C, C, C, C, C, C, C, C, C, C, C, D},
        {D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D},
        {A, B, A, B, A, B, A, B, A, B, A, B, A, B, A, B},
        {B, B, B, B, B, B, B, B, B, B, B, B, B, B, B, A},
    };
    const int width = 16;
    RunPicture runs(width, int(rows.size()));
    // in two bands, as the worker adds them
    std::vector<Uint32> pixels;
    for (const auto& row : rows) pixels.insert(pixels.end(), row.begin(), row.end());
    runs.AddRows(pixels.data(), width * 4, 3);
    EXPECT_FALSE(runs.Complete());
    runs.AddRows(pixels.data() + 3 * width, width * 4, 5); // rows past the height are ignored
    ASSERT_TRUE(runs.Complete());
    runs.Trim();
    EXPECT_FALSE(runs.Opaque()) << "C is half transparent";

    const struct { int x, count; } spans[] = {{0, 16}, {0, 1}, {15, 1}, {2, 3}, {3, 1}, {4, 11}, {7, 9}, {8, 0}};
    for (int y = 0; y < int(rows.size()); ++y)
        for (const auto& span : spans) {
            SCOPED_TRACE("row " + std::to_string(y) + " from " + std::to_string(span.x) + ", " +
                         std::to_string(span.count));
            std::vector<Uint32> out(size_t(span.count) + 1, 0xDEADBEEF);
            runs.CopyRow(y, span.x, span.count, out.data());
            std::vector<Uint32> want(rows[size_t(y)].begin() + span.x, rows[size_t(y)].begin() + span.x + span.count);
            want.push_back(0xDEADBEEF); // nothing written past the span
            EXPECT_EQ(out, want);
        }

    RunPicture flat(width, 2);
    flat.AddRows(pixels.data() + width, 0, 2); // the same opaque row twice
    EXPECT_TRUE(flat.Opaque());
}

// A tint baked into the runs must come out as the renderer's own colour-modulated copy of the picture.
TEST(RunPictureTest, ATintIsTheColourModulatedCopy) {
    window::SdlSession session{0};
    const int width = 256, height = 4;
    std::vector<Uint32> pixels(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[size_t(y * width + x)] =
                0xFF000000u | Uint32(x) << 16 | Uint32(255 - x) << 8 | Uint32((x * 7 + y * 61) & 0xFF);
    RunPicture runs(width, height);
    runs.AddRows(pixels.data(), width * 4, height);
    const Uint8 tints[][3] = {{255, 255, 255}, {128, 64, 200}, {0, 255, 1}, {77, 77, 77}};
    for (const auto& tint : tints) {
        SCOPED_TRACE(std::to_string(tint[0]) + " " + std::to_string(tint[1]) + " " + std::to_string(tint[2]));
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(out);
        SDL_Texture* texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, width, height);
        SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(texture, tint[0], tint[1], tint[2]);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        std::vector<Uint32> tinted(size_t(width) * height);
        runs.Tinted(tint[0], tint[1], tint[2]).CopyRows(0, height, 0, width, tinted.data(), width * 4);
        int differing = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                Uint32 drawn = static_cast<const Uint32*>(out->pixels)[y * out->pitch / 4 + x];
                differing += (drawn & 0xFFFFFF) != (tinted[size_t(y * width + x)] & 0xFFFFFF);
            }
        EXPECT_EQ(differing, 0);
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(out);
    }
}

// A picture large enough to be kept as runs, over a ground of another colour: a sky graded from top to bottom,
// a hill, a half-transparent mat; the open variant leaves a hole to the ground.
const std::string SCENERY =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 90 50\"><defs><linearGradient id=\"sky\" x1=\"0\" "
    "y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"#9FD6FA\"/><stop offset=\"1\" "
    "stop-color=\"#E6F6FF\"/></linearGradient></defs><rect x=\"0\" y=\"0\" width=\"90\" height=\"50\" "
    "fill=\"url(#sky)\"/><path d=\"M0 32 Q22 24 46 30 T90 28 V50 H0 Z\" fill=\"#7CBF5C\"/><rect x=\"10\" y=\"6\" "
    "width=\"40\" height=\"30\" rx=\"3\" fill=\"#F3E7C9\" fill-opacity=\"0.8\" stroke=\"#8A5A2B\"/></svg>";
const std::string OPEN_SCENERY =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 90 50\"><path d=\"M0 32 Q22 24 46 30 T90 28 V50 H0 "
    "Z\" fill=\"#7CBF5C\"/><circle cx=\"60\" cy=\"16\" r=\"9\" fill=\"#FFF2A8\" fill-opacity=\"0.6\"/></svg>";

class RunDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& scenes = testkit::FreshWorld();
        scenes.Register("Empty", [] {});
        scenes.LoadNow(0);
        assets.Write("ground.svg", apptest::FlatSvg("#402060"));
        assets.Write("scenery.svg", SCENERY);
        assets.Write("open.svg", OPEN_SCENERY);
    }

    apptest::TempFolder assets;
};

// Each case is drawn by the game's renderer, and again by hand: the same picture rasterised whole into a
// texture, copied over the frame drawn without it. The two must agree pixel for pixel, whether the runs are
// written into the output directly or go through a texture strip.
TEST_F(RunDrawTest, RunsDrawWhatATextureCopyDraws) {
    using namespace scenekit;
    const struct Case {
        const char* name;
        const char* sprite;
        float x; // the picture's centre; its 900 x 500 pixels cross the left edge at x < 450
        float alpha;
        engine::Color tint;
        int shades; // how far a channel may be off: a tint baked in and then faded rounds twice
    } cases[] = {
        {"plain", "scenery", 900, 1, {1, 1, 1, 1}, 0},
        {"faded", "scenery", 900, 0.5f, {1, 1, 1, 1}, 0},
        {"tinted", "scenery", 900, 1, {0.5f, 0.8f, 0.25f, 1}, 0},
        {"tinted and faded", "scenery", 900, 0.6f, {0.5f, 0.8f, 0.25f, 1}, 1},
        {"open", "open", 900, 1, {1, 1, 1, 1}, 0},
        {"cut by the edge", "scenery", 200, 1, {1, 1, 1, 1}, 0},
    };
    for (bool direct : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (direct ? ", written directly" : ", through a strip"));
            SetUp();
            apptest::Offscreen target(1792, 828, assets.Path());
            if (!direct) target.scene->SetOutputSurface(nullptr);
            GameObject* canvas = ScreenCanvas("Canvas", 0);
            Picture(canvas, "Ground", "ground", {896, 414, 0}, {1792, 828});
            engine::Image* picture = Picture(canvas, "Scenery", c.sprite, {c.x, 400, 0}, {900, 500});
            picture->color = c.tint;
            picture->color.a = c.alpha;
            picture->gameObject->SetActive(false);
            target.Draw();
            SDL_Surface* expected = SDL_ConvertSurfaceFormat(target.surface, SDL_PIXELFORMAT_RGB888, 0);
            picture->gameObject->SetActive(true);
            target.Draw();
            SDL_Rect box = target.Box(picture->gameObject);
            ASSERT_EQ(box.w, 900);

            std::string error;
            std::string svg = c.sprite == std::string("open") ? OPEN_SCENERY : SCENERY;
            SDL_Surface* whole =
                render::RasterWorker::Rasterise(render::RasterWorker::Sized(svg, 900, 500), 900, 500, error);
            ASSERT_NE(whole, nullptr) << error;
            bool opaque = render::RasterWorker::FullyOpaque(whole);
            SDL_Renderer* byHand = SDL_CreateSoftwareRenderer(expected);
            SDL_Texture* texture = render::RasterWorker::TextureOf(byHand, whole, opaque);
            SDL_SetTextureBlendMode(texture, opaque && c.alpha == 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(texture, Uint8(c.tint.r * 255 + 0.5f), Uint8(c.tint.g * 255 + 0.5f),
                                   Uint8(c.tint.b * 255 + 0.5f));
            SDL_SetTextureAlphaMod(texture, Uint8(c.alpha * 255 + 0.5f));
            SDL_RenderCopy(byHand, texture, nullptr, &box);
            SDL_RenderPresent(byHand);

            int differing = 0, worst = 0;
            for (int y = 0; y < expected->h; ++y)
                for (int x = 0; x < expected->w; ++x) {
                    Uint32 a = static_cast<const Uint32*>(expected->pixels)[y * expected->pitch / 4 + x];
                    Uint32 b = static_cast<const Uint32*>(target.surface->pixels)[y * target.surface->pitch / 4 + x];
                    int apart = 0;
                    for (int shift = 0; shift < 24; shift += 8)
                        apart = std::max(apart, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
                    differing += apart > c.shades;
                    worst = std::max(worst, apart);
                }
            EXPECT_EQ(differing, 0) << "by up to " << worst;
            SDL_DestroyTexture(texture);
            SDL_DestroyRenderer(byHand);
            SDL_FreeSurface(whole);
            SDL_FreeSurface(expected);
        }
}

// Pictures that together hide the stage from top to bottom (map pages side by side) leave no ground to fill;
// a gap between them must still show the ground, never what the last frame had there.
TEST_F(RunDrawTest, TheGroundShowsOnlyBetweenPicturesThatLeaveAGap) {
    using namespace scenekit;
    assets.Write("red.svg", apptest::FlatSvg("#FF0000"));
    const apptest::Rgb STAGE{28, 26, 36};
    for (int gap : {0, 4}) {
        SCOPED_TRACE("a gap of " + std::to_string(gap));
        SetUp();
        assets.Write("red.svg", apptest::FlatSvg("#FF0000"));
        apptest::Offscreen target(1792, 828, assets.Path());
        GameObject* canvas = ScreenCanvas("Canvas", 0);
        engine::Image* red = Picture(canvas, "Red", "red", {896, 414, 0}, {1792, 828});
        target.Draw();
        red->gameObject->SetActive(false);
        // two pages taller than the stage, meeting at x = 900 or leaving a gap there
        Picture(canvas, "Left Page", "scenery", {450 - float(gap) / 2, 414, 0}, {900, 900});
        Picture(canvas, "Right Page", "scenery", {1350 + float(gap) / 2, 414, 0}, {900, 900});
        target.scene->Invalidate(); // drawn whole: only the bars are cleared first
        target.Draw();
        apptest::Rgb between = apptest::PixelAt(target.surface, 900, 600);
        if (gap)
            EXPECT_TRUE(apptest::Near(between, STAGE, 0)) << between.r << " " << between.g << " " << between.b;
        else
            EXPECT_FALSE(apptest::Near(between, STAGE, 4));
        EXPECT_FALSE(apptest::Near(between, {255, 0, 0}, 40)) << "what the last frame had there";
    }
}

// While a large picture sharpens on the worker, its small preview is drawn stretched; poking out of the output,
// only its part on the output is drawn, and that part must still reach the output's edge.
TEST_F(RunDrawTest, AStretchedPreviewCutByTheEdgeReachesIt) {
    using namespace scenekit;
    const std::string halves =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 20 10\">"
        "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#FF0000\"/>"
        "<rect x=\"10\" y=\"0\" width=\"10\" height=\"10\" fill=\"#0000FF\"/></svg>";
    assets.Write("halves.svg", halves);
    for (float alpha : {1.0f, 0.5f}) {
        SCOPED_TRACE(alpha);
        SetUp();
        assets.Write("halves.svg", halves);
        apptest::Offscreen target(1792, 828, assets.Path());
        target.scene->SetProgressive(true);
        GameObject* canvas = ScreenCanvas("Canvas", 0);
        Picture(canvas, "Ground", "ground", {896, 414, 0}, {1792, 828});
        // 2400 x 1000 pixels, centred so that it pokes out on every side
        engine::Image* picture = Picture(canvas, "Halves", "halves", {896, 414, 0}, {2400, 1000});
        picture->color.a = alpha;
        target.Draw();
        ASSERT_TRUE(target.scene->Sprites().Pending()) << "drawn from its preview";
        const apptest::Rgb red = alpha == 1 ? apptest::Rgb{255, 0, 0} : apptest::Rgb{160, 16, 48};
        const apptest::Rgb blue = alpha == 1 ? apptest::Rgb{0, 0, 255} : apptest::Rgb{32, 16, 176};
        for (int y : {0, 414, 827}) {
            EXPECT_TRUE(apptest::Near(apptest::PixelAt(target.surface, 0, y), red, 10)) << "left edge, row " << y;
            EXPECT_TRUE(apptest::Near(apptest::PixelAt(target.surface, 1791, y), blue, 10)) << "right edge, row " << y;
        }
        // the halves meet at the picture's middle, the output's
        EXPECT_TRUE(apptest::Near(apptest::PixelAt(target.surface, 880, 414), red, 10));
        EXPECT_TRUE(apptest::Near(apptest::PixelAt(target.surface, 912, 414), blue, 10));
        target.scene->Sprites().Finish();
    }
}

// A large panel waiting off the output is made on the worker without a preview; slid in, it shows on the very
// frame it arrives, whether the worker is done with it or not.
TEST_F(RunDrawTest, APanelSlidInFromOffTheOutputShowsAtOnce) {
    using namespace scenekit;
    assets.Write("panel.svg", apptest::FlatSvg("#E04020"));
    for (bool waitForTheWorker : {false, true}) {
        SCOPED_TRACE(waitForTheWorker ? "made before it comes in" : "coming in while being made");
        SetUp();
        assets.Write("panel.svg", apptest::FlatSvg("#E04020"));
        apptest::Offscreen target(1792, 828, assets.Path());
        target.scene->SetProgressive(true);
        GameObject* canvas = ScreenCanvas("Canvas", 0);
        Picture(canvas, "Ground", "ground", {896, 414, 0}, {1792, 828});
        engine::Image* panel = Picture(canvas, "Panel", "panel", {896, -414, 0}, {720, 480});
        target.Draw();
        EXPECT_TRUE(target.scene->Sprites().Pending());
        if (waitForTheWorker) target.scene->Sprites().Finish();
        panel->gameObject->transform.localPosition = {896, 414, 0};
        target.Draw();
        EXPECT_TRUE(apptest::Near(target.At(panel->gameObject), {224, 64, 32}));
        EXPECT_TRUE(apptest::Near(target.At(panel->gameObject, 0.02f, 0.02f), {224, 64, 32}));
        target.scene->Sprites().Finish();
        target.Draw();
        EXPECT_TRUE(apptest::Near(target.At(panel->gameObject, 0.02f, 0.02f), {224, 64, 32})) << "sharp";
    }
}

} // namespace
