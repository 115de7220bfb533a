// The shake: a fresh random offset within the magnitude every frame, 0.05 s counted before the first,
// and the object back exactly where it stood.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/CameraShaker.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "tests/TestWorld.h"

namespace {

// The frame counts expected below hold for this step only.
constexpr float FRAME = 1.0f / 60;

// Runs the routine on one object and shakes another, so the shaken one can be destroyed while the
// host lives on.
class CameraShakerTest : public ::testing::Test {
protected:
    void SetUp() override {
        testkit::FreshWorld();
        // A fixed seed repeats the same offsets on every run, which the lower bound on the largest
        // offset relies on.
        engine::Random::Seed(5);
        engine::World& world = engine::World::Get();
        host = world.CreateObject("Host");
        hostBehaviour = host->AddComponent<CameraShaker>(); // any behaviour can host the routine
        shaken = world.CreateObject("Plate");
        // A rest off the origin, so a shake that wrote bare offsets or ended at zero would be
        // noticed.
        shaken->transform.localPosition = {12.5f, -3.25f, 7};
        shaker = shaken->AddComponent<CameraShaker>();
        engine::Engine::RunStarts();
    }
    // Runs frames until the shake is over, noting the largest offset and the frames it moved in.
    void RunOut(engine::Vec3 rest, float& largest, int& movedFrames) {
        largest = 0;
        movedFrames = 0;
        // Looks before it steps, so an offset set as the routine starts is counted too. 60 frames
        // are 1 s, longer than the longest shake here, 0.5 s.
        for (int i = 0; i < 60; ++i) {
            engine::Vec3 at = shaken->transform.localPosition;
            // Compared exactly: a rounding error left over after the shake would count as movement
            // in all the remaining frames.
            if (!(at == rest)) ++movedFrames;
            largest = std::max({largest, std::abs(at.x - rest.x), std::abs(at.y - rest.y)});
            EXPECT_EQ(at.z, rest.z);
            engine::Engine::Step(FRAME);
        }
    }

    engine::GameObject* host = nullptr;
    CameraShaker* hostBehaviour = nullptr;
    engine::GameObject* shaken = nullptr;
    CameraShaker* shaker = nullptr;
};

TEST_F(CameraShakerTest, StaysWithinTheMagnitudeAndEndsExactlyAtRest) {
    struct Case {
        float duration;
        float magnitude;
        int framesMoved; // 0.05 s of the duration counts as done before the first frame
    };
    // (0.2 - 0.05) * 60 = 9 frames and (0.5 - 0.05) * 60 = 27; the magnitude has no part in the
    // count.
    for (Case c : {Case{0.2f, 8, 9}, Case{0.2f, 4, 9}, Case{0.5f, 8, 27}}) {
        SCOPED_TRACE(c.duration);
        engine::Vec3 rest = shaken->transform.localPosition;
        engine::Engine::Step(FRAME);
        hostBehaviour->StartCoroutine(shaker->ShakeBlock(c.duration, c.magnitude));
        float largest;
        int moved;
        RunOut(rest, largest, moved);
        EXPECT_LE(largest, c.magnitude);
        // Catches a shake that hardly moves, which the upper bound alone would let pass.
        EXPECT_GT(largest, c.magnitude / 4);
        EXPECT_EQ(moved, c.framesMoved);
        EXPECT_EQ(shaken->transform.localPosition, rest);
    }
}

TEST_F(CameraShakerTest, AShakeOfTheHeadStartOrLessNeverMoves) {
    engine::Vec3 rest = shaken->transform.localPosition;
    engine::Engine::Step(FRAME);
    for (float duration : {0.0f, 0.03f, 0.05f}) {
        // The 0.05 s counted up front already covers all three durations, so not even the start
        // may move the object.
        hostBehaviour->StartCoroutine(shaker->ShakeCamera(duration, 8));
        EXPECT_EQ(shaken->transform.localPosition, rest);
        float largest;
        int moved;
        RunOut(rest, largest, moved);
        EXPECT_EQ(moved, 0);
    }
}

TEST_F(CameraShakerTest, TwoBlowsAtOnceShakeAboutTheSameRestAndLeaveTheObjectThere) {
    engine::Vec3 rest = shaken->transform.localPosition;
    engine::Engine::Step(FRAME);
    hostBehaviour->StartCoroutine(shaker->ShakeBlock(0.2f, 8));
    engine::Engine::Step(FRAME);
    engine::Engine::Step(FRAME);
    // Had this one taken the current position for its rest, the object would end beside the true
    // one.
    hostBehaviour->StartCoroutine(shaker->ShakeBlock(0.2f, 8)); // starts while the object stands off its rest
    float largest;
    int moved;
    RunOut(rest, largest, moved);
    EXPECT_LE(largest, 8);
    EXPECT_EQ(shaken->transform.localPosition, rest);
}

TEST_F(CameraShakerTest, AShakenObjectThatGoesAwayEndsTheShakeQuietly) {
    engine::Engine::Step(FRAME);
    hostBehaviour->StartCoroutine(shaker->ShakeCamera(0.2f, 4));
    engine::World::Get().Destroy(shaken);
    // 20 frames outlast the 9 in which the shake would have moved the plate, so the routine has to
    // cope with its absence.
    for (int i = 0; i < 20; ++i) engine::Engine::Step(FRAME);
    EXPECT_EQ(engine::World::Get().Find("Plate"), nullptr);
}

} // namespace
