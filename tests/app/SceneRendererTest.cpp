/*
 * Builds small scenes in a fresh world, draws them into an offscreen surface and judges the result
 * by its pixels, by the signature each draw returns and by counters of how often texts and
 * pictures were rasterised. The fixture loads an empty scene, writes the picture files and then
 * opens the target on that folder; each test adds objects under the shared canvas, draws, and
 * samples points relative to an object's box. Expected positions halve the logical ones, except in
 * the last test, which swaps in a full-size target. Caches keep what earlier frames made, so the
 * order of changes and draws within a test matters.
 */
#include "app/render/SceneRenderer.h"

#include <gtest/gtest.h>

#include "tests/TestWorld.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/services/Log.h"
#include "engine/services/Services.h"
#include "scenes/SceneKit.h"
#include "tests/app/AppTestKit.h"

namespace {

using namespace scenekit;
using apptest::Near;
using apptest::Rgb;

// STAGE is what an undrawn spot shows, so a match with it means that no picture covered that
// point.
const Rgb RED{255, 0, 0}, BLUE{0, 0, 255}, GREEN{0, 255, 0}, WHITE{255, 255, 255}, STAGE{28, 26, 36};

// Half the logical size: everything is drawn scaled, as in a small window.
constexpr int OUT_W = 896, OUT_H = 414;

class SceneRendererTest : public ::testing::Test {
protected:
    // The world is replaced before the canvas is made in it, and the SVG files exist before the
    // target is opened on their folder.
    void SetUp() override {
        auto& scenes = testkit::FreshWorld();
        scenes.Register("Empty", [] {});
        scenes.LoadNow(0);
        assets.Write("red.svg", apptest::FlatSvg("#FF0000"));
        assets.Write("white.svg", apptest::FlatSvg("#FFFFFF"));
        assets.Write("halves.svg",
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 20 10\">"
                     "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#FF0000\"/>"
                     "<rect x=\"10\" y=\"0\" width=\"10\" height=\"10\" fill=\"#0000FF\"/></svg>");
        canvas = ScreenCanvas("Canvas", 0);
        target = std::make_unique<apptest::Offscreen>(OUT_W, OUT_H, assets.Path());
    }
    void TearDown() override { target.reset(); }

    // Texts are checked on white paper, where ink is what is dark.
    engine::Text* KoreanLabel(const std::string& text, engine::TextAlign align, Vec2 size = {600, 80}) {
        // The stage is itself dark, so without the paper it could be counted as ink. The lookup by
        // name keeps a second label from laying another sheet over the first label; the paper
        // covers the full 1792 x 828 and is made before the label so that it lies underneath.
        if (!engine::World::Get().Find("Paper")) Picture(canvas, "Paper", "white", {896, 414, 0}, {1792, 828});
        engine::Text* t = Label(canvas, "Label", text, {896, 414, 0}, size, 40, Color(0, 0, 0, 1));
        t->alignment = align;
        return t;
    }
    // Counts dark pixels in a vertical slice of the object's box, given as fractions of its width:
    // for a box 300 pixels wide, 0 to 0.3 covers its first 90 columns. The slice reaches 20 pixels
    // above and below the box, so glyphs that stick out of it are counted too.
    int InkIn(const engine::GameObject* o, float from, float to) {
        SDL_Rect b = target->Box(o);
        int x0 = b.x + int(float(b.w) * from), x1 = b.x + int(float(b.w) * to);
        return apptest::DarkPixels(target->surface, {x0, b.y - 20, x1 - x0, b.h + 40});
    }

