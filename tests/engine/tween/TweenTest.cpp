/*
 * Drives tweens and sequences by stepping the engine a known number of frames of known length,
 * then checks the transform, the callbacks and the handle against values worked out by hand. Time
 * passes only in Engine::Step, so many tests run to the frame just before an event and then one
 * more, which pins the event to a single frame. Sequence callbacks write to a note log shared with
 * the helper code, stamped with the frame number, and TakeLog empties it as it reads. Engine,
 * world and log are global, so the fixture resets them before building its object.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/core/LifeRecorder.h"

using namespace engine;
using enginetest::Note;
using enginetest::TakeLog;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A rounded float, so a tween of one second has to end on the sixtieth addition of it, neither on
// frame 59 nor on frame 61. Positions part way are compared with a tolerance for the same reason.
constexpr float FRAME = 1.0f / 60.0f;

// The stamp counts steps since the reset in SetUp: a callback that runs during the first step is
// noted as "@1", and one fired between steps carries the number of the last step.
void NoteAt(const std::string& what) { Note(what + "@" + std::to_string(Time::frameCount)); }

// Holds the one object that the tweens move. Tests that need a second target create it themselves,
// after SetUp has reset the world.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        // Drops whatever was noted up to here, the reset included, so a test's first TakeLog
        // returns its own notes only.
        TakeLog();
        box = World::Get().CreateObject("Box");
    }
    static void Run(int frames, float dt = FRAME) {
        for (int i = 0; i < frames; ++i) Engine::Step(dt);
    }
    float X() const { return box->transform.localPosition.x; }
    float Y() const { return box->transform.localPosition.y; }

    // A plain pointer into the world, made anew for each test; the fixture never frees it. X and Y
    // read through it, so they can't be used once a test has destroyed the object.
    GameObject* box = nullptr;
};

struct EaseCase {
    // Becomes the suffix of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::optional<Ease> ease;  // unset: the default
    int frame;                 // of a 1 s tween at 60 frames a second
    float expected;            // eased progress
};

class EaseTest : public TweenTest, public ::testing::WithParamInterface<EaseCase> {};

// A frame below 60 checks a tween still in flight, frame 60 checks the end. The move goes from 0
// to 100, so 15 frames of InCubic give 100 * 0.25^3 = 1.5625.
TEST_P(EaseTest, ValueFollowsTheEaseAtTheChosenTime) {
    const EaseCase& c = GetParam();
    int completed = 0;
    TweenRef t = Tweens::LocalMoveX(box->transform, 100, 1.0f).OnComplete([&] { ++completed; });
    if (c.ease) t.SetEase(*c.ease);
    Run(c.frame);
    EXPECT_NEAR(X(), 100 * c.expected, 1e-3f);
    if (c.frame < 60) {
        EXPECT_TRUE(t.IsActive());
        EXPECT_EQ(completed, 0);
    } else {
        EXPECT_FLOAT_EQ(X(), 100);  // the end value exactly
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(completed, 1);
        // Steps beyond the end show that completion is reported once and that the finished tween
        // leaves the position alone.
        Run(5);
        EXPECT_EQ(completed, 1);
        EXPECT_FLOAT_EQ(X(), 100);
    }
}

// The expected values are the curves at t = frame / 60. OutQuad is 1 - (1 - t)^2, so a quarter
// gives 1 - 0.5625 = 0.4375 and a half gives 0.75; the unset and Default cases share those
// numbers, which ties both to OutQuad.
INSTANTIATE_TEST_SUITE_P(Eases, EaseTest,
                         ::testing::Values(EaseCase{"Linear_quarter", Ease::Linear, 15, 0.25f},
                                           EaseCase{"Linear_half", Ease::Linear, 30, 0.5f},
                                           EaseCase{"Linear_end", Ease::Linear, 60, 1.0f},
                                           EaseCase{"Unset_quarter", std::nullopt, 15, 0.4375f},
                                           EaseCase{"Default_half", Ease::Default, 30, 0.75f},
                                           EaseCase{"OutQuad_half", Ease::OutQuad, 30, 0.75f},
                                           EaseCase{"Default_end", Ease::Default, 60, 1.0f},
                                           EaseCase{"InCubic_quarter", Ease::InCubic, 15, 0.015625f},
                                           EaseCase{"InCubic_half", Ease::InCubic, 30, 0.125f},
                                           EaseCase{"InCubic_end", Ease::InCubic, 60, 1.0f},
                                           EaseCase{"OneFrameShort", Ease::Linear, 59, 59.0f / 60.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The delay of 0.5 s is 30 frames. After 29 the tween has neither started nor written, frame 30
// starts it, and the move then needs 60 more, so it ends on frame 90.
TEST_F(TweenTest, DelayHoldsTheTweenAndItTakesItsStartValueWhenItBegins) {
    int starts = 0;
    TweenRef t = Tweens::LocalMoveX(box->transform, 100, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] {
        ++starts;
    });
    // The reported duration includes the delay: 0.5 + 1.0.
    EXPECT_FLOAT_EQ(t.Duration(), 1.5f);
    Run(20);
    box->transform.localPosition.x = 20;  // moved by something else before the tween begins
    Run(9);
    EXPECT_FLOAT_EQ(X(), 20);
    EXPECT_EQ(starts, 0);
    Run(1);
    EXPECT_EQ(starts, 1);
    Run(30);
    EXPECT_NEAR(X(), 60, 1e-3f);  // half way from 20 to 100
    Run(29);
    EXPECT_TRUE(t.IsActive());
    Run(1);
    EXPECT_FLOAT_EQ(X(), 100);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(starts, 1);
}

// x 0 -> 10 in 0.5 s; callback; y 0 -> 10 in 0.5 s together with scale -> 2 in 0.25 s; 0.5 s pause; callback.
Sequence BuildSequence(GameObject* box) {
    // Join starts its tween together with the one appended last, so the scale runs from 0.5 s to
    // 0.75 s and doesn't lengthen the sequence: 0.5 + 0.5 + 0.5 = 1.5 s. The first callback also
    // checks that y is still 0, so it must run before the second move gets any time, even within
    // one long step.
    Sequence s = Tweens::NewSequence(box->Id());
    s.Append(Tweens::LocalMoveX(box->transform, 10, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([box] {
            NoteAt("first");
            EXPECT_FLOAT_EQ(box->transform.localPosition.x, 10);
            EXPECT_FLOAT_EQ(box->transform.localPosition.y, 0);
        })
        .Append(Tweens::LocalMoveY(box->transform, 10, 0.5f).SetEase(Ease::Linear))
        .Join(Tweens::Scale(box->transform, 2.0f, 0.25f).SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .AppendCallback([] { NoteAt("second"); });
    s.OnComplete([] { NoteAt("complete"); });
    return s;
}

// The parameter is the number of frames per second.
class SequenceRateTest : public TweenTest, public ::testing::WithParamInterface<int> {};

TEST_P(SequenceRateTest, StepsRunInOrderAndEndAtTheSameMomentAtAnyFrameRate) {
    const int fps = GetParam();
    Sequence s = BuildSequence(box);
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    // Two seconds for a sequence of 1.5, so the spare frames would show a callback that ran twice.
    Run(fps * 2, 1.0f / static_cast<float>(fps));
    // The rates are even, which makes both moments whole frames: at 50 a second the first callback
    // falls on frame 25 and the end on frame 75.
    const std::string half = std::to_string(fps / 2), end = std::to_string(fps * 3 / 2);
    EXPECT_THAT(TakeLog(), ElementsAre("first@" + half, "second@" + end, "complete@" + end));
    EXPECT_FLOAT_EQ(X(), 10);
    EXPECT_FLOAT_EQ(Y(), 10);
    EXPECT_FLOAT_EQ(box->transform.localScale.x, 2);
    EXPECT_FALSE(s.IsActive());
}

INSTANTIATE_TEST_SUITE_P(FrameRates, SequenceRateTest, ::testing::Values(30, 50, 60, 90, 120));

// Of the 0.75 s, the first move uses 0.5 and the remaining 0.25 goes to the next steps: y gets
// half way to 10 and the scale just ends. The second step reaches 1.45 s, short of the end at 1.5,
// and the third passes it.
TEST_F(TweenTest, LeftoverTimeOfAStepCarriesIntoTheNext) {
    BuildSequence(box);
    Engine::Step(0.75f);  // past the first move, half way through the second
    EXPECT_THAT(TakeLog(), ElementsAre("first@1"));
    EXPECT_FLOAT_EQ(X(), 10);
    EXPECT_NEAR(Y(), 5, 1e-4f);
    EXPECT_FLOAT_EQ(box->transform.localScale.x, 2);
    Engine::Step(0.7f);
    EXPECT_THAT(TakeLog(), IsEmpty());
    Engine::Step(0.1f);
    EXPECT_THAT(TakeLog(), ElementsAre("second@3", "complete@3"));
}

TEST_F(TweenTest, OneLongStepRunsEveryStepInOrder) {
    BuildSequence(box);
    Engine::Step(5.0f);
    EXPECT_THAT(TakeLog(), ElementsAre("first@1", "second@1", "complete@1"));
    EXPECT_FLOAT_EQ(Y(), 10);
}

// The frame is counted from the start of the tween, across its loops, at 60 frames a second.
struct LoopCase {
    LoopType type;
    int frame;
    float expectedX;
};

class EndlessLoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(EndlessLoopTest, EndlessLoopRestartsOrGoesBackAndForth) {
    const LoopCase& c = GetParam();
    int completed = 0;
    TweenRef t = Tweens::LocalMoveX(box->transform, 10, 1.0f)
                     .SetEase(Ease::Linear)
                     .SetLoops(-1, c.type)
                     .OnComplete([&] { ++completed; });
    Run(c.frame);
    EXPECT_NEAR(X(), c.expectedX, 1e-3f);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(completed, 0);
}

// A loop is 60 frames. Frame 75 is a quarter into the second loop: Restart gives 2.5 again, while
// Yoyo is on its way back at 7.5. Frame 225 is three quarters through the fourth loop, also a way
// back, hence 2.5; frame 600 ends the tenth loop, back at 0.
INSTANTIATE_TEST_SUITE_P(Loops, EndlessLoopTest,
                         ::testing::Values(LoopCase{LoopType::Restart, 15, 2.5f}, LoopCase{LoopType::Restart, 75, 2.5f},
                                           LoopCase{LoopType::Restart, 630, 5.0f},
                                           LoopCase{LoopType::Yoyo, 15, 2.5f}, LoopCase{LoopType::Yoyo, 75, 7.5f},
                                           LoopCase{LoopType::Yoyo, 135, 2.5f}, LoopCase{LoopType::Yoyo, 225, 2.5f},
                                           LoopCase{LoopType::Yoyo, 600, 0.0f}));

// Two loops of 0.5 s end on frame 60, three on frame 90. An even number of Yoyo loops finishes at
// the start value, whereas the default loop type finishes at the end value.
TEST_F(TweenTest, FiniteLoopsEndOnTheirLastLoop) {
    int completed = 0;
    Tweens::LocalMoveX(box->transform, 10, 0.5f).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++completed; });
    Tweens::LocalMoveY(box->transform, 10, 0.5f).SetLoops(3).OnComplete([&] { ++completed; });
    Run(59);
    EXPECT_EQ(completed, 0);
    Run(1);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(X(), 0);  // there and back
    Run(30);
    EXPECT_EQ(completed, 2);
    EXPECT_FLOAT_EQ(Y(), 10);
}

TEST_F(TweenTest, EndlessSequenceRunsItsCallbacksOncePerLoop) {
    int loops = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalMoveX(box->transform, 10, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++loops; })
        .Append(Tweens::LocalMoveX(box->transform, 0, 0.5f).SetEase(Ease::Linear))
        .SetLoops(-1);
    // Three loops of 1 s and 0.1 s of the fourth. The callback sits at 0.5 s of a loop, so it ran
    // at 0.5, 1.5 and 2.5 s, and x is 0.1 / 0.5 of the way to 10.
    Run(186);  // 3.1 s
    EXPECT_EQ(loops, 3);
    EXPECT_NEAR(X(), 2, 1e-3f);
    EXPECT_TRUE(s.IsPlaying());
}

// A screen whose only motion rests between moves (a wobble, then a pause) is not stepped during the rest: the
// frame loop sleeps for as long as this says, then one long step lands where frames would have.
TEST_F(TweenTest, SecondsUntilChangeIsTheRestBeforeTheNextMoveAndOneStepOfItLandsThere) {
    const double NEVER = std::numeric_limits<double>::infinity();
    // With no tween alive nothing is due, and the answer is infinity, not zero, which would mean a
    // frame is needed now.
    EXPECT_EQ(Engine::SecondsUntilDue(), NEVER);
    Sequence wobble = Tweens::NewSequence(box->Id());
    wobble.Append(Tweens::LocalMoveX(box->transform, 10, 0.5f).SetEase(Ease::Linear))
        .AppendInterval(1.0f)
        .Append(Tweens::LocalMoveX(box->transform, 0, 0.5f).SetEase(Ease::Linear))
        .SetLoops(-1);
    EXPECT_EQ(Engine::SecondsUntilDue(), 0) << "it is moving";
    Run(30);
    EXPECT_NEAR(Engine::SecondsUntilDue(), 1.0, 1e-4) << "at rest in its interval";
    // One step as long as the answer must use up the rest exactly: x hasn't moved yet, but the
    // next move is already due.
    Engine::Step(float(Engine::SecondsUntilDue()));
    EXPECT_FLOAT_EQ(X(), 10);
    EXPECT_EQ(Engine::SecondsUntilDue(), 0) << "the move back starts";
    Run(30);
    EXPECT_NEAR(X(), 0, 1e-3f);
    EXPECT_EQ(Engine::SecondsUntilDue(), 0) << "the next loop starts at once";

    // a delay and a delayed call wait as long as they hold; a paused tween needs no frames
    wobble.Pause();
    EXPECT_EQ(Engine::SecondsUntilDue(), NEVER);
    Tweens::LocalMoveY(box->transform, 5, 0.5f).SetDelay(0.75f);
    int called = 0;
    Tweens::DelayedCall(0.25f, [&] { ++called; });
    // The nearest of the waiting tweens decides: the call at 0.25 s comes before the delay of 0.75
    // s. Once it has run, 0.5 s of that delay remain.
    EXPECT_NEAR(Engine::SecondsUntilDue(), 0.25, 1e-6);
    Engine::Step(0.25f);
    EXPECT_EQ(called, 1);
    EXPECT_NEAR(Engine::SecondsUntilDue(), 0.5, 1e-6);
    // a tween that reports every step is stepped every frame, even while it waits
    Tweens::DelayedCall(2, [] {}).OnUpdate([] {});
    EXPECT_EQ(Engine::SecondsUntilDue(), 0);
}

// Three ways to end a tween half way: a plain kill leaves x at 50 and reports nothing, a
// completing kill writes the end value and reports completion, and Complete ends even an endless
// loop, at its end value. These take effect at once, without a step.
TEST_F(TweenTest, KillStopsWhereItIsAndKillWithCompleteJumpsToTheEnd) {
    int completedA = 0, completedB = 0;
    GameObject* other = World::Get().CreateObject("Other");
    TweenRef a = Tweens::LocalMoveX(box->transform, 100, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completedA; });
    TweenRef b = Tweens::LocalMoveX(other->transform, 100, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completedB; });
    TweenRef endless = Tweens::LocalMoveY(box->transform, 10, 1.0f).SetLoops(-1, LoopType::Yoyo);
    Run(30);

    a.Kill();
    b.Kill(true);
    endless.Complete();
    EXPECT_NEAR(X(), 50, 1e-3f);
    EXPECT_FLOAT_EQ(other->transform.localPosition.x, 100);
    EXPECT_FLOAT_EQ(Y(), 10);
    EXPECT_EQ(completedA, 0);
    EXPECT_EQ(completedB, 1);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_FALSE(endless.IsActive());
    b.Kill(true);  // a second kill does nothing
    EXPECT_EQ(completedB, 1);

    Run(60);
    EXPECT_NEAR(X(), 50, 1e-3f);
    EXPECT_EQ(completedA, 0);
    EXPECT_EQ(TweenManager::Get().ActiveCount(), 0u);

    // Completed before it ever ran: an endless shake ends where the object rests.
    other->transform.localPosition = {7, 8, 0};
    TweenRef shake = Tweens::ShakePosition(other->transform, 0.5f, 3.0f).SetLoops(-1);
    shake.Complete();
    EXPECT_EQ(other->transform.localPosition, (Vec3{7, 8, 0}));
}

TEST_F(TweenTest, KillingASequenceWithCompleteRunsItsRemainingCallbacks) {
    Sequence s = BuildSequence(box);
    Run(10);
    s.Kill(true);
    // The steps left are played in order, not just set to their end values: the first callback
    // still finds x at 10 and y at 0. The notes carry frame 10 because no step runs in between.
    EXPECT_THAT(TakeLog(), ElementsAre("first@10", "second@10", "complete@10"));
    EXPECT_FLOAT_EQ(Y(), 10);
    Run(100);
    EXPECT_THAT(TakeLog(), IsEmpty());
}

TEST_F(TweenTest, KillByTargetKillsOnlyThatTargetsTweens) {
    GameObject* other = World::Get().CreateObject("Other");
    TweenRef x = Tweens::LocalMoveX(box->transform, 10, 1.0f);
    TweenRef y = Tweens::LocalMoveY(box->transform, 10, 1.0f);
    TweenRef o = Tweens::LocalMoveX(other->transform, 10, 1.0f);
    // Returns how many tweens it killed; those already dead aren't counted, so the second call
    // gives 0.
    EXPECT_EQ(Tweens::Kill(box->Id()), 2);
    EXPECT_FALSE(x.IsActive());
    EXPECT_FALSE(y.IsActive());
    EXPECT_TRUE(o.IsActive());
    EXPECT_EQ(Tweens::Kill(box->Id()), 0);
}

TEST_F(TweenTest, PausePlayAndRestart) {
    int completed = 0;
    TweenRef t = Tweens::LocalMoveX(box->transform, 100, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Run(30);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_TRUE(t.IsActive());
    // Half a second of paused time must not count: after Play, 15 more frames lead to 75.
    Run(30);
    EXPECT_NEAR(X(), 50, 1e-3f);

    t.Play();
    EXPECT_TRUE(t.IsPlaying());
    Run(15);
    EXPECT_NEAR(X(), 75, 1e-3f);

    t.Restart();
    EXPECT_FLOAT_EQ(X(), 0);  // back at its start at once
    // Restart also rewinds the clock, so the tween needs its full 60 frames again.
    Run(59);
    EXPECT_EQ(completed, 0);
    Run(1);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsPlaying());

    // Restarting a paused tween plays it again.
    TweenRef u = Tweens::LocalMoveY(box->transform, 10, 0.5f);
    Run(10);
    u.Pause();
    u.Restart();
    EXPECT_TRUE(u.IsPlaying());
    Run(30);
    EXPECT_FLOAT_EQ(Y(), 10);
}

// Covers a tween with a setter bound to an object's id, one on a transform and one on a component.
// When the object goes, they end without reporting completion, and later calls on the old handle
// do nothing.
TEST_F(TweenTest, TweenOfADestroyedTargetEndsWithoutWriting) {
    int writes = 0, completed = 0;
    Tweens::Float(box->Id(), 0, 1, 1.0f, [&](float) { ++writes; }).OnComplete([&] { ++completed; });
    TweenRef move = Tweens::LocalMoveX(box->transform, 100, 1.0f).OnComplete([&] { ++completed; });
    auto* group = box->AddComponent<CanvasGroup>();
    Tweens::Fade(*group, 0, 1.0f);
    Run(10);
    EXPECT_EQ(writes, 10);

    // Destruction waits for the end of the frame, which is why the next step still writes an
    // eleventh time.
    World::Get().Destroy(box);
    Run(1);  // still there while this frame runs, gone at its end
    EXPECT_EQ(writes, 11);
    Run(60);
    EXPECT_EQ(writes, 11);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(move.IsActive());
    move.Kill(true);  // nothing left to write to
    move.Restart();
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(TweenManager::Get().ActiveCount(), 0u);
}

// The sequence without an owner loses only the step whose target is gone; that step's time still
// passes, so its callback runs on frame 30 as planned. The owned sequence and the delayed call die
// with their owner before their 0.5 s are up, and their callbacks never run.
TEST_F(TweenTest, SequenceGoesOnPastAStepWhoseTargetIsGoneButDiesWithItsOwner) {
    GameObject* doomed = World::Get().CreateObject("Doomed");
    GameObject* owner = World::Get().CreateObject("Owner");
    Sequence free = Tweens::NewSequence();
    free.Append(Tweens::LocalMoveX(doomed->transform, 10, 0.5f)).AppendCallback([] { NoteAt("free"); });
    Sequence owned = Tweens::NewSequence(owner->Id());
    owned.AppendInterval(0.5f).AppendCallback([] { NoteAt("owned"); });
    TweenRef call = Tweens::DelayedCall(0.5f, [] { NoteAt("delayed"); }, owner->Id());
    Run(5);
    World::Get().Destroy(doomed);
    World::Get().Destroy(owner);
    Run(60);
    EXPECT_THAT(TakeLog(), ElementsAre("free@30"));
    EXPECT_FALSE(owned.IsActive());
    EXPECT_FALSE(call.IsActive());
}

}  // namespace
