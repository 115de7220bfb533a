/*
 * Pins down the order in which the engine runs a component's life steps. LifeRecorder writes its
 * steps into one shared log; a test causes something, takes the log, which also empties it, and
 * compares the lines. Creation steps run at once, or after the whole build in a scene load; Start
 * and Update run in Engine::Step; destruction, and a scene change asked for from a frame step,
 * wait for the frame's end. The small behaviours create, look up, reorder or change scenes from
 * inside a step, where a walk over the objects is most easily upset.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "tests/engine/core/LifeRecorder.h"

using namespace engine;
using enginetest::LifeRecorder;
using enginetest::Note;
using enginetest::TakeLog;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// Copies a template in its creation step, so that nested creation during a scene load shows.
class Spawner : public Behaviour {
    ENGINE_COMPONENT(Spawner)
public:
    // The begin and end lines bracket the copying, so the log tells whether the clone woke inside
    // this step or only after it.
    void Awake() override {
        Note(Name() + ":Awake begin");
        if (GameObject* tpl = World::Get().FindIncludingInactive("Tpl")) World::Get().Instantiate(tpl);
        Note(Name() + ":Awake end");
    }
};

// Looks up an object built after its own in the creation step.
class Prober : public Behaviour {
    ENGINE_COMPONENT(Prober)
public:
    // The lookup succeeds only if the scene was fully built before the first creation step ran.
    void Awake() override { Note(World::Get().Find("Last") ? "Last found" : "Last missing"); }
};

// Creates a recorded object during its first frame step.
class UpdateSpawner : public Behaviour {
    ENGINE_COMPONENT(UpdateSpawner)
public:
    void Update() override {
        // Update comes every frame; without the flag each one would add another Late.
        if (spawned_) return;
        spawned_ = true;
        World::Get().CreateObject("Late")->AddComponent<LifeRecorder>();
    }

private:
    bool spawned_ = false;
};

// Asks for a scene change from its frame step.
class SceneSwitcher : public Behaviour {
    ENGINE_COMPONENT(SceneSwitcher)
public:
    std::string target;
    void Update() override {
        if (!target.empty()) SceneManager::Get().LoadScene(target);
        // Cleared so that one request causes one load, should this object get another frame.
        target.clear();
    }
};

// Comes to the front of its siblings whenever it is shown, as popups and shops do, and as it goes.
class ToFront : public LifeRecorder {
    ENGINE_COMPONENT(ToFront)
public:
    // Changes the sibling list while the engine walks it. With [A, Popup, Hud], Popup at index 1
    // moves to the end and leaves [A, Hud, Popup]; a walk that simply went on to index 2 would
    // meet Popup again and pass over Hud.
    void OnEnable() override {
        LifeRecorder::OnEnable();
        transform().SetAsLastSibling();
    }
    // The same shift, this time during the walk that runs the destroy steps.
    void OnDestroy() override {
        LifeRecorder::OnDestroy();
        transform().SetAsLastSibling();
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        SceneManager::Get().ClearRegistry();
        TakeLog();
    }
    // Leaves no scene of this suite registered for tests that run later in the process.
    void TearDown() override { SceneManager::Get().ClearRegistry(); }

    // Under an active parent, or none, and outside a build, Awake and OnEnable are already logged
    // when this returns.
    static GameObject* Recorded(const std::string& name, GameObject* parent = nullptr) {
        GameObject* o = World::Get().CreateObject(name, parent);
        o->AddComponent<LifeRecorder>();
        return o;
    }
};

TEST_F(LifecycleTest, StepsRunInEngineOrderFromCreationToDestruction) {
    GameObject* a = Recorded("a");
    EXPECT_THAT(TakeLog(), ElementsAre("a:Awake", "a:OnEnable"));  // at once, no start yet

    // Start and the first Update share a frame, in that order.
    Engine::Step(FRAME);
    EXPECT_THAT(TakeLog(), ElementsAre("a:Start", "a:Update"));
    Engine::Step(FRAME);
    EXPECT_THAT(TakeLog(), ElementsAre("a:Update"));

    Engine::Pause();
    Engine::Pause();  // already paused: no second call
    Engine::Resume();
    Engine::Resume();
    Engine::Quit();
    EXPECT_THAT(TakeLog(), ElementsAre("a:Pause", "a:Resume", "a:Quit"));
    EXPECT_TRUE(Engine::QuitRequested());

    World::Get().Destroy(a);
    EXPECT_THAT(TakeLog(), IsEmpty());  // deferred to the frame's end
    // The frame runs, but a pending object gets no Update, only its destroy step at the end.
    Engine::Step(FRAME);
    EXPECT_THAT(TakeLog(), ElementsAre("a:OnDestroy"));
    Engine::Step(FRAME);
    EXPECT_THAT(TakeLog(), IsEmpty());
}

TEST_F(LifecycleTest, FrameStepsOnlyWhileActiveAndEnabled) {
    GameObject* parent = World::Get().CreateObject("parent");
    GameObject* a = Recorded("a", parent);
    Engine::Step(FRAME);
    TakeLog();

    // Switching off the parent reaches the child, though the child's own flag stays set.
    parent->SetActive(false);
    EXPECT_THAT(TakeLog(), ElementsAre("a:OnDisable"));
    Engine::Step(FRAME);
    EXPECT_THAT(TakeLog(), IsEmpty());

    parent->SetActive(true);
    EXPECT_THAT(TakeLog(), ElementsAre("a:OnEnable"));  // no second creation or start step
    Engine::Step(FRAME);
    EXPECT_THAT(TakeLog(), ElementsAre("a:Update"));

    // Clearing the flag logs no OnDisable, unlike deactivating the object; it just stops the frame
    // steps.
    a->GetComponent<LifeRecorder>()->enabled = false;
    Engine::Step(FRAME);
    EXPECT_THAT(TakeLog(), IsEmpty());
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedWhenFirstActivated) {
    GameObject* parent = World::Get().CreateObject("parent");
    parent->SetActive(false);
    GameObject* a = Recorded("a", parent);
    // Frames passing do not wake an object under an inactive parent.
    Engine::Step(FRAME);
    Engine::Step(FRAME);
    EXPECT_THAT(TakeLog(), IsEmpty());
    EXPECT_FALSE(a->GetComponent<LifeRecorder>()->HasAwoken());

    parent->SetActive(true);
    EXPECT_THAT(TakeLog(), ElementsAre("a:Awake", "a:OnEnable"));
    Engine::Step(FRAME);
    EXPECT_THAT(TakeLog(), ElementsAre("a:Start", "a:Update"));
}

// The steps one object took, out of the shared log.
std::vector<std::string> StepsOf(const std::string& name, const std::vector<std::string>& log) {
    std::vector<std::string> out;
    // The colon belongs to the prefix, so Hud does not match an object named Hud2. Name and colon
    // are then cut off: "Hud:Start" gives "Start".
    for (const std::string& line : log)
        if (line.starts_with(name + ":")) out.push_back(line.substr(name.size() + 1));
    return out;
}

TEST_F(LifecycleTest, ASiblingThatComesToTheFrontWhenShownLeavesTheNextOneItsSteps) {
    // A canvas of [A, Popup, Hud]; the popup moves behind Hud while the canvas is being shown.
    GameObject* canvas = World::Get().CreateObject("Canvas");
    // Switched off before the children are added, so their creation steps wait and come in a
    // single walk.
    canvas->SetActive(false);
    Recorded("A", canvas);
    World::Get().CreateObject("Popup", canvas)->AddComponent<ToFront>();
    GameObject* hud = Recorded("Hud", canvas);

    canvas->SetActive(true); // first shown: creation and enable steps
    Engine::Step(FRAME);
    EXPECT_THAT(StepsOf("Hud", TakeLog()), ElementsAre("Awake", "OnEnable", "Start", "Update"));
    // Shows that the popup really did move during the walk; without that the check above would
    // prove little.
    EXPECT_EQ(canvas->transform.GetChild(2)->gameObject->name, "Popup");

    canvas->SetActive(false);
    // Puts Popup ahead of Hud again. Were it still last, its move would change nothing and the
    // case would go untested.
    hud->transform.SetAsLastSibling(); // [A, Popup, Hud] again
    TakeLog();
    canvas->SetActive(true); // shown again: enable steps only
    EXPECT_THAT(StepsOf("Hud", TakeLog()), ElementsAre("OnEnable"));

    // The order is restored once more, now for the destroy walk.
    hud->transform.SetAsLastSibling();
    World::Get().Destroy(canvas);
    World::Get().ApplyDestroys();
    EXPECT_THAT(StepsOf("Hud", TakeLog()), ElementsAre("OnDestroy"));
}

TEST_F(LifecycleTest, DisabledBehaviourIsCreatedButStartsOnlyOnceEnabled) {
    GameObject* b = World::Get().CreateObject("b");
    // Holds the creation steps back until EndBuild. Without it AddComponent would run Awake and
    // OnEnable at once, before enabled could be cleared.
    World::Get().BeginBuild(World::Get().CurrentSceneId());
    LifeRecorder* rb = b->AddComponent<LifeRecorder>();
    rb->enabled = false;  // as a scene sets it before the creation steps run
    World::Get().EndBuild();
    EXPECT_THAT(TakeLog(), ElementsAre("b:Awake"));
    Engine::Step(FRAME);
    EXPECT_THAT(TakeLog(), IsEmpty());

    rb->enabled = true;
    // Start was put off, not lost: it comes in the first frame that finds the behaviour enabled.
    Engine::Step(FRAME);
    EXPECT_THAT(TakeLog(), ElementsAre("b:Start", "b:Update"));
}

TEST_F(LifecycleTest, ObjectCreatedDuringFrameStepStartsNextFrame) {
    World::Get().CreateObject("spawner")->AddComponent<UpdateSpawner>();
    // Late is made after this frame's starts are done, and it gets no Update ahead of its Start.
    Engine::Step(FRAME);
    EXPECT_THAT(TakeLog(), ElementsAre("Late:Awake", "Late:OnEnable"));
    Engine::Step(FRAME);
    EXPECT_THAT(TakeLog(), ElementsAre("Late:Start", "Late:Update"));
}

TEST_F(LifecycleTest, SceneLoadRunsCreationStepsAfterTheWholeSceneIsBuilt) {
    // The builder is stored here and runs at the load, so "built" marks the end of building in the
    // log.
    SceneManager::Get().Register("Stage", [] {
        World::Get().CreateObject("First")->AddComponent<Prober>();
        GameObject* root = Recorded("Root");
        Recorded("Child", root);
        Recorded("Last");
        Note("built");
    });
    // Outside a frame or an input event the load is done before the call returns.
    ASSERT_TRUE(SceneManager::Get().LoadScene("Stage"));
    EXPECT_THAT(TakeLog(), ElementsAre("built", "Last found", "Root:Awake", "Root:OnEnable", "Child:Awake",
                                       "Child:OnEnable", "Last:Awake", "Last:OnEnable"));
    EXPECT_EQ(SceneManager::Get().ActiveSceneName(), "Stage");

    Engine::Step(FRAME);
    // All starts come before the first Update, so an Update can rely on what the others set up in
    // Start.
    EXPECT_THAT(TakeLog(), ElementsAre("Root:Start", "Child:Start", "Last:Start", "Root:Update", "Child:Update",
                                       "Last:Update"));
}

TEST_F(LifecycleTest, CopyMadeInACreationStepDuringSceneLoadIsCreatedAtOnceAndAlone) {
    SceneManager::Get().Register("Stage", [] {
        World::Get().CreateObject("Spawner")->AddComponent<Spawner>();
        Recorded("Tpl");
        Recorded("Other");
    });
    // Tpl is copied before its own Awake has run. The clone goes through its creation steps inside
    // the spawner's Awake, while Tpl and Other still wait for their turn.
    SceneManager::Get().LoadScene("Stage");
    EXPECT_THAT(TakeLog(), ElementsAre("Spawner:Awake begin", "Tpl(Clone):Awake", "Tpl(Clone):OnEnable",
                                       "Spawner:Awake end", "Tpl:Awake", "Tpl:OnEnable", "Other:Awake",
                                       "Other:OnEnable"));
}

TEST_F(LifecycleTest, SceneChangeDestroysOldObjectsAndKeepsPersistentOnes) {
    SceneManager::Get().Register("Map", [] {
        GameObject* keep = Recorded("Keep");
        Recorded("KeepChild", keep);
        // The child has no mark of its own; it stays because its root does.
        World::Get().DontDestroyOnLoad(keep);
        Recorded("Gone");
        World::Get().CreateObject("Switch")->AddComponent<SceneSwitcher>();
    });
    SceneManager::Get().Register("Level", [] { Recorded("New"); });
    SceneManager::Get().LoadScene("Map");
    // Starts the kept objects in the first scene, so that a repeated Start after the change would
    // show in the log.
    Engine::Step(FRAME);
    Ref<GameObject> keep = World::Get().Find("Keep")->Handle();
    Ref<GameObject> gone = World::Get().Find("Gone")->Handle();
    // Silences the present recorders only. New is built later with logging on, so its Update still
    // shows.
    for (LifeRecorder* r : World::Get().FindObjectsOfType<LifeRecorder>()) r->logUpdates = false;
    TakeLog();

    World::Get().Find("Switch")->GetComponent<SceneSwitcher>()->target = "Level";
    Engine::Step(FRAME);
    // The load waits for the frame's end; then the old scene goes and the new one is created.
    EXPECT_THAT(TakeLog(), ElementsAre("Gone:OnDestroy", "New:Awake", "New:OnEnable"));
    EXPECT_EQ(SceneManager::Get().ActiveSceneName(), "Level");
    EXPECT_TRUE(keep);
    EXPECT_FALSE(gone);
    ASSERT_NE(World::Get().Find("KeepChild"), nullptr);

    Engine::Step(FRAME);
    EXPECT_THAT(TakeLog(), ElementsAre("New:Start", "New:Update"));

    // Persistent objects also survive the next change.
    SceneManager::Get().LoadScene("Map");
    EXPECT_TRUE(keep);
    // The kept object does not stop the builder from making another of the same name.
    EXPECT_EQ(World::Get().FindAllByName("Keep", true).size(), 2u);  // the map built a second one
}

TEST_F(LifecycleTest, InputEventLoadsSceneOnceTheEventIsDone) {
    SceneManager::Get().Register("A", [] { Recorded("InA"); });
    SceneManager::Get().Register("B", [] { Recorded("InB"); });
    SceneManager::Get().LoadScene("A");
    TakeLog();
    // Inside the handler LoadScene only leaves a request, so code after it can still use the old
    // scene's objects.
    Engine::DispatchInput([] {
        SceneManager::Get().LoadScene("B");
        Note(World::Get().Find("InA") ? "A still there" : "A gone");
    });
    EXPECT_THAT(TakeLog(), ElementsAre("A still there", "InA:OnDestroy", "InB:Awake", "InB:OnEnable"));
    // An unknown name is refused with false, and the active scene stays as it was.
    EXPECT_FALSE(SceneManager::Get().LoadScene("Nowhere"));
    EXPECT_EQ(SceneManager::Get().ActiveSceneName(), "B");
}

}  // namespace
