// The results of a won stage: the three lines, the star rule, the stars played one after another, the random
// rewards of a first three-star result and of a special stage's first clear with their announcements, and the
// saved progress, never lowered.
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "progress/PanelLinks.h"
#include "progress/StatisticsController.h"
#include "tests/economy/EconomyTestKit.h"

namespace {

// Each test opens a stage with the helpers of EconomyTest, feeds it counts through Play and ends
// it through Win. The star, the reward and the saved keys are then read from the scene and the
// stores.
class StatisticsControllerTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        // The hooks are shared by the whole program, so the ones found here are kept for TearDown
        // to put back.
        savedPanels = PanelLinks::hooks;
        announcements.clear();
        // The recorder replaces the purchase screen and notes each announced type with its delay
        // after shownAt. It captures nothing and reaches the list and the start time as static
        // members, so both must be set before the results play.
        PanelLinks::hooks.showAfterPurchaseScreen = [](std::string_view type, int) {
            announcements.emplace_back(std::string(type), engine::Time::time - shownAt);
        };
    }
    void TearDown() override {
        PanelLinks::hooks = savedPanels;
        EconomyTest::TearDown();
    }

    static StatisticsController* Results() { return engine::World::Get().FindObjectOfType<StatisticsController>(); }
    static std::string Text(std::string_view name) { return Named(name)->GetComponent<engine::Text>()->text; }
    // An animator that is still disabled means its object has not been played yet, so this tells
    // shown stars and buttons from waiting ones.
    static bool Played(std::string_view name) { return Named(name)->GetComponent<engine::Animator>()->enabled; }

    // The counts of a played stage: lands taken, how many of them perfectly, turns gone by.
    static void Play(int lands, int perfect, int turns) {
        // The first perfect lands go to UpdateFactor01 and the rest to UpdateFactor02: 10 lands
        // with 9 perfect make nine calls of the one and one of the other. A perfect count above
        // lands would be cut to lands.
        StatisticsController* results = Results();
        for (int i = 0; i < lands; ++i) {
            if (i < perfect)
                results->UpdateFactor01();
            else
                results->UpdateFactor02();
        }
        for (int i = 0; i < turns; ++i) results->UpdateFactor03();
        Money()->turnText.Get()->text = std::to_string(turns) + "턴";
    }
    // The castle fell: the results play to their end.
    static void Win() {
        // Taken before the display starts, because the recorder subtracts it from the time of each
        // announcement.
        shownAt = engine::Time::time;
        Results()->UpdateStarsStatisticDisplay();
        // Six seconds reach past the latest announcement the tests expect, at 4.1 seconds.
        Seconds(6);
    }
    static std::optional<int> Saved(std::string_view key) { return SavedPref(key); }

    // Static data outlives a single test, so SetUp empties the list, and loops over several cases
    // empty it themselves.
    static inline std::vector<std::pair<std::string, double>> announcements;
    static inline double shownAt = 0;

private:
    PanelLinks::Hooks savedPanels;
};

