/*
 * Checks the class-level registry that objects deriving from ControllerManager fill when they are
 * created: a slot for the dice and a list of camera shakers. Small scenes are built by hand, then
 * a deriving object is added and the registry is read back. A slot is filled only while it is
 * empty, so a living entry stays and one that died with its scene waits for the next deriving
 * object. The shaker list is instead renewed as a whole, except by objects named exactly like a
 * copy of the land template. The registry outlives a single test, so the fixture resets the engine
 * before each one.
 */
#include <gmock/gmock.h>
#include <cctype>
#include <gtest/gtest.h>

#include "audio/CameraShaker.h"
#include "core/ControllerManager.h"
#include "core/DiceController.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "scenes/Scenes.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

namespace {

// A kind of controller the registry can hold.
class BoardKind : public Behaviour {
    ENGINE_COMPONENT(BoardKind)
};

// This slot and the step log are file-level and outlive a test, so SetUp has to empty both.
Ref<BoardKind> boardSlot;
std::vector<std::string> steps;

// A deriving class that notes what its set-up hook sees.
class TestController : public ControllerManager {
    ENGINE_COMPONENT(TestController)
public:
    void _initialize() override {
        // The line is built while the hook runs, so it proves what the registry already held at
        // that moment, not what it held afterwards.
        steps.push_back("init " + Name() + " dice=" + (diceController ? "yes" : "no") +
                        " shakers=" + std::to_string(cameraShakersForPlate.size()));
    }
    void _update() override { steps.push_back("update " + Name()); }
};

// A deriving class with the base hooks only.
class PlainController : public ControllerManager {
    // Creating one is enough to trigger the registry filling, and it leaves no entry in the step
    // log.
    ENGINE_COMPONENT(PlainController)
};

class ControllerManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        LinkGame();
        // Comes after LinkGame, so that a test starts with only the scenes it registers itself and
        // can use names such as "Level" freely.
        SceneManager::Get().ClearRegistry();
        boardSlot.Reset();
        steps.clear();
    }
    void TearDown() override { SceneManager::Get().ClearRegistry(); }

    template <class T>
    static T* Make(const std::string& name, GameObject* parent = nullptr) {
        // Outside a scene builder the creation step has run by the time this returns: the tests
        // read the registry right after it without stepping a frame.
        return World::Get().CreateObject(name, parent)->AddComponent<T>();
    }
    static std::vector<CameraShaker*> Shakers() {
        std::vector<CameraShaker*> out;
        // A shaker destroyed with its scene stays in the list as an entry whose Get() is null, so
        // callers must expect null pointers here.
        for (auto& ref : ControllerManager::cameraShakersForPlate) out.push_back(ref.Get());
        return out;
    }
};

TEST_F(ControllerManagerTest, FillSlotStoresTheActiveObjectOfItsKindOnlyWhenEmpty) {
    ControllerManager::FillSlot(boardSlot);
    EXPECT_FALSE(boardSlot);  // none in the scene: stays empty

    GameObject* hidden = World::Get().CreateObject("Hidden Board");
    // Switched off before the component is added, so the search never meets this board while it is
    // active.
    hidden->SetActive(false);
    hidden->AddComponent<BoardKind>();
    ControllerManager::FillSlot(boardSlot);
    EXPECT_FALSE(boardSlot);

    auto* first = Make<BoardKind>("Board");
    Make<BoardKind>("Second Board");
    ControllerManager::FillSlot(boardSlot);
    EXPECT_EQ(boardSlot.Get(), first);

    // Now three active boards exist, one of them older than the stored one, and the slot still
    // must not change.
    hidden->SetActive(true);
    ControllerManager::FillSlot(boardSlot);
    EXPECT_EQ(boardSlot.Get(), first);  // a filled slot is kept
}

TEST_F(ControllerManagerTest, CreationStepFillsTheRegistryThenSetsUpAndFrameStepRunsTheHook) {
    Make<DiceController>("Dices");
    Make<CameraShaker>("Camera");
    Make<TestController>("UI");
    EXPECT_THAT(steps, ElementsAre("init UI dice=yes shakers=1"));

    // Two frames give two updates and no second set-up entry.
    Engine::Step(1.0f / 60);
    Engine::Step(1.0f / 60);
    EXPECT_THAT(steps, ElementsAre("init UI dice=yes shakers=1", "update UI", "update UI"));
}

TEST_F(ControllerManagerTest, SlotEmptiesWithItsSceneAndTheNextDerivingObjectRefillsIt) {
    SceneManager::Get().Register("Level", [] {
        // DiceController does not fill the slot itself, as "Late Dices" below shows. So this
        // object's creation step must run after the builder has made the dice too, or the slot
        // would stay empty.
        Make<PlainController>("Block");
        Make<DiceController>("Dices");  // built after the land, found all the same
    });
    SceneManager::Get().Register("Map System", [] { Make<PlainController>("UI"); });

    SceneManager::Get().LoadScene("Level");
    ASSERT_TRUE(ControllerManager::diceController);
    // Kept because the reloaded scene makes dice with the same name again; only the id can tell
    // the new object from the old one.
    ObjectId first = ControllerManager::diceController.Owner();

    SceneManager::Get().LoadScene("Map System");
    EXPECT_FALSE(ControllerManager::diceController);  // went with its scene; this scene has none

    // One that turns up later waits for the next deriving object to look again.
    Make<DiceController>("Late Dices");
    EXPECT_FALSE(ControllerManager::diceController);
    Make<PlainController>("Popup");
    ASSERT_TRUE(ControllerManager::diceController);
    EXPECT_EQ(ControllerManager::diceController->Name(), "Late Dices");

    SceneManager::Get().LoadScene("Level");
    ASSERT_TRUE(ControllerManager::diceController);
    EXPECT_EQ(ControllerManager::diceController->Name(), "Dices");
    EXPECT_FALSE(ControllerManager::diceController.Owner() == first);
}

