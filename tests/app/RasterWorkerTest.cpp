#include "app/render/RasterWorker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/SceneManager.h"
#include "scenes/SceneKit.h"
#include "tests/TestWorld.h"
#include "tests/ThreadWatchdog.h"
#include "tests/app/AppTestKit.h"

// Run by scripts/test.sh --tsan: a missing ordering between the worker and the main thread fails there.

namespace {

using apptest::Near;
using apptest::Rgb;

const Rgb RED{255, 0, 0}, GREEN{0, 255, 0}, BLUE{0, 0, 255};

const std::string HALVES =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 20 10\">"
    "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#FF0000\"/>"
    "<rect x=\"10\" y=\"0\" width=\"10\" height=\"10\" fill=\"#0000FF\"/></svg>";

// The right half is left bare.
const std::string LEFT_HALF_GREEN =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 20 10\">"
    "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#00FF00\"/></svg>";

Rgb ArgbAt(SDL_Surface* s, int x, int y) {
    Uint32 p = static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x];
    return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
}

// The window's case: the background sharpens on the worker while the main thread keeps drawing
// frames, each with a picture it has not rasterised before.
TEST(RasterWorkerTest, TheMainThreadDrawsNewPicturesWhileTheWorkerRasterises) {
    using namespace scenekit;
    auto& scenes = testkit::FreshWorld();
    scenes.Register("Empty", [] {});
    scenes.LoadNow(0);
    apptest::TempFolder assets;
    assets.Write("halves.svg", HALVES);
    const Rgb colours[] = {GREEN, RED, BLUE};
    const char* inks[] = {"#00FF00", "#FF0000", "#0000FF"};
    constexpr int STICKERS = 24;
    for (int i = 0; i < STICKERS; ++i)
        assets.Write("sticker" + std::to_string(i) + ".svg", apptest::FlatSvg(inks[i % 3]));

    apptest::Offscreen target(1792, 828, assets.Path());
    target.scene->SetProgressive(true);
    GameObject* canvas = ScreenCanvas("Canvas", 0);
    engine::Image* halves = Picture(canvas, "Halves", "halves", {896, 414, 0}, {1792, 828});
    target.Draw();
    ASSERT_TRUE(target.scene->Sprites().Pending()) << "the background must come from the worker";

    std::vector<engine::Image*> stickers;
    for (int i = 0; i < STICKERS; ++i) {
        float x = 60 + float(i % 12) * 140, y = 700 - float(i / 12) * 140;
        stickers.push_back(Picture(canvas, "Sticker" + std::to_string(i), "sticker" + std::to_string(i), {x, y, 0},
                                   {60 + float(i), 60 + float(i)}));
        target.Draw();
        EXPECT_TRUE(Near(target.At(stickers.back()->gameObject), colours[i % 3]))
            << "sticker " << i << " drawn while the worker rasterises";
    }

    target.scene->Sprites().Finish();
    EXPECT_FALSE(target.scene->Sprites().Pending());
    target.Draw();
    SDL_Rect b = target.Box(halves->gameObject);
    EXPECT_TRUE(Near(apptest::PixelAt(target.surface, b.x + b.w / 2 - 2, 400), RED, 2)) << "sharp at the edge";
    EXPECT_TRUE(Near(apptest::PixelAt(target.surface, b.x + b.w / 2 + 2, 400), BLUE, 2));
    for (int i = 0; i < STICKERS; ++i) EXPECT_TRUE(Near(target.At(stickers[i]->gameObject), colours[i % 3]));
}

TEST(RasterWorkerTest, FinishedRastersComeBackUnderTheirTickets) {
    struct Case {
        std::string svg;
        bool read, opaque;
        Rgb left, right;
    };
    const std::map<uint64_t, Case> cases = {
        {7, {HALVES, true, true, RED, BLUE}},
        {8, {LEFT_HALF_GREEN, true, false, GREEN, {}}},
        // empty: on other unreadable text the SVG loader itself leaks, which the address sanitizer reports
        {9, {"", false, false, {}, {}}},
    };
    window::SdlSession session{0};
    render::RasterWorker worker;
    for (const auto& [ticket, c] : cases) worker.Submit(ticket, c.svg, 40, 20);
    worker.WaitIdle();
    EXPECT_FALSE(worker.Busy());
    std::vector<render::RasterWorker::Result> results = worker.TakeFinished();
    ASSERT_EQ(results.size(), cases.size());
    for (render::RasterWorker::Result& r : results) {
        SCOPED_TRACE(r.ticket);
        ASSERT_TRUE(cases.count(r.ticket));
        const Case& c = cases.at(r.ticket);
        ASSERT_EQ(r.surface != nullptr, c.read) << r.error;
        EXPECT_EQ(r.error.empty(), c.read);
        EXPECT_EQ(r.opaque, c.opaque);
        if (!r.surface) continue;
        EXPECT_EQ(r.surface->w, 40);
        EXPECT_EQ(r.surface->h, 20);
        EXPECT_TRUE(Near(ArgbAt(r.surface, 5, 10), c.left, 2));
        if (c.opaque) {
            EXPECT_TRUE(Near(ArgbAt(r.surface, 35, 10), c.right, 2));
        }
        SDL_FreeSurface(r.surface);
    }
    EXPECT_TRUE(worker.TakeFinished().empty());
}

