/*
 * The command line of the bot tools. RunToolCommand turns the arguments into a map of flags and
 * passes it to the function for bot, soak or balance; each checks flag names and ranges before any
 * play starts, then runs the plays and prints the figures. Errors go to stderr and results to
 * stdout. The exit code is 2 for a bad command line, 1 for a soak that failed or a report that
 * could not be written, and 0 otherwise.
 */
#include "tools/bot/ToolCommands.h"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>

#include "engine/services/Log.h"
#include "tools/balance/Balance.h"
#include "tools/balance/BalanceReport.h"
#include "tools/balance/ProgressBar.h"
#include "tools/bot/BotRun.h"
#include "tools/bot/Soak.h"

namespace {

constexpr const char* USAGE =
    "usage: dicesiege bot --stage N --plays K [--seed S] [--jobs J]\n"
    "       dicesiege soak [--plays K] [--seed S]\n"
    "       dicesiege balance --stages A-B --plays K --out DIR [--seed S] [--jobs J]\n";

// "--name value" pairs; false with a message for anything else.
bool ParseFlags(int argc, const char* const* argv, std::map<std::string, std::string>& flags, std::string& error) {
    // Flags start after the program and the command. In "dicesiege bot --stage 5 --plays" the last
    // name has no value after it and is refused.
    for (int i = 2; i < argc; i += 2) {
        std::string name = argv[i];
        if (name.rfind("--", 0) != 0 || i + 1 >= argc) {
            error = "expected --flag value, got " + name;
            return false;
        }
        // A flag given twice keeps its last value.
        flags[name.substr(2)] = argv[i + 1];
    }
    return true;
}

// A flag not given is no error: out keeps the caller's default. It is also untouched when the text
// is refused. T is deduced from out, low and high together, which is why callers write uint64_t(0)
// for a seed.
template <class T>
bool Number(const std::map<std::string, std::string>& flags, const std::string& name, T& out, T low, T high,
            std::string& error) {
    auto found = flags.find(name);
    if (found == flags.end()) return true;
    const std::string& text = found->second;
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "12x" stops early and is refused, and so are an empty
    // text, one too large for T and a minus sign on an unsigned flag.
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        error = "--" + name + " wants a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                ", got " + text;
        return false;
    }
    out = value;
    return true;
}

// Stops at the first unknown flag in name order, since the map is sorted.
bool OnlyKnown(const std::map<std::string, std::string>& flags, std::initializer_list<const char*> known,
               std::string& error) {
    for (const auto& [name, value] : flags)
        if (std::find_if(known.begin(), known.end(), [&](const char* k) { return name == k; }) == known.end()) {
            error = "unknown flag --" + name;
            return false;
        }
    return true;
}

// Takes a fraction: 0.256 gives "25.6 %".
std::string Percent(double share) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %%", share * 100);
    return text;
}

int Bot(const std::map<std::string, std::string>& flags) {
    std::string error;
    // 0 lies outside the ranges of stage and plays, so after parsing it can only mean that the
    // flag was not given.
    int stage = 0, plays = 0, jobs = 1;
    uint64_t seed = 0;
    if (!OnlyKnown(flags, {"stage", "plays", "seed", "jobs"}, error) ||
        !Number(flags, "stage", stage, 2, 100000, error) || !Number(flags, "plays", plays, 1, 10000000, error) ||
        !Number(flags, "seed", seed, uint64_t(0), UINT64_MAX, error) || !Number(flags, "jobs", jobs, 1, 1024, error)) {
        std::cerr << "dicesiege bot: " << error << "\n" << USAGE;
        return 2;
    }
    if (stage == 0 || plays == 0) {
        std::cerr << "dicesiege bot: --stage and --plays are needed\n" << USAGE;
        return 2;
    }
    BotSummary s = BotRun::Summarise(BotRun::Run(BotRun::StageJobs(stage, plays, seed), jobs));
    std::cout << "stage " << stage << ": " << s.plays << " plays, seed " << seed << "\n";
    std::cout << "win rate " << Percent(s.winRate) << "\n";
    // With no play won there are no turns to take a median of, so dashes are printed.
    if (s.won > 0)
        std::cout << "turns median " << s.turnsMedian << ", 90th percentile " << s.turnsP90 << "\n";
    else
        std::cout << "turns median -, 90th percentile -\n";
    std::cout << "stars 1: " << Percent(s.starShares[0]) << "  2: " << Percent(s.starShares[1])
              << "  3: " << Percent(s.starShares[2]) << "\n";
    std::cout << "perfect hits " << Percent(s.perfectShare) << " of captures\n";
    std::cout << "no-dice-no-coin " << Percent(s.stuckShare) << " of plays\n";
    if (s.refused > 0) std::cout << "moves the game refused: " << s.refused << "\n";
    return 0;
}

