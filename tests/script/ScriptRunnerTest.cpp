/*
 * Runs short scripts through the script runner and judges them by the status returned, the text on
 * the two streams and what is left in the engine. Each test starts from a fresh world where one
 * small scene is registered but not loaded, so a script that names objects has to load it with a
 * scene line. Status 0 means that all checks held, 1 that some check or action failed, and 2 that
 * the script was refused or stopped by an error. The tables of cases cover wording, numbers beyond
 * their limits and numbers exactly at them.
 */
#include "app/script/ScriptRunner.h"

#include <gtest/gtest.h>

#include "tests/TestWorld.h"

#include <sstream>

#include "tests/engine/store/TempDirectory.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/services/Services.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"
#include "scenes/SceneKit.h"

namespace {

using namespace scenekit;

// Shared by all the buttons of the scene, so a test sees whether a press got through but not which
// button took it.
int presses = 0;

// A small scene: a panel with two buttons, one hidden and one switched off, and a cover.
void BuildTestScene() {
    GameObject* canvas = ScreenCanvas("Canvas", 0);
    GameObject* panel = Node(canvas, "Panel", {100, 100, 0});
    PressButton(panel, "Go", "go", {0, 0, 0}, {50, 50}, [] { ++presses; });
    // A second Caption sits under Other, so the plain name is ambiguous on purpose: the scripts
    // tell them apart with an index, Caption#1, or a path, Other/Caption.
    Label(panel, "Caption", "안녕 20", {0, 80, 0}, {100, 30}, 18);
    PressButton(panel, "Off", "off", {200, 0, 0}, {50, 50}, [] { ++presses; })->interactable = false;
    PressButton(panel, "Hidden", "hidden", {300, 0, 0}, {50, 50}, [] { ++presses; })->gameObject->SetActive(false);
    GameObject* other = Node(canvas, "Other", {500, 100, 0});
    Label(other, "Caption", "second", {0, 0, 0}, {100, 30}, 18);
    GameObject* cover = ScreenCanvas("Cover", 10);
    // Placed at the same spot as Go but larger, 80 against 50, and on a canvas of order 10 above
    // order 0. It starts hidden and covers the button once a test switches it on.
    Picture(cover, "Curtain", "curtain", {100, 100, 0}, {80, 80}, Color::White(), true);
    cover->SetActive(false);
}

class ScriptRunnerTest : public ::testing::Test {
protected:
    // The scene is only registered here. The counter is reset as well because it lives outside the
    // fixture and would carry over from the test before.
    void SetUp() override {
        auto& scenes = testkit::FreshWorld();
        scenes.Register("Test", BuildTestScene);
        presses = 0;
    }
    // Empties both streams first, so their text belongs to this script alone. The world is not
    // reset, so a second call in one test meets what the first one left.
    int Run(const std::string& source) {
        out.str("");
        err.str("");
        script::ScriptRunner runner(out, err, nullptr);
        return runner.RunSource(source);
    }
    std::ostringstream out, err;
};

TEST_F(ScriptRunnerTest, ChecksPassAndFailWithTheirLines) {
    int status = Run(
        "scene Test\n"
        "expect Caption text == \"안녕 20\"\n"
        "expect Caption#1 text == second\n"
        "expect Other/Caption text contains sec\n"
        "expect Panel children == 4\n"
        "expect Go x == 100\n"
        "expect Caption text == wrong # a comment\n"
        "expect scene == Test\n");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(out.str(), "line 7: expected Caption text == wrong, got 안녕 20\nscript: 6 passed, 1 failed\n");
}

TEST_F(ScriptRunnerTest, NumbersCompareAsNumbers) {
    // Compared as text, "100" would come before "99.5" because 1 sorts before 9, and the first
    // check would fail. The last line shows that 100 and 100.0 are equal.
    EXPECT_EQ(Run("scene Test\nexpect Go x >= 99.5\nexpect Go x < 1000\nexpect Go x == 100.0\n"), 0);
}

TEST_F(ScriptRunnerTest, PressRespectsActiveAndInteractable) {
    int status = Run("scene Test\npress Go\npress Off\npress Hidden\n");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(presses, 1);
    EXPECT_NE(out.str().find("line 3:"), std::string::npos);
    EXPECT_NE(out.str().find("line 4:"), std::string::npos);
}

TEST_F(ScriptRunnerTest, TapGoesToTheTopmostTarget) {
    EXPECT_EQ(Run("scene Test\ntap Go\n"), 0);
    EXPECT_EQ(presses, 1);
    engine::World::Get().FindIncludingInactive("Cover")->SetActive(true);
    // This script has no scene line, since loading the scene again would build it anew with the
    // cover hidden. The tap itself still succeeds; only the unchanged counter shows that the
    // curtain took it.
    script::ScriptRunner runner(out, err, nullptr);
    EXPECT_EQ(runner.RunSource("tap Go\n"), 0);
    EXPECT_EQ(presses, 1) << "the curtain covers the button";
}

// The line is the one the error must name, counted from 1, and the reason is a fragment of the
// message rather than the whole of it.
struct BrokenScript {
    const char* source;
    int line;
    const char* reason;
};

class ScriptErrorTest : public ScriptRunnerTest, public ::testing::WithParamInterface<BrokenScript> {};

TEST_P(ScriptErrorTest, StopsWithStatusTwoAndTheLine) {
    const BrokenScript& c = GetParam();
    EXPECT_EQ(Run(c.source), 2);
    std::string e = err.str();
    EXPECT_NE(e.find("line " + std::to_string(c.line) + ":"), std::string::npos) << e;
    EXPECT_NE(e.find(c.reason), std::string::npos) << e;
    // The summary is printed even when the script ends in an error.
    EXPECT_NE(out.str().find("script: "), std::string::npos);
}

// Some of these are mistakes of wording and others, such as an object that is not in the scene,
// depend on what is loaded. Both kinds end with the same status.
INSTANTIATE_TEST_SUITE_P(Cases, ScriptErrorTest,
                         ::testing::Values(BrokenScript{"scene Test\nfly away\n", 2, "unknown command"},
                                           BrokenScript{"wait soon\n", 1, "bad number"},
                                           BrokenScript{"pref set X 1.5\n", 1, "bad number"},
                                           BrokenScript{"press \"Go\n", 1, "quote"},
                                           BrokenScript{"scene Test\npress Nobody\n", 2, "not found"},
                                           BrokenScript{"scene Nowhere\n", 1, "no scene"},
                                           BrokenScript{"scene Test\nexpect Go text == x\n", 2, "no text"},
                                           BrokenScript{"expect Go x ~ 1\n", 1, "comparison"},
                                           BrokenScript{"drag Go 10\n", 1, "takes OBJ DX DY"},
                                           BrokenScript{"scene Test\ndrag Nobody 10 0\n", 2, "not found"}));

TEST_F(ScriptRunnerTest, ABrokenScriptChangesNothing) {
    // The bad word is on the last line, yet neither store is written: the whole script is read
    // before its first command runs.
    EXPECT_EQ(Run("pref set Gold 5\nsave set Gems 3\nbogus\n"), 2);
    EXPECT_FALSE(engine::Services::Preferences().HasKey("Gold"));
    EXPECT_FALSE(engine::Services::Saves().Exists("Gems"));
}

TEST_F(ScriptRunnerTest, StoresReadAndWrite) {
    engine::Services::Saves().SaveList("board", {"", "광산", "마왕성"});
    int status = Run(
        "expect pref HeartAmount == missing\n"
        "pref set HeartAmount 4\n"
        "expect pref HeartAmount == 4\n"
        "pref del HeartAmount\n"
        "expect pref HeartAmount == missing\n"
        "save set diamondAmount 12\n"
        "expect save diamondAmount == 12\n"
        "expect save board == |광산|마왕성\n"
        "print save board\n"
        "print pref nothing\n");
    EXPECT_EQ(status, 0) << out.str();
    // A missing key reads as the word missing and a saved list is joined with bars. The two prints
    // add output but are not counted, which leaves the five expect lines.
    EXPECT_EQ(out.str(), "|광산|마왕성\nmissing\nscript: 5 passed, 0 failed\n");
}

TEST_F(ScriptRunnerTest, WaitRunsWholeFrames) {
    int status = Run("scene Test\nwait 0.5\nframes 3\n");
    EXPECT_EQ(status, 0);
    // Half a second at 60 frames a second is 30 frames, and 3 more make 33; loading the scene adds
    // none.
    EXPECT_EQ(engine::Time::frameCount, 33);
}

// Each number a command takes must be finite, fit the command's type and ask for at most an hour of game
// time; a script with one that does not is refused at its line before anything runs.
struct BadNumber {
    const char* source;
    const char* reason;
};

class BadNumberTest : public ScriptRunnerTest, public ::testing::WithParamInterface<BadNumber> {};

TEST_P(BadNumberTest, RefusedBeforeAnythingRuns) {
    const BadNumber& c = GetParam();
    // The bad number comes third, after a line that would write a preference. That preference
    // staying absent is the proof that nothing ran.
    EXPECT_EQ(Run(std::string("pref set Touched 1\nscene Test\n") + c.source + "\n"), 2);
    // Searching backwards from position 0 can only match at the start, so this checks how the
    // message begins.
    EXPECT_EQ(err.str().rfind("line 3: bad number", 0), 0u) << err.str();
    EXPECT_NE(err.str().find(c.reason), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "script: 0 passed, 0 failed\n");
    EXPECT_EQ(engine::Time::frameCount, 0);
    EXPECT_FALSE(engine::Services::Preferences().HasKey("Touched"));
}

// An hour at 60 frames a second is 3600 x 60 = 216000 frames, so 216001 is the first count
// refused. 4294967297 is 2^32 + 1 and would turn into 1 if it were cut to 32 bits, silently naming
// another die. 1e9 would fit the clock by its size but is not written as a whole number.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadNumberTest,
    ::testing::Values(BadNumber{"frames 999999999", "one hour"}, BadNumber{"frames 216001", "0 to 216000"},
                      BadNumber{"frames -1", "0 to 216000"}, BadNumber{"frames 99999999999999999999", "frames"},
                      BadNumber{"frames 2.5", "whole number"}, BadNumber{"wait 999999999", "one hour"},
                      BadNumber{"wait 1e15", "0 to 3600 seconds"}, BadNumber{"wait 1e300", "3600"},
                      BadNumber{"wait 3600.01", "3600"}, BadNumber{"wait -0.5", "3600"}, BadNumber{"wait inf", "3600"},
                      BadNumber{"wait -inf", "3600"}, BadNumber{"wait nan", "3600"}, BadNumber{"wait 1e999", "3600"},
                      BadNumber{"wait 0x10", "3600"}, BadNumber{"pref set X 4294967297", "32-bit"},
                      BadNumber{"pref set X 2147483648", "32-bit"}, BadNumber{"save set Y -2147483649", "32-bit"},
                      BadNumber{"save set Y 99999999999999999999", "32-bit"}, BadNumber{"save set Y nan", "32-bit"},
                      BadNumber{"seed -1", "0 to 4294967295"}, BadNumber{"seed 4294967296", "0 to 4294967295"},
                      BadNumber{"clock 2147483648", "32-bit"}, BadNumber{"clock -2147483649", "32-bit"},
                      BadNumber{"clock 1e9", "32-bit"}, BadNumber{"expect pref X == inf", "not a finite number"},
                      BadNumber{"expect save X < 1e999", "not a finite number"},
                      BadNumber{"expect Go x >= nan", "not a finite number"},
                      BadNumber{"expect die 4294967297 used == true", "32-bit"},
                      BadNumber{"tap land 1 99999999999", "32-bit"}, BadNumber{"drag Go 100001 0", "100000 pixels"},
                      BadNumber{"drag Go 10 nan", "pixels"}, BadNumber{"drag Go 10 0 61", "0 to 60 seconds"},
                      BadNumber{"drag Go 10 0 -1", "seconds"}));

