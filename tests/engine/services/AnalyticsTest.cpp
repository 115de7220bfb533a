/*
 * Checks how analytics events become lines of JSON and where those lines are kept. The first tests
 * call the formatter alone with a fixed time. The others log through the memory and file versions,
 * with the time taken from the clock service, and compare the lines in memory with the contents of
 * the file.
 */
#include <gtest/gtest.h>

#include "engine/services/FakeClock.h"
#include "engine/services/FileAnalytics.h"
#include "engine/services/Log.h"
#include "engine/services/MemoryAnalytics.h"
#include "engine/services/Services.h"
#include "tests/engine/store/TempDirectory.h"

namespace engine {
namespace {

TEST(AnalyticsFormatTest, TextsAreEscapedAndUtf8IsKept) {
    // The expected JSON includes its quotes. Texts with control or zero bytes are built with a
    // length, because a plain C string would end at the zero.
    struct Case {
        std::string text;
        std::string json;
    };
    const Case cases[] = {
        {"NEW_LAND", "\"NEW_LAND\""},
        {"", "\"\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"C:\\dice", "\"C:\\\\dice\""},
        {"a\nb\tc\rd\be\ff", "\"a\\nb\\tc\\rd\\be\\ff\""},
        {std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\x7f\""},
        {std::string("nul\0end", 7), "\"nul\\u0000end\""},
        {"마왕성 딱뎀", "\"마왕성 딱뎀\""},
        {"🎲", "\"🎲\""},
        {"/slash/", "\"/slash/\""},
        // Broken UTF-8 becomes U+FFFD, one per bad byte, so the line stays valid JSON.
        {"\xff", "\"\\ufffd\""},
        {"cut \xeb\xa7", "\"cut \\ufffd\\ufffd\""},
        {"overlong \xc0\xaf", "\"overlong \\ufffd\\ufffd\""},
        {"surrogate \xed\xa0\x80", "\"surrogate \\ufffd\\ufffd\\ufffd\""},
        {"above max \xf4\x90\x80\x80", "\"above max \\ufffd\\ufffd\\ufffd\\ufffd\""},
    };
    // Each text is tried as event name, parameter name and parameter value, as all three must be
    // escaped alike.
    for (const Case& c : cases) {
        EXPECT_EQ(Analytics::FormatLine(7, c.text, {}), "{\"time\":7,\"event\":" + c.json + ",\"params\":{}}")
            << c.text;
        EXPECT_EQ(Analytics::FormatLine(7, "e", {{c.text, c.text}}),
                  "{\"time\":7,\"event\":\"e\",\"params\":{" + c.json + ":" + c.json + "}}")
            << c.text;
    }
}

TEST(AnalyticsFormatTest, ParamsKeepTheirOrder) {
    // The parameter "a" comes last and stays last, which sorting by name would undo.
    EXPECT_EQ(Analytics::FormatLine(1767225600, "levelStart", {{"level", "3"}, {"dice", "goldrushdice"}, {"a", ""}}),
              R"({"time":1767225600,"event":"levelStart","params":{"level":"3","dice":"goldrushdice","a":""}})");
}

class AnalyticsTest : public testing::Test {
protected:
    void SetUp() override { Services::InstallDefaults(); }

    TempDirectory directory;
};

TEST_F(AnalyticsTest, EventsAreStampedWithTheClockServiceAndKeptInMemory) {
    // The cast is to a reference, so it throws if the installed clock is of another type and the
    // test fails there.
    dynamic_cast<FakeClock&>(Services::Clock()).Set(1767229200);
    MemoryAnalytics analytics;
    analytics.Log("NEW_LAND", {{"landType", "광산"}});
    analytics.Log("levelFail");
    ASSERT_EQ(analytics.Lines().size(), 2u);
    EXPECT_EQ(analytics.Lines()[0], R"({"time":1767229200,"event":"NEW_LAND","params":{"landType":"광산"}})");
    // Lines are searched as written, so the quotes make this match the whole name and not a part
    // of a longer one.
    EXPECT_TRUE(analytics.Contains("\"levelFail\""));
    EXPECT_FALSE(analytics.Contains("levelStart"));
    analytics.ClearLines();
    EXPECT_TRUE(analytics.Lines().empty());
}

TEST_F(AnalyticsTest, TheFileGetsOneLinePerEventAppendedAfterEarlierRuns) {
    std::filesystem::path file = directory.Path() / FileAnalytics::FILE_NAME;
    TempDirectory::WriteFile(file, "{\"earlier\":\"run\"}\n");
    {
        FileAnalytics analytics(file);
        analytics.Log("levelStart", {{"level", "2"}});
        analytics.Log("tutorialComplete", {{"note", "line\nbreak"}});
        EXPECT_EQ(analytics.Lines().size(), 2u) << "only this run's events are in memory";
        // The file is read while the analytics object still holds it, so each line must have
        // reached it by the time Log returns. The break inside the note is escaped and doesn't
        // split its line.
        EXPECT_EQ(TempDirectory::ReadFile(file),
                  "{\"earlier\":\"run\"}\n" + analytics.Lines()[0] + "\n" + analytics.Lines()[1] + "\n");
    }
}

TEST_F(AnalyticsTest, AFileThatCannotBeOpenedLeavesEventsInMemory) {
    // The folder "missing" was never made, so opening fails. That is reported in the log, and
    // events are still taken.
    FileAnalytics analytics(directory.Path() / "missing" / FileAnalytics::FILE_NAME);
    EXPECT_TRUE(Log::Contains("analytics"));
    analytics.Log("levelQuit");
    EXPECT_TRUE(analytics.Contains("levelQuit"));
}

} // namespace
} // namespace engine
