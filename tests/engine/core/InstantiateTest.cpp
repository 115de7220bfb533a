/*
 * Checks what World::Instantiate makes of a template subtree: names, field values, handles,
 * placement and life steps. The fixture builds a board holding a block with a label and a hidden
 * child, and gives the block a LandLink whose handles point inside and outside the block. Tests
 * copy that block and compare the copy with the template, which must stay unchanged.
 * LifeRecorder's shared log shows when the copy's steps run; it is emptied in SetUp and again
 * whenever a test takes it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/core/LifeRecorder.h"

using namespace engine;
using enginetest::LifeRecorder;
using enginetest::TakeLog;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// A land-like component with plain fields and references into and out of its subtree.
class LandLink : public Behaviour {
    ENGINE_COMPONENT(LandLink)
public:
    int posX = 0;
    std::string blocksType;
    Ref<GameObject> label;    // inside the subtree
    Ref<Text> numberText;     // a component inside the subtree
    Ref<LandLink> self;       // this very component
    Ref<GameObject> board;    // outside the subtree: stays as it is

    // Works on the copy's fields, which at first hold the template's handles. A target inside the
    // copied subtree is replaced by its counterpart; board has none and stays. A Ref field left
    // out here would go on pointing into the template.
    void RemapReferences(const CloneMap& map) override {
        map.Remap(label);
        map.Remap(numberText);
        map.Remap(self);
        map.Remap(board);
    }
};

class InstantiateTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        TakeLog();
        board = world().CreateObject("Board");
        tpl = world().CreateObject("Block", board);
        tpl->transform.localPosition = {3, 4, 0};
        tpl->transform.localScale = {0.5f, 0.5f, 1};
        tpl->transform.size = {46, 46};
        tpl->AddComponent<Image>()->sprite = "land";
        label = world().CreateObject("Number Text", tpl);
        label->transform.localPosition = {0, -10, 0};
        text = label->AddComponent<Text>();
        text->text = "12";
        GameObject* hidden = world().CreateObject("Background Image Wrapper", tpl);
        // Gives the copy an inactive child, to show that the child's own flag is carried over.
        hidden->SetActive(false);
        link = tpl->AddComponent<LandLink>();
        link->posX = 3;
        link->blocksType = "광산";
        // Three handles lead into the subtree and one out of it, so a copy that remapped all or
        // none of them would fail.
        link->label = label->Handle();
        link->numberText = label->GetRef<Text>();
        link->self = tpl->GetRef<LandLink>();
        link->board = board->Handle();
    }

    static World& world() { return World::Get(); }
    GameObject* board = nullptr;
    GameObject* tpl = nullptr;
    GameObject* label = nullptr;
    Text* text = nullptr;
    LandLink* link = nullptr;
};

TEST_F(InstantiateTest, CopiesTheSubtreeWithNamesFieldsAndRemappedReferences) {
    GameObject* copy = world().Instantiate(tpl, &board->transform);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Block(Clone)");
    ASSERT_EQ(copy->transform.ChildCount(), 2);
    GameObject* copyLabel = copy->transform.GetChild(0)->gameObject;
    GameObject* copyHidden = copy->transform.GetChild(1)->gameObject;
    EXPECT_EQ(copyLabel->name, "Number Text");  // children keep their names
    EXPECT_EQ(copyHidden->name, "Background Image Wrapper");
    EXPECT_FALSE(copyHidden->ActiveSelf());
    EXPECT_EQ(copy->transform.size, (Vec2{46, 46}));

    EXPECT_EQ(copy->GetComponent<Image>()->sprite, "land");
    ASSERT_NE(copyLabel->GetComponent<Text>(), nullptr);
    EXPECT_EQ(copyLabel->GetComponent<Text>()->text, "12");
    // Equal text is not enough: the copy must own its component, or an edit would show in both.
    EXPECT_NE(copyLabel->GetComponent<Text>(), text);

    auto* copyLink = copy->GetComponent<LandLink>();
    ASSERT_NE(copyLink, nullptr);
    EXPECT_EQ(copyLink->gameObject, copy);
    EXPECT_EQ(copyLink->posX, 3);
    EXPECT_EQ(copyLink->blocksType, "광산");
    EXPECT_EQ(copyLink->label.Get(), copyLabel);
    EXPECT_EQ(copyLink->numberText.Get(), copyLabel->GetComponent<Text>());
    EXPECT_EQ(copyLink->self.Get(), copyLink);
    EXPECT_EQ(copyLink->board.Get(), board);

    // The original is untouched and independent of its copy.
    EXPECT_EQ(link->label.Get(), label);
    EXPECT_EQ(link->self.Get(), link);
    copyLabel->GetComponent<Text>()->text = "3";
    EXPECT_EQ(text->text, "12");
    // One label from the template and one from the copy.
    EXPECT_EQ(world().FindAllByName("Number Text", true).size(), 2u);
}

TEST_F(InstantiateTest, CopyIsCreatedAtOnceAndStartsOnTheNextFrame) {
    tpl->AddComponent<LifeRecorder>();
    label->AddComponent<LifeRecorder>();
    // Lets the template start first, so a copy that took over its started state would be noticed
    // below.
    Engine::Step(FRAME);
    // The flag is a plain field and is copied too, so the copy logs its Start but no Update.
    for (LifeRecorder* r : world().FindObjectsOfType<LifeRecorder>()) r->logUpdates = false;
    TakeLog();

    GameObject* copy = world().Instantiate(tpl, &board->transform);
    EXPECT_THAT(TakeLog(), ElementsAre("Block(Clone):Awake", "Block(Clone):OnEnable", "Number Text:Awake",
                                       "Number Text:OnEnable"));
    // Awake and OnEnable have run inside Instantiate, but Start waits for a frame.
    EXPECT_FALSE(copy->GetComponent<LifeRecorder>()->HasStarted());
    Engine::Step(FRAME);
    EXPECT_THAT(TakeLog(), ElementsAre("Block(Clone):Start", "Number Text:Start"));
}

TEST_F(InstantiateTest, CopyOfAnInactiveTemplateWaitsToBeActivated) {
    // Switched off before the recorder is added; otherwise the template would wake at once and put
    // its own lines in the log.
    tpl->SetActive(false);
    tpl->AddComponent<LifeRecorder>();
    GameObject* copy = world().Instantiate(tpl, &board->transform);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_THAT(TakeLog(), IsEmpty());
    copy->SetActive(true);
    EXPECT_THAT(TakeLog(), ElementsAre("Block(Clone):Awake", "Block(Clone):OnEnable"));
    // Activating the copy must not wake the template.
    EXPECT_FALSE(tpl->GetComponent<LifeRecorder>()->HasAwoken());
}

TEST_F(InstantiateTest, CopyKeepsLocalPlacementUnderItsNewParent) {
    board->transform.localPosition = {100, 0, 0};
    GameObject* grid = world().CreateObject("Grid");
    grid->transform.localPosition = {0, 50, 0};
    grid->transform.localScale = {2, 2, 1};

    GameObject* copy = world().Instantiate(tpl, &grid->transform);
    EXPECT_EQ(copy->transform.Parent(), &grid->transform);
    EXPECT_EQ(copy->transform.localPosition, (Vec3{3, 4, 0}));
    EXPECT_EQ(copy->transform.localScale, (Vec3{0.5f, 0.5f, 1}));
    // The parent's scale applies before its offset: x is 0 + 2 * 3 = 6 and y is 50 + 2 * 4 = 58.
    EXPECT_EQ(copy->transform.Position(), (Vec3{6, 58, 0}));
    EXPECT_EQ(copy->SceneId(), grid->SceneId());

    // Asked to keep the world position instead: it lands where the template is.
    GameObject* kept = world().Instantiate(tpl, &grid->transform, true);
    // The template stands at (103, 4, 0), being (3, 4, 0) under a board at x 100. Under the grid
    // that takes a local position of (51.5, -23, 0), as 2 * 51.5 = 103 and 50 - 2 * 23 = 4.
    EXPECT_EQ(kept->transform.Position(), tpl->transform.Position());

    // Without a parent the copy is a root at the template's world placement.
    board->transform.localEulerAngles = {0, 0, 90};
    // The block has no turn of its own, so the 90 degrees come from the board and must be written
    // into the root copy, which has no parent to supply them.
    GameObject* root = world().Instantiate(tpl);
    EXPECT_EQ(root->transform.Parent(), nullptr);
    Vec3 p = root->transform.Position(), expected = tpl->transform.Position();
    // The turn can bring in float rounding, so these are compared within a tolerance.
    EXPECT_NEAR(p.x, expected.x, 1e-4f);
    EXPECT_NEAR(p.y, expected.y, 1e-4f);
    EXPECT_NEAR(root->transform.WorldRotationZ(), 90, 1e-4f);
    // A new root goes behind the existing ones.
    EXPECT_EQ(world().Roots().back(), root);

    EXPECT_EQ(world().Instantiate(nullptr), nullptr);
}

}  // namespace