    apptest::TempFolder assets;
    GameObject* canvas = nullptr;
    std::unique_ptr<apptest::Offscreen> target;
};

TEST_F(SceneRendererTest, PicturesLandWhereTheTreePutsThemWithYUp) {
    engine::Image* low = Picture(canvas, "Low", "red", {200, 100, 0}, {100, 100});
    target->Draw();
    // logical (200, 100) is near the bottom of the picture: row 414 - 50 in the half-size output
    EXPECT_TRUE(Near(apptest::PixelAt(target->surface, 100, OUT_H - 50), RED));
    EXPECT_TRUE(Near(target->At(low->gameObject, 0.05f, 0.05f), RED));
    // This is where the picture would land if y ran downwards.
    EXPECT_TRUE(Near(apptest::PixelAt(target->surface, 100, 50), STAGE));
    // The 100-unit picture is 50 pixels wide here, from x = 75 to 125, so x = 130 lies just past
    // its right edge.
    EXPECT_TRUE(Near(apptest::PixelAt(target->surface, 100 + 30, OUT_H - 50), STAGE));
}

TEST_F(SceneRendererTest, TintAndFadeGroupsColourThePicture) {
    engine::Image* tinted = Picture(canvas, "Tinted", "white", {300, 400, 0}, {100, 100}, Color(0, 0, 1, 1));
    // The fade sits on the parent only, so the child must inherit it. White at half strength over
    // the stage gives about (141, 140, 145); the tolerance of 4 leaves room for rounding.
    GameObject* faded = Node(canvas, "Faded", {700, 400, 0});
    FadeGroup(faded, 0.5f);
    engine::Image* half = Picture(faded, "Half", "white", {0, 0, 0}, {100, 100});
    engine::Image* gone = Picture(canvas, "Gone", "red", {1100, 400, 0}, {100, 100}, Color(1, 1, 1, 0));
    target->Draw();
    EXPECT_TRUE(Near(target->At(tinted->gameObject), BLUE));
    Rgb mixed = target->At(half->gameObject);
    EXPECT_TRUE(Near(mixed, {(255 + STAGE.r) / 2, (255 + STAGE.g) / 2, (255 + STAGE.b) / 2}, 4));
    EXPECT_TRUE(Near(target->At(gone->gameObject), STAGE));
}

TEST_F(SceneRendererTest, InactiveObjectsAreNotDrawn) {
    GameObject* parent = Node(canvas, "Parent", {400, 400, 0});
    engine::Image* child = Picture(parent, "Child", "red", {0, 0, 0}, {100, 100});
    engine::Image* off = Picture(canvas, "Off", "red", {800, 400, 0}, {100, 100});
    // Two separate ways to hide a picture: here the component is switched off while its object
    // stays active, below the parent is switched off while the child itself is untouched.
    off->enabled = false;
    parent->SetActive(false);
    target->Draw();
    EXPECT_TRUE(Near(target->At(child->gameObject), STAGE));
    EXPECT_TRUE(Near(target->At(off->gameObject), STAGE));
}

TEST_F(SceneRendererTest, AMissingPictureIsAPlainTintedRectangleLoggedOnce) {
    engine::Image* missing = Picture(canvas, "Missing", "noSuchPicture", {400, 400, 0}, {100, 100}, Color(0, 1, 0, 1));
    engine::Image* plain = Picture(canvas, "Plain", "", {800, 400, 0}, {100, 100}, Color(0, 0, 1, 1));
    // Several frames are drawn because the failed lookup must be logged once in total, not once a
    // frame.
    for (int i = 0; i < 3; ++i) target->Draw();
    EXPECT_TRUE(Near(target->At(missing->gameObject), GREEN));
    EXPECT_TRUE(Near(target->At(plain->gameObject), BLUE));
    auto lines = engine::Log::Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("noSuchPicture") != std::string::npos; }),
              1);
    // a picture with no id at all is what the scene asked for, not a missing file
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("\"\"") != std::string::npos; }),
              0);
}

