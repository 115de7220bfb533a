// Engine costs the game leans on every frame: a full stage board stepping with its tweens and
// routines (target 20 us a frame), and building and tearing down a board (target 200 us).
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Scheduler.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

constexpr int LANDS = 64;
constexpr int TWEENS = 200;
constexpr int ROUTINES = 50;

// The empty Update keeps the cost of calling into every land in the measured frame, with no game
// work added to it.
class LandBehaviour : public Behaviour {
    ENGINE_COMPONENT(LandBehaviour)
public:
    int posX = 0, posY = 0;
    Ref<Text> numberText;
    void Update() override {}
    // Points a copy's numberText at the copy's own label instead of the template's.
    void RemapReferences(const CloneMap& map) override { map.Remap(numberText); }

    Routine Idle() {
        // The wait outlasts the run, so the routine stays pending and counted until the engine is
        // reset.
        co_await Wait(1e9);
    }
};

// A land: a picture at the root, its defence value in a child text, and a behaviour.
GameObject* MakeTemplate() {
    World& world = World::Get();
    GameObject* land = world.CreateObject("Block");
    land->transform.size = {46, 46};
    land->AddComponent<Image>()->sprite = "block";
    GameObject* label = world.CreateObject("Number Text", land);
    label->AddComponent<Text>()->text = "12";
    auto* behaviour = land->AddComponent<LandBehaviour>();
    behaviour->numberText = label->GetRef<Text>();
    // The template stays inactive, which is why CopyBoard has to activate each copy.
    land->SetActive(false);
    return land;
}

std::vector<GameObject*> CopyBoard(GameObject* tpl, GameObject* board) {
    std::vector<GameObject*> lands;
    lands.reserve(LANDS);
    for (int i = 0; i < LANDS; ++i) {
        GameObject* copy = World::Get().Instantiate(tpl, &board->transform);
        // Fills rows of eight at the land's own size, so neighbours touch: i = 10 is column 2, row
        // 1, at (92, 46).
        copy->transform.localPosition = {46.0f * float(i % 8), 46.0f * float(i / 8), 0};
        copy->SetActive(true);
        lands.push_back(copy);
    }
    return lands;
}

void BM_StageFrame(benchmark::State& state) {
    Engine::Reset();
    GameObject* tpl = MakeTemplate();
    GameObject* board = World::Get().CreateObject("Board");
    std::vector<GameObject*> lands = CopyBoard(tpl, board);
    for (int i = 0; i < TWEENS; ++i) {
        // 200 tweens over 64 lands: the first eight lands get four, the others three. As 64 % 3 is
        // 1, a land's first three tweens are of three different kinds. All loop without end, which
        // the check after the run relies on.
        GameObject* land = lands[size_t(i % LANDS)];
        switch (i % 3) {
            case 0: Tweens::LocalMoveY(land->transform, 10, 0.7f).SetLoops(-1, LoopType::Yoyo); break;
            case 1: Tweens::Scale(land->transform, 1.1f, 0.5f).SetLoops(-1, LoopType::Yoyo); break;
            default: Tweens::Fade(*land->GetComponent<Image>(), 0.5f, 0.9f).SetLoops(-1); break;
        }
    }
    for (int i = 0; i < ROUTINES; ++i) {
        // With fewer routines than lands, the first 50 lands run one each.
        auto* b = lands[size_t(i % LANDS)]->GetComponent<LandBehaviour>();
        b->StartCoroutine(b->Idle());
    }
    Engine::Step(1.0f / 60);  // start steps out of the way
    for (auto _ : state) Engine::Step(1.0f / 60);
    // A tween or routine that ended early would make the later frames cheaper, so the result
    // counts only if both totals are unchanged.
    if (TweenManager::Get().ActiveCount() != TWEENS || Scheduler::Get().RunningCount() != ROUTINES)
        state.SkipWithError("tweens or routines ended during the run");
    state.counters["objects"] = double(World::Get().ObjectCount());
    Engine::Reset();
}
BENCHMARK(BM_StageFrame)->Unit(benchmark::kMicrosecond);

void BM_CopyAndDestroyBoard(benchmark::State& state) {
    Engine::Reset();
    GameObject* tpl = MakeTemplate();
    for (auto _ : state) {
        GameObject* board = World::Get().CreateObject("Board");
        benchmark::DoNotOptimize(CopyBoard(tpl, board));
        World::Get().Destroy(board);
        // No engine step runs in this loop, so the destroy is carried out here, inside the timed
        // part.
        World::Get().ApplyDestroys();
    }
    // The two objects expected are the template land and its label, made once before the loop.
    if (World::Get().ObjectCount() != 2) state.SkipWithError("objects left behind");
    Engine::Reset();
}
BENCHMARK(BM_CopyAndDestroyBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
