/*
 * Checks which picture the animator triggers of a castle, a die and a caption bring up, by drawing
 * offscreen and reading pixels back. SetUp gives every look its own flat colour, builds the three
 * objects under one canvas and opens the target on the folder of pictures. A test then sets or
 * resets triggers, draws at a time it passes in, and compares a pixel with the colour ColourOf
 * finds for the expected look. Draw times never run backwards within a test, and nothing sleeps:
 * the gaps between them stand for the seconds that pass.
 */
#include "scenes/AnimatorLooks.h"

#include <gtest/gtest.h>

#include "tests/TestWorld.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/services/Services.h"
#include "scenes/SceneKit.h"
#include "tests/app/AppTestKit.h"

namespace {

using namespace scenekit;
using apptest::Near;
using apptest::Rgb;
using render::AnimatorLooks;

// Each look's picture is one flat colour, so that the pixel tells which look is drawn.
const struct {
    // Both the file name of the picture, with ".svg" added in SetUp, and the key ColourOf looks
    // up.
    const char* sprite;
    const char* colour;
    // The same colour as the hex text, which goes into the SVG, so the two must change together:
    // "#FF8000" is {255, 128, 0}.
    Rgb rgb;
} LOOKS[] = {
    {"castleBase", "#808080", {128, 128, 128}},
    {AnimatorLooks::CASTLE_NORMAL, "#400040", {64, 0, 64}},
    {AnimatorLooks::CASTLE_CLICKABLE, "#FF8000", {255, 128, 0}},
    {AnimatorLooks::CASTLE_DESTROYABLE, "#800000", {128, 0, 0}},
    {AnimatorLooks::CASTLE_DYING, "#0000FF", {0, 0, 255}},
    {"dieFace", "#FFFFFF", {255, 255, 255}},
    {AnimatorLooks::DIE_SELECTED, "#FFFF00", {255, 255, 0}},
    {AnimatorLooks::DIE_ROLLING, "#00FFFF", {0, 255, 255}},
    {AnimatorLooks::DIE_USED, "#00FF00", {0, 255, 0}},
    {"caption", "#FF0000", {255, 0, 0}},
    {"cleared", "#008000", {0, 128, 0}},
};

// An unlisted name gives a default Rgb instead of an error, so a misspelt sprite shows up only as
// a colour that does not match.
Rgb ColourOf(const std::string& sprite) {
    for (auto& l : LOOKS)
        if (sprite == l.sprite) return l.rgb;
    return {};
}

// The colour expected where the caption is not drawn.
const Rgb STAGE{28, 26, 36};

class AnimatorLooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& scenes = testkit::FreshWorld();
        // The registry has just been cleared, so this empty scene gets index 0, the one loaded
        // next.
        scenes.Register("Empty", [] {});
        scenes.LoadNow(0);
        for (auto& l : LOOKS) assets.Write(std::string(l.sprite) + ".svg", apptest::FlatSvg(l.colour));
        GameObject* canvas = ScreenCanvas("Canvas", 0);

        // the castle's background carries its state machine
        castle = Picture(canvas, "Background Image", "castleBase", {300, 400, 0}, {120, 120});
        castleStates = castle->gameObject->AddComponent<engine::Animator>();
        // Off from the start, so that a test can first see the castle's own picture; the castle
        // tests switch it on themselves.
        castleStates->enabled = false;

        // a die: the state machine on the die, its face "Image" and its number below it
        GameObject* die = Node(canvas, "Dice (1)", {900, 400, 0}, {120, 120});
        dieStates = die->AddComponent<engine::Animator>();
        face = Picture(die, "Image", "dieFace", {0, 0, 0}, {120, 120}, Color::White(), true);
        number = Label(die, "Number Text", "4", {0, 0, 0}, {120, 120}, 40, Color(0, 0, 0, 1));

        // half of the perfect-hit caption, transparent until its trigger fires
        caption = Picture(canvas, "Ddack", "caption", {1500, 400, 0}, {160, 100}, Color(1, 1, 1, 0));
        captionStates = caption->gameObject->AddComponent<engine::Animator>();

        target = std::make_unique<apptest::Offscreen>(896, 414, assets.Path());
    }
    void TearDown() override { target.reset(); }

    apptest::TempFolder assets;
    std::unique_ptr<apptest::Offscreen> target;
    // The fixture never deletes these; SetUp fills them anew for each test.
    engine::Image *castle = nullptr, *face = nullptr, *caption = nullptr;
    engine::Text* number = nullptr;
    engine::Animator *castleStates = nullptr, *dieStates = nullptr, *captionStates = nullptr;
};

TEST_F(AnimatorLooksTest, TheCastleShowsItsStateOnceItsStateMachineRuns) {
    target->Draw(0);
    EXPECT_TRUE(Near(target->At(castle->gameObject), ColourOf("castleBase")));  // switched off: the game's own picture

    castleStates->enabled = true;
    const std::pair<const char*, const char*> states[] = {
        {"isNormal", AnimatorLooks::CASTLE_NORMAL},
        {"isClickable", AnimatorLooks::CASTLE_CLICKABLE},
        {"isDestroyable", AnimatorLooks::CASTLE_DESTROYABLE},
        {"isDying", AnimatorLooks::CASTLE_DYING},
    };
    // Each state is drawn when its trigger is set and again 5 s later: at 1 and 6, then 6 and 11,
    // up to 21. No trigger is reset in between, so each state must show over the earlier ones.
    double t = 1;
    for (auto [trigger, sprite] : states) {
        castleStates->SetTrigger(trigger);
        target->Draw(t);
        t += 5;  // long after any pulse or shake: the corner pixel is steady
        target->Draw(t);
        EXPECT_TRUE(Near(target->At(castle->gameObject, 0.5f, 0.8f), ColourOf(sprite))) << trigger;
    }
    // a picture the game puts over the state (a taken castle) wins
    castle->overrideSprite = "cleared";
    target->Draw(t + 1);
    EXPECT_TRUE(Near(target->At(castle->gameObject), ColourOf("cleared")));
}

