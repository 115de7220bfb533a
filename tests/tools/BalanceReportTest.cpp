/*
 * Runs the balance tool on a few stages and checks what it reports: the CSV files, the page drawn
 * in a browser, the flags and averages, and the progress line. The fixture plays the stages once
 * for the whole suite and writes the report to a temporary folder, which its tests then read. The
 * tests outside the fixture need no play, as they feed made-up records and counts straight to the
 * functions that work out the figures and the text.
 */
#include "tools/balance/BalanceReport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Engine.h"
#include "tools/balance/ProgressBar.h"

namespace {

// Splits at every comma, with no notion of quotes, so a cell holding a comma would count as two. A
// file that cannot be opened gives no rows, which the row counts in the tests then catch.
std::vector<std::vector<std::string>> ReadCsv(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream cellsOf(line);
        std::string cell;
        while (std::getline(cellsOf, cell, ',')) cells.push_back(cell);
        // getline yields nothing after a final comma, so "a,b," would come out as two cells; the
        // empty third is added here to keep the row as long as the header.
        if (!line.empty() && line.back() == ',') cells.emplace_back();
        rows.push_back(cells);
    }
    return rows;
}

// Stages 2 to 7, a few plays each.
Balance::Options SmallRun(int workers) {
    // Only the number of workers differs between callers. The seed and the plays stay fixed, so
    // two results can be compared.
    Balance::Options options;
    options.firstStage = 2;
    options.lastStage = 7;
    options.plays = 8;
    options.seed = 11;
    options.workers = workers;
    return options;
}

class BalanceReportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id in the name keeps test processes running at the same time out of each
        // other's folder.
        folder = std::filesystem::temp_directory_path() / ("balance-test-" + std::to_string(getpid()));
        // Three workers here, against the one of SameSeedSameReport, which compares its own run
        // with this result.
        result = Balance::Run(SmallRun(3));
        std::string error;
        ASSERT_TRUE(BalanceReport::Write(result, folder, error)) << error;
        engine::Engine::Reset();
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(folder); }

    static inline std::filesystem::path folder;
    static inline BalanceResult result;
};

TEST_F(BalanceReportTest, TheCsvHasOneRowPerStageWithFiguresInRange) {
    auto rows = ReadCsv(folder / BalanceReport::STAGES_CSV);
    // The header, then stages 2 to 7.
    ASSERT_EQ(rows.size(), 1u + 6);
    const std::vector<std::string>& header = rows[0];
    // Cells are found by header name, so the order of the columns is free to change.
    auto column = [&](const char* name) {
        return size_t(std::find(header.begin(), header.end(), name) - header.begin());
    };
    for (size_t r = 1; r < rows.size(); ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        const auto& row = rows[r];
        ASSERT_EQ(row.size(), header.size());
        // Rows follow the stages in order from stage 2, so row 1 is stage 2 and row 6 is stage 7.
        EXPECT_EQ(std::stoi(row[column("stage")]), int(r) + 1);
        int width = std::stoi(row[column("width")]);
        EXPECT_GE(width, 4);
        EXPECT_LE(width, 8);
        EXPECT_EQ(std::stoi(row[column("plays")]), 8);
        for (const char* share : {"win_rate", "stars_1", "stars_2", "stars_3", "perfect_share", "stuck_share"}) {
            double v = std::stod(row[column(share)]);
            EXPECT_GE(v, 0) << share;
            EXPECT_LE(v, 1) << share;
        }
        double won = std::stod(row[column("win_rate")]);
        // Star shares and turn figures are taken over won plays, so a stage without a win has none
        // to check.
        if (won > 0) {
            double stars = std::stod(row[column("stars_1")]) + std::stod(row[column("stars_2")]) +
                           std::stod(row[column("stars_3")]);
            // Shares read back from text need not add up to exactly 1: three thirds written as
            // 0.333 make 0.999.
            EXPECT_NEAR(stars, 1, 0.002);
            int median = std::stoi(row[column("turns_median")]), p90 = std::stoi(row[column("turns_p90")]);
            EXPECT_GT(median, 0);
            EXPECT_LE(median, p90);
        }
        for (const char* flag : {"three_stars_out_of_reach", "easier_than_before"})
            EXPECT_TRUE(row[column(flag)] == "0" || row[column(flag)] == "1") << flag;
    }
    auto effects = ReadCsv(folder / BalanceReport::EFFECTS_CSV);
    EXPECT_EQ(effects.size(), 1u + 10) << "two board items and eight special lands";
}

