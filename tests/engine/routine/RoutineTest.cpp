/*
 * Checks when routines, delayed calls and tweens run, down to the exact frame. Routines write
 * notes stamped with the frame number into a shared log, the tests step the engine by a fixed
 * time, and the log is then compared in order. Guards inside the routines also note when a
 * coroutine frame is destroyed, which shows that stopped routines are freed. The last tests ask
 * the engine how long it could sleep before something is due.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Scheduler.h"
#include "engine/tween/Tween.h"
#include "tests/engine/core/LifeRecorder.h"

using namespace engine;
using enginetest::Note;
using enginetest::TakeLog;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

void NoteAt(const std::string& what) { Note(what + "@" + std::to_string(Time::frameCount)); }

// Notes when the routine frame that holds it is destroyed.
struct FrameGuard {
    std::string tag;
    // Runs whether the routine reached its end or was stopped at a wait. Which of the two it was
    // shows in the note after the wait, present or absent.
    ~FrameGuard() { Note(tag + " frame gone"); }
};

// At 60 frames a second the waits take 12 and 18 frames, so a start at frame 0 gives notes at 0,
// 12 and 30.
Routine Inner() {
    NoteAt("inner begin");
    co_await Wait(0.2);
    NoteAt("inner mid");
    co_await Wait(0.3);
    NoteAt("inner end");
}

// Never waits; the co_return alone makes it a coroutine.
Routine Quick() {
    NoteAt("quick");
    co_return;
}

Routine GuardedInner() {
    FrameGuard guard{"inner"};
    co_await Wait(1.0);
    NoteAt("inner after wait");
}

// The owner of the routines under test: those started on it end when it is destroyed or told to
// stop them. Its Update can also act inside one chosen frame, for tests that need something to
// begin in the middle of a step.
class Runner : public Behaviour {
    ENGINE_COMPONENT(Runner)
public:
    Routine WaitThenNote(double seconds) {
        co_await Wait(seconds);
        NoteAt("resumed");
    }
    Routine EveryFrame(int times) {
        for (int i = 0; i < times; ++i) {
            NoteAt("tick");
            co_await NextFrame();
        }
        NoteAt("done");
    }
    Routine Outer() {
        NoteAt("outer begin");
        co_await Inner();
        NoteAt("outer after inner");
        co_await Quick();
        co_await Routine();  // an empty routine goes straight on
        NoteAt("outer after quick");
        co_await Wait(0.1);
        NoteAt("outer end");
    }
    Routine Guarded(double seconds) {
        // The name is taken when the routine starts, so the guard's note doesn't need the owner
        // when the frame goes.
        FrameGuard guard{Name()};
        co_await Wait(seconds);
        NoteAt(Name() + " after wait");
    }
    Routine GuardedOuter() {
        FrameGuard guard{"outer"};
        co_await GuardedInner();
        NoteAt("outer after inner");
    }
    Routine StopsItself() {
        FrameGuard guard{"self"};
        NoteAt("before stop");
        StopAllCoroutines();
        NoteAt("after stop");  // runs on until the routine waits
        co_await NextFrame();
        NoteAt("after wait");
    }
    // Reads the flag through the pointer at each check, so the caller's variable must live as long
    // as the routine waits.
    Routine Until(const bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        NoteAt("condition met");
    }

    // Frame step: runs the action given for one particular frame.
    int actOnFrame = -1;
    // A plain function pointer, so the lambdas given to it can capture nothing and get the runner
    // as their argument.
    void (*action)(Runner&) = nullptr;
    void Update() override {
        if (Time::frameCount == actOnFrame && action) action(*this);
    }
};

class RoutineTest : public ::testing::Test {
protected:
    // The reset comes first, so that notes written while old routines are torn down are thrown
    // away too. It also sets the frame count back to 0, on which the expected frame numbers rest.
    void SetUp() override {
        Engine::Reset();
        TakeLog();
    }
    static Runner* MakeRunner(const char* name = "runner") {
        return World::Get().CreateObject(name)->AddComponent<Runner>();
    }
    static void Run(int frames, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) Engine::Step(dt);
    }
};

// The expected frame is seconds times fps, but at least 1: a routine that waits for no time still
// gives up the current frame.
struct WaitCase {
    double seconds;
    int fps;
    int expectedFrame;
};

class WaitTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTest, ResumesOnTheFrameItsTimeIsUp) {
    const WaitCase& c = GetParam();
    Runner* r = MakeRunner();
    r->StartCoroutine(r->WaitThenNote(c.seconds));
    EXPECT_THAT(TakeLog(), IsEmpty());
    // Runs 20 frames past the expected one, so that a late or second resume would show in the log.
    Run(c.expectedFrame + 20, 1.0f / static_cast<float>(c.fps));
    EXPECT_THAT(TakeLog(), ElementsAre("resumed@" + std::to_string(c.expectedFrame)));
    EXPECT_EQ(Scheduler::Get().RunningCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Waits, WaitTest,
                         ::testing::Values(WaitCase{0.5, 60, 30}, WaitCase{0.7, 60, 42}, WaitCase{0.5, 30, 15},
                                           WaitCase{1.0, 50, 50}, WaitCase{2.0, 120, 240},
                                           WaitCase{0.0, 60, 1}));  // no time at all: the next frame

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    Runner* r = MakeRunner();
    r->StartCoroutine(r->EveryFrame(3));
    EXPECT_THAT(TakeLog(), ElementsAre("tick@0"));  // runs up to its first wait at once
    Run(5);
    // The third wait ends on frame 3, where the loop is over and only the last note is left.
    EXPECT_THAT(TakeLog(), ElementsAre("tick@1", "tick@2", "done@3"));
}

TEST_F(RoutineTest, RoutineStartedInAFrameStepWaitsForTheNextFrame) {
    Runner* r = MakeRunner();
    r->actOnFrame = 2;
    // The routine runs to its first wait inside Update, hence the tick at frame 2. The rest of
    // that same step must not resume it, or done would also carry a 2.
    r->action = [](Runner& self) { self.StartCoroutine(self.EveryFrame(1)); };
    Run(4);
    EXPECT_THAT(TakeLog(), ElementsAre("tick@2", "done@3"));
}

TEST_F(RoutineTest, AwaitedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
    Runner* r = MakeRunner();
    r->StartCoroutine(r->Outer());
    Run(60);
    // Only timed waits use up frames: 12, then 18, then 6 make 36. The return from the inner
    // routine, the quick routine and the empty one all happen within frame 30.
    EXPECT_THAT(TakeLog(), ElementsAre("outer begin@0", "inner begin@0", "inner mid@12", "inner end@30",
                                       "outer after inner@30", "quick@30", "outer after quick@30",
                                       "outer end@36"));
}

TEST_F(RoutineTest, OwnerDestroyedWhileWaitingNeverRunsTheRestAndFreesTheFrame) {
    Runner* doomed = MakeRunner("doomed");
    Runner* other = MakeRunner("other");
    doomed->StartCoroutine(doomed->Guarded(0.5));
    other->StartCoroutine(other->Guarded(0.5));
    Run(10);
    // Frame 10 is well before both waits end at frame 30. The other runner has the same wait and
    // shows that only the destroyed owner's routine is dropped.
    World::Get().Destroy(doomed->gameObject);
    Run(40);
    EXPECT_THAT(TakeLog(), ElementsAre("doomed frame gone", "other after wait@30", "other frame gone"));
    EXPECT_EQ(Scheduler::Get().RunningCount(), 0u);
}

TEST_F(RoutineTest, OwnerDestroyedDuringANestedWaitStopsBothLevels) {
    Runner* r = MakeRunner();
    r->StartCoroutine(r->GuardedOuter());
    Run(10);
    World::Get().Destroy(r->gameObject);
    // Goes on past frame 60, when the inner wait of one second would have ended, to show that
    // neither level wakes. The inner frame is freed before the outer one.
    Run(100);
    EXPECT_THAT(TakeLog(), ElementsAre("inner frame gone", "outer frame gone"));
}

TEST_F(RoutineTest, StopAllCoroutinesFromInsideEndsItAtItsNextWait) {
    Runner* r = MakeRunner("r");
    Runner* other = MakeRunner("other");
    r->StartCoroutine(r->Guarded(0.1));  // started first, stopped by the next one
    other->StartCoroutine(other->Guarded(0.1));
    // Stopping frees the waiting routine of the same runner at once, but the one that is running
    // can't be destroyed under its own feet. It goes on to its next wait and is freed there, so
    // "after wait" is never noted.
    r->StartCoroutine(r->StopsItself());
    Run(20);
    EXPECT_THAT(TakeLog(), ElementsAre("before stop@0", "r frame gone", "after stop@0", "self frame gone",
                                       "other after wait@6", "other frame gone"));
    EXPECT_EQ(Scheduler::Get().RunningCount(), 0u);

    // The behaviour can run routines again afterwards.
    r->StartCoroutine(r->WaitThenNote(0));
    // The 20 frames above have passed, so a wait of no time resumes on frame 21.
    Run(1);
    EXPECT_THAT(TakeLog(), ElementsAre("resumed@21"));
}

TEST_F(RoutineTest, WaitUntilResumesInTheFirstFrameTheConditionHolds) {
    Runner* r = MakeRunner();
    bool flag = false;
    r->StartCoroutine(r->Until(&flag));
    Run(5);
    EXPECT_THAT(TakeLog(), IsEmpty());
    // Set between frames 5 and 6, so frame 6 is the first to see it.
    flag = true;
    Run(3);
    EXPECT_THAT(TakeLog(), ElementsAre("condition met@6"));

    r->StartCoroutine(r->Until(&flag));  // already true: goes straight on
    EXPECT_THAT(TakeLog(), ElementsAre("condition met@8"));
}

TEST_F(RoutineTest, InvokeWithNoDelayRunsOnTheNextFrame) {
    Runner* r = MakeRunner();
    r->actOnFrame = 3;
    // Both calls made in frame 3 run in frame 4, in the order they were made. The one made from
    // within a call waits a frame more, so a call that keeps renewing itself can't hold up a
    // frame.
    r->action = [](Runner& self) {
        self.Invoke(0, [] { NoteAt("invoked"); });
        self.Invoke(0, [&self] {
            NoteAt("invoked second");
            self.Invoke(0, [] { NoteAt("invoked from invoke"); });
        });
    };
    Run(6);
    EXPECT_THAT(TakeLog(), ElementsAre("invoked@4", "invoked second@4", "invoked from invoke@5"));
}

TEST_F(RoutineTest, InvokeWaitsItsDelayAndDiesWithItsOwnerOrWhenCancelled) {
    Runner* a = MakeRunner("a");
    Runner* b = MakeRunner("b");
    Runner* c = MakeRunner("c");
    a->Invoke(0.5f, [] { NoteAt("a"); });
    b->Invoke(0.5f, [] { NoteAt("b"); });
    c->Invoke(0.5f, [] { NoteAt("c"); });
    Run(10);
    World::Get().Destroy(b->gameObject);
    // Cancelled and destroyed at frame 10, c and b are both gone before frame 30, when a is
    // called.
    c->CancelInvoke();
    Run(40);
    EXPECT_THAT(TakeLog(), ElementsAre("a@30"));
}

// What a still screen's loop sleeps on: the next wait to end, found without stepping.
TEST_F(RoutineTest, SecondsUntilDueIsTheNearestTimedWaitAndOneStepOfItResumesIt) {
    // Infinity means that nothing timed is waiting.
    constexpr double NEVER = std::numeric_limits<double>::infinity();
    EXPECT_EQ(Engine::SecondsUntilDue(), NEVER);

    Runner* r = MakeRunner();
    bool flag = false;
    r->StartCoroutine(r->Until(&flag)); // a condition is looked at in whatever frame runs
    EXPECT_EQ(Engine::SecondsUntilDue(), NEVER);

    r->StartCoroutine(r->WaitThenNote(0.7));
    r->Invoke(1.5f, [] { NoteAt("invoked"); });
    // The nearer of the two waits, 0.7 s and 1.5 s. The condition adds nothing, as it has no time
    // of its own.
    EXPECT_DOUBLE_EQ(Engine::SecondsUntilDue(), 0.7);
    Run(12); // 0.2 s
    EXPECT_NEAR(Engine::SecondsUntilDue(), 0.5, 1e-6);

    // one long step of exactly the time left, as after a sleep, resumes the routine in that step
    Engine::Step(float(Engine::SecondsUntilDue()));
    EXPECT_THAT(TakeLog(), ElementsAre("resumed@13"));
    EXPECT_NEAR(Engine::SecondsUntilDue(), 0.8, 1e-6); // the invoke is next
    r->CancelInvoke();
    // The routine waiting for its condition is still there and still doesn't count.
    EXPECT_EQ(Engine::SecondsUntilDue(), NEVER);

    r->StartCoroutine(r->EveryFrame(2));
    // A wait for the next frame is due at once, so the answer is 0 until the routine has ended.
    EXPECT_EQ(Engine::SecondsUntilDue(), 0);
    Run(3);
    EXPECT_EQ(Engine::SecondsUntilDue(), NEVER);
}

TEST_F(RoutineTest, APlayingTweenIsDueEveryFrameAndAPausedOneNever) {
    GameObject* box = World::Get().CreateObject("box");
    TweenRef t = Tweens::LocalMoveX(box->transform, 100, 1.0f);
    EXPECT_EQ(Engine::SecondsUntilDue(), 0);
    t.Pause();
    EXPECT_EQ(Engine::SecondsUntilDue(), std::numeric_limits<double>::infinity());
    // Pausing keeps the tween in the manager; it only stops asking for frames.
    EXPECT_EQ(TweenManager::Get().ActiveCount(), 1u);
    t.Play();
    EXPECT_EQ(Engine::SecondsUntilDue(), 0);
}

// Something gradual in frame steps that shows only now and then keeps the steps coming while it lasts.
class Gradual : public Behaviour {
    ENGINE_COMPONENT(Gradual)
public:
    int framesLeft = 3;
    void Update() override {
        // A request holds for one frame only, so it has to be made again in each step that wants
        // another.
        if (framesLeft-- > 0) Engine::RequestFrame();
    }
};

TEST_F(RoutineTest, AFrameStepThatAsksForTheNextFrameIsDueAtOnceForAsLongAsItAsks) {
    World::Get().CreateObject("gradual")->AddComponent<Gradual>();
    for (int frame = 1; frame <= 3; ++frame) {
        Run(1);
        EXPECT_EQ(Engine::SecondsUntilDue(), 0) << "frame " << frame;
    }
    // The fourth Update finds the count used up and asks for nothing, so the engine may rest
    // again.
    Run(1);
    EXPECT_EQ(Engine::SecondsUntilDue(), std::numeric_limits<double>::infinity());
}

}  // namespace