// The largest numbers each command takes are taken: the broken line after them is the first refusal.
class NumberAtItsLimitTest : public ScriptRunnerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(NumberAtItsLimitTest, IsTaken) {
    // The script is refused at its second line, so even wait 3600 costs no time: the number is
    // read but the wait does not run.
    EXPECT_EQ(Run(std::string(GetParam()) + "\nbogus\n"), 2);
    EXPECT_EQ(err.str().rfind("line 2: unknown command", 0), 0u) << err.str();
}

// Words that look like numbers are fine where text is meant: contains inf compares text, and
// infinite is not a number, whereas == inf is refused in the table above.
INSTANTIATE_TEST_SUITE_P(Cases, NumberAtItsLimitTest,
                         ::testing::Values("frames 216000", "frames 0", "wait 3600", "wait 0", "wait +0.25",
                                           "pref set X 2147483647", "save set Y -2147483648", "seed 4294967295",
                                           "seed 0", "clock -2147483648", "clock 2147483647", "expect Go x == 1e300",
                                           "expect Caption text contains inf", "expect Caption text == infinite",
                                           "drag Go -100000 100000 60", "drag Go 0 0 0", "drag Go 5 5"));

TEST_F(ScriptRunnerTest, IntegersAtTheEdgesAreStoredExactly) {
    int status =
        Run("pref set High 2147483647\n"
            "save set Low -2147483648\n"
            "expect pref High == 2147483647\n"
            "expect save Low == -2147483648\n");
    EXPECT_EQ(status, 0) << out.str();
    // Read from the store directly, past the script's own comparison. A 32-bit float could not
    // hold this value and would round it to 2147483648.
    EXPECT_EQ(engine::Services::Preferences().GetInt("High"), 2147483647);
}

