// The diamond wallet in the real scenes: read back when a scene starts, written at every moment the
// game saves it, and repaired when the saved amount is one the game could not have written.
#include <functional>
#include <string>

#include "engine/services/Log.h"
#include "tests/economy/EconomyTestKit.h"

namespace {

class DiamondControllerTest : public EconomyTest {
protected:
    // Searched for at each call, since opening another scene brings another wallet.
    static DiamondController* Wallet() { return engine::World::Get().FindObjectOfType<DiamondController>(); }
    // Given as text so that an absent save reads "missing" in a failure and never equals a number.
    static std::string SavedDiamonds() {
        std::optional<int32_t> saved = Saves().LoadInt("diamondAmount");
        return saved ? std::to_string(*saved) : "missing";
    }
};

TEST_F(DiamondControllerTest, AFirstStartHoldsNoDiamondAndARewardAddsOne) {
    Open("Map System");
    ASSERT_NE(Wallet(), nullptr);
    EXPECT_EQ(Wallet()->GetDiamondAmount(), 0);
    EXPECT_FALSE(Saves().Exists("diamondAmount")) << "nothing is written at the start";
    Wallet()->GetReward(1);
    EXPECT_EQ(Wallet()->GetDiamondAmount(), 1);
    EXPECT_EQ(ProductController::rewardType, "diamond");
    EXPECT_EQ(Saves().LoadInt("diamondAmount"), 1) << "a reward is saved as it is granted";
}

TEST_F(DiamondControllerTest, TheAmountIsWrittenAtEachMomentTheGameSaves) {
    struct SaveCase {
        const char* moment;
        std::function<void()> happen;
    };
    // Each action must by itself cause the save that is checked right after it.
    const SaveCase cases[] = {
        {"the scene ends", [] { Open("Level", 3); }},
        {"the app is paused", [] { engine::Engine::Pause(); }},
        {"the app resumes",
         [] {
             // Pausing already saves, so the amount is raised by one in between: with 6 held, the
             // pause writes 6 and only a save on resuming can write 7.
             engine::Engine::Pause();
             DiamondController::diamondAmount += 1;
             engine::Engine::Resume();
         }},
        {"the app quits", [] { engine::Engine::Quit(); }},
    };
    int expected = 0;
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.moment);
        // Undoes the pause that an earlier case left behind.
        engine::Engine::Resume();
        Open("Map System");
        Wallet()->AddDiamondAmount(3);
        Wallet()->SubtractDiamondAmount(1);
        // Worked out before the action, from the wallet itself, because the amount carries over
        // between cases: 2, 4, 7, then 9.
        expected = Wallet()->GetDiamondAmount() + (std::string(c.moment) == "the app resumes" ? 1 : 0);
        c.happen();
        EXPECT_EQ(SavedDiamonds(), std::to_string(expected));
    }
    // Leaves the map first, since the end of its scene saves the wallet and would overwrite the 40
    // written next.
    Open("Start Screen");
    Saves().SaveInt("diamondAmount", 40);
    Open("Map System");
    EXPECT_EQ(Wallet()->GetDiamondAmount(), 40) << "a new scene's wallet reads what was saved";
}

TEST_F(DiamondControllerTest, ANegativeSavedAmountIsReadAsNoneWithOneLine) {
    // Written before the map opens, because the wallet reads its amount when the scene starts.
    Saves().SaveInt("diamondAmount", -12);
    engine::Log::ClearCapture();
    Open("Map System");
    EXPECT_EQ(Wallet()->GetDiamondAmount(), 0);
    int lines = 0;
    // Adds one for each line that names the key, however often it appears there, so a repeated
    // warning would fail the test.
    for (const std::string& line : engine::Log::Lines()) lines += line.find("diamondAmount") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

} // namespace