// One star comes with the win, one with all lands taken perfectly and one with at most 30 turns.
// Star 2 names the condition that was met, and the perfect one goes first when both are.
TEST_F(StatisticsControllerTest, StarsAndLinesFollowThePerfectCapturesAndTheTurns) {
    struct StarCase {
        int lands, perfect, turns;
        int stars;
        const char* star2; // "" when star 2 is not shown
        const char* ratio;
        int rewards;
    };
    // The rows sit on the edges of the rules: 30 turns still earn the star and 31 do not. 2 of 3
    // lands is 66.67 percent and shows as 66%, so the ratio is cut, not rounded.
    const StarCase cases[] = {
        {10, 10, 25, 3, "딱뎀 100%", "100%", 1},
        {10, 9, 25, 2, "30턴 안에 클리어!", "90%", 0},
        {10, 10, 31, 2, "딱뎀 100%", "100%", 0},
        {3, 2, 25, 2, "30턴 안에 클리어!", "66%", 0},
        {10, 9, 31, 1, "", "90%", 0},
        {10, 10, 30, 3, "딱뎀 100%", "100%", 1},
    };
    for (const StarCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.perfect) + " of " + std::to_string(c.lands) + " in " + std::to_string(c.turns));
        // Every case must be a first clear. With the three stars of the first row still saved, the
        // last row would earn no reward.
        Prefs().DeleteKey("Level 3");
        Prefs().DeleteKey("LevelStar 3");
        Open("Level", 3);
        EXPECT_EQ(Text("Factor 01"), "0%");
        EXPECT_EQ(Text("Factor 03"), "0");
        EXPECT_FALSE(Played("Star 1"));
        Play(c.lands, c.perfect, c.turns);
        EXPECT_EQ(Text("Factor 01"), c.ratio);
        EXPECT_EQ(Text("Factor 02"), std::to_string(c.lands));
        EXPECT_EQ(Text("Factor 03"), std::to_string(c.turns + 1)) << "the turn now running";
        int before = Rewards();
        // The button takes no press until the results have been played.
        EXPECT_FALSE(Named("Result Map Button")->GetComponent<engine::Button>()->interactable);
        Win();

        EXPECT_EQ(Results()->getStarCount, c.stars);
        EXPECT_TRUE(Played("Star 1"));
        EXPECT_EQ(Played("Star 2"), *c.star2 != 0);
        EXPECT_EQ(Played("Star 2 Label"), *c.star2 != 0);
        if (*c.star2) {
            EXPECT_EQ(Text("Star 2 Label"), c.star2);
        }
        EXPECT_EQ(Played("Star 3"), c.stars == 3);
        EXPECT_EQ(Rewards() - before, c.rewards);
        EXPECT_EQ(announcements.size(), size_t(c.rewards));
        EXPECT_EQ(Saved("Level 3"), 1);
        EXPECT_EQ(Saved("LevelStar 3"), c.stars);
        EXPECT_TRUE(Played("Result Map Button"));
        EXPECT_TRUE(Named("Next Level Button")->GetComponent<engine::Button>()->interactable);
        announcements.clear();
    }
}

// A first clear of the stage announces "3" and a first three-star result announces "2". The
// first-clear reward is added only below five hearts, but its announcement comes either way.
TEST_F(StatisticsControllerTest, SpecialStageRewardsComeWithTheFirstClearAndEnoughRoomForHearts) {
    struct RewardCase {
        const char* what;
        int hearts;
        bool clearedBefore;
        int savedStars;
        int perfect; // of 10 lands
        int turns;
        int rewards;
        std::vector<std::pair<std::string, double>> shown; // type, seconds after the win
    };
    // With 4 hearts the first clear pays and with 5 it does not. Three stars move the first
    // announcement from 1.4 to 2.1 seconds, and a second one follows 2 seconds later, at 4.1. Row
    // five already has its clear, so only the three-star reward is left.
    const RewardCase cases[] = {
        {"first clear, 1 star, 3 hearts", 3, false, 0, 9, 31, 1, {{"3", 1.4}}},
        {"first clear, 1 star, 5 hearts", 5, false, 0, 9, 31, 0, {{"3", 1.4}}},
        {"first clear, 2 stars, 4 hearts", 4, false, 0, 10, 31, 1, {{"3", 1.4}}},
        {"first clear, 3 stars, 2 hearts", 2, false, 0, 10, 25, 2, {{"3", 2.1}, {"2", 4.1}}},
        {"cleared before, 3 stars for the first time", 2, true, 2, 10, 25, 1, {{"2", 2.1}}},
        {"cleared with 3 stars before, 3 again", 2, true, 3, 10, 25, 0, {}},
        {"cleared before, 1 star", 2, true, 3, 9, 31, 0, {}},
    };
    for (const RewardCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A saved 0 counts as not cleared, just like a missing key.
        Prefs().SetInt("Level 20", c.clearedBefore ? 1 : 0);
        Prefs().SetInt("LevelStar 20", c.savedStars);
        Open("Level", 20);
        HoldHearts(c.hearts);
        Play(10, c.perfect, c.turns);
        int before = Rewards();
        announcements.clear();
        Win();
        EXPECT_EQ(Rewards() - before, c.rewards);
        // The sizes must agree before the loop below indexes both lists, so a mismatch ends the
        // test here.
        ASSERT_EQ(announcements.size(), c.shown.size());
        for (size_t i = 0; i < c.shown.size(); ++i) {
            EXPECT_EQ(announcements[i].first, c.shown[i].first);
            EXPECT_NEAR(announcements[i].second, c.shown[i].second, 0.05);
        }
        // The last row wins one star over three saved ones, and the 3 must stay.
        EXPECT_EQ(Saved("LevelStar 20"), std::max(c.savedStars, Results()->getStarCount)) << "never lowered";
    }
}