// A large picture is drawn band by band into runs of pixels: the same picture as drawn whole, whether the
// file's root holds a view box to cut or not. Straight edges come out the same; a long slanted one may move
// by a fraction of a pixel, as the rasteriser walks it from each band's top.
TEST(RasterWorkerTest, APictureDrawnInBandsIsThePictureDrawnWhole) {
    const std::string curves =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"-5 3 40 27\"><defs><linearGradient id=\"g\" x1=\"0\" "
        "y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"#203080\"/><stop offset=\"1\" "
        "stop-color=\"#F0C040\"/></linearGradient></defs><rect x=\"-5\" y=\"3\" width=\"40\" height=\"27\" "
        "fill=\"url(#g)\"/><circle cx=\"15\" cy=\"16\" r=\"9.3\" fill=\"#E04020\" stroke=\"#101010\" "
        "stroke-width=\"0.7\"/><path d=\"M-5 30 L12 5 L35 29 Z\" fill=\"#30A050\" fill-opacity=\"0.6\"/></svg>";
    const std::string noBox =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\"><rect x=\"0\" y=\"0\" width=\"10\" "
        "height=\"10\" fill=\"#FF0000\"/></svg>";
    const struct {
        const std::string& svg;
        double apart; // the share of pixels that may differ by more than a shade
    } cases[] = {{curves, 0.005}, {noBox, 0}, {LEFT_HALF_GREEN, 0}};
    window::SdlSession session{0};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.svg);
        const int width = 613, height = 3 * render::RasterWorker::BAND_ROWS + 41;
        std::string error;
        SDL_Surface* whole =
            render::RasterWorker::Rasterise(render::RasterWorker::Sized(c.svg, width, height), width, height, error);
        ASSERT_NE(whole, nullptr) << error;
        render::RasterWorker worker;
        worker.SubmitRuns(5, c.svg, width, height);
        worker.WaitIdle();
        std::vector<render::RasterWorker::Result> results = worker.TakeFinished();
        ASSERT_EQ(results.size(), 1u);
        ASSERT_TRUE(results[0].runs) << results[0].error;
        EXPECT_EQ(results[0].surface, nullptr);
        const render::RunPicture& runs = *results[0].runs;
        ASSERT_TRUE(runs.Complete());
        EXPECT_EQ(runs.Width(), width);
        EXPECT_EQ(results[0].opaque, render::RasterWorker::FullyOpaque(whole));
        EXPECT_EQ(runs.Opaque(), results[0].opaque);
        std::vector<Uint32> pixels(size_t(width) * height, 0xDEADBEEF);
        runs.CopyRows(0, height, 0, width, pixels.data(), width * 4);
        int differing = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                Uint32 a = pixels[size_t(y) * width + x],
                       b = static_cast<const Uint32*>(whole->pixels)[y * whole->pitch / 4 + x];
                int worst = 0;
                for (int shift = 0; shift < 32; shift += 8)
                    worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
                differing += worst > 2;
            }
        EXPECT_LE(differing, int(c.apart * width * height)) << "of " << width * height;
        SDL_FreeSurface(whole);
    }
}

// Leaving a scene drops the worker at any point of its work: queued pictures are dropped and
// finished ones nobody took are freed with it.
TEST(RasterWorkerTest, DestroyedAtAnyPointFreesWhatItHolds) {
    window::SdlSession session{0};
    enum class Until { Submitted, OneTaken, AllFinished };
    for (Until until : {Until::Submitted, Until::OneTaken, Until::AllFinished}) {
        render::RasterWorker worker;
        for (uint64_t ticket = 1; ticket <= 4; ++ticket) worker.Submit(ticket, HALVES, 800, 400);
        if (until == Until::OneTaken) {
            std::vector<render::RasterWorker::Result> taken;
            while (taken.empty()) {
                taken = worker.TakeFinished();
                SDL_Delay(1);
            }
            for (auto& r : taken) SDL_FreeSurface(r.surface);
        } else if (until == Until::AllFinished) {
            worker.WaitIdle();
        }
    }
}

// The worker stopped (destroyed) at any moment of a picture drawn in bands, waited for, and started again by
// new pictures, round after round on real threads: nothing hangs, and a picture waited for comes back once.
TEST(RasterWorkerLifecycleTest, DestroyedWaitedForAndStartedAgainWhileAPictureIsDrawnNeverHangs) {
    window::SdlSession session{0};
    testkit::ThreadWatchdog watchdog;
    uint64_t ticket = 0;
    for (int round = 0; round < 40; ++round) {
        watchdog.Step("round " + std::to_string(round));
        render::RasterWorker worker;
        // many bands, so that the stop most often comes between two of them
        worker.SubmitRuns(++ticket, HALVES, 800, 2400);
        worker.Submit(++ticket, HALVES, 80, 40);
        if (round % 2 == 1) {
            worker.WaitIdle();
            std::vector<render::RasterWorker::Result> results = worker.TakeFinished();
            ASSERT_EQ(results.size(), 2u);
            EXPECT_EQ(results[0].ticket, ticket - 1);
            EXPECT_TRUE(results[0].runs) << results[0].error;
            EXPECT_EQ(results[1].ticket, ticket);
            ASSERT_TRUE(results[1].surface) << results[1].error;
            SDL_FreeSurface(results[1].surface);
            // the idle worker takes new work
            worker.SubmitRuns(++ticket, HALVES, 800, 2400);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(round % 5));
    }
}

} // namespace