TEST_F(ControllerManagerTest, SlotOfAnObjectThatOutlivesItsSceneIsKept) {
    SceneManager::Get().Register("Start Screen", [] {
        auto* kept = Make<DiceController>("Kept Dices");
        // The kept dice survive the load of "Level", so the slot is still filled when that scene's
        // UI object looks, and the new "Dices" are ignored.
        World::Get().DontDestroyOnLoad(kept->gameObject);
        Make<PlainController>("UI");
    });
    SceneManager::Get().Register("Level", [] {
        Make<DiceController>("Dices");
        Make<PlainController>("UI");
    });
    SceneManager::Get().LoadScene("Start Screen");
    SceneManager::Get().LoadScene("Level");
    ASSERT_TRUE(ControllerManager::diceController);
    EXPECT_EQ(ControllerManager::diceController->Name(), "Kept Dices");
}

// An object name, and whether creating a deriving object of that name rebuilds the shaker list.
struct ShakerCase {
    const char* name;
    bool renews;
};

class CameraShakerRuleTest : public ControllerManagerTest, public ::testing::WithParamInterface<ShakerCase> {};

TEST_P(CameraShakerRuleTest, OnlyLandCopiesLeaveTheShakerListAsItWas) {
    const ShakerCase& c = GetParam();
    // The list still holds the shakers of an earlier scene.
    SceneManager::Get().Register("Old", [] { Make<CameraShaker>("Old Camera"); });
    SceneManager::Get().Register("Level", [] {
        GameObject* board = World::Get().CreateObject("Board");
        Make<CameraShaker>("Board Camera", board);
        Make<CameraShaker>("Dice Camera");
    });
    SceneManager::Get().LoadScene("Old");
    // Called directly because "Old" holds no deriving object that would do it. "Level" has none
    // either, so after its load the list still has one entry, pointing at a destroyed camera,
    // until the named object is made.
    ControllerManager::RenewCameraShakers();
    ASSERT_EQ(ControllerManager::cameraShakersForPlate.size(), 1u);
    SceneManager::Get().LoadScene("Level");

    Make<PlainController>(c.name);
    if (c.renews) {
        ASSERT_EQ(ControllerManager::cameraShakersForPlate.size(), 2u);
        std::vector<std::string> names;
        // A dead entry becomes readable text, so a failed renewal shows up in the message instead
        // of crashing on a null pointer.
        for (CameraShaker* s : Shakers()) names.push_back(s ? s->Name() : "(gone)");
        EXPECT_THAT(names, UnorderedElementsAre("Board Camera", "Dice Camera"));
    } else {
        ASSERT_EQ(ControllerManager::cameraShakersForPlate.size(), 1u);  // untouched, even though stale
        EXPECT_EQ(Shakers()[0], nullptr);
    }
}

// The rule is an exact match on "Block(Clone)". The template "Block" and a copy of a copy,
// "Block(Clone)(Clone)", both renew the list, so neither a prefix nor a suffix test would do.
INSTANTIATE_TEST_SUITE_P(Names, CameraShakerRuleTest,
                         ::testing::Values(ShakerCase{"Block(Clone)", false}, ShakerCase{"Block", true},
                                           ShakerCase{"Block(Clone)(Clone)", true},
                                           ShakerCase{"Block Controller", true}, ShakerCase{"UI Controller", true}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so brackets and spaces are dropped: "Block(Clone)" becomes
                             // "BlockClone". The results must stay distinct. The cast is needed
                             // because isalnum is undefined for negative char values.
                             std::string name;
                             for (char ch : std::string(info.param.name))
                                 if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                             return name;
                         });

TEST_F(ControllerManagerTest, CopiesOfTheLandTemplateSkipTheShakerSearch) {
    SceneManager::Get().Register("Level", [] {
        Make<CameraShaker>("Board Camera");
        World::Get().CreateObject("Block")->AddComponent<PlainController>();
    });
    SceneManager::Get().LoadScene("Level");
    ASSERT_EQ(ControllerManager::cameraShakersForPlate.size(), 1u);  // the template renewed it

    // A shaker that appears later is not picked up by the copies, only by the next other object.
    Make<CameraShaker>("Late Camera");
    GameObject* tpl = World::Get().Find("Block");
    GameObject* board = World::Get().CreateObject("Board");
    for (int i = 0; i < 3; ++i) {
        GameObject* copy = World::Get().Instantiate(tpl, &board->transform);
        ASSERT_EQ(copy->name, "Block(Clone)");
        // Without this check the unchanged count below would prove nothing, since copies whose
        // creation step never ran would leave the list alone as well.
        ASSERT_TRUE(copy->GetComponent<PlainController>()->HasAwoken());
    }
    EXPECT_EQ(ControllerManager::cameraShakersForPlate.size(), 1u);
    Make<PlainController>("Dice");
    EXPECT_EQ(ControllerManager::cameraShakersForPlate.size(), 2u);
}

}  // namespace
