// The game killed at each commit of one play-through in turn: every state it leaves holds its values whole
// (a purchase with its price, a heart with its due time, a win with its rewards, the reward box with its
// reward, a board with its texts), and holds everything saved before the action it died in.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/GameApp.h"
#include "app/script/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/services/Services.h"
#include "engine/store/SqliteDatabase.h"
#include "tests/engine/store/FaultyDisk.h"
#include "tests/engine/store/TempDirectory.h"

namespace {

// Spends and earns every kind of value: the heart shop, the reward box, a stage started with a heart, the item
// shop, a stage won with three stars and its reward. A pause after each value the game keeps in memory until the
// next save (the box opening, the stage's items), so that every action is saved by the end of its line.
// The attacks and re-rolls of the win are planned for seed 3.
constexpr const char* PLAY_THROUGH = R"(pref set "Level 1" 1
pref set "LevelStar 1" 3
save set diamondAmount 170
save set backgroundIndexByLevel2 0
scene "Map System"
wait 1
pause
resume
press "Heart Shop Button"
wait 0.3
press "Large Heart Button"
frames 1
expect pref HeartAmount == 55
expect save diamondAmount == 50
press "Heart Shop Close Button"
wait 0.3
ads ready
press "Reward Box"
ad finish
frames 1
wait 2
press "Collect Button"
press "Level 2"
press "Start Button"
wait 1.5
expect "Stage Text" text == "Stage 2"
press "Gold Mine Button"
press "Buy 5 Button"
frames 1
expect save GOLD_MINE == 5
press "Item Shop Close Button"
press "Pause Button"
press "Map Button"
frames 1
save del blockByLevelType2
save del blockByLevelText2
seed 3
pref set currentLevelNumber 2
scene Level
wait 1.5
press die 3
press land 1 1
wait 0.1
press die 1
press die 6
press land 2 1
wait 0.1
press die 1
press die 2
press die 5
press land 3 1
wait 0.1
press die 1
press die 3
press die 4
press land 4 1
wait 0.1
press die 1
press land 1 2
wait 0.1
press "Money Area"
frames 1
press die 2
press die 5
press land 4 2
wait 0.1
press die 1
press die 3
press die 4
press land 4 3
wait 0.1
press "Money Area"
frames 1
press die 1
press die 2
press land 4 4
wait 0.5
expect "Statistics Controller" getStarCount == 3
wait 4
press "Result Map Button"
frames 1
expect scene == "Map System"
pause
)";

// The keys whose values belong together, what the player holds and has won, with what each reads as when missing
// (a stage's "Level" and "LevelStar" read as 0).
struct EconomyKey {
    const char* key;
    const char* missing;
};
constexpr EconomyKey ECONOMY[] = {
    {"pref HeartAmount", "5"},           {"pref HeartTargetTimeStamp", "0"}, {"pref IsPossibleReward", "0"},
    {"pref RewardTargetTimeStamp", "0"}, {"save diamondAmount", "0"},        {"save GOLD_MINE", "0"},
    {"save EXPLOSIVE_WAREHOUSE", "0"},
};

bool IsEconomy(const std::string& key) {
    for (const EconomyKey& economy : ECONOMY)
        if (key == economy.key) return true;
    return key.starts_with("pref Level ") || key.starts_with("pref LevelStar ");
}

// Every value of the file, as "pref KEY" or "save KEY" to its SQL text; the economy and each stage's board apart.
struct FileState {
    std::map<std::string, std::string> economy;
    std::map<std::string, std::string> boards; // "3": types and texts of stage 3

    bool operator==(const FileState&) const = default;
};

std::string Describe(const std::map<std::string, std::string>& values) {
    std::ostringstream out;
    for (const auto& [key, value] : values) out << "\n    " << key << " = " << value.substr(0, 60);
    return out.str();
}

