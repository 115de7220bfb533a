/*
 * Checks that a Ref resolves to its object while it lives and to null once it is gone. Destroy
 * only marks an object and its children; the destroy steps and the removal follow in ApplyDestroys
 * or at the end of Engine::Step. An id pairs a slot index with a generation, so an object that
 * takes over a freed slot is not mistaken for the former one. Tests start from a reset engine and
 * an emptied step log.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "tests/engine/core/LifeRecorder.h"

using namespace engine;
using enginetest::LifeRecorder;
using enginetest::TakeLog;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// Holds a handle to another object and looks at it when it goes away.
class Watcher : public Component {
    ENGINE_COMPONENT(Watcher)
public:
    Ref<GameObject> watched;
    // May run after the watched object is gone, so the handle must give null here, not a dangling
    // pointer. A name left in the static shows that it resolved.
    ~Watcher() override {
        if (GameObject* o = watched.Get()) seenAtTeardown = o->name;
    }
    // Static, so the result can be read after the component is gone.
    static inline std::string seenAtTeardown;
};

class HandleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        TakeLog();
    }
    static World& world() { return World::Get(); }
};

TEST_F(HandleTest, DestroyedObjectAndComponentReadNullOnlyAfterTheFrameEnds) {
    GameObject* o = world().CreateObject("land");
    auto* recorder = o->AddComponent<LifeRecorder>();
    Ref<GameObject> objectRef = o->Handle();
    Ref<LifeRecorder> componentRef = o->GetRef<LifeRecorder>();
    Ref<Behaviour> baseRef = componentRef;  // a handle to the base kind follows the same object
    ASSERT_EQ(componentRef.Get(), recorder);

    world().Destroy(o);
    EXPECT_TRUE(o->IsDestroyPending());
    EXPECT_EQ(objectRef.Get(), o);  // still there for the rest of the frame
    EXPECT_EQ(componentRef.Get(), recorder);

    // After this step o and recorder dangle, so only the handles are looked at below.
    Engine::Step(FRAME);
    EXPECT_EQ(objectRef.Get(), nullptr);
    EXPECT_EQ(componentRef.Get(), nullptr);
    EXPECT_EQ(baseRef.Get(), nullptr);
    EXPECT_TRUE(objectRef == nullptr);
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(world().ObjectCount(), 0u);
}

TEST_F(HandleTest, StaleHandleStaysNullWhenItsSlotIsReused) {
    GameObject* first = world().CreateObject("first");
    // Kept as a copy, since first can no longer be asked for its id once the destroys are applied.
    ObjectId oldId = first->Id();
    Ref<GameObject> stale = first->Handle();
    world().Destroy(first);
    world().ApplyDestroys();

    GameObject* second = world().CreateObject("second");
    ASSERT_EQ(second->Id().index, oldId.index) << "the freed slot is taken again";
    // With the index equal, the generation is all that keeps the stale handle from resolving to
    // second.
    EXPECT_NE(second->Id().generation, oldId.generation);
    EXPECT_EQ(stale.Get(), nullptr);
    EXPECT_FALSE(world().IsAlive(oldId));
    EXPECT_EQ(world().Resolve(oldId), nullptr);
    EXPECT_EQ(second->Handle().Get(), second);
    EXPECT_FALSE(stale == second->Handle());
}

TEST_F(HandleTest, DestroyingParentDestroysChildrenWithTheirDestroySteps) {
    GameObject* board = world().CreateObject("board");
    board->AddComponent<LifeRecorder>();
    GameObject* land = world().CreateObject("land", board);
    land->AddComponent<LifeRecorder>();
    GameObject* label = world().CreateObject("label", land);
    label->AddComponent<LifeRecorder>();
    GameObject* other = world().CreateObject("other");
    Ref<GameObject> labelRef = label->Handle();
    Engine::Step(FRAME);
    // Drops the creation and frame steps, so the log below holds destroy steps alone.
    TakeLog();

    world().Destroy(board);
    EXPECT_TRUE(label->IsDestroyPending());
    EXPECT_EQ(world().Find("label"), nullptr);  // pending objects are no longer found
    Engine::Step(FRAME);
    EXPECT_THAT(TakeLog(), ElementsAre("board:OnDestroy", "land:OnDestroy", "label:OnDestroy"));
    EXPECT_FALSE(labelRef);
    EXPECT_EQ(world().ObjectCount(), 1u);
    EXPECT_EQ(world().Roots(), std::vector<GameObject*>{other});
}

TEST_F(HandleTest, ChildAndParentDestroyedInOneFrameGetOneDestroyStepEach) {
    GameObject* board = world().CreateObject("board");
    board->AddComponent<LifeRecorder>();
    GameObject* land = world().CreateObject("land", board);
    land->AddComponent<LifeRecorder>();
    TakeLog();

    // The land is marked by itself and again through its parent, and the board twice, yet one
    // destroy step each must come out.
    world().Destroy(land);
    world().Destroy(board);
    world().Destroy(board);  // twice is harmless
    world().ApplyDestroys();
    EXPECT_THAT(TakeLog(), UnorderedElementsAre("board:OnDestroy", "land:OnDestroy"));
    EXPECT_EQ(world().ObjectCount(), 0u);
}

TEST_F(HandleTest, ResetTearsDownObjectsWhoseComponentsStillHoldHandles) {
    // A static keeps its value from test to test, so it is cleared before use.
    Watcher::seenAtTeardown = "";
    GameObject* a = world().CreateObject("a");
    GameObject* b = world().CreateObject("b");
    // The two watch each other, so whichever goes first, one destructor looks at an object still
    // standing and the other at one already torn down.
    a->AddComponent<Watcher>()->watched = b->Handle();
    b->AddComponent<Watcher>()->watched = a->Handle();
    Engine::Reset();  // no life steps, and no handle resolves into a world that is going
    EXPECT_EQ(Watcher::seenAtTeardown, "");
    EXPECT_EQ(World::Get().ObjectCount(), 0u);
}

TEST_F(HandleTest, HandleKeptAcrossAResetStaysNullInTheFreshWorld) {
    Ref<GameObject> kept = world().CreateObject("Block Controller")->Handle();  // as a class-level slot would
    Engine::Reset();
    GameObject* fresh = world().CreateObject("Block Controller");
    // The slot is the same as before the reset, so the index alone would make the old handle
    // resolve to the fresh object.
    ASSERT_EQ(fresh->Id().index, kept.Owner().index);
    EXPECT_EQ(kept.Get(), nullptr);
}

}  // namespace
