/*
 * Checks how fade groups on nested objects combine: alpha multiplies along the parents, a group
 * higher up can switch off pressing and touch blocking, and a group that ignores its parents cuts
 * off what lies above it. Each test starts from a reset engine, builds a small tree with Node,
 * then asks CanvasGroup, Button and DrawList about objects at several depths.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {

class CanvasGroupTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    // A negative alpha means no group is added, and ignoreParents then has no effect. Zero still
    // adds a group, one that is fully faded.
    static GameObject* Node(const char* name, GameObject* parent, float alpha = -1, bool ignoreParents = false) {
        GameObject* o = World::Get().CreateObject(name, parent);
        if (alpha >= 0) {
            auto* g = o->AddComponent<CanvasGroup>();
            g->alpha = alpha;
            g->ignoreParentGroups = ignoreParents;
        }
        return o;
    }
};

TEST_F(CanvasGroupTest, EffectiveAlphaMultipliesDownAndStopsAtAGroupThatIgnoresItsParents) {
    GameObject* canvas = Node("Canvas", nullptr);
    canvas->AddComponent<Canvas>();
    GameObject* popup = Node("Popup", canvas, 0.5f);
    GameObject* panel = Node("Panel", popup, 0.5f);
    GameObject* icon = Node("Icon", panel);
    GameObject* own = Node("Own", icon, 0.8f, true);
    GameObject* inner = Node("Inner", own, 0.5f);
    GameObject* muted = Node("Muted", inner, 0.0f);
    muted->GetComponent<CanvasGroup>()->enabled = false;  // a switched-off group counts for nothing

    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(canvas), 1.0f);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(panel), 0.25f);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(icon), 0.25f);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(own), 0.8f);
    // Own ignores the 0.25 from above and starts again at 0.8, so Inner gives 0.8 x 0.5 = 0.4.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(inner), 0.4f);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(muted), 0.4f);

    // What is drawn carries the same alpha, times the picture's own.
    icon->AddComponent<Image>()->color.a = 0.5f;
    inner->AddComponent<Image>();
    auto items = DrawList::Build();
    ASSERT_EQ(items.size(), 2u);
    // Icon comes first in the tree: 0.25 from its groups x 0.5 of its own colour = 0.125.
    EXPECT_FLOAT_EQ(items[0].alpha, 0.125f);
    EXPECT_FLOAT_EQ(items[1].alpha, 0.4f);
}

TEST_F(CanvasGroupTest, InteractableAndTouchBlockingStopAtAGroupThatIgnoresItsParents) {
    GameObject* popup = Node("Popup", nullptr, 1);
    auto* outer = popup->GetComponent<CanvasGroup>();
    outer->interactable = false;
    outer->blocksRaycasts = false;
    GameObject* closeButton = Node("Close", popup);
    // Both flags are off on Popup, so Ok can be pressed just because this group cuts Popup's group
    // off.
    GameObject* own = Node("Own", popup, 1, true);
    GameObject* okButton = Node("Ok", own);
    auto* close = closeButton->AddComponent<Button>();
    auto* ok = okButton->AddComponent<Button>();

    EXPECT_FALSE(CanvasGroup::EffectiveInteractable(closeButton));
    EXPECT_FALSE(CanvasGroup::EffectiveBlocksRaycasts(closeButton));
    EXPECT_FALSE(close->IsInteractable());
    EXPECT_FALSE(close->Press());
    EXPECT_TRUE(CanvasGroup::EffectiveInteractable(okButton));
    EXPECT_TRUE(CanvasGroup::EffectiveBlocksRaycasts(okButton));
    EXPECT_TRUE(ok->IsInteractable());

    outer->interactable = true;
    EXPECT_TRUE(close->IsInteractable());
    popup->SetActive(false);  // hidden buttons cannot be pressed
    EXPECT_FALSE(close->IsInteractable());
    // Ignoring parent groups does not get round a hidden parent: Ok sits under Popup and is hidden
    // with it.
    EXPECT_FALSE(ok->Press());
}

}  // namespace