int SoakCommand(const std::map<std::string, std::string>& flags) {
    std::string error;
    int plays = 2000;
    uint64_t seed = 1;
    if (!OnlyKnown(flags, {"plays", "seed"}, error) || !Number(flags, "plays", plays, 1, 10000000, error) ||
        !Number(flags, "seed", seed, uint64_t(0), UINT64_MAX, error)) {
        std::cerr << "dicesiege soak: " << error << "\n" << USAGE;
        return 2;
    }
    constexpr int CHECKPOINT = 100;
    SoakResult r = Soak::Run(plays, seed, CHECKPOINT);
    std::cout << "soak: " << r.plays << " stages, " << r.won << " won, " << r.ruleBreaks << " rule breaks, "
              << r.refused << " moves refused\n";
    for (const std::string& rule : r.breaks) std::cout << "  broken: " << rule << "\n";
    bool memoryHeld = true;
    // With fewer plays than the checkpoint, or no figure from the system, memory is not judged and
    // memoryHeld stays true. The test also keeps the division from meeting 0.
    if (plays >= CHECKPOINT && r.peakKbAtCheckpoint > 0) {
        // From 50000 kB to 54000 kB is a growth of 0.08 and passes; 56000 kB gives 0.12 and fails
        // the soak.
        double growth = double(r.peakKbAtEnd) / double(r.peakKbAtCheckpoint) - 1;
        memoryHeld = growth <= 0.10;
        std::cout << "peak memory: " << r.peakKbAtCheckpoint << " kB after " << CHECKPOINT << ", " << r.peakKbAtEnd
                  << " kB after " << r.plays << " (" << Percent(growth) << ")\n";
    }
    // One broken rule or one refused move is enough to fail; stages lost are not counted against
    // it.
    return r.ruleBreaks == 0 && r.refused == 0 && memoryHeld ? 0 : 1;
}

// "A-B", or one stage "A".
bool ParseStages(const std::string& text, int& first, int& last) {
    // Without a dash, substr takes the whole text and b copies a, so "12" means 12 to 12. "5-"
    // leaves b empty and "2-5-7" leaves "5-7", and both are refused.
    size_t dash = text.find('-');
    std::string a = text.substr(0, dash), b = dash == std::string::npos ? a : text.substr(dash + 1);
    auto number = [](const std::string& t, int& out) {
        auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
        return ec == std::errc() && end == t.data() + t.size() && !t.empty();
    };
    // first and last may already be overwritten when this is false, so the caller must not go on
    // with them.
    return number(a, first) && number(b, last) && first >= 2 && first <= last && last <= 100000;
}

int BalanceCommand(const std::map<std::string, std::string>& flags) {
    std::string error;
    Balance::Options o;
    // Set before the flags are read, so --jobs replaces it. The stages and plays likewise keep the
    // values of Balance::Options when not given; only --out is required.
    o.workers = BotRun::Cores();
    if (!OnlyKnown(flags, {"stages", "plays", "out", "seed", "jobs"}, error) ||
        !Number(flags, "plays", o.plays, 1, 1000000, error) ||
        !Number(flags, "seed", o.seed, uint64_t(0), UINT64_MAX, error) ||
        !Number(flags, "jobs", o.workers, 1, 1024, error)) {
        std::cerr << "dicesiege balance: " << error << "\n" << USAGE;
        return 2;
    }
    auto stages = flags.find("stages");
    if (stages != flags.end() && !ParseStages(stages->second, o.firstStage, o.lastStage)) {
        std::cerr << "dicesiege balance: --stages wants A-B with 2 <= A <= B, got " << stages->second << "\n" << USAGE;
        return 2;
    }
    auto out = flags.find("out");
    if (out == flags.end() || out->second.empty()) {
        std::cerr << "dicesiege balance: --out is needed\n" << USAGE;
        return 2;
    }
    int stageCount = o.lastStage - o.firstStage + 1;
    // The job list is built here just for its length, the total the bar counts towards.
    int plays = int(Balance::Jobs(o).size());
    ProgressBar bar(stageCount, plays, stderr);
    BalanceResult result = Balance::Run(o, [&](int stagesDone, int done, int) { bar.Update(stagesDone, done); });
    bar.Finish(plays);
    // On failure error holds the reason, printed without the usage text, as the command line was
    // right.
    if (!BalanceReport::Write(result, out->second, error)) {
        std::cerr << "dicesiege balance: " << error << "\n";
        return 1;
    }
    std::cout << "balance: stages " << o.firstStage << " to " << o.lastStage << ", " << result.plays << " plays, in "
              << out->second << "/" << BalanceReport::PAGE << "\n";
    return 0;
}

} // namespace

bool IsToolCommand(std::string_view first) { return first == "bot" || first == "soak" || first == "balance"; }

// Needs argc of at least 2, as argv[1] is read at once.
int RunToolCommand(int argc, const char* const* argv) {
    // thousands of games: their log lines would bury the figures
    engine::Log::EchoToStderr(false);
    std::map<std::string, std::string> flags;
    std::string error;
    std::string command = argv[1];
    if (!ParseFlags(argc, argv, flags, error)) {
        std::cerr << "dicesiege " << command << ": " << error << "\n" << USAGE;
        return 2;
    }
    if (command == "bot") return Bot(flags);
    if (command == "balance") return BalanceCommand(flags);
    // Any command other than the two above ends up here, so callers should ask IsToolCommand
    // first.
    return SoakCommand(flags);
}
