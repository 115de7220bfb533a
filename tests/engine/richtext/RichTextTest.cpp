/*
 * Drives a rich text component frame by frame and checks what a reader would see at given moments:
 * letters coming out at a set pace, pauses, pages, the reading away, and the look and movement of
 * single letters. The fixture builds one component in a fresh engine and counts its two completion
 * events. Tests set a text, step the engine and then ask for the shown text or a letter's state.
 * The last two tests call the layout function directly, without an engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/richtext/RichText.h"
#include "engine/richtext/RichTextLayout.h"
#include "engine/richtext/TextMetrics.h"

using namespace engine;

namespace {

// At the fixture's 30 letters a second, a letter takes two of these frames.
constexpr float FRAME = 1.0f / 60;

// The engine and its world are reached through static calls, so every test starts by resetting
// them.
class RichTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        GameObject* o = World::Get().CreateObject("Rich Text");
        // The width is ample for the short texts here. With a height of 0 a text stays on one
        // page, even one with a line break; the paging test sets a real height.
        o->transform.size = {400, 0};
        text = o->AddComponent<RichText>();
        text->fontSize = 10;
        text->lettersPerSecond = 30;
        text->onDrawingCompleted = [this] { ++drawn; };
        text->onUnreadingCompleted = [this] { ++unread; };
        // The component is set up in full before the starts are run, so that it starts with these
        // values and callbacks.
        Engine::RunStarts();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Step(FRAME);
    }

    RichText* text = nullptr;
    int drawn = 0, unread = 0;
};

// The first letter is out at once and the others follow every two frames: a at 0, b at 2, c at 4,
// up to f at frame 10, which is where the 1 + 2 + 2 + 5 frames end.
TEST_F(RichTextTest, ReadsOneLetterEveryThirtiethOfASecondAndSaysWhenThePageIsOut) {
    text->SetText("ab<br>cdef");
    EXPECT_TRUE(text->IsReading());
    Frames(1);
    EXPECT_EQ(text->ShownText(), "a");
    Frames(2); // 1/20 s: a and b
    EXPECT_EQ(text->ShownText(), "ab");
    Frames(2); // the break comes with the letter after it, and takes no time of its own
    EXPECT_EQ(text->ShownText(), "ab\nc");
    Frames(5);
    EXPECT_EQ(text->ShownText(), "ab\ncdef");
    EXPECT_FALSE(text->IsReading());
    // Half a second more must not fire the event again.
    Frames(30);
    EXPECT_EQ(drawn, 1);
}

// One hurried frame counts as eight. Letters due at 0, 2, 4, 6 and 8 sixtieths are then out, which
// is a to e; two frames at the normal pace reach 10 sixtieths and f.
TEST_F(RichTextTest, HurriedItReadsFasterUntilLetGo) {
    text->SetText("abcdefghijklmnop");
    text->SetSpeedReading(true);
    Frames(1); // 8/60 s of reading
    EXPECT_EQ(text->ShownText(), "abcde");
    text->SetSpeedReading(false);
    Frames(2); // 2/60 s more
    EXPECT_EQ(text->ShownText(), "abcdef");
}

// The pause moves b from frame 2 to frame 32, so it is missing after 30 frames and there after 33.
// By then c, due at frame 34, is still to come, so the reading goes on.
TEST_F(RichTextTest, APauseHoldsTheReadingBeforeTheTextAfterIt) {
    text->SetText("a<d=5>bc");
    Frames(1);
    EXPECT_EQ(text->ShownText(), "a");
    Frames(29); // 0.5 s: b comes 1/30 s + 0.5 s in
    EXPECT_EQ(text->ShownText(), "a");
    Frames(3);
    EXPECT_EQ(text->ShownText(), "ab");
    EXPECT_TRUE(text->IsReading());
}

TEST_F(RichTextTest, ATextTallerThanItsBoxReadsPageByPage) {
    float line = TextMetrics::Current().LineHeight(false) * 10;
    // The extra half line keeps rounding from deciding how many lines fit. Five lines at two a
    // page make three pages.
    text->transform().size = {400, line * 2.5f}; // two lines a page
    text->SetText("one<br>two<br>three<br>four<br>five");
    ASSERT_EQ(text->PageCount(), 3);
    Frames(60);
    EXPECT_EQ(text->ShownText(), "one\ntwo\n");
    EXPECT_EQ(drawn, 1);
    ASSERT_TRUE(text->ContinueToNextPage());
    EXPECT_EQ(text->CurrentPage(), 1);
    // Turning the page shows nothing by itself; the first letter needs the next step.
    EXPECT_EQ(text->ShownText(), "");
    Frames(60);
    EXPECT_EQ(text->ShownText(), "three\nfour\n");
    EXPECT_TRUE(text->ContinueToNextPage());
    Frames(60);
    EXPECT_EQ(text->ShownText(), "five");
    // On the last page the call is refused and the page stays where it is.
    EXPECT_FALSE(text->ContinueToNextPage());
    EXPECT_EQ(text->CurrentPage(), 2);
    // The drawing event fires once for each page, not once for the text.
    EXPECT_EQ(drawn, 3);
    // the letters of other pages are never drawn
    EXPECT_EQ(text->Visibility(0, Time::time), 0);
}

// One frame must take away some letters but not finish, so the event is still due; 30 more frames
// finish it.
TEST_F(RichTextTest, ReadingAwayHidesTheShownLettersThenSaysSoOnce) {
    text->SetText("abcdefghij");
    Frames(60);
    text->StartUnreading();
    EXPECT_TRUE(text->IsUnreading());
    Frames(1);
    EXPECT_NE(text->ShownText(), "abcdefghij");
    EXPECT_EQ(unread, 0);
    Frames(30);
    EXPECT_EQ(text->ShownText(), "");
    EXPECT_FALSE(text->IsUnreading());
    EXPECT_EQ(unread, 1);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(text->Visibility(i, Time::time), 0) << i;
}

// The callback replaces the fixture's and sets a text while the component is still in its own
// update. Whatever the component does after the callback returns must not wipe out the new text or
// its reading state.
TEST_F(RichTextTest, AnEventMaySetTheNextTextAtOnce) {
    text->onUnreadingCompleted = [this] {
        ++unread;
        text->SetText("next");
    };
    text->SetText("first");
    Frames(30);
    text->StartUnreading();
    // Stops in the very frame the event fires, so the checks below see the new text before any of
    // its letters is out. The limit of 60 keeps a missing event from looping forever.
    for (int i = 0; i < 60 && unread == 0; ++i) Frames(1);
    EXPECT_EQ(unread, 1);
    EXPECT_EQ(text->Markup(), "next");
    EXPECT_TRUE(text->IsReading());
    EXPECT_EQ(text->ShownText(), "");
    Frames(30);
    EXPECT_EQ(text->ShownText(), "next");
}

TEST_F(RichTextTest, ALetterFadesInAndSettlesOnItsPlace) {
    text->SetText("a");
    Frames(1);
    // The letter came out in the frame just stepped, so the current time is when its fade begins.
    // Visibility and motion take the moment as an argument, which lets the test look ahead without
    // stepping.
    double shownAt = Time::time;
    EXPECT_NEAR(text->Visibility(0, shownAt), 0, 1e-6);
    EXPECT_GT(text->MotionOf(0, shownAt).y, 0); // it starts a little low
    EXPECT_NEAR(text->Visibility(0, shownAt + RichText::APPEAR_SECONDS / 2), 0.5, 1e-3);
    EXPECT_FLOAT_EQ(text->Visibility(0, shownAt + RichText::APPEAR_SECONDS), 1);
    EXPECT_EQ(text->MotionOf(0, shownAt + 1), Vec2(0, 0));
    EXPECT_FALSE(text->IsAnimated(shownAt + 1));
}

TEST_F(RichTextTest, WavingAndJitteringLettersMoveByThemselvesAndTheSameWayEveryRun) {
    text->SetText("<w=seasick>ab</w><j>cd</j>e");
    Frames(30);
    // A second later the fade and the rise of the letters are over, so any motion left comes from
    // the wave or the jitter. Letters 0 and 1 wave, 2 and 3 jitter, and 4 is plain.
    double t = Time::time + 1;
    EXPECT_TRUE(text->IsAnimated(t));
    // the wave rolls along the line and with time
    EXPECT_NE(text->MotionOf(0, t).y, text->MotionOf(1, t).y);
    EXPECT_NE(text->MotionOf(0, t).y, text->MotionOf(0, t + 0.3).y);
    // The limits are shares of the font size: 0.13 * 10 is 1.3 for the wave and 0.055 * 10 is 0.55
    // for the jitter.
    EXPECT_LE(std::abs(text->MotionOf(0, t).y), 0.13f * 10 + 1e-4f);
    // the jitter is a function of the letter and the moment, and stays small
    EXPECT_EQ(text->MotionOf(2, t), text->MotionOf(2, t));
    EXPECT_NE(text->MotionOf(2, t), text->MotionOf(2, t + 0.5));
    EXPECT_LE(std::abs(text->MotionOf(3, t).x), 0.055f * 10 + 1e-4f);
    EXPECT_EQ(text->MotionOf(4, t), Vec2(0, 0));
}

TEST_F(RichTextTest, NamedColoursAndTheTextsOwnColour) {
    text->color = Color::Rgba(60, 40, 30);
    text->SetText("<c=white>a</c><c=fire>b</c>c");
    Frames(30);
    // the marked word in the highlighter's ink, at the text's own alpha
    EXPECT_EQ(text->ColourOf(0, 0), text->backdropInk);
    EXPECT_TRUE(text->HasBackdrop(0));
    EXPECT_FALSE(text->HasBackdrop(1));
    EXPECT_EQ(text->ColourOf(2, 0), text->color);
    Color fire = text->ColourOf(1, 0);
    EXPECT_GT(fire.r, 0.9f);
    EXPECT_LT(fire.b, 0.3f);
    EXPECT_NE(text->ColourOf(1, 0), text->ColourOf(1, 0.4)); // it flickers
}

TEST_F(RichTextTest, ScriptsReadTheMarkupWhatIsShownAndThePage) {
    text->SetText("<j>hi</j>");
    Frames(30);
    std::string v;
    ASSERT_TRUE(text->ScriptProperty("rich-text", v));
    EXPECT_EQ(v, "<j>hi</j>");
    ASSERT_TRUE(text->ScriptProperty("shown", v));
    EXPECT_EQ(v, "hi");
    ASSERT_TRUE(text->ScriptProperty("reading", v));
    EXPECT_EQ(v, "false");
    ASSERT_TRUE(text->ScriptProperty("page", v));
    // Scripts count pages from 1, while CurrentPage() counts from 0.
    EXPECT_EQ(v, "1");
}

// The estimate: Hangul one font size wide, a blank 0.3 of it.
TEST(RichTextLayoutTest, LinesBreakAtBlanksAndAWordTooLongBreaksBetweenLetters) {
    RichLayoutSettings s;
    s.fontSize = 10;
    // Room for three Hangul letters (30) but not four (40), so the first word is cut after the
    // third. The rest of it, a blank and the next word take 10 + 3 + 20 = 33 and fit. The blank
    // after them would make 36, so the line wraps there.
    s.width = 35;
    std::vector<RichLetter> letters = RichMarkup::Parse("가나다라 마바 사");
    RichLayout layout = LayOutRichText(letters, s);
    std::string lines;
    float lastY = 0;
    for (size_t i = 0; i < letters.size(); ++i) {
        const PlacedLetter& p = layout.letters[i];
        // A new y means a new line. The first line lies at y = 0, so it adds no slash.
        if (p.y != lastY) lines += '/';
        lastY = p.y;
        lines += letters[i].text;
        EXPECT_LE(p.x + p.width, s.width + 1e-3f) << i;
    }
    EXPECT_EQ(lines, "가나다/라 마바 /사");
    EXPECT_EQ(layout.lineCount, 3);
    // the blank where a line wraps takes no room
    EXPECT_EQ(layout.letters[7].width, 0);
}

TEST(RichTextLayoutTest, CentredLinesShareTheSpareRoomOnBothSides) {
    RichLayoutSettings s;
    s.fontSize = 10;
    s.width = 100;
    s.alignment = TextAlign::UpperCenter;
    RichLayout layout = LayOutRichText(RichMarkup::Parse("가나<br>가나다라"), s);
    // The two-letter line is 20 wide and starts at (100 - 20) / 2 = 40, the four-letter one at
    // (100 - 40) / 2 = 30. The break is a letter of its own at index 2, so the second line begins
    // at index 3. The content is as wide as its widest line.
    EXPECT_FLOAT_EQ(layout.letters[0].x, 40);
    EXPECT_FLOAT_EQ(layout.letters[3].x, 30);
    EXPECT_FLOAT_EQ(layout.contentWidth, 40);
}

} // namespace
