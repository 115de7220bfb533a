/*
 * Measures a range of stages by having the bot play them many times. Jobs lists the plays,
 * BotRun::Run makes them, and Figures groups the records by stage and works out the figures and
 * effects. Figures matches records[k] to jobs[k], so both vectors must be in the same order. An
 * item's effect comes from pairs of plays sharing a seed, a special land's from won plays of one
 * stage that took it against those that did not. NaN marks a figure that could not be measured.
 */
#include "tools/balance/Balance.h"

#include <algorithm>
#include <map>

#include "solver/StagePosition.h"

namespace {

using Kind = StagePosition::Kind;

struct LandName {
    Kind kind;
    const char* name;
};
constexpr LandName SPECIAL_LANDS[] = {
    {Kind::MINE, "mine 광산"},         {Kind::DUNGEON, "dungeon 던전"},
    {Kind::ARMY, "mercenary 용병"},    {Kind::HORIZONTAL, "cavalry 기병대"},
    {Kind::VERTICAL, "air raid 공습"}, {Kind::BOMB, "bomb 폭탄"},
    {Kind::WIZARD, "wizard 마법사"},   {Kind::RELICS, "relics 유물"},
};
// a difference of means is only worth showing with a few plays on each side
constexpr int FEWEST_PLAYS = 3;

double Mean(const std::vector<double>& values) {
    double sum = 0;
    for (double v : values) sum += v;
    return values.empty() ? NAN : sum / double(values.size());
}

// The index starts at 1000000, away from the low play numbers that StageJobs passes to the same
// function.
uint64_t StageSeed(uint64_t seed, int stage) { return StagePlayer::PlaySeed(seed, 1000000 + stage); }

} // namespace

std::vector<PlayJob> Balance::Jobs(const Options& o) {
    std::vector<PlayJob> jobs;
    PlayOptions mine, warehouse;
    mine.goldMines = 1;
    warehouse.explosiveWarehouses = 1;
    for (int stage = o.firstStage; stage <= o.lastStage; ++stage) {
        // All three lists of a stage start from this one seed, so the item plays repeat the seeds
        // of the first plain plays. With 200 plays that makes 200 + 50 + 50 = 300 jobs, and every
        // item play has a plain partner.
        uint64_t seed = StageSeed(o.seed, stage);
        for (const PlayJob& job : BotRun::StageJobs(stage, o.plays, seed)) jobs.push_back(job);
        for (const PlayJob& job : BotRun::StageJobs(stage, ItemPlays(o.plays), seed, mine)) jobs.push_back(job);
        for (const PlayJob& job : BotRun::StageJobs(stage, ItemPlays(o.plays), seed, warehouse)) jobs.push_back(job);
    }
    return jobs;
}

