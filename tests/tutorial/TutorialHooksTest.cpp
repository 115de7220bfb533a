#include <gtest/gtest.h>

#include "core/StageLinks.h"
#include "tests/core/StageTestKit.h"
#include "tutorial/TutorialDialogueController.h"

namespace {

// A counter left over from a tutorial stopped half-way must not steer a stage.
TEST_F(StageTest, OutsideTheTutorialTheTurnReadsZeroSoNoTutorialStepFires) {
    LoadStage(3);
    TutorialDialogueController::dialogueTurn = 19;
    EXPECT_EQ(StageLinks::DialogueTurn(), 0);
    Attack({1, 2, 3, 4, 5, 6}, 1, 1);
    int used = UsedDice();
    ASSERT_GT(used, 0);
    Money()->ResetDices();
    EXPECT_EQ(UsedDice(), 0);

    TutorialDialogueController::dialogueTurn = 7;
    SelectDie(1);
    EXPECT_TRUE(Die(1)->gameObject->transform.Find("Image")->gameObject->GetComponent<engine::Button>()->interactable);
}

} // namespace
