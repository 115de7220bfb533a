/*
 * Checks the log's two outputs: a copy of the lines held in memory and a file that can be opened
 * and closed. Tests write lines through the static log calls, then compare the copy with what the
 * file in a temporary directory holds. The two work apart from each other, so the copy may be
 * bounded or off while the file gets every line, and the copy goes on when no file is open.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/Log.h"
#include "engine/services/Services.h"
#include "tests/engine/store/TempDirectory.h"

namespace engine {
namespace {

class LogTest : public testing::Test {
protected:
    void SetUp() override { Services::InstallDefaults(); }
    // The log's state is static and outlives a test. The file is closed while its directory still
    // exists, as members are destroyed after this, and the capture is turned back on for tests
    // that bounded it or switched it off.
    void TearDown() override {
        Log::CloseFile();
        Log::SetCapture(true);
    }

    [[nodiscard]] std::vector<std::string> FileLines() const {
        std::istringstream in(TempDirectory::ReadFile(directory.Path() / Log::FILE_NAME));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    TempDirectory directory;
};

TEST_F(LogTest, LinesAreCapturedWithTheirLevel) {
    Log::Info("heart updated");
    Log::Warn("3:dialogueTurn");
    Log::Error("마왕성");
    EXPECT_EQ(Log::Lines(), (std::vector<std::string>{"[INFO] heart updated", "[WARN] 3:dialogueTurn", "[ERROR] 마왕성"}));
    EXPECT_TRUE(Log::Contains("dialogueTurn"));
    Log::ClearCapture();
    EXPECT_TRUE(Log::Lines().empty());
    EXPECT_FALSE(Log::Contains("heart"));
}

TEST_F(LogTest, TheCopyKeepsTheNewestLinesWithinItsBoundAndNoneWhileOff) {
    Log::SetCapture(true, 40); // three lines of 13 bytes
    for (int i = 0; i < 10; ++i) Log::Info("line " + std::to_string(i));
    EXPECT_EQ(Log::Lines(), (std::vector<std::string>{"[INFO] line 7", "[INFO] line 8", "[INFO] line 9"}));
    EXPECT_FALSE(Log::Contains("line 6"));

    ASSERT_TRUE(Log::OpenFile(directory.Path() / Log::FILE_NAME));
    // Switching the copy off also drops what it held.
    Log::SetCapture(false);
    EXPECT_TRUE(Log::Lines().empty());
    Log::Info("off the copy");
    EXPECT_FALSE(Log::Contains("off the copy"));
    std::vector<std::string> file = FileLines();
    ASSERT_EQ(file.size(), 1u);
    EXPECT_NE(file[0].find("[INFO] off the copy"), std::string::npos) << "the file gets every line still";

    Log::SetCapture(true);
    Log::Info("on again");
    EXPECT_EQ(Log::Lines(), (std::vector<std::string>{"[INFO] on again"}));
}

// The UTC time as the system's calendar has it, to the second.
std::string UtcStamp(std::time_t at) {
    std::tm parts{};
    gmtime_r(&at, &parts);
    // The stamp is always 19 characters here, so it fits with its terminator.
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &parts);
    return buffer;
}

TEST_F(LogTest, TheFileGetsLinesFromWhenItIsOpenedOnEachStampedWithTheUtcTime) {
    Log::Info("before the data directory is known");
    ASSERT_TRUE(Log::OpenFile(directory.Path() / Log::FILE_NAME));
    // The clock is read on both sides of the call, as the second may turn over in between; the
    // stamp has to match one of the two.
    std::time_t before = std::time(nullptr);
    Log::Info("heart updated");
    std::time_t after = std::time(nullptr);
    Log::CloseFile();
    Log::Info("after closing");
    auto lines = FileLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].ends_with(" [INFO] heart updated")) << lines[0];
    std::string stamp = lines[0].substr(0, lines[0].find(" [INFO]"));
    EXPECT_TRUE(stamp == UtcStamp(before) || stamp == UtcStamp(after)) << stamp << " at " << UtcStamp(before);
    // The copy has all three lines, those from before opening and after closing too.
    EXPECT_EQ(Log::Lines().size(), 3u);
}

TEST_F(LogTest, AnUnopenableFileIsReportedAndLoggingGoesOn) {
    // The parent folder doesn't exist. Opening must report that by returning false and leave the
    // copy working.
    EXPECT_FALSE(Log::OpenFile(directory.Path() / "missing" / Log::FILE_NAME));
    Log::Info("still here");
    EXPECT_TRUE(Log::Contains("still here"));
}

TEST_F(LogTest, ConcurrentWritersNeverMixLines) {
    ASSERT_TRUE(Log::OpenFile(directory.Path() / Log::FILE_NAME));
    constexpr int THREADS = 8;
    constexpr int LINES = 200;
    std::vector<std::thread> writers;
    for (int t = 0; t < THREADS; ++t) {
        // The writer's number is captured by value, since the loop changes it while the threads
        // run.
        writers.emplace_back([t] {
            for (int i = 0; i < LINES; ++i) {
                Log::Info("writer " + std::to_string(t) + " line " + std::to_string(i) + " " + std::string(100, 'x'));
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    Log::CloseFile();
    // All 1600 lines, of up to 125 bytes each, have to fit the default bound, about 200 kB, or
    // this count falls short.
    EXPECT_EQ(Log::Lines().size(), size_t{THREADS * LINES});
    auto lines = FileLines();
    ASSERT_EQ(lines.size(), size_t{THREADS * LINES});
    for (const std::string& line : lines) {
        // A line cut short would lose its tail of x's, and two run together would name a writer
        // twice.
        ASSERT_TRUE(line.ends_with(std::string(100, 'x'))) << line;
        ASSERT_EQ(line.find("writer"), line.rfind("writer")) << line;
    }
}

} // namespace
} // namespace engine