TEST_F(ScriptRunnerTest, AFileThatCannotBeReadIsRefused) {
    TempDirectory temp;
    // A folder exists but cannot be read as a script, so it needs a reason of its own, apart from
    // a path that is not there.
    const std::pair<std::filesystem::path, const char*> cases[] = {
        {temp.Path(), "folder"},
        {temp.Path() / "missing.script", "no such file"},
    };
    for (const auto& [path, why] : cases) {
        script::ScriptRunner runner(out, err, nullptr);
        // The runner writes to the fixture's streams, so they are emptied for each case; otherwise
        // the second would still hold the first one's message.
        out.str("");
        err.str("");
        EXPECT_EQ(runner.RunFile(path.string()), 2) << why;
        EXPECT_NE(err.str().find("cannot read " + path.string()), std::string::npos) << err.str();
        EXPECT_NE(err.str().find(why), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "script: 0 passed, 0 failed\n");
    }
}

TEST_F(ScriptRunnerTest, AFileWithAByteOrderMarkRuns) {
    TempDirectory temp;
    std::filesystem::path file = temp.Path() / "marked.script";
    // The first three bytes are the UTF-8 byte order mark. If they were kept they would stick to
    // the word scene and make it an unknown command. The last escape ends at the s, which is not a
    // hexadecimal digit.
    TempDirectory::WriteFile(file, "\xEF\xBB\xBFscene Test\nexpect scene == Test\n");
    script::ScriptRunner runner(out, err, nullptr);
    EXPECT_EQ(runner.RunFile(file.string()), 0) << err.str();
    EXPECT_EQ(out.str(), "script: 1 passed, 0 failed\n");
}

}  // namespace