BalanceResult Balance::Figures(const Options& o, const std::vector<PlayJob>& jobs,
                               const std::vector<PlayRecord>& records) {
    BalanceResult result;
    result.plays = int(records.size());
    result.seed = o.seed;
    // per stage: the plain plays, and those holding each item, by seed
    struct StagePlays {
        std::vector<PlayRecord> plain;
        std::map<uint64_t, PlayRecord> plainBySeed, mine, warehouse;
    };
    // Ordered by stage number, so the comparison with the stage before does not depend on the
    // order of the jobs.
    std::map<int, StagePlays> byStage;
    for (size_t k = 0; k < jobs.size() && k < records.size(); ++k) {
        StagePlays& s = byStage[jobs[k].stage];
        const PlayOptions& options = jobs[k].options;
        if (options.goldMines > 0)
            s.mine[jobs[k].seed] = records[k];
        else if (options.explosiveWarehouses > 0)
            s.warehouse[jobs[k].seed] = records[k];
        else {
            s.plain.push_back(records[k]);
            s.plainBySeed[jobs[k].seed] = records[k];
        }
    }
    auto itemTurns = [](const std::map<uint64_t, PlayRecord>& plain, const std::map<uint64_t, PlayRecord>& held) {
        std::vector<double> differences;
        for (const auto& [seed, with] : held) {
            // Only a pair won both ways counts. Won in 12 turns with the item and in 15 without
            // gives -3.
            auto without = plain.find(seed);
            if (without != plain.end() && with.won && without->second.won)
                differences.push_back(with.turns - without->second.turns);
        }
        return differences.empty() ? NAN : Mean(differences);
    };

    std::vector<std::vector<double>> landEffects(std::size(SPECIAL_LANDS));
    for (auto& [stage, s] : byStage) {
        StageFigures f;
        f.stage = stage;
        f.bot = BotRun::Summarise(s.plain);
        if (!s.plain.empty()) {
            // The placed counts add up to the area of a square board: 49 lands give a width of 7.
            int lands = 0;
            for (int n : s.plain.front().placed) lands += n;
            f.width = int(std::lround(std::sqrt(double(lands))));
        }
        f.goldMineTurns = itemTurns(s.plainBySeed, s.mine);
        f.explosiveWarehouseTurns = itemTurns(s.plainBySeed, s.warehouse);
        f.threeStarsOutOfReach = f.bot.starShares[2] == 0;
        if (!result.stages.empty()) {
            const StageFigures& before = result.stages.back();
            // When the stage before had no win its median is 0, which no real median could match,
            // so the turns test is passed over. A win rate going from 0.60 to 0.66 with an equal
            // median sets the flag.
            f.easierThanBefore = f.bot.won > 0 && f.bot.winRate >= before.bot.winRate + EASIER_BY &&
                                 (before.bot.won == 0 || f.bot.turnsMedian <= before.bot.turnsMedian);
        }
        result.stages.push_back(f);

        for (size_t l = 0; l < std::size(SPECIAL_LANDS); ++l) {
            std::vector<double> took, without;
            for (const PlayRecord& r : s.plain) {
                auto kind = size_t(SPECIAL_LANDS[l].kind);
                // A play whose board did not have the land says nothing about leaving it untaken.
                if (!r.won || r.placed[kind] == 0) continue;
                (r.taken[kind] > 0 ? took : without).push_back(r.turns);
            }
            if (int(took.size()) >= FEWEST_PLAYS && int(without.size()) >= FEWEST_PLAYS)
                landEffects[l].push_back(Mean(took) - Mean(without));
        }
    }

    auto overStages = [&](const char* name, const std::vector<double>& perStage) {
        std::vector<double> known;
        // Each measured stage weighs the same, however many plays lie behind it. With none
        // measured, the mean is NaN over 0 stages.
        for (double v : perStage)
            if (!std::isnan(v)) known.push_back(v);
        result.effects.push_back({name, Mean(known), int(known.size())});
    };
    std::vector<double> mines, warehouses;
    for (const StageFigures& f : result.stages) {
        mines.push_back(f.goldMineTurns);
        warehouses.push_back(f.explosiveWarehouseTurns);
    }
    overStages("gold mine 황금 광산", mines);
    overStages("explosive warehouse 화약고", warehouses);
    for (size_t l = 0; l < std::size(SPECIAL_LANDS); ++l) overStages(SPECIAL_LANDS[l].name, landEffects[l]);
    return result;
}

BalanceResult Balance::Run(const Options& o, const std::function<void(int, int, int)>& progress) {
    std::vector<PlayJob> jobs = Jobs(o);
    // a stage is done once all of its plays are back
    std::map<int, int> left;
    // Item plays count here too. Workers finish plays out of job order, so a stage's end can only
    // be seen by counting down.
    for (const PlayJob& job : jobs) ++left[job.stage];
    int stagesDone = 0;
    std::vector<PlayRecord> records = BotRun::Run(jobs, o.workers, [&](int done, size_t job) {
        if (--left[jobs[job].stage] == 0) ++stagesDone;
        if (progress) progress(stagesDone, done, int(jobs.size()));
    });
    return Figures(o, jobs, records);
}
