/*
 * Sets up a clean game for each play, loads the stage, then repeats one round: read the position,
 * ask the solver for a move, touch the objects it needs, let the game settle, read again. The
 * engine, the services and several counts are shared by the whole process, so plays run one at a
 * time and each resets them before the scene loads. What happened goes into the PlayRecord; the
 * wording of broken rules goes into lastBreaks, which lasts until the next play.
 */
#include "tools/bot/StagePlayer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/Block.h"
#include "core/BlockController.h"
#include "core/Constants.h"
#include "core/ControllerManager.h"
#include "core/Dice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/services/Log.h"
#include "engine/services/Services.h"
#include "engine/store/PreferenceStore.h"
#include "engine/timer/WorkerTimer.h"
#include "engine/ui/Button.h"
#include "hint/HintSettings.h"
#include "progress/StatisticsController.h"
#include "scenes/Scenes.h"
#include "shops/NoDiceNoCoinController.h"
#include "solver/PositionReader.h"
#include "solver/Solver.h"
#include "special/ItemController.h"
#include "special/LandKindNames.h"
#include "special/SpeicalBlockController.h"
#include "tools/bot/CheckedStores.h"
#include "tools/bot/RuleCheck.h"

namespace {

using Type = StageMove::Type;

std::vector<std::string> lastBreaks;

// The hands of the player for one play. It holds references, so the options and the record must
// outlive it. Time passes through Step and touches go through Press, and both end in Check.
struct Play {
    const PlayOptions& options;
    PlayRecord& record;

    void Check() {
        if (!options.checkRules) return;
        for (std::string& rule : RuleCheck::Breaks()) {
            // Counts on every check, while the wording is kept once: a rule broken through ten
            // checks adds 10 to ruleBreaks and one line to lastBreaks.
            ++record.ruleBreaks;
            if (std::find(lastBreaks.begin(), lastBreaks.end(), rule) == lastBreaks.end())
                lastBreaks.push_back(std::move(rule));
        }
    }

    void Step(float dt) {
        engine::Engine::Step(dt);
        Check();
    }

    // A touch on the first button in the object or its children, as the front-end delivers one.
    bool Press(engine::GameObject* object) {
        // A null object gives a null button, so the test below never reads through it.
        engine::Button* button = object ? object->GetComponentInChildren<engine::Button>(true) : nullptr;
        if (!button || !object->ActiveInHierarchy()) return false;
        bool pressed = false;
        // The result is read straight after, so the touch has to run within DispatchInput.
        engine::Engine::DispatchInput([&] { pressed = button->Press(); });
        Check();
        return pressed;
    }
    bool Press(std::string_view name) { return Press(engine::World::Get().Find(name)); }

    // The frame after a touch, then game time until nothing more is due: what a move sets off has then
    // all happened, and the stage waits for the next touch.
    void Settle() {
        Step(StagePlayer::FRAME);
        double waited = 0;
        while (waited < StagePlayer::SETTLE_LIMIT) {
            double due = engine::Engine::SecondsUntilDue();
            // No finite time means nothing is due any more, and the stage has settled.
            if (!std::isfinite(due)) break;
            // Something due now is stepped by half a second; a wait is jumped in one go to just
            // past its end, so 1.2 s gives a step of 1.201 s. Steady movement reaches the limit of
            // 8 after 16 steps.
            float dt = due <= 0 ? StagePlayer::MOVING_STEP : float(due) + 0.001f;
            Step(dt);
            waited += dt;
        }
    }

    static Block* Land(int column, int row) {
        for (Block* land : engine::World::Get().FindObjectsOfType<Block>())
            if (land->posX == column && land->posY == row) return land;
        return nullptr;
    }
    static Dice* Die(int k) {
        // Dice are counted from 0 here and from 1 in the scene: k = 0 is "Dice (1)".
        engine::GameObject* object = engine::World::Get().Find("Dice (" + std::to_string(k + 1) + ")");
        return object ? object->GetComponent<Dice>() : nullptr;
    }

    // False as soon as a touch is not taken or its land or slot is not found; Play then counts the
    // move as refused.
    bool Apply(const StageMove& move) {
        switch (move.type) {
            case Type::ATTACK: {
                for (int k = 0; k < StagePosition::HAND; ++k) {
                    Dice* die = Die(k);
                    // Bit k of move.dice stands for die k, and only dice whose selection differs
                    // are touched. With move.dice = 5, dice 0 and 2 are wanted, so die 1 is
                    // touched if it was left selected. The land comes last, once the selection is
                    // right.
                    bool wanted = move.dice & (1u << k);
                    if (die && die->CheckIsClicked() != wanted && !Press(die->gameObject)) return false;
                }
                Block* land = Land(move.column, move.row);
                return land && Press(land->gameObject);
            }
            case Type::REROLL:
                return Press(Constants::GAME_OBJECT_NAME::STAGE::MONEY_AREA);
            case Type::GOLD_MINE:
            case Type::EXPLOSIVE_WAREHOUSE: {
                bool mine = move.type == Type::GOLD_MINE;
                // The item's button comes before its target land, and the item counts as used only
                // when both touches were taken.
                if (!Press(mine ? "Gold Mine Button" : "Explosive Warehouse Button")) return false;
                Block* land = Land(move.column, move.row);
                if (!land || !Press(land->gameObject)) return false;
                ++(mine ? record.goldMinesUsed : record.explosiveWarehousesUsed);
                return true;
            }
            case Type::SLOT: {
                engine::GameObject* slots = engine::World::Get().Find(LandKindNames::OBJECT::ITEM_SLOT);
                engine::Transform* slot = slots ? slots->transform.GetChild(move.slot) : nullptr;
                return slot && Press(slot->gameObject);
            }
        }
        return false;
    }

