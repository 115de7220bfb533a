// The recharge timer on its own thread, ticking every millisecond, while the main thread spends and
// grants hearts and delivers the clock check's answers: no change of the count or the target is lost;
// and while the main thread pauses, cuts the network, reloads the scene or drops the timer, nothing hangs.
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/Log.h"
#include "engine/services/TimeCheck.h"
#include "tests/ThreadWatchdog.h"
#include "tests/economy/EconomyTestKit.h"

namespace {

using namespace std::chrono_literals;

class HeartTimerThreadTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        engine::WorkerTimer::SetDefaultMode(engine::WorkerTimer::Mode::THREAD);
        NewHeartController::timerInterval = 1ms;
    }

    static int GrantsLogged() {
        int grants = 0;
        for (const std::string& line : engine::Log::Lines())
            if (line.find("heart updated") != std::string::npos) ++grants;
        return grants;
    }
};

TEST_F(HeartTimerThreadTest, NoHeartIsLostBetweenTheTicksAndTheMainThread) {
    TimeCheck(engine::FakeTimeCheck::Answer::YES);
    Open("Map System");
    auto* hearts = Named("Heart Controller")->GetComponent<NewHeartController>();
    ASSERT_NE(NewHeartController::GetTimer(), nullptr);
    ASSERT_EQ(NewHeartController::GetTimer()->GetMode(), engine::WorkerTimer::Mode::THREAD);
    engine::Log::ClearCapture();

    int spent = 0;
    int added = 0;
    int32_t lastTarget = Target();
    bool targetWentBack = false;
    auto deadline = std::chrono::steady_clock::now() + 10s;
    for (int i = 0; i < 4000 && std::chrono::steady_clock::now() < deadline; ++i) {
        if (hearts->CanUseHeart()) ++spent;
        if (i % 5 == 0) {
            NewHeartController::AddHeartAmount(1);
            ++added;
        }
        // The next tick finds exactly one heart due: the clock stands on the target, never an interval past it.
        int32_t target = Target();
        targetWentBack = targetWentBack || target < lastTarget;
        lastTarget = target;
        Clock().Set(target);
        engine::Services::Poll();
        std::this_thread::sleep_for(50us);
    }
    engine::Engine::Pause(); // stops the recharge; no grant begins after it
    int held = Hearts();
    NewHeartController::ResetStatics(); // joins the timer thread, so every grant has logged its line

    int grants = GrantsLogged();
    EXPECT_GT(grants, 100) << "the ticks ran alongside the main thread";
    EXPECT_EQ(held, 5 - spent + added + grants);
    EXPECT_FALSE(targetWentBack);
    RecordProperty("grants", grants);
}

// Says yes to every check, on the main thread's next Poll, and counts the checks the ticks asked for.
class CountingTimeCheck final : public engine::TimeCheck {
public:
    void Check(Done done) override {
        std::lock_guard lock(mutex);
        ++asked;
        pending.push_back(std::move(done));
    }
    void Poll() override {
        std::vector<Done> answering;
        {
            std::lock_guard lock(mutex);
            answering.swap(pending);
        }
        for (Done& done : answering) done(true);
    }
    int Asked() {
        std::lock_guard lock(mutex);
        return asked;
    }

private:
    std::mutex mutex;
    int asked = 0;
    std::vector<Done> pending;
};

// What the main thread does to the recharge, round after round: it starts it again and stops it (or lets it
// be) about one interval later, when a tick falls due, so that stops meet ticks under way.
enum class Disturbance { PauseAndResume, NetworkLostAndBack, SceneReloaded, TimerDestroyed };

class HeartTimerLifecycleTest : public HeartTimerThreadTest, public testing::WithParamInterface<Disturbance> {
protected:
    static void Restart(Disturbance what) {
        switch (what) {
            case Disturbance::PauseAndResume:
                engine::Engine::Resume();
                break;
            case Disturbance::NetworkLostAndBack:
                Net(true);
                engine::Engine::Step(0.016f);
                break;
            case Disturbance::SceneReloaded:
            case Disturbance::TimerDestroyed:
                Open("Map System");
                break;
        }
    }
    static void Stop(Disturbance what) {
        switch (what) {
            case Disturbance::PauseAndResume:
                engine::Engine::Pause();
                break;
            case Disturbance::NetworkLostAndBack:
                Net(false);
                engine::Engine::Step(0.016f);
                break;
            case Disturbance::SceneReloaded:
                break;
            case Disturbance::TimerDestroyed:
                NewHeartController::ResetStatics();
                NewHeartController::timerInterval = 1ms;
                break;
        }
    }
};

TEST_P(HeartTimerLifecycleTest, StoppingAndRestartingWhileATickRunsNeverHangs) {
    testkit::ThreadWatchdog watchdog;
    auto owned = std::make_unique<CountingTimeCheck>();
    CountingTimeCheck* check = owned.get();
    engine::Services::SetTimeCheck(std::move(owned));
    Open("Map System");
    for (int round = 0; round < 400; ++round) {
        watchdog.Step("round " + std::to_string(round));
        if (Hearts() >= 5) NewHeartController::SubtractHeartAmount(1);
        // now and then a heart falls due, so that a tick asks the clock check and may grant
        if (round % 4 == 0) Clock().Set(Target());
        engine::Services::Poll();
        Restart(GetParam());
        std::this_thread::sleep_for(std::chrono::microseconds(900 + 50 * (round % 5)));
        Stop(GetParam());
    }
    watchdog.Step("the last pause");
    engine::Engine::Pause();
    int held = Hearts();
    NewHeartController::ResetStatics();
    EXPECT_GT(check->Asked(), 0) << "the ticks ran alongside the main thread";
    EXPECT_GE(held, 0);
    EXPECT_LE(held, 5);
}

std::string NameOf(const testing::TestParamInfo<Disturbance>& info) {
    const char* names[] = {"PauseAndResume", "NetworkLostAndBack", "SceneReloaded", "TimerDestroyed"};
    return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(MainThread, HeartTimerLifecycleTest,
                         testing::Values(Disturbance::PauseAndResume, Disturbance::NetworkLostAndBack,
                                         Disturbance::SceneReloaded, Disturbance::TimerDestroyed),
                         NameOf);

} // namespace