TEST_F(SceneRendererTest, RotationTurnsCounterClockwise) {
    // left half red, right half blue; a quarter turn to the left brings the red half to the bottom
    engine::Image* turned = Picture(canvas, "Turned", "halves", {896, 414, 0}, {200, 100});
    turned->transform().localEulerAngles = {0, 0, 90};
    target->Draw();
    SDL_Rect b = target->Box(turned->gameObject);
    int cx = b.x + b.w / 2, cy = b.y + b.h / 2;
    // Unturned, the picture reaches only 25 pixels above and below its centre; turned, it reaches
    // 50 there but only 25 to the sides. So 30 up and down must hit it and 40 to the right must
    // miss, which a picture left unturned would fail.
    EXPECT_TRUE(Near(apptest::PixelAt(target->surface, cx, cy + 30), RED, 20));
    EXPECT_TRUE(Near(apptest::PixelAt(target->surface, cx, cy - 30), BLUE, 20));
    EXPECT_TRUE(Near(apptest::PixelAt(target->surface, cx + 40, cy), STAGE, 20));
}

// A slight tilt, as a wobbling box makes it back and forth, is drawn from a copy kept for that tilt: turned the
// same way as any rotation, faded as the picture is, and made once for all the frames that show it again.
TEST_F(SceneRendererTest, ASlightTiltTurnsThePictureAndIsMadeOnceForTheFramesThatRepeatIt) {
    engine::Image* box = Picture(canvas, "Box", "halves", {896, 414, 0}, {300, 150});
    auto* group = FadeGroup(box->gameObject, 1, false, false);
    const float wobble[] = {-3, 3, -3, 3, 0};
    // Fifteen frames show only two distinct tilts, -3 and 3; the level frames need no copy.
    for (int loop = 0; loop < 3; ++loop)
        for (float degrees : wobble) {
            box->transform().localEulerAngles = {0, 0, degrees};
            target->Draw();
        }
    EXPECT_EQ(target->scene->Tilts().Count(), 2u) << "one copy for each tilt shown, none for the rest";

    // The box is 150 pixels wide, so at 3 degrees its ends move by about 75 * sin(3°), or 4
    // pixels. That is why the corner checks below sit only 2 pixels inside and outside the top
    // edge.
    box->transform().localEulerAngles = {0, 0, 3};
    target->Draw();
    SDL_Rect b = target->Box(box->gameObject);
    int cx = b.x + b.w / 2, cy = b.y + b.h / 2;
    EXPECT_TRUE(Near(apptest::PixelAt(target->surface, cx - b.w / 4, cy), RED, 20));
    EXPECT_TRUE(Near(apptest::PixelAt(target->surface, cx + b.w / 4, cy), BLUE, 20));
    // turned to the left: the left end's top corner drops, the right end's rises past the box
    EXPECT_TRUE(Near(apptest::PixelAt(target->surface, b.x + 3, b.y + 2), STAGE, 20));
    EXPECT_TRUE(Near(apptest::PixelAt(target->surface, b.x + b.w - 3, b.y - 2), BLUE, 40));
    group->alpha = 0.5f;
    target->Draw();
    Rgb faded = apptest::PixelAt(target->surface, cx - b.w / 4, cy);
    EXPECT_TRUE(Near(faded, {(255 + STAGE.r) / 2, STAGE.g / 2, STAGE.b / 2}, 20)) << faded.r << "," << faded.g;
}

TEST_F(SceneRendererTest, FillAndAspectShapeThePicture) {
    engine::Image* filled = Picture(canvas, "Filled", "red", {400, 400, 0}, {200, 100});
    // A half fill keeps the left half of the box, so a quarter of the way across is red and three
    // quarters is bare stage.
    filled->fillAmount = 0.5f;
    engine::Image* fitted = Picture(canvas, "Fitted", "halves", {1200, 400, 0}, {200, 200});
    fitted->preserveAspect = true;
    target->Draw();
    EXPECT_TRUE(Near(target->At(filled->gameObject, 0.25f), RED));
    EXPECT_TRUE(Near(target->At(filled->gameObject, 0.75f), STAGE));
    // a 2:1 picture in a square box: bands above and below stay empty
    EXPECT_TRUE(Near(target->At(fitted->gameObject, 0.25f, 0.5f), RED));
    // The box is 100 pixels square and the fitted picture 100 x 50, filling the heights from 0.25
    // to 0.75; 0.1 and 0.9 fall in the empty bands.
    EXPECT_TRUE(Near(target->At(fitted->gameObject, 0.25f, 0.1f), STAGE));
    EXPECT_TRUE(Near(target->At(fitted->gameObject, 0.75f, 0.9f), STAGE));
}