FileState ReadFile(const std::filesystem::path& file) {
    FileState state;
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(handle);
        sqlite3_close(handle);
        return state;
    }
    for (const char* table : {"prefs", "saves"}) {
        sqlite3_stmt* statement = nullptr;
        std::string sql = std::string("SELECT key, quote(value) FROM ") + table;
        if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) continue;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::string key = std::string(table == std::string("prefs") ? "pref " : "save ") +
                              reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            std::string value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
            if (IsEconomy(key)) {
                state.economy[key] = value;
            } else if (key.starts_with("save blockByLevelType") || key.starts_with("save blockByLevelText")) {
                std::string stage = key.substr(std::string("save blockByLevelType").size());
                state.boards[stage] += (key.starts_with("save blockByLevelType") ? "types " : "texts ") + value + " ";
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(handle);
    // a value written as it reads when missing changes nothing the game shows
    for (const EconomyKey& economy : ECONOMY) state.economy.try_emplace(economy.key, economy.missing);
    std::erase_if(state.economy,
                  [](const auto& entry) { return entry.second == "0" && entry.first.starts_with("pref Level"); });
    return state;
}

std::vector<std::string> Lines(const char* script) {
    std::vector<std::string> lines;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// One play-through in a fresh data directory. With a kill point, it ends after the line in which the disk died.
struct Played {
    int failedLines = 0;
    int commits = 0;
    // The line the game died in; none when it lived to the end.
    std::optional<size_t> diedIn;
    // What the file held before the first line and after each line (while the disk worked).
    std::vector<FileState> afterLine;
    FileState left;
};

Played Play(int killAtCommit) {
    Played played;
    TempDirectory directory;
    std::filesystem::path file = directory.Path() / engine::SqliteDatabase::FILE_NAME;
    {
        FaultyDisk disk(FaultyDisk::Call::WRITE, SQLITE_IOERR_WRITE);
        disk.FailWritesFromCommit(killAtCommit);
        AppOptions options;
        options.headless = true;
        options.script = "kill points";
        options.dataDir = directory.Path().string();
        SetUpGame(options, directory.Path());
        std::ostringstream out, err;
        script::ScriptRunner runner(out, err, nullptr);
        played.afterLine.push_back(ReadFile(file));
        std::vector<std::string> lines = Lines(PLAY_THROUGH);
        for (size_t i = 0; i < lines.size(); ++i) {
            if (runner.RunSource(lines[i]) != 0) ++played.failedLines;
            if (disk.Failing()) {
                played.diedIn = i;
                break;
            }
            played.afterLine.push_back(ReadFile(file));
        }
        played.commits = disk.Commits();
        if (played.failedLines > 0 && !played.diedIn) ADD_FAILURE() << out.str() << err.str();
        // the process is gone: nothing of it reaches the file any more, and the database closes before the disk
        engine::Engine::Reset();
        engine::Engine::ClearFrameHooks();
        engine::Services::InstallDefaults();
    }
    played.left = ReadFile(file);
    return played;
}

TEST(KillPointsTest, EveryCommitOfAPlayThroughLeavesWholeValuesAndEverythingSavedBefore) {
    Played whole = Play(0);
    ASSERT_EQ(whole.failedLines, 0) << "the play-through itself must hold";
    ASSERT_GT(whole.commits, 10);
    const std::vector<std::string> lines = Lines(PLAY_THROUGH);
    for (int commit = 1; commit <= whole.commits; ++commit) {
        Played killed = Play(commit);
        ASSERT_TRUE(killed.diedIn.has_value()) << "commit " << commit << " was never reached";
        size_t line = *killed.diedIn;
        SCOPED_TRACE("killed at commit " + std::to_string(commit) + ", in line " + std::to_string(line + 1) + ": " +
                     lines[line]);
        // the file as it was before that line's action, or with the action saved whole
        const FileState& before = whole.afterLine[line];
        const FileState& after = whole.afterLine[line + 1];
        EXPECT_TRUE(killed.left.economy == before.economy || killed.left.economy == after.economy)
            << "left:" << Describe(killed.left.economy) << "\n  before the line:" << Describe(before.economy)
            << "\n  after it:" << Describe(after.economy);
        EXPECT_TRUE(killed.left.boards == before.boards || killed.left.boards == after.boards)
            << "boards left:" << Describe(killed.left.boards) << "\n  before the line:" << Describe(before.boards)
            << "\n  after it:" << Describe(after.boards);
    }
}

} // namespace
