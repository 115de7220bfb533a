/*
 * Exercises the parser that turns the dialogue text into per-box lines, using the game's own file,
 * inline strings and temporary files. Parse hands back the lines it could read together with a
 * list of faults, so most tests look at both in the result. The tests that go through Load install
 * the engine services first, and the one for unreadable and broken files looks for its report in
 * the log.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/richtext/RichMarkup.h"
#include "engine/services/Log.h"
#include "engine/services/Services.h"
#include "scenes/AssetFiles.h"
#include "tests/engine/store/TempDirectory.h"
#include "tutorial/DialogueScript.h"

namespace {

TEST(DialogueScriptTest, TheGamesOwnFileReadsWithoutFaultAndFillsEveryTurnOfBothBoxes) {
    engine::Services::InstallDefaults();
    DialogueScript script = DialogueScript::Load(AssetFile("tutorial/dialogue.txt"));
    // The streamed part is evaluated only when the expectation fails, so front() is not reached on
    // an empty list.
    EXPECT_TRUE(script.faults.empty()) << script.faults.front();
    EXPECT_EQ(script.mainLines.size(), 2u);
    EXPECT_EQ(script.guideLines.size(), 21u); // turns 2 to 22
    EXPECT_FALSE(script.firstToast.empty());
    EXPECT_FALSE(script.mainLines[0].empty());
    // the turns where the box shows its line have one; every line is text the view understands
    for (int turn : {2, 3, 4, 5, 6, 8, 9, 10, 12, 13, 14, 16, 17, 18, 19, 20, 21}) {
        // Index 0 is turn 2, so turn 21 sits at index 19. Turns 7, 11, 15 and 22 are left out of
        // the list above and may be empty.
        const std::string& line = script.guideLines[size_t(turn - 2)];
        EXPECT_FALSE(line.empty()) << turn;
        EXPECT_EQ(engine::RichMarkup::PlainText(engine::RichMarkup::Parse(line)).find('<'), std::string::npos) << turn;
    }
}

TEST(DialogueScriptTest, LinesGoToTheirTurnsAndAMissingTurnIsAnEmptyLine) {
    // One input covers a byte order mark, a comment, a second colon inside the text, turns out of
    // order, stray blanks and a CRLF ending.
    DialogueScript script = DialogueScript::Parse(
        "\xEF\xBB\xBF# comment\n[main]\n1: 안녕하십니까: 주군\n\n[guide]\n4:  넷  \n2:둘\n[toast]\n7: 토스트\r\n");
    EXPECT_TRUE(script.faults.empty());
    EXPECT_EQ(script.mainLines, (std::vector<std::string>{"안녕하십니까: 주군"}));
    // The list reaches to the highest turn given: turns 2 to 4 make three entries, and turn 3 is
    // the empty one.
    EXPECT_EQ(script.guideLines, (std::vector<std::string>{"둘", "", "넷"}));
    EXPECT_EQ(script.firstToast, "토스트");
}

struct Broken {
    const char* text;
    const char* fault;
};

class DialogueScriptFaultTest : public ::testing::TestWithParam<Broken> {};

TEST_P(DialogueScriptFaultTest, ABrokenLineIsNamedAndLeftOutAndTheRestIsKept) {
    std::string text = std::string("[guide]\n2: 좋은 줄\n") + GetParam().text + "\n[guide]\n3: 다음 줄\n";
    DialogueScript script = DialogueScript::Parse(text);
    ASSERT_EQ(script.faults.size(), 1u);
    EXPECT_EQ(script.faults[0], GetParam().fault);
    ASSERT_EQ(script.guideLines.size(), 2u);
    // For the snippet that repeats turn 2 this also shows that the first text wins.
    EXPECT_EQ(script.guideLines[0], "좋은 줄");
    EXPECT_EQ(script.guideLines[1], "다음 줄");
}

INSTANTIATE_TEST_SUITE_P(
    BrokenLines, DialogueScriptFaultTest,
    ::testing::Values(Broken{"좋은 줄", "line 3: expected a turn number and a colon, as in \"7: ...\""},
                      Broken{"x: 줄", "line 3: expected a turn number and a colon, as in \"7: ...\""},
                      Broken{"23: 너무 늦은 줄", "line 3: the guide box speaks at turns 2 to 22, not 23"},
                      Broken{"2: 또 2턴", "line 3: turn 2 of the guide box is given twice"},
                      Broken{"[guides]", "line 3: unknown section [guides] (there are [main], [guide] and [toast])"},
                      Broken{"[toast]\n8: 늦은 토스트", "line 4: the toast is written for turn 7"},
                      Broken{"[main]\n3: 셋", "line 4: the main box speaks at turns 1 to 2, not 3"}));

TEST(DialogueScriptTest, AFileThatCannotBeReadOrIsBrokenSaysSoInOneLineNamingIt) {
    engine::Services::InstallDefaults();
    TempDirectory folder;
    DialogueScript missing = DialogueScript::Load(folder.Path() / "dialogue.txt");
    EXPECT_TRUE(missing.guideLines.empty());
    EXPECT_TRUE(engine::Log::Contains("cannot read the dialogue " + (folder.Path() / "dialogue.txt").string()));

    TempDirectory::WriteFile(folder.Path() / "broken.txt", "2: 섹션 없이\n[guide]\n2: 좋은 줄\n9\n");
    DialogueScript broken = DialogueScript::Load(folder.Path() / "broken.txt");
    EXPECT_EQ(broken.guideLines, (std::vector<std::string>{"좋은 줄"}));
    EXPECT_TRUE(engine::Log::Contains("broken.txt line 1: a line before any section (and 1 more)"));
}

} // namespace