// What one alignment should leave in the outer parts of the box: whether the first and the last 30
// percent of its width hold ink. Centred text has neither.
struct AlignCase {
    engine::TextAlign align;
    bool inkLeft, inkRight;
};

// The base fixture is already a gtest Test, so only the parameter interface is added.
class TextAlignTest : public SceneRendererTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignTest, KoreanTextSitsInItsBoxAsAligned) {
    engine::Text* text = KoreanLabel("가나다", GetParam().align);
    target->Draw();
    EXPECT_EQ(InkIn(text->gameObject, 0, 0.3f) > 20, GetParam().inkLeft);
    EXPECT_EQ(InkIn(text->gameObject, 0.7f, 1) > 20, GetParam().inkRight);
    // The middle fifth is inked only when centred, so its expectation comes from the alignment
    // itself. The threshold of 20 pixels lets a few stray dark ones pass as empty.
    EXPECT_EQ(InkIn(text->gameObject, 0.4f, 0.6f) > 20, GetParam().align == engine::TextAlign::MiddleCenter);
}

INSTANTIATE_TEST_SUITE_P(Alignments, TextAlignTest,
                         ::testing::Values(AlignCase{engine::TextAlign::MiddleLeft, true, false},
                                           AlignCase{engine::TextAlign::MiddleCenter, false, false},
                                           AlignCase{engine::TextAlign::UpperRight, false, true}));

TEST_F(SceneRendererTest, ALongTextWrapsInsideItsWidth) {
    engine::Text* text = KoreanLabel("주사위를 잘 선택한 뒤 공격해보세요 그리고 마왕성을 점령하세요", engine::TextAlign::UpperLeft,
                                     {300, 400});
    target->Draw();
    SDL_Rect b = target->Box(text->gameObject);
    // Starts 2 pixels right of the box; a line that failed to wrap would run on into this strip.
    EXPECT_EQ(apptest::DarkPixels(target->surface, {b.x + b.w + 2, b.y, 200, b.h}), 0);
    int rowsWithInk = 0;
    for (int y = b.y; y < b.y + b.h; ++y) rowsWithInk += apptest::DarkPixels(target->surface, {b.x, y, b.w, 1}) > 0;
    EXPECT_GT(rowsWithInk, 3 * 20);  // several lines of a 20-pixel font
}

TEST_F(SceneRendererTest, OnlyAChangedStringSizeOrColourIsRasterisedAgain) {
    engine::Text* text = KoreanLabel("공격력 12", engine::TextAlign::MiddleCenter);
    Picture(canvas, "Face", "white", {300, 300, 0}, {100, 100});
    target->Draw();
    // The counters are static and carry over from earlier tests, so only differences from this
    // point mean anything. The draw before it has already filled the caches.
    long long texts = render::TextCache::Rasterisations(), pictures = render::SpriteCache::Rasterisations();
    target->Draw();
    EXPECT_EQ(render::TextCache::Rasterisations(), texts);
    EXPECT_EQ(render::SpriteCache::Rasterisations(), pictures);

    text->color.a = 0.5f;  // a fade is applied when drawing
    target->Draw();
    EXPECT_EQ(render::TextCache::Rasterisations(), texts);
    text->color = Color(1, 0, 0, 1);
    target->Draw();
    EXPECT_EQ(render::TextCache::Rasterisations(), texts + 1);
    SDL_Rect b = target->Box(text->gameObject);
    bool red = false;
    // Glyph edges blend with the white paper, so the row through the middle is searched for one
    // pixel of nearly full red.
    for (int x = b.x; x < b.x + b.w && !red; ++x) {
        Rgb p = apptest::PixelAt(target->surface, x, b.y + b.h / 2);
        red = p.r > 180 && p.g < 80 && p.b < 80;
    }
    EXPECT_TRUE(red);

    text->text = "공격력 13";
    target->Draw();
    EXPECT_EQ(render::TextCache::Rasterisations(), texts + 2);
    // The copy found again is the red one made after the colour change, not the black one from the
    // first frame.
    text->text = "공격력 12";  // still kept from before
    target->Draw();
    EXPECT_EQ(render::TextCache::Rasterisations(), texts + 2);
    text->fontSize = 50;
    target->Draw();
    EXPECT_EQ(render::TextCache::Rasterisations(), texts + 3);
}

