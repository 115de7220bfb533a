// The map's reward box: open at the first tick after its target (or when it is made, if already due), a video
// for its item, the reward effect that grants the item and closes the box for 900 s at once, saved together, the
// saved box across pauses and closed apps, saved values that make no sense, a clock set back, and the box timer
// on its own thread.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "engine/tween/Tween.h"
#include "progress/RewardController.h"
#include "progress/RewardEffectController.h"
#include "tests/ThreadWatchdog.h"
#include "tests/progress/MapTestKit.h"

namespace {

using namespace std::chrono_literals;

class RewardBoxTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // stands in for the HUD, which shows the effect once a video for the box was watched
        EconomyLinks::hooks.showRewardEffect = [] {
            ++rewardEffects;
            if (engine::GameObject* effect = Named("Reward Effect")) effect->SetActive(true);
        };
    }

    static bool Open() { return RewardController::IsPossibleReward(); }
    static int64_t TargetOfBox() { return RewardController::GetRewardTargetTimeStamp(); }

    static float Alpha(std::string_view group) { return Named(group)->GetComponent<engine::CanvasGroup>()->alpha; }
    static engine::Transform& Item() { return Named("Reward Item")->transform; }

    // The open box touched, its video watched to the end.
    static void WatchTheBoxVideo() {
        Ads().SetReady(true);
        ASSERT_TRUE(PressNamed("Reward Box"));
        ASSERT_TRUE(Ads().IsShowing());
        Ads().Finish();
    }
};

TEST_F(RewardBoxTest, AFirstStartShowsTheBoxOpenFromTheFirstFrameAndItWobbles) {
    OpenMap();
    // never the closed box's "0:00" while a tick is awaited
    EXPECT_TRUE(Open());
    EXPECT_FALSE(Named("Reward Box Closed")->ActiveSelf());
    EXPECT_TRUE(Named("Reward Box")->ActiveSelf());
    EXPECT_FALSE(RewardController::GetTimer()->IsRunning()) << "an open box needs no timer";
    float most = 0;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        most = std::max(most, std::abs(Named("Reward Box Picture")->transform.localEulerAngles.z));
    }
    EXPECT_NEAR(most, 3, 0.3f) << "it rocks to 3 degrees each way";
}

TEST_F(RewardBoxTest, TheVideoShowsTheEffectWhichGrantsTheRewardAndClosesTheBoxAtOnce) {
    OpenMap();
    Seconds(0.6f);
    ASSERT_TRUE(Open());
    int before = Rewards();
    int32_t grantedAt = Now();
    WatchTheBoxVideo();
    EXPECT_EQ(rewardEffects, 1);
    EXPECT_TRUE(Named("Reward Effect")->ActiveSelf());
    EXPECT_EQ(Rewards(), before + 1) << "granted as the effect shows";
    EXPECT_FALSE(Open()) << "the box closes as its reward is granted";
    EXPECT_EQ(TargetOfBox(), grantedAt + 900);
    EXPECT_EQ(Alpha("Reward Before"), 1);
    EXPECT_EQ(Alpha("Reward After"), 0);
    EXPECT_FALSE(Named("Collect Button")->GetComponent<engine::Button>()->IsInteractable());

    Seconds(1.4f + 0.35f);
    EXPECT_EQ(Alpha("Reward Before"), 0);
    EXPECT_NEAR(Alpha("Reward After"), 1, 1e-4f);
    EXPECT_NEAR(Item().localScale.x, 1.1f, 1e-4f);
    EXPECT_NEAR(Item().localPosition.y, 18.62f, 1e-3f);
    EXPECT_TRUE(engine::Log::Contains("sound getRewardItem"));

    ASSERT_TRUE(PressNamed("Collect Button"));
    EXPECT_FALSE(Named("Reward Effect")->ActiveSelf());
    EXPECT_FALSE(Named("Reward Effect Background")->ActiveSelf());
    EXPECT_FALSE(Open());
    EXPECT_EQ(TargetOfBox(), grantedAt + 900) << "collecting moves nothing";
    EXPECT_EQ(Rewards(), before + 1) << "collecting grants nothing more";
    Seconds(0.4f);
    EXPECT_NEAR(Item().localScale.x, 0.9f, 1e-4f);
    EXPECT_NEAR(Item().localPosition.y, 37, 1e-3f);
    EXPECT_EQ(Alpha("Reward Before"), 1);
    EXPECT_EQ(Alpha("Reward After"), 0);

    // it opens at the first tick at or after t + 900
    Clock().Set(grantedAt + 899);
    Seconds(0.6f);
    EXPECT_FALSE(Open());
    Clock().Set(grantedAt + 900);
    Frames(30);
    EXPECT_TRUE(Open());
}

TEST_F(RewardBoxTest, WithNoVideoReadyTheToastSaysSoAndTheBoxStaysOpen) {
    OpenMap();
    Seconds(0.6f);
    ASSERT_TRUE(PressNamed("Reward Box"));
    EXPECT_EQ(toasts, std::vector<std::string>{"광고를 불러오지 못했어요. 잠시 후에 다시 시도해주세요./1"});
    EXPECT_EQ(rewardEffects, 0);
    EXPECT_TRUE(Open());
}