// No stage is played: the records are made up to match the jobs, so each expected figure can be
// worked out by hand from the plans below.
TEST(BalanceFiguresTest, FlagsTheStagesOutOfLineAndPairsTheItemPlays) {
    Balance::Options o;
    o.firstStage = 2;
    o.lastStage = 4;
    o.plays = 4; // and one play with each board item
    std::vector<PlayJob> jobs = Balance::Jobs(o);
    // Six jobs a stage, 18 in all: four plain plays, one with a gold mine and one with an
    // explosive warehouse.
    ASSERT_EQ(jobs.size(), 3u * (4 + 1 + 1));
    // stage: plain plays won (of 4), their turns, their stars; the item plays' turns
    struct Plan {
        int won;
        int turns;
        int stars;
        int mineTurns;
        int warehouseTurns;
    };
    // One plan each for stages 2, 3 and 4, looked up by stage - 2. A job added for another stage
    // needs a plan here too.
    const Plan plans[] = {{4, 20, 3, 18, 12}, {2, 25, 2, 25, 20}, {4, 24, 2, 20, 30}};
    std::vector<PlayRecord> records;
    std::map<int, int> plainSeen;
    for (const PlayJob& job : jobs) {
        const Plan& plan = plans[job.stage - 2];
        PlayRecord r;
        r.stage = job.stage;
        r.seed = job.seed;
        r.placed[0] = 16;
        bool plain = job.options.goldMines == 0 && job.options.explosiveWarehouses == 0;
        // Numbers the plain plays within their stage, so that the first plan.won of them are wins.
        // Stage 3 has 2, so k = 0 and 1 win while 2 and 3 lose; item plays are always won.
        int k = plain ? plainSeen[job.stage]++ : 0;
        r.won = !plain || k < plan.won;
        r.turns = plain ? plan.turns : job.options.goldMines ? plan.mineTurns : plan.warehouseTurns;
        r.stars = r.won ? plan.stars : 0;
        records.push_back(r);
    }
    BalanceResult result = Balance::Figures(o, jobs, records);
    ASSERT_EQ(result.stages.size(), 3u);
    EXPECT_EQ(result.stages[0].width, 4);
    EXPECT_FALSE(result.stages[0].threeStarsOutOfReach);
    // Stage 3's best win has 2 stars, while stage 2 has wins with 3.
    EXPECT_TRUE(result.stages[1].threeStarsOutOfReach);
    EXPECT_FALSE(result.stages[1].easierThanBefore) << "harder: fewer wins";
    EXPECT_TRUE(result.stages[2].easierThanBefore) << "twice the wins in fewer turns than stage 3";
    // the item play shares its seed with the first plain play of its stage
    EXPECT_DOUBLE_EQ(result.stages[0].goldMineTurns, -2);
    // The figure is turns with the item less turns without, so below zero means turns saved: 12 -
    // 20 = -8 here, and 30 - 24 = 6 more at stage 4.
    EXPECT_DOUBLE_EQ(result.stages[0].explosiveWarehouseTurns, -8);
    EXPECT_DOUBLE_EQ(result.stages[2].explosiveWarehouseTurns, 6);
    EXPECT_EQ(result.effects[0].name, "gold mine 황금 광산");
    // The mean of the three stages' differences: 18 - 20, 25 - 25 and 20 - 24, which gives -2. A
    // stage where the item changes nothing still counts.
    EXPECT_NEAR(result.effects[0].turns, (-2 + 0 - 4) / 3.0, 1e-9);
    EXPECT_EQ(result.effects[0].stages, 3);
}

TEST_F(BalanceReportTest, SameSeedSameReport) {
    EXPECT_EQ(result.stages.size(), 6u);
    // One worker against the fixture's three: the split of the work must not show in the figures
    // either.
    BalanceResult again = Balance::Run(SmallRun(1));
    EXPECT_EQ(BalanceReport::StagesCsv(again), BalanceReport::StagesCsv(result));
    engine::Engine::Reset();
}

// The page in headless Chromium: every chart laid out with its bars (the page counts them once loaded).
TEST_F(BalanceReportTest, ThePageDrawsItsChartsInABrowser) {
    const char* chromium = "/usr/bin/chromium";
    if (!std::filesystem::exists(chromium)) GTEST_SKIP() << "no chromium";
    // Kept in the report's folder, so the suite's teardown removes it with the rest.
    std::filesystem::path dom = folder / "dom.html";
    std::string command = std::string(chromium) + " --headless --no-sandbox --disable-gpu --dump-dom file://" +
                          (folder / BalanceReport::PAGE).string() + " > " + dom.string() + " 2>/dev/null";
    // The shell returns the browser's exit status, so a browser that fails stops the test before
    // its output is read.
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(dom);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("data-charts-drawn=\"4\""), std::string::npos) << text.substr(0, 400);
}

TEST(ProgressBarTest, SaysStagesPlaysASecondAndTimeLeft) {
    // The bar follows the plays, not the stages: 500 of 2000 is a quarter of 30 marks, 7.5 rounded
    // to 8, where 12 of 59 stages would give 6. 500 plays in 2 seconds is 250 a second, so the
    // 1500 left take 6 seconds.
    EXPECT_EQ(ProgressBar::Line(12, 59, 500, 2000, 2.0),
              "[########----------------------]  12/59 stages    250 plays/s   0:06 left");
    // Once all is done the time is the time spent, 65 seconds as 1:05, and 2000 / 65 = 30.8 plays
    // a second shows as 31.
    EXPECT_EQ(ProgressBar::Line(59, 59, 2000, 2000, 65.0),
              "[##############################]  59/59 stages     31 plays/s   1:05 in all");
}

} // namespace