// What a game closed on the results screen keeps: the stores are read as the castle falls, before a single
// frame of the results has run. The cleared stage, its stars and every reward it earned are there already.
TEST_F(StatisticsControllerTest, TheResultAndItsRewardsAreSavedAsTheCastleFalls) {
    struct Case {
        const char* what;
        int stage;
        int hearts;
        int perfect; // of 10 lands, in 25 turns
        int stars;
        int rewards;
    };
    // Stages 20 and 30 pay for a first clear, stages 3 and 4 do not. So two stars bring one reward
    // on stage 30 and none on stage 4, while three stars on stage 20 bring both rewards.
    const Case cases[] = {
        {"three stars", 3, 5, 10, 3, 1},
        {"a special stage's first clear with three stars", 20, 2, 10, 3, 2},
        {"a special stage's first clear with two stars", 30, 2, 9, 2, 1},
        {"two stars", 4, 5, 9, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Open("Level", c.stage);
        HoldHearts(c.hearts);
        Play(10, c.perfect, 25);
        int saved = SavedRewards();
        Results()->UpdateStarsStatisticDisplay();
        EXPECT_EQ(Saved("Level " + std::to_string(c.stage)), 1);
        EXPECT_EQ(Saved("LevelStar " + std::to_string(c.stage)), c.stars);
        EXPECT_EQ(SavedRewards() - saved, c.rewards);
        EXPECT_EQ(Rewards(), SavedRewards()) << "what the player holds is what is saved";
        TearDown();
    }
}

// 5 of 9 perfect in 40 turns would earn a single star on an ordinary stage. The tutorial saves
// three whatever the counts, under the keys of stage 1.
TEST_F(StatisticsControllerTest, TheTutorialSavesItsClearAndThreeStarsWithoutStarsOrRewards) {
    Open("Tutorial", 1);
    Play(9, 5, 40);
    int before = Rewards();
    Win();
    EXPECT_EQ(Saved("Level 1"), 1);
    EXPECT_EQ(Saved("LevelStar 1"), 3);
    EXPECT_FALSE(Played("Star 1"));
    EXPECT_FALSE(Played("Star 2"));
    EXPECT_EQ(Rewards(), before);
    EXPECT_TRUE(announcements.empty());
    EXPECT_TRUE(Played("Next Level Button"));
}

TEST_F(StatisticsControllerTest, AWonStageShowsThePanelAndCountsItsLinesUpToTheirValues) {
    Open("Level", 4);
    Play(12, 12, 9);
    EXPECT_FALSE(Named("Level Complete Panel")->ActiveInHierarchy());
    // This win goes through the stage's own controller instead of calling the results directly, so
    // the opening of the panel is covered too.
    engine::World::Get().FindObjectOfType<LevelController>()->WinLastBlock();
    Seconds(0.3f);
    EXPECT_TRUE(Named("Level Complete Panel")->ActiveInHierarchy());
    EXPECT_TRUE(Named("Win Label")->ActiveInHierarchy());
    // At 0.3 seconds the line must still be below its value; a second later it has to stand at 12.
    EXPECT_NE(Text("Factor 02"), "12") << "still counting up";
    Seconds(1);
    EXPECT_EQ(Text("Factor 01"), "100%");
    EXPECT_EQ(Text("Factor 02"), "12");
    // Nine turns have gone by, and the running one makes ten.
    EXPECT_EQ(Text("Factor 03"), "10");
}

} // namespace