TEST_F(AnimatorLooksTest, TheClickableCastlePulsesForAWhileThenStandsStill) {
    castleStates->enabled = true;
    castleStates->SetTrigger("isClickable");
    uint64_t a = target->Draw(10);
    EXPECT_TRUE(target->scene->Moving());
    uint64_t b = target->Draw(10.2);
    EXPECT_NE(a, b);
    // 20 s after the first draw the pulse must be over; the frame at 31 then has to equal this one
    // exactly.
    uint64_t c = target->Draw(30);
    EXPECT_FALSE(target->scene->Moving());
    EXPECT_EQ(target->Draw(31), c);
}

TEST_F(AnimatorLooksTest, ADieLooksReadySelectedRollingOrUsed) {
    target->Draw(0);
    EXPECT_TRUE(Near(target->At(face->gameObject, 0.1f, 0.1f), ColourOf("dieFace")));

    dieStates->SetTrigger("isClicked");
    target->Draw(1);
    target->Draw(2);
    EXPECT_TRUE(Near(target->At(face->gameObject, 0.1f, 0.1f), ColourOf(AnimatorLooks::DIE_SELECTED)));
    SDL_Rect ready = target->Box(face->gameObject);
    // Two pixels left of the face's box, at half its height: the selected colour there means that
    // the look reaches beyond the face itself.
    EXPECT_TRUE(Near(apptest::PixelAt(target->surface, ready.x - 2, ready.y + ready.h / 2), ColourOf(AnimatorLooks::DIE_SELECTED)))
        << "a selected die stands out a little";

    // "isClicked" is still set here, so rolling has to win over selected.
    dieStates->SetTrigger("isAnimated");
    target->Draw(3);
    EXPECT_TRUE(Near(target->At(face->gameObject), ColourOf(AnimatorLooks::DIE_ROLLING)));
    EXPECT_TRUE(target->scene->Moving());

    // used: the game makes the face and number transparent and resets both triggers
    dieStates->ResetTrigger("isAnimated");
    dieStates->ResetTrigger("isClicked");
    face->color.a = 0;
    number->color.a = 0;
    // No trigger stands for a used die: the look must follow from the transparent face and number
    // with both triggers off.
    target->Draw(4);
    EXPECT_TRUE(Near(target->At(face->gameObject, 0.1f, 0.5f), ColourOf(AnimatorLooks::DIE_USED), 40));

    // Only the face comes back; the number stays transparent, and the die must still look ready.
    face->color.a = 1;
    target->Draw(5);
    EXPECT_TRUE(Near(target->At(face->gameObject, 0.1f, 0.1f), ColourOf("dieFace")));
}

TEST_F(AnimatorLooksTest, ADieWhoseFaceComesAfterItWasFirstDrawnStillLooksSelected) {
    // From the face up to its die, then up to the canvas, so the second die is a sibling of the
    // first.
    GameObject* late =
        Node(face->gameObject->transform.Parent()->Parent()->gameObject, "Dice (2)", {600, 400, 0}, {120, 120});
    engine::Animator* states = late->AddComponent<engine::Animator>();
    // This frame meets a die that has an animator but no "Image" child yet; finding no face now
    // must not stop a later one from being used.
    target->Draw(0);
    engine::Image* lateFace = Picture(late, "Image", "dieFace", {0, 0, 0}, {120, 120}, Color::White(), true);
    states->SetTrigger("isClicked");
    target->Draw(1);
    target->Draw(2);
    EXPECT_TRUE(Near(target->At(lateFace->gameObject, 0.1f, 0.1f), ColourOf(AnimatorLooks::DIE_SELECTED)));
}

TEST_F(AnimatorLooksTest, ThePerfectHitCaptionShowsOnlyAfterItsTriggerFires) {
    target->Draw(0);
    EXPECT_TRUE(Near(target->At(caption->gameObject), STAGE));
    captionStates->SetTrigger("isAnimated");
    target->Draw(1);
    // 0.4 s into the caption. Its own colour keeps the alpha of 0 from SetUp, so what shows comes
    // from the look alone.
    target->Draw(1.4);
    EXPECT_TRUE(Near(target->At(caption->gameObject), ColourOf("caption")));
    // the game resets the trigger after 0.6 s; the caption plays on, then leaves
    captionStates->ResetTrigger("isAnimated");
    // 0.7 s after the first draw with the trigger set, and the trigger is already reset: the
    // caption must not depend on it to play on. By 3, two seconds in, it has to be gone.
    target->Draw(1.7);
    EXPECT_TRUE(Near(target->At(caption->gameObject), ColourOf("caption")));
    target->Draw(3);
    EXPECT_TRUE(Near(target->At(caption->gameObject), STAGE));
    EXPECT_FALSE(target->scene->Moving());
}

}  // namespace