TEST_F(SceneRendererTest, TheSignatureChangesExactlyWithWhatIsVisible) {
    engine::Text* text = KoreanLabel("턴", engine::TextAlign::MiddleCenter);
    engine::Image* face = Picture(canvas, "Face", "red", {300, 300, 0}, {100, 100});
    GameObject* hidden = Node(canvas, "Hidden", {0, 0, 0});
    engine::Text* hiddenText = Label(hidden, "Hidden Text", "a", {0, 0, 0}, {10, 10}, 10);
    hidden->SetActive(false);

    uint64_t first = target->Draw();
    EXPECT_EQ(target->Draw(), first);
    hiddenText->text = "b";
    EXPECT_EQ(target->Draw(), first);

    // The changes add up, and each frame is compared with the one before it. Hiding the face has
    // to come last, since any later change to it would be invisible and leave the signature alone.
    // The move of 2 units is one output pixel.
    const std::function<void()> changes[] = {
        [&] { face->transform().localPosition.x += 2; },
        [&] { face->color.a = 0.5f; },
        [&] { face->sprite = "white"; },
        [&] { text->text = "1턴"; },
        [&] { text->color = Color(0, 0, 1, 1); },
        [&] { face->gameObject->SetActive(false); },
    };
    uint64_t last = first;
    for (auto& change : changes) {
        change();
        uint64_t now = target->Draw();
        EXPECT_NE(now, last);
        last = now;
    }
}

TEST_F(SceneRendererTest, ALargePictureComesInSharpAFewFramesLaterInAWindow) {
    target = std::make_unique<apptest::Offscreen>(1792, 828, assets.Path());
    target->scene->SetProgressive(true);
    engine::Image* halves = Picture(canvas, "Halves", "halves", {896, 414, 0}, {1792, 828});
    long long pictures = render::SpriteCache::Rasterisations();
    uint64_t preview = target->Draw();
    EXPECT_TRUE(target->scene->Moving()) << "the full raster is still coming";
    EXPECT_EQ(render::SpriteCache::Rasterisations(), pictures + 1);
    // Waiting for the worker here makes the next frame the sharp one however fast the machine is.
    target->scene->Sprites().Finish();
    uint64_t sharp = target->Draw();
    EXPECT_NE(sharp, preview) << "the window must show the sharp picture";
    EXPECT_FALSE(target->scene->Moving());
    // Preview and full raster together count as one rasterisation.
    EXPECT_EQ(render::SpriteCache::Rasterisations(), pictures + 1);
    // both halves meet in one sharp edge
    SDL_Rect b = target->Box(halves->gameObject);
    // Two pixels either side of the seam with a tolerance of 2 leaves no room for the blur of a
    // stretched preview.
    EXPECT_TRUE(Near(apptest::PixelAt(target->surface, b.x + b.w / 2 - 2, 400), RED, 2));
    EXPECT_TRUE(Near(apptest::PixelAt(target->surface, b.x + b.w / 2 + 2, 400), BLUE, 2));
    EXPECT_EQ(target->Draw(), sharp);
}

}  // namespace