// A game closed while the effect shows, before anything else is saved, keeps the reward and finds the box
// closed: it never gives a second reward for one video.
TEST_F(RewardBoxTest, TheRewardIsSavedWithTheClosedBoxBeforeItIsCollected) {
    OpenMap();
    Seconds(0.6f);
    int saved = SavedRewards();
    WatchTheBoxVideo();
    int64_t target = TargetOfBox();
    // what a kill now would leave: no pause, no scene change has saved anything since
    EXPECT_EQ(Prefs().GetInt("IsPossibleReward", -1), 0);
    EXPECT_EQ(Prefs().GetInt64("RewardTargetTimeStamp", -1), target);
    EXPECT_EQ(SavedRewards(), saved + 1);

    OpenMap();
    EXPECT_FALSE(Open());
    EXPECT_EQ(TargetOfBox(), target);
    Seconds(1);
    EXPECT_FALSE(Open());
    EXPECT_TRUE(Named("Reward Box Closed")->ActiveSelf());
}

TEST_F(RewardBoxTest, PausingSavesTheBoxAndStopsItsTimerAndADueBoxOpensOnResumeAndOnTheNextStart) {
    OpenMap();
    RewardController::SetRewardTargetTimeStamp();
    int64_t target = TargetOfBox();
    Frames(1);
    ASSERT_TRUE(RewardController::GetTimer()->IsRunning());
    engine::Engine::Pause();
    EXPECT_FALSE(RewardController::GetTimer()->IsRunning());
    EXPECT_EQ(Prefs().GetInt("RewardTargetTimeStamp"), target);
    EXPECT_EQ(Prefs().GetInt("IsPossibleReward", -1), 0);
    Frames(5);
    EXPECT_FALSE(RewardController::GetTimer()->IsRunning()) << "in the background it stays stopped";
    engine::Engine::Resume();
    EXPECT_TRUE(RewardController::GetTimer()->IsRunning());

    // back from the background after the target: open at once
    engine::Engine::Pause();
    Clock().Set(target);
    engine::Engine::Resume();
    EXPECT_TRUE(Open());
    EXPECT_FALSE(RewardController::GetTimer()->IsRunning());

    // the app is closed with the box closed and opened again after the target: open when the map shows
    RewardController::SetRewardTargetTimeStamp();
    target = TargetOfBox();
    engine::Engine::Quit();
    FreshRun();
    Clock().Set(target + 100);
    OpenMap();
    EXPECT_EQ(TargetOfBox(), target);
    EXPECT_TRUE(Open());
}

TEST_F(RewardBoxTest, SavedValuesThatMakeNoSenseAreRepairedWithOneLine) {
    struct BadCase {
        int32_t target; // from now
        int open;
        int32_t readTarget; // from now; 0 for the target 0
        bool readOpen;
        const char* line;
    };
    const BadCase cases[] = {
        {1000000, 0, 1000000, false, "more than 900 s ahead"},
        {900, 0, 900, false, ""},
        {300, 7, 300, false, "neither 0 nor 1"},
        {0, 1, 0, true, ""},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.line);
        FreshRun();
        // no verdict on the clock: a target far ahead is kept, with its one line
        TimeCheck(engine::FakeTimeCheck::Answer::NONE);
        engine::Log::ClearCapture();
        Prefs().SetInt("RewardTargetTimeStamp", Now() + c.target);
        Prefs().SetInt("IsPossibleReward", c.open);
        OpenMap();
        EXPECT_EQ(TargetOfBox(), Now() + c.readTarget);
        EXPECT_EQ(Open(), c.readOpen);
        EXPECT_EQ(LogLinesWith("reward box:"), *c.line ? 1 : 0);
        if (*c.line) {
            EXPECT_EQ(LogLinesWith(c.line), 1);
        }
    }
    FreshRun();
    Prefs().SetInt("RewardTargetTimeStamp", -5);
    OpenMap();
    EXPECT_EQ(TargetOfBox(), 0);
}