    // The stage's own popups that wait for a touch before play: closed as a player would.
    void ClosePopups() {
        if (engine::GameObject* close = engine::World::Get().Find("New Land Close Button")) {
            Press(close);
            Settle();
        }
    }

    static bool Stuck() {
        auto* screen = engine::World::Get().FindObjectOfType<NoDiceNoCoinController>(true);
        // The screen may exist while hidden, so being shown is what counts.
        return screen && screen->gameObject->ActiveInHierarchy();
    }

    // Lands are paired by index, so both positions must list them in the same order. The kind is
    // read from the start for both counts, which keeps taken within placed for each kind. A kind
    // has to be below PlayRecord::KINDS.
    void Count(const StagePosition& start, const StagePosition& end) {
        for (int i = 0; i < end.LandCount(); ++i) {
            auto kind = size_t(start.lands[size_t(i)].kind);
            ++record.placed[kind];
            if (end.lands[size_t(i)].taken) ++record.taken[kind];
        }
    }
};

} // namespace

// Depends on seed and index alone, so one play can be repeated without those before it. The + 1
// keeps play 0 of seed 0 from starting at z = 0, which the steps below would leave at 0. Overflow
// wraps, as the arithmetic is unsigned.
uint64_t StagePlayer::PlaySeed(uint64_t seed, int index) {
    // splitmix64: neighbouring plays get unrelated seeds
    uint64_t z = seed + 0x9E3779B97F4A7C15ull * uint64_t(index + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

const std::vector<std::string>& StagePlayer::LastBreaks() { return lastBreaks; }

PlayRecord StagePlayer::Play(int stage, uint64_t seed, const PlayOptions& options) {
    PlayRecord record;
    record.stage = stage;
    record.seed = seed;
    lastBreaks.clear();

    engine::Engine::Reset();
    engine::WorkerTimer::SetDefaultMode(engine::WorkerTimer::Mode::MANUAL);
    ControllerManager::ResetRegistry();
    engine::Services::InstallDefaults();
    // a fresh silent backend: the old one's list of every sound played would grow play after play
    engine::AudioBackend::Install(nullptr);
    CheckedStores::Install();
    SpeicalBlockController::ResetCounts();
    RegisterGameScenes();
    // Seeded before the scene loads, so that random draws made while loading repeat as well.
    engine::Random::Seed(seed);
    ItemController::goldMineAmount = options.goldMines;
    ItemController::explosiveWarehouseAmount = options.explosiveWarehouses;
    // Written after CheckedStores::Install, so these settings are in its ledger too, and before
    // the load, so the stage finds them.
    engine::Services::Preferences().SetInt(Constants::PREFERENCE_KEY::CURRENT_LEVEL_NUMBER, stage);
    // the bot asks the solver itself
    engine::Services::Preferences().SetInt(HintSettings::KEY, HintSettings::OFF);
    engine::Services::Saves().SaveInt(ItemController::TYPE::GOLD_MINE, options.goldMines);
    engine::Services::Saves().SaveInt(ItemController::TYPE::EXPLOSIVE_WAREHOUSE, options.explosiveWarehouses);

    ::Play play{options, record};
    auto& scenes = engine::SceneManager::Get();
    scenes.LoadNow(scenes.IndexOf("Level"));
    engine::Engine::RunStarts();
    play.Settle();
    play.ClosePopups();

    std::optional<StagePosition> start = PositionReader::Read();
    // With no position to read, the record goes back as not won, with no moves.
    if (!start) return record;
    StagePosition now = *start;
    while (!now.Won() && !play.Stuck() && record.moves < options.moveLimit) {
        std::optional<StageMove> best = Solver::Best(now);
        if (!best) break;
        // Counted before it is tried, so refused moves use up moveLimit too and a move refused
        // again and again cannot keep the loop going.
        ++record.moves;
        if (!play.Apply(*best)) ++record.refused;
        play.Settle();
        std::optional<StagePosition> read = PositionReader::Read();
        // now keeps the last position that could be read, and the figures below come from it.
        if (!read) break;
        now = *read;
    }
    play.Count(*start, now);
    record.won = now.Won();
    record.stuck = !record.won && play.Stuck();
    record.turns = now.turns;
    if (auto* statistics = engine::World::Get().FindObjectOfType<StatisticsController>(true)) {
        record.captures = int32_t(statistics->clearedBlockCount);
        record.perfects = int32_t(statistics->ddackCount);
        if (record.won) record.stars = statistics->getStarCount;
    }
    // the next play starts from nothing: the log's copy of this one's lines goes
    engine::Log::ClearCapture();
    return record;
}
