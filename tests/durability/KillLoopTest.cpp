// The game killed at random moments of a play-through: what it leaves on the disk must be what some prefix of
// the play-through's lines leaves, and no less than what had been committed just before the kill.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "app/AppOptions.h"
#include "app/GameApp.h"
#include "app/script/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/services/Services.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"
#include "engine/store/SqliteDatabase.h"
#include "tests/durability/StoreRows.h"
#include "tests/engine/store/TempDirectory.h"

extern char** environ;

namespace {

using durability::StoreRows;
using Clock = std::chrono::steady_clock;

const std::string SCRIPT = std::string(DICESIEGE_SOURCE_DIR) + "/tests/durability/kill_loop.script";
// the moves of the script's stage are planned for this seed
constexpr uint64_t SCRIPT_SEED = 3;
constexpr unsigned KILL_SEED = 20270104;
constexpr int DEFAULT_KILLS = 200;

int KillCount() {
    // a longer run: DICESIEGE_KILLS=5000
    const char* asked = std::getenv("DICESIEGE_KILLS");
    int kills = asked != nullptr ? std::atoi(asked) : 0;
    return kills > 0 ? kills : DEFAULT_KILLS;
}

std::filesystem::path Database(const std::filesystem::path& dataDir) {
    return dataDir / engine::SqliteDatabase::FILE_NAME;
}

// The stores after every line of the script, played in this process exactly as the game binary plays it.
struct Reference {
    std::vector<StoreRows> states;  // states[0]: before the first line; the last: after the game closed
    std::vector<std::string> steps; // what led to each state
    // Every state the file held, in order: the states after the lines and those between two commits of one line,
    // which may equal a later line's state. moments[lineMoment[i]] is states[i].
    std::vector<StoreRows> moments;
    std::vector<size_t> lineMoment;
};

Reference PlayReference() {
    Reference reference;
    TempDirectory data;
    AppOptions options;
    options.headless = true;
    options.script = SCRIPT;
    options.dataDir = data.Path().string();
    options.seed = SCRIPT_SEED;
    SetUpGame(options, data.Path());
    auto read = [&] {
        StoreRows rows;
        std::string error;
        EXPECT_TRUE(durability::ReadStoreRows(Database(data.Path()), rows, error, true)) << error;
        return rows;
    };
    auto record = [&](const std::string& step) {
        reference.states.push_back(read());
        reference.steps.push_back(step);
        reference.lineMoment.push_back(reference.moments.size());
        reference.moments.push_back(reference.states.back());
    };
    engine::SqliteDatabase::ObserveCommits([&] { reference.moments.push_back(read()); });
    record("start-up");
    std::ostringstream out, err;
    script::ScriptRunner runner(out, err, nullptr);
    runner.ObserveLines(
        [&](const script::Line& line) { record("line " + std::to_string(line.number) + ": " + line.text); });
    EXPECT_EQ(runner.RunFile(SCRIPT), 0) << out.str() << err.str();
    engine::Services::Preferences().Flush();
    engine::Services::Saves().Flush();
    engine::Engine::Reset();
    engine::SqliteDatabase::ObserveCommits(nullptr);
    record("closed");
    return reference;
}

// Lines of difference between two states, for a message.
std::string Difference(const StoreRows& got, const StoreRows& want) {
    std::string lines;
    for (const auto& [key, value] : got) {
        auto other = want.find(key);
        if (other == want.end())
            lines += "  " + key + " = " + value + " (not there after that line)\n";
        else if (other->second != value)
            lines += "  " + key + " = " + value + " (" + other->second + " after that line)\n";
    }
    for (const auto& [key, value] : want)
        if (!got.count(key)) lines += "  " + key + " missing (" + value + " after that line)\n";
    return lines;
}

size_t DifferenceSize(const StoreRows& a, const StoreRows& b) {
    size_t count = 0;
    for (const auto& [key, value] : a) count += !b.count(key) || b.at(key) != value;
    for (const auto& [key, value] : b) count += !a.count(key);
    return count;
}

// The last index holding this state, or -1.
int LastIndexOf(const Reference& reference, const StoreRows& rows) {
    for (int i = static_cast<int>(reference.states.size()) - 1; i >= 0; --i)
        if (reference.states[i] == rows) return i;
    return -1;
}

std::string NearestStep(const Reference& reference, const StoreRows& rows) {
    size_t best = 0;
    for (size_t i = 1; i < reference.states.size(); ++i)
        if (DifferenceSize(rows, reference.states[i]) < DifferenceSize(rows, reference.states[best])) best = i;
    return "nearest: after " + reference.steps[best] + "\n" + Difference(rows, reference.states[best]);
}

// The step during which the file first held this state: a line's state is first held at the end of that line or,
// when a commit of an earlier line leaves the same rows, already during that earlier line.
std::string StepOf(const Reference& reference, size_t moment) {
    auto line = std::lower_bound(reference.lineMoment.begin(), reference.lineMoment.end(), moment);
    size_t index = static_cast<size_t>(line - reference.lineMoment.begin());
    if (*line == moment) return reference.steps[index];
    return "a commit during " + reference.steps[index];
}

// What a kill left (after) against what was committed just before it (before, when it was read): empty when the
// saves hold a line's state that the game reaches no earlier than the committed one, else the fault.
std::string Judge(const Reference& reference, const StoreRows* before, const StoreRows& after) {
    int reached = LastIndexOf(reference, after);
    if (reached < 0) return "half applied: the saves hold no prefix's state\n" + NearestStep(reference, after);
    if (before == nullptr) return "";
    if (LastIndexOf(reference, *before) < 0)
        return "half applied while it ran: a committed state no prefix gives\n" + NearestStep(reference, *before);
    // the first moment the file held what was committed, against the last it holds what the kill left
    const auto& moments = reference.moments;
    size_t committed = static_cast<size_t>(std::find(moments.begin(), moments.end(), *before) - moments.begin());
    size_t left =
        moments.size() - 1 - static_cast<size_t>(std::find(moments.rbegin(), moments.rend(), after) - moments.rbegin());
    if (left >= committed) return "";
    return "lost: back at " + reference.steps[static_cast<size_t>(reached)] + " after " + StepOf(reference, committed) +
           " had been committed\n";
}

pid_t StartGame(const std::filesystem::path& dataDir, const std::string& script) {
    std::string seed = std::to_string(SCRIPT_SEED), dir = dataDir.string();
    std::vector<const char*> argv = {DICESIEGE_BINARY, "--headless", "--script",   script.c_str(), "--data-dir",
                                     dir.c_str(),      "--seed",     seed.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, DICESIEGE_BINARY, &actions, nullptr, const_cast<char* const*>(argv.data()), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int WaitFor(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// A play-through in small: line 2's first commit leaves what line 3 leaves (a heart spent before its stage's
// board is saved, and the board of line 3 deleted again), so a state first read during line 2 is committed early.
TEST(KillLoopJudge, TellsALostCommitFromAStateHeldEarlierThanItsLine) {
    const StoreRows start{}, shop{{"saves diamondAmount", "50"}};
    const StoreRows spent{{"saves diamondAmount", "50"}, {"prefs HeartAmount", "4"}};
    const StoreRows board{{"saves diamondAmount", "50"}, {"prefs HeartAmount", "4"}, {"saves blockByLevelType2", "x"}};
    const StoreRows half{{"prefs HeartAmount", "4"}};
    Reference reference;
    reference.states = {start, shop, board, spent};
    reference.steps = {"start-up", "line 1", "line 2", "line 3"};
    reference.moments = {start, shop, spent, board, spent};
    reference.lineMoment = {0, 1, 3, 4};
    struct Case {
        const char* name;
        std::optional<StoreRows> before;
        StoreRows after;
        const char* fault; // the start of the message, empty when the kill left what it may
    };
    const Case CASES[] = {
        {"nothing read before the kill", std::nullopt, board, ""},
        {"the state of a line, read at that line", shop, board, ""},
        {"read during line 2, left after it", spent, board, ""},
        {"read and left at the same line", spent, spent, ""},
        {"an earlier line's state left", board, shop, "lost: back at line 1 after line 2"},
        {"left before what was read during line 2", spent, shop, "lost: back at line 1 after a commit during line 2"},
        {"a state no line leaves", shop, half, "half applied: "},
        {"a state no line leaves, read while it ran", half, board, "half applied while it ran"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        std::string fault = Judge(reference, c.before ? &*c.before : nullptr, c.after);
        if (std::string(c.fault).empty())
            EXPECT_EQ(fault, "");
        else
            EXPECT_TRUE(fault.starts_with(c.fault)) << fault;
    }
}

class KillLoop : public ::testing::Test {
protected:
    void SetUp() override { reference = PlayReference(); }
    Reference reference;
};

TEST_F(KillLoop, EveryKillLeavesTheSavesOfAPrefixOfThePlayThrough) {
    ASSERT_GT(reference.states.size(), 10u);
    // unkilled, the game binary ends where the reference does: the two play the same game
    TempDirectory whole;
    auto started = Clock::now();
    pid_t pid = StartGame(whole.Path(), SCRIPT);
    ASSERT_GT(pid, 0);
    int status = WaitFor(pid);
    auto runTime = Clock::now() - started;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the script failed in the game binary";
    StoreRows finished;
    std::string error;
    ASSERT_TRUE(durability::ReadStoreRows(Database(whole.Path()), finished, error)) << error;
    ASSERT_EQ(finished, reference.states.back()) << Difference(finished, reference.states.back());

    // after a kill the game opens the saves as they are, and finds nothing to move aside
    TempDirectory scripts;
    const std::string opener = (scripts.Path() / "open.script").string();
    TempDirectory::WriteFile(opener,
                             "expect log !contains \"moved it to\"\n"
                             "expect log !contains \"kept in memory only\"\n");

    std::mt19937 random(KILL_SEED);
    auto longest = std::chrono::duration_cast<std::chrono::microseconds>(runTime);
    std::uniform_int_distribution<long long> moment(0, longest.count());
    const int kills = KillCount();
    int finishedFirst = 0, caught = 0;
    std::set<int> statesSeen;
    std::string failures;
    for (int round = 0; round < kills; ++round) {
        TempDirectory data;
        auto delay = std::chrono::microseconds(moment(random));
        pid = StartGame(data.Path(), SCRIPT);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(delay);
        // what is committed now must still be there after the kill
        // read twice and kept only when both agree: a read beside the running game has once come back torn
        StoreRows before, again;
        bool sawBefore =
            std::filesystem::exists(data.Path() / (std::string(engine::SqliteDatabase::FILE_NAME) + "-wal")) &&
            durability::ReadStoreRows(Database(data.Path()), before, error, true) &&
            durability::ReadStoreRows(Database(data.Path()), again, error, true) && before == again;
        int exited = 0;
        if (waitpid(pid, &exited, WNOHANG) == pid) {
            ++finishedFirst;
        } else {
            kill(pid, SIGKILL);
            WaitFor(pid);
        }
        StoreRows after;
        std::string where = "kill " + std::to_string(round) + " after " + std::to_string(delay.count()) + " us: ";
        if (!durability::ReadStoreRows(Database(data.Path()), after, error)) {
            failures += where + error + "\n";
            ++caught;
            continue;
        }
        int reached = LastIndexOf(reference, after);
        if (std::string fault = Judge(reference, sawBefore ? &before : nullptr, after); !fault.empty()) {
            failures += where + fault;
            ++caught;
        } else {
            statesSeen.insert(reached);
            pid_t open = StartGame(data.Path(), opener);
            ASSERT_GT(open, 0);
            int opened = WaitFor(open);
            StoreRows reopened;
            if (!WIFEXITED(opened) || WEXITSTATUS(opened) != 0) {
                failures += where + "the game did not open the saves left after " + reference.steps[reached] + "\n";
                ++caught;
            } else if (!durability::ReadStoreRows(Database(data.Path()), reopened, error) || reopened != after) {
                failures += where + "opening the saves changed them\n" + Difference(reopened, after);
                ++caught;
            }
        }
    }
    std::cout << kills << " kills over " << longest.count() / 1000 << " ms runs: " << finishedFirst
              << " after the end, " << statesSeen.size() << " of " << reference.states.size() << " states reached, "
              << caught << " faults\n";
    EXPECT_EQ(caught, 0) << failures;
}

} // namespace