// Collected at T; one start with the clock a million seconds back; then the right clock at T + 60: the box
// opens at T + 900, not before. The target is pulled back only when the clock check trusts the clock.
TEST_F(RewardBoxTest, AClockSetBackNeverOpensTheBoxEarly) {
    struct Case {
        engine::FakeTimeCheck::Answer answer;
        bool pulledBack;
    };
    for (Case c : {Case{engine::FakeTimeCheck::Answer::NO, false}, Case{engine::FakeTimeCheck::Answer::NONE, false},
                   Case{engine::FakeTimeCheck::Answer::YES, true}}) {
        SCOPED_TRACE(c.pulledBack ? "a clock the check trusts" : "a clock the check does not trust");
        SetUp();
        const int32_t collectedAt = Now();
        OpenMap();
        RewardController::SetRewardTargetTimeStamp();
        RewardController::SaveReward();
        engine::Engine::Quit();

        FreshRun();
        Clock().Set(collectedAt - 1000000);
        TimeCheck(c.answer);
        OpenMap();
        Seconds(1);
        EXPECT_FALSE(Open());
        if (c.pulledBack) {
            EXPECT_LE(TargetOfBox(), collectedAt - 1000000 + 901) << "900 s from the clock it trusts";
        } else {
            EXPECT_EQ(TargetOfBox(), collectedAt + 900);
        }
        engine::Engine::Quit();

        FreshRun();
        Clock().Set(collectedAt + 60);
        TimeCheck(engine::FakeTimeCheck::Answer::YES);
        OpenMap();
        Seconds(1);
        EXPECT_EQ(Open(), c.pulledBack);
        if (!c.pulledBack) {
            EXPECT_EQ(TargetOfBox(), collectedAt + 900);
            Clock().Set(collectedAt + 900);
            Seconds(0.6f);
            EXPECT_TRUE(Open());
        }
        TearDown();
    }
}

// The box timer on its own thread, ticking every millisecond, while the main thread closes the box again and
// again: every close is followed by exactly one opening, and a box closed meanwhile is never opened early.
class RewardTimerThreadTest : public RewardBoxTest {
protected:
    void SetUp() override {
        RewardBoxTest::SetUp();
        engine::WorkerTimer::SetDefaultMode(engine::WorkerTimer::Mode::THREAD);
        RewardController::timerInterval = 1ms;
    }
};

TEST_F(RewardTimerThreadTest, EachClosedBoxOpensOnceItsTargetIsReached) {
    OpenMap();
    ASSERT_EQ(RewardController::GetTimer()->GetMode(), engine::WorkerTimer::Mode::THREAD);
    int openings = 0, early = 0;
    // a close whose opening never comes ends the run at the deadline
    const int closes = 120;
    auto deadline = std::chrono::steady_clock::now() + 60s;
    for (int i = 0; i < closes && std::chrono::steady_clock::now() < deadline; ++i) {
        RewardController::SetRewardTargetTimeStamp();
        RewardController::StartTimer();
        std::this_thread::sleep_for(100us);
        early += Open();
        Clock().Set(TargetOfBox());
        while (!Open() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(20us);
        openings += Open();
    }
    RewardController::ResetStatics(); // joins the timer's thread
    EXPECT_EQ(openings, closes);
    EXPECT_EQ(early, 0);
}

// What the main thread does to the box timer, round after round: it starts it again and stops it (or lets it
// be) about one interval later, when a tick falls due, so that stops meet ticks under way.
enum class Disturbance { PauseAndResume, BoxClosedAgain, SceneReloaded, TimerDestroyed };

class RewardTimerLifecycleTest : public RewardTimerThreadTest, public testing::WithParamInterface<Disturbance> {
protected:
    static void Restart(Disturbance what) {
        switch (what) {
            case Disturbance::PauseAndResume:
                engine::Engine::Resume();
                break;
            case Disturbance::BoxClosedAgain:
                RewardController::SetRewardTargetTimeStamp();
                RewardController::StartTimer();
                break;
            case Disturbance::SceneReloaded:
            case Disturbance::TimerDestroyed:
                OpenMap();
                break;
        }
    }
    static void Stop(Disturbance what) {
        switch (what) {
            case Disturbance::PauseAndResume:
                engine::Engine::Pause();
                break;
            case Disturbance::BoxClosedAgain:
                RewardController::StopTimer();
                break;
            case Disturbance::SceneReloaded:
                break;
            case Disturbance::TimerDestroyed:
                RewardController::ResetStatics();
                RewardController::timerInterval = 1ms;
                break;
        }
    }
};

TEST_P(RewardTimerLifecycleTest, StoppingAndRestartingWhileATickRunsNeverHangs) {
    testkit::ThreadWatchdog watchdog;
    OpenMap();
    int openings = 0;
    for (int round = 0; round < 400; ++round) {
        watchdog.Step("round " + std::to_string(round));
        if (Open()) RewardController::SetRewardTargetTimeStamp();
        Restart(GetParam());
        // now and then due at once, so that the next tick opens it
        if (round % 4 == 0) Clock().Set(TargetOfBox());
        std::this_thread::sleep_for(std::chrono::microseconds(900 + 50 * (round % 5)));
        openings += Open();
        Stop(GetParam());
    }
    watchdog.Step("the last pause");
    engine::Engine::Pause();
    RewardController::ResetStatics();
    EXPECT_GT(openings, 0) << "the ticks ran alongside the main thread";
}

std::string NameOf(const testing::TestParamInfo<Disturbance>& info) {
    const char* names[] = {"PauseAndResume", "BoxClosedAgain", "SceneReloaded", "TimerDestroyed"};
    return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(MainThread, RewardTimerLifecycleTest,
                         testing::Values(Disturbance::PauseAndResume, Disturbance::BoxClosedAgain,
                                         Disturbance::SceneReloaded, Disturbance::TimerDestroyed),
                         NameOf);

} // namespace
