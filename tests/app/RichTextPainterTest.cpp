#include "app/render/RichTextPainter.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/richtext/RichText.h"
#include "engine/richtext/TextMetrics.h"
#include "scenes/SceneKit.h"
#include "tests/TestWorld.h"
#include "tests/app/AppTestKit.h"

namespace {

using namespace scenekit;

constexpr int OUT_W = 896, OUT_H = 414; // half the logical screen
constexpr float FRAME = 1.0f / 60;

class RichTextPainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& scenes = testkit::FreshWorld();
        scenes.Register("Empty", [] {});
        scenes.LoadNow(0);
        assets.Write("white.svg", apptest::FlatSvg("#FFFFFF"));
        GameObject* canvas = ScreenCanvas("Canvas", 0);
        Picture(canvas, "Paper", "white", {896, 414, 0}, {1792, 828});
        GameObject* o = Node(canvas, "Words", {896, 414, 0}, {1000, 200});
        text = o->AddComponent<engine::RichText>();
        text->fontSize = 40;
        text->color = Color(0, 0, 0, 1);
        engine::Engine::RunStarts();
        target = std::make_unique<apptest::Offscreen>(OUT_W, OUT_H, assets.Path());
    }
    // Once the target is gone the estimated metrics are current again, as the last test shows, so
    // no test leaves its font's widths to the next.
    void TearDown() override { target.reset(); }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Step(FRAME);
    }
    uint64_t Draw() { return target->Draw(engine::Time::time); }
    // Ink in a share of the text's box, across (0..1), or around it by a margin of pixels.
    int InkIn(float from, float to) {
        SDL_Rect b = target->Box(text->gameObject);
        // The box is 1000 units wide, 500 pixels here, so a share of 0 to 0.12 is its first 60
        // columns: room for three letters of 20 pixels.
        int x0 = b.x + int(float(b.w) * from), x1 = b.x + int(float(b.w) * to);
        return apptest::DarkPixels(target->surface, {x0, b.y, x1 - x0, b.h}, 160);
    }
    int InkOutside(int margin) {
        SDL_Rect b = target->Box(text->gameObject);
        // Counted by difference, all ink less the ink in the grown box, so a stray letter is found
        // wherever on the output it lands.
        int all = apptest::DarkPixels(target->surface, {0, 0, OUT_W, OUT_H}, 160);
        return all - apptest::DarkPixels(target->surface,
                                         {b.x - margin, b.y - margin, b.w + 2 * margin, b.h + 2 * margin}, 160);
    }

    apptest::TempFolder assets;
    engine::RichText* text = nullptr;
    std::unique_ptr<apptest::Offscreen> target;
};

TEST_F(RichTextPainterTest, DrawsOnlyTheLettersReadOutSoFar) {
    text->SetText("가나다라마바사아자차카타파하");
    Frames(5); // three letters in
    Draw();
    EXPECT_GT(InkIn(0, 0.12f), 50);
    EXPECT_EQ(InkIn(0.2f, 1), 0);
    Frames(60);
    Draw();
    EXPECT_GT(InkIn(0.3f, 0.5f), 50);
}

TEST_F(RichTextPainterTest, ALongTextStaysInsideItsBoxOnEveryPage) {
    text->transform().size = {300, 120};
    text->SetText(
        "<w=seasick>주군, 이 정도면 수업은 충분한 것 같습니다!</w> <j>이제 주군의 지혜와 강력한 주사위로 "
        "마왕성을 무찔러주십시오!</j> 이제 주군의 지혜와 강력한 주사위로 마왕성을 무찔러주십시오!");
    ASSERT_GT(text->PageCount(), 1);
    do {
        // Four seconds for the page to be read out; the ten draws after it, three frames apart,
        // catch the moving letters at different offsets.
        Frames(240);
        for (int i = 0; i < 10; ++i) {
            Frames(3);
            Draw();
            // a wave or a jitter moves a letter by a fraction of its size, never out of the box's reach
            EXPECT_EQ(InkOutside(int(40 * 0.5f * 0.2f) + 2), 0) << "page " << text->CurrentPage();
        }
    } while (text->ContinueToNextPage());
}

TEST_F(RichTextPainterTest, NamedColoursAreDrawnInTheirOwnInk) {
    text->SetText("<c=fire>마왕성</c> <c=white>주사위</c>");
    Frames(60);
    Draw();
    SDL_Rect b = target->Box(text->gameObject);
    const engine::Color band = text->backdropColor;
    const apptest::Rgb bandRgb{int(band.r * 255 + 0.5f), int(band.g * 255 + 0.5f), int(band.b * 255 + 0.5f)};
    int fiery = 0, backdrop = 0, fireEnds = b.x;
    for (int y = b.y; y < b.y + b.h; ++y)
        for (int x = b.x; x < b.x + b.w / 2; ++x) {
            apptest::Rgb p = apptest::PixelAt(target->surface, x, y);
            if (p.r > 200 && p.g < 180 && p.b < 110) {
                ++fiery;
                fireEnds = std::max(fireEnds, x);
            }
            if (apptest::Near(p, bandRgb, 6)) ++backdrop;
        }
    // the ink of the marked word: its darkest pixels, right of the fiery word
    double darkest = 1;
    for (int y = b.y; y < b.y + b.h; ++y)
        for (int x = fireEnds + 1; x < b.x + b.w / 2; ++x)
            darkest = std::min(darkest, apptest::Luminance(apptest::PixelAt(target->surface, x, y)));
    EXPECT_GT(fiery, 40);
    // the marked word stands on a light band, as a highlighter marks it, in an ink that reads on it
    EXPECT_GT(backdrop, 200);
    EXPECT_GE(apptest::ContrastRatio(darkest, apptest::Luminance(bandRgb)), 4.5);
}

TEST_F(RichTextPainterTest, EachLetterIsRasterisedOnceWhateverItsMotion) {
    std::string line;
    for (int i = 0; i < 10; ++i) line += "<w=seasick>가나다</w><j>라마바</j>";
    text->SetText(line); // 60 letters of six kinds
    // The counter is static and may already hold letters from other tests, so only its growth is
    // compared.
    long long before = render::RichTextPainter::Rasterisations();
    uint64_t last = 0;
    int changes = 0;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        uint64_t signature = Draw();
        // The first signature is compared with 0, so 120 draws give at most 120 changes; the limit
        // of 119 forgives a single repeat.
        changes += signature != last;
        last = signature;
    }
    EXPECT_EQ(render::RichTextPainter::Rasterisations() - before, 6);
    EXPECT_GE(changes, 119); // it moves by itself: every frame is drawn
}

TEST_F(RichTextPainterTest, AStillTextGivesTheSameFrameAndTheFontsMetricsLayItOut) {
    text->SetText("ill WWW");
    Frames(60);
    uint64_t a = Draw();
    // The next Draw gets a later time; with no wave or jitter in the text, that alone must not
    // change the signature.
    Frames(30);
    EXPECT_EQ(Draw(), a);
    // the letters are as wide as the font draws them, not as the estimate guesses
    const engine::TextMetrics& metrics = engine::TextMetrics::Current();
    EXPECT_LT(metrics.Advance('i', false) * 1.5f, metrics.Advance('W', false));
    target.reset();
    EXPECT_FLOAT_EQ(engine::TextMetrics::Current().Advance('i', false),
                    engine::EstimatedTextMetrics().Advance('i', false));
}

} // namespace
