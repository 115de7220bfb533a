// The recharge timer on its own thread, ticking every millisecond, while the main thread spends and
// grants hearts and delivers the clock check's answers: no change of the count or the target is lost.
#include <chrono>
#include <thread>

#include "engine/services/Log.h"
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

} // namespace
