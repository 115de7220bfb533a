/*
 * Tests one dialogue box without the tutorial scene, built from a rich text, a controller holding
 * the lines and a script object that is told of new turns. Open starts the box, which shows line
 * one and makes the turn 1. From there tests either call Apply for an immediate next turn or send
 * keys and touches, where a line must first be read out and then read away. Time moves only when
 * frames are stepped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/richtext/RichText.h"
#include "engine/services/Log.h"
#include "engine/services/Services.h"
#include "tutorial/NewTutorialController.h"
#include "tutorial/TutorialDialogueController.h"

namespace {

// Frames(30) is therefore half a second.
constexpr float FRAME = 1.0f / 60;

// One box on its own: its rich text, its lines, and a tutorial script to tell.
class TutorialDialogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Services::InstallDefaults();
        engine::Engine::Reset();
        engine::World& world = engine::World::Get();
        script = world.CreateObject("Tutorial Controller")->AddComponent<NewTutorialController>();
        engine::GameObject* box = world.CreateObject("Box");
        text = world.CreateObject("Box Text", box)->AddComponent<engine::RichText>();
        text->transform().size = {600, 0};
        dialogue = box->AddComponent<TutorialDialogueController>();
        // BindTextEvents takes no argument, so the text has to be in textMesh before it is called.
        dialogue->textMesh = engine::RefOf(text);
        dialogue->BindTextEvents();
    }
    // The box comes on screen: it shows its first line.
    void Open(std::vector<std::string> lines) {
        // The lines must be in place before the starts run, because the start already shows the
        // first one.
        dialogue->lines = std::move(lines);
        engine::Engine::RunStarts();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Step(FRAME);
    }
    // Press leaves the key down, so a test can look at the box while it is held and call Release
    // afterwards.
    static void Press() {
        engine::Input::KeyDown("RETURN");
        Frames(1);
    }
    static void Release() {
        engine::Input::KeyUp("RETURN");
        Frames(1);
    }
    static int Turn() { return TutorialDialogueController::dialogueTurn; }

    NewTutorialController* script = nullptr;
    engine::RichText* text = nullptr;
    TutorialDialogueController* dialogue = nullptr;
};

TEST_F(TutorialDialogueTest, ThreeLinesAdvancedFiveTimesShowEachThenKeepTheLastAndCountFiveTurns) {
    Open({"하나", "둘", "셋"});
    std::vector<std::string> shown{text->Markup()};
    // Opening was the first turn, so four calls make five. The turn goes on counting past the last
    // line, while currentLine stops at 3.
    for (int i = 0; i < 4; ++i) {
        dialogue->Apply();
        shown.push_back(text->Markup());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"하나", "둘", "셋", "셋", "셋"}));
    EXPECT_EQ(Turn(), 5);
    EXPECT_EQ(dialogue->currentLine, 3);
    EXPECT_TRUE(engine::Log::Contains("5:dialogueTurn"));
    EXPECT_TRUE(script->dialogueUpdated);
}

TEST_F(TutorialDialogueTest, AnEmptyLineLeavesTheEarlierTextForOneTurn) {
    Open({"하나", "", "셋"});
    // Half a second lets the first line be read out in full, so ShownText can be compared with the
    // whole line below.
    Frames(30);
    dialogue->Apply();
    EXPECT_EQ(text->Markup(), "하나");
    EXPECT_EQ(text->ShownText(), "하나");
    EXPECT_EQ(Turn(), 2);
    dialogue->Apply();
    EXPECT_EQ(text->Markup(), "셋");
}

TEST_F(TutorialDialogueTest, AFirstPressHurriesTheLineAPressOnAReadLineReadsItAwayAndAdvances) {
    Open({"가나다라마바사아자차카타파하", "다음"});
    // After two frames the line of 14 syllables is still being read, so this press can only hurry
    // it.
    Frames(2);
    Press();
    EXPECT_TRUE(text->IsSpeedReading());
    EXPECT_EQ(Turn(), 1);
    Release();
    EXPECT_FALSE(text->IsSpeedReading());
    Frames(60);
    ASSERT_FALSE(text->IsReading());

    Press();
    EXPECT_TRUE(text->IsUnreading());
    Release();
    // The turn does not change on the press itself but once the line has been read away, which
    // takes some frames.
    Frames(30);
    EXPECT_TRUE(engine::Log::Contains("I completed unreading!! Bye!"));
    EXPECT_EQ(Turn(), 2);
    EXPECT_EQ(text->Markup(), "다음");
}

TEST_F(TutorialDialogueTest, WhileTheBoxMayNotBeAdvancedTheKeyNeitherHurriesNorAdvances) {
    Open({"가나다라마바사아자차카타파하", "다음"});
    // The flag is static, so it belongs to the class and not to this box.
    TutorialDialogueController::isClickable = false;
    Press();
    EXPECT_FALSE(text->IsSpeedReading());
    Release();
    Frames(60);
    // The first press came while the line was being read; this one comes after it is read out. The
    // touch below tries the other way in.
    Press();
    Release();
    dialogue->OnAdvanceTouched();
    Frames(30);
    EXPECT_FALSE(text->IsUnreading());
    EXPECT_EQ(text->ShownText(), "가나다라마바사아자차카타파하");
    EXPECT_EQ(Turn(), 1);
}

TEST_F(TutorialDialogueTest, APressOnAFullPageTurnsToTheNextPageWithoutATurn) {
    // One and a half line heights hold one line but not two, so the text after the break falls on
    // a second page.
    text->transform().size = {600, text->Layout().lineHeight * 1.5f}; // one line a page
    Open({"첫 줄<br>둘째 줄"});
    Frames(30);
    Press();
    Release();
    EXPECT_TRUE(engine::Log::Contains("CONTINUING NOW"));
    // Pages count from 0, so this is the second.
    EXPECT_EQ(text->CurrentPage(), 1);
    EXPECT_EQ(Turn(), 1);
    Frames(30);
    EXPECT_EQ(text->ShownText(), "둘째 줄");
}

TEST_F(TutorialDialogueTest, ATouchHurriesTheLineUntilItIsReadOut) {
    // The line is long enough to be still unread after a frame. A touch has no release, so the
    // hurrying has to end by itself when the line does.
    Open({"가나다라마바사아자차카타파하 가나다라마바사아자차카타파하", "다음"});
    Frames(1);
    dialogue->OnAdvanceTouched();
    Frames(1);
    EXPECT_TRUE(text->IsSpeedReading());
    Frames(30);
    EXPECT_FALSE(text->IsReading());
    EXPECT_FALSE(text->IsSpeedReading());
    dialogue->OnAdvanceTouched();
    Frames(30);
    EXPECT_EQ(Turn(), 2);
}

TEST_F(TutorialDialogueTest, TheFirstTwoLinesAreReplacedByTheTurnTheBoxStartsAt) {
    dialogue->lines = {"a", "b", "c"};
    // Called without Open, so the turn is still 0. Only the first two lines are replaced, and
    // which pair they get depends on the turn.
    dialogue->InitTextLines();
    EXPECT_EQ(dialogue->lines[0], TutorialDialogueController::INTRO_LINE);
    EXPECT_EQ(dialogue->lines[1], TutorialDialogueController::INTRO_LINE_WHITE);
    EXPECT_EQ(dialogue->lines[2], "c");
    EXPECT_TRUE(engine::Log::Contains("0:dialogueTurn"));

    TutorialDialogueController::dialogueTurn = 1;
    dialogue->InitTextLines();
    EXPECT_EQ(dialogue->lines[0], TutorialDialogueController::CASTLE_LINE);
    EXPECT_EQ(dialogue->lines[1], TutorialDialogueController::DICE_LINE);
}

} // namespace
