#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "audio/CameraShaker.h"
#include "core/ControllerManager.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

namespace {

// A kind of controller the registry can hold.
class BoardKind : public Behaviour {
    ENGINE_COMPONENT(BoardKind)
};

Ref<BoardKind> boardSlot;
std::vector<std::string> steps;

// A deriving class that fills the test slot in its set-up hook and notes what it sees.
class TestController : public ControllerManager {
    ENGINE_COMPONENT(TestController)
public:
    void _initialize() override {
        FillSlot(boardSlot);
        steps.push_back("init " + Name() + " shakers=" + std::to_string(cameraShakersForPlate.size()));
    }
    void _update() override { steps.push_back("update " + Name()); }
};

// A deriving class with the base hooks only.
class PlainController : public ControllerManager {
    ENGINE_COMPONENT(PlainController)
};

class ControllerManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        ControllerManager::ResetRegistry();
        SceneManager::Get().ClearRegistry();
        boardSlot.Reset();
        steps.clear();
    }
    void TearDown() override { SceneManager::Get().ClearRegistry(); }

    template <class T>
    static T* Make(const std::string& name, GameObject* parent = nullptr) {
        return World::Get().CreateObject(name, parent)->AddComponent<T>();
    }
    static std::vector<CameraShaker*> Shakers() {
        std::vector<CameraShaker*> out;
        for (auto& ref : ControllerManager::cameraShakersForPlate) out.push_back(ref.Get());
        return out;
    }
};

TEST_F(ControllerManagerTest, FillSlotStoresTheActiveObjectOfItsKindOnlyWhenEmpty) {
    ControllerManager::FillSlot(boardSlot);
    EXPECT_FALSE(boardSlot);  // none in the scene: stays empty

    GameObject* hidden = World::Get().CreateObject("Hidden Board");
    hidden->SetActive(false);
    hidden->AddComponent<BoardKind>();
    ControllerManager::FillSlot(boardSlot);
    EXPECT_FALSE(boardSlot);

    auto* first = Make<BoardKind>("Board");
    Make<BoardKind>("Second Board");
    ControllerManager::FillSlot(boardSlot);
    EXPECT_EQ(boardSlot.Get(), first);

    hidden->SetActive(true);
    ControllerManager::FillSlot(boardSlot);
    EXPECT_EQ(boardSlot.Get(), first);  // a filled slot is kept
}

TEST_F(ControllerManagerTest, CreationStepFillsThenSetsUpAndFrameStepRunsTheHook) {
    Make<BoardKind>("Board");
    Make<CameraShaker>("Camera");
    Make<TestController>("UI");
    EXPECT_THAT(steps, ElementsAre("init UI shakers=1"));  // the shaker list is ready for the hook
    EXPECT_TRUE(boardSlot);

    Engine::Step(1.0f / 60);
    Engine::Step(1.0f / 60);
    EXPECT_THAT(steps, ElementsAre("init UI shakers=1", "update UI", "update UI"));
}

TEST_F(ControllerManagerTest, SlotEmptiesWithItsSceneAndTheNextSceneRefillsIt) {
    SceneManager::Get().Register("Level", [] {
        Make<BoardKind>("Block Controller");
        Make<TestController>("Block");
    });
    SceneManager::Get().Register("Map System", [] { Make<TestController>("UI"); });

    SceneManager::Get().LoadScene("Level");
    BoardKind* first = boardSlot.Get();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->Name(), "Block Controller");

    SceneManager::Get().LoadScene("Map System");
    EXPECT_FALSE(boardSlot);  // the old board went with its scene; this scene has none

    SceneManager::Get().LoadScene("Level");
    ASSERT_TRUE(boardSlot);
    EXPECT_EQ(boardSlot->gameObject->SceneId(), World::Get().CurrentSceneId());
}

TEST_F(ControllerManagerTest, SlotOfAnObjectThatOutlivesItsSceneIsKept) {
    SceneManager::Get().Register("Start Screen", [] {
        BoardKind* kept = Make<BoardKind>("Level Loader");
        World::Get().DontDestroyOnLoad(kept->gameObject);
        Make<TestController>("UI");
    });
    SceneManager::Get().Register("Level", [] {
        Make<BoardKind>("Other Loader");
        Make<TestController>("UI");
    });
    SceneManager::Get().LoadScene("Start Screen");
    SceneManager::Get().LoadScene("Level");
    ASSERT_TRUE(boardSlot);
    EXPECT_EQ(boardSlot->Name(), "Level Loader");
}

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
    ControllerManager::RenewCameraShakers();
    ASSERT_EQ(ControllerManager::cameraShakersForPlate.size(), 1u);
    SceneManager::Get().LoadScene("Level");

    Make<PlainController>(c.name);
    if (c.renews) {
        ASSERT_EQ(ControllerManager::cameraShakersForPlate.size(), 2u);
        std::vector<std::string> names;
        for (CameraShaker* s : Shakers()) names.push_back(s ? s->Name() : "(gone)");
        EXPECT_THAT(names, UnorderedElementsAre("Board Camera", "Dice Camera"));
    } else {
        ASSERT_EQ(ControllerManager::cameraShakersForPlate.size(), 1u);  // untouched, even though stale
        EXPECT_EQ(Shakers()[0], nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Names, CameraShakerRuleTest,
                         ::testing::Values(ShakerCase{"Block(Clone)", false}, ShakerCase{"Block", true},
                                           ShakerCase{"Block(Clone)(Clone)", true},
                                           ShakerCase{"Block Controller", true}, ShakerCase{"UI Controller", true}),
                         [](const auto& info) {
                             std::string name;
                             for (char ch : std::string(info.param.name))
                                 if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                             return name;
                         });

TEST_F(ControllerManagerTest, CopiesOfTheLandTemplateSkipTheShakerSearch) {
    SceneManager::Get().Register("Level", [] {
        Make<CameraShaker>("Board Camera");
        GameObject* tpl = World::Get().CreateObject("Block");
        tpl->SetActive(false);
        tpl->AddComponent<PlainController>();
    });
    SceneManager::Get().LoadScene("Level");
    EXPECT_TRUE(ControllerManager::cameraShakersForPlate.empty());  // only an inactive template so far

    // A shaker that appears later is not picked up by the copies, only by the template.
    Make<CameraShaker>("Late Camera");
    GameObject* tpl = World::Get().FindIncludingInactive("Block");
    GameObject* board = World::Get().CreateObject("Board");
    for (int i = 0; i < 3; ++i) {
        GameObject* copy = World::Get().Instantiate(tpl, &board->transform);
        ASSERT_EQ(copy->name, "Block(Clone)");
        copy->SetActive(true);
    }
    EXPECT_TRUE(ControllerManager::cameraShakersForPlate.empty());
    tpl->SetActive(true);
    EXPECT_EQ(ControllerManager::cameraShakersForPlate.size(), 2u);
}

TEST_F(ControllerManagerTest, ResetRegistryEmptiesEverySlot) {
    Make<BoardKind>("Board");
    Make<CameraShaker>("Camera");
    Make<TestController>("UI");
    ASSERT_FALSE(ControllerManager::cameraShakersForPlate.empty());
    ControllerManager::ResetRegistry();
    EXPECT_TRUE(ControllerManager::cameraShakersForPlate.empty());
    EXPECT_FALSE(ControllerManager::blockController);
    EXPECT_FALSE(ControllerManager::uiController);
}

}  // namespace
