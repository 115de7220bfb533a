// Moves between the scenes as built: the first screen, home, the map, the stages, the stage number
// they pass on through "currentLevelNumber", and the heart each move into a stage takes or is refused.
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "engine/services/Log.h"
#include "engine/store/SqliteDatabase.h"
#include "engine/store/SqlitePreferenceStore.h"
#include "engine/store/SqliteSaveStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/StartUIController.h"
#include "tests/engine/store/FaultyDisk.h"
#include "tests/engine/store/TempDirectory.h"
#include "tests/progress/MapTestKit.h"

// Opens scenes through the map fixture and drives them by button presses or loader calls. The
// helpers return bool so that they fit the action columns of the tables; true means the input was
// taken, not that a move followed.
class LevelLoaderTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // A static, so it would carry a canvas from an earlier test into this one.
        LevelLoader::mainCanvas.Reset();
        // A scene with a loader and nothing else: no canvas to fade, no hearts.
        engine::SceneManager::Get().Register("Bare", [] {
            engine::World::Get().CreateObject("Level Loader")->AddComponent<LevelLoader>();
        });
    }

    static bool NextStage() {
        // True is returned whatever came of the click; callers judge by the scene, the stored
        // number and the hearts.
        Loader()->OnClickLoadNextLevel();
        return true;
    }
    static bool GoHome() {
        Loader()->LoadHomeScene();
        return true;
    }
    // Stages 1 to n cleared, so the map lets every flag of its first page be chosen.
    static void ClearStages(int n) {
        MapTest::ClearStages(n, [](int) { return 1; });
    }
    // A flag touched on the map, then the start screen's start button.
    static bool StartFromMap(int stage) {
        // The start button is pressed only if the flag could be, so false means that either one
        // was refused.
        return PressNamed("Level " + std::to_string(stage)) && PressNamed("Start Button");
    }
};

TEST_F(LevelLoaderTest, EveryMoveOfTheFlowLandsInItsSceneWithItsStageNumberAndItsHeart) {
    struct FlowCase {
        const char* from;
        std::optional<int> stageBefore;
        const char* action;
        std::function<bool()> act;  // empty: no input at all
        int heartsBefore;
        const char* to;
        std::optional<int> stageAfter;
        int heartsAfter;
    };
    // A move into Level costs one heart and one into Tutorial none: flag 12 with 5 hearts leaves
    // 4, flag 1 with 0 still opens. Going back to the map clears the stored number, while going
    // home keeps it.
    const FlowCase cases[] = {
        {"Splash", 4, "waits", {}, 3, "Start Screen", 4, 3},
        {"Start Screen", 4, "start button", [] { return PressNamed("Start Button"); }, 3, "Map System", 4, 3},
        {"Map System", std::nullopt, "flag 1", [] { return StartFromMap(1); }, 0, "Tutorial", 1, 0},
        {"Map System", std::nullopt, "flag 12", [] { return StartFromMap(12); }, 5, "Level", 12, 4},
        {"Map System", 9, "flag 2", [] { return StartFromMap(2); }, 1, "Level", 2, 0},
        {"Level", 4, "next stage", NextStage, 3, "Level", 5, 2},
        {"Tutorial", 1, "next stage", NextStage, 1, "Level", 2, 0},
        {"Level", 4, "play again", [] { return PressOnPauseScreen("Retry Button"); }, 7, "Level", 4, 6},
        {"Tutorial", 1, "play again", [] { return PressOnPauseScreen("Retry Button"); }, 0, "Tutorial", 1, 0},
        {"Level", 4, "back to the map", [] { return PressOnPauseScreen("Map Button"); }, 2, "Map System", std::nullopt,
         2},
        {"Tutorial", 1, "back to the map", [] { return PressOnPauseScreen("Map Button"); }, 2, "Map System",
         std::nullopt, 2},
        {"Level", 4, "home", [] { return PressOnPauseScreen("Home Button"); }, 0, "Start Screen", 4, 0},
        {"Map System", 6, "home", GoHome, 0, "Start Screen", 6, 0},
    };
    ClearStages(20);
    for (const FlowCase& c : cases) {
        SCOPED_TRACE(std::string(c.from) + ", " + c.action);
        Open(c.from, c.stageBefore);
        ASSERT_NE(Loader(), nullptr);
        HoldHearts(c.heartsBefore);
        // Taken before the action: it turns null when its loader is destroyed, which shows a
        // reload even where the move leads from Level to Level.
        engine::Ref<LevelLoader> before = Loader()->SelfRef(Loader());
        if (c.act) {
            ASSERT_TRUE(c.act());
        }
        // Longer than both the splash screen's 2 seconds and the 0.4 second window before a stage
        // loads.
        Seconds(2.1f);
        EXPECT_EQ(Scene(), c.to);
        EXPECT_EQ(before.Get(), nullptr) << "the scene was not loaded again";
        EXPECT_EQ(SavedStage(), c.stageAfter);
        EXPECT_EQ(Hearts(), c.heartsAfter);
        ASSERT_NE(Loader(), nullptr) << "every scene has a loader";
        EXPECT_EQ(Loader()->currentSceneName, c.to);
        EXPECT_EQ(Loader()->currentSceneIndex, engine::SceneManager::Get().IndexOf(c.to));
        EXPECT_EQ(Loader()->GetCurrentLevelNumber(), c.stageAfter.value_or(0));
        EXPECT_FALSE(Loader()->GetIsGoingToNextLevel()) << "a new scene starts without a next-stage request";
    }
    // Checked over the whole table: even the cases with 0 hearts must not have asked for the
    // panel, as none of them needs a heart.
    EXPECT_TRUE(noHeartPanels.empty());
}

// A disk that fills up after start-up refuses every write, the stage number and the heart spent on it among
// them: the stage chosen is played all the same, with that heart spent.
TEST_F(LevelLoaderTest, AStoreThatRefusesEveryWritePlaysTheStageChosenWithItsHeartSpent) {
    TempDirectory directory;
    // In place before the database is opened, but refusing nothing until FailWrites, so the set-up
    // below can still be stored.
    FaultyDisk disk(FaultyDisk::Call::WRITE, SQLITE_FULL);
    {
        std::shared_ptr<engine::SqliteDatabase> database =
            engine::SqliteDatabase::Open(directory.Path() / engine::SqliteDatabase::FILE_NAME);
        ASSERT_NE(database, nullptr);
        engine::Services::SetPreferences(std::make_unique<engine::SqlitePreferenceStore>(database));
        engine::Services::SetSaves(std::make_unique<engine::SqliteSaveStore>(database));
    }
    ClearStages(3);
    Open("Map System");
    HoldHearts(5);
    // Only after the cleared stages, the scene and the hearts are set, as those must still reach
    // the store.
    disk.FailWrites();
    engine::Log::ClearCapture();
    ASSERT_TRUE(StartFromMap(2));
    Seconds(2.1f);
    EXPECT_GT(disk.Hits(), 0);
    EXPECT_TRUE(engine::Log::Contains("\"currentLevelNumber\"")) << testing::PrintToString(engine::Log::Lines());
    EXPECT_EQ(Scene(), "Level");
    ASSERT_NE(Loader(), nullptr);
    // The write was refused, so the new scene's loader cannot have this number from the disk.
    EXPECT_EQ(Loader()->GetCurrentLevelNumber(), 2);
    EXPECT_EQ(Named("Stage Text")->GetComponent<engine::Text>()->text, "Stage 2");
    EXPECT_EQ(Hearts(), 4);
    // the database goes before the disk under it
    engine::Engine::Reset();
    engine::Services::InstallDefaults();
}

TEST_F(LevelLoaderTest, AMoveIntoAStageWithoutAHeartWritesNothingAndStays) {
    struct RefusedCase {
        const char* from;
        std::optional<int> stage;
        const char* action;
        std::function<bool()> act;
    };
    // Each move here leads into Level, which needs a heart; a replay of the tutorial is left out
    // because it is free.
    const RefusedCase cases[] = {
        {"Map System", std::nullopt, "flag 5", [] { return StartFromMap(5); }},
        {"Map System", 3, "flag 2", [] { return StartFromMap(2); }},
        {"Level", 4, "next stage", NextStage},
        {"Tutorial", 1, "next stage", NextStage},
        {"Level", 4, "play again", [] { return PressOnPauseScreen("Retry Button"); }},
    };
    // Four cleared stages are enough for flag 5 to be chosen, so its refusal comes from the hearts
    // alone.
    ClearStages(4);
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(std::string(c.from) + ", " + c.action);
        Open(c.from, c.stage);
        HoldHearts(0);
        noHeartPanels.clear();
        engine::Ref<LevelLoader> before = Loader()->SelfRef(Loader());
        ASSERT_TRUE(c.act());
        Seconds(1);
        EXPECT_EQ(Scene(), c.from);
        EXPECT_NE(before.Get(), nullptr) << "the scene stays";
        // A stage number written before the heart was checked would show here: flag 2 over a
        // stored 3 must leave 3.
        EXPECT_EQ(SavedStage(), c.stage);
        EXPECT_EQ(Hearts(), 0);
        EXPECT_EQ(noHeartPanels, std::vector<bool>{true}) << "the heart controller asks for the no-heart panel";
        if (engine::GameObject* pause = Named("Pause Canvas")) {
            EXPECT_FALSE(pause->ActiveSelf()) << "the no-heart panel is not hidden behind the pause screen";
        }
        if (engine::GameObject* cover = Named("Main Canvas"); cover && c.from == std::string("Map System")) {
            EXPECT_EQ(cover->GetComponent<engine::CanvasGroup>()->alpha, 0) << "the map stays uncovered";
        }
    }
}

TEST_F(LevelLoaderTest, ASecondTapWhileAStageLoadsTakesNoSecondHeart) {
    ClearStages(6);
    Open("Map System");
    ASSERT_TRUE(StartFromMap(4));
    // Five frames in, the scene has not changed yet: the load comes with the 24th.
    Frames(5);
    EXPECT_FALSE(StartFromMap(7)) << "the start button is held while the stage loads";
    Seconds(0.5f);
    EXPECT_EQ(Scene(), "Level");
    EXPECT_EQ(SavedStage(), 4);
    EXPECT_EQ(Hearts(), 4);

    ASSERT_TRUE(PressOnPauseScreen("Retry Button"));
    EXPECT_FALSE(PressNamed("Retry Button")) << "the layout controller holds the retry button while the stage loads";
    // Called on the loader directly, past the held buttons, so the loader itself has to refuse a
    // second move.
    NextStage();
    Seconds(0.5f);
    EXPECT_EQ(SavedStage(), 4) << "the replay goes on, the next stage was not taken";
    EXPECT_EQ(Hearts(), 3);
}

TEST_F(LevelLoaderTest, AStoredStageNumberOutOfRangeIsReadAsAStageOfTheGame) {
    constexpr int LAST = LevelLoader::MAX_STAGE_NUMBER;
    struct StoredCase {
        int stored;
        int stage; // played and shown
        int next;
        bool logged;
    };
    // Below 0 the number is read as 0. Above the last stage it keeps its board row: the largest
    // int leaves 7 when divided by 30, so stage 37 is played, and 38 follows. From LAST itself the
    // next number, LAST + 1, is folded the same way, to 40.
    const StoredCase cases[] = {
        {-5, 0, 1, true},
        {std::numeric_limits<int>::min(), 0, 1, true},
        {0, 0, 1, false},
        {12, 12, 13, false},
        {150, 150, 151, false},
        // past the last stage: the stage of the cycle's first round with the same board (row N mod 30)
        {LAST, LAST, 40, false},
        {LAST + 1, 40, 41, true},
        {std::numeric_limits<int>::max(), 37, 38, true},
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        engine::Log::ClearCapture();
        Open("Level", c.stored);

        EXPECT_EQ(Loader()->GetCurrentLevelNumber(), c.stage);
        std::string shown = "Stage " + std::to_string(c.stage);
        EXPECT_EQ(Named("Stage Text")->GetComponentInChildren<engine::Text>(true)->text, shown) << "pause screen";
        EXPECT_EQ(Named("Stage Number")->GetComponentInChildren<engine::Text>(true)->text, shown) << "banner";
        BlockController::BoardType board = BlockController::GetBoardType(c.stage);
        EXPECT_EQ(BlockController::boardWidth, board.width);
        EXPECT_EQ(Board()->speicalBlocks, board.record);
        if (c.stored > LAST) {
            EXPECT_EQ(board.record, BlockController::GetCycleRecord(c.stored % BlockController::CYCLE_LENGTH));
        }
        std::vector<std::string> lines;
        for (const std::string& line : engine::Log::Lines()) {
            if (line.find("currentLevelNumber") != std::string::npos) lines.push_back(line);
        }
        // A corrected number is logged exactly once, and the line names the stored value, not the
        // stage played.
        EXPECT_EQ(lines.size(), c.logged ? 1u : 0u);
        if (c.logged && !lines.empty()) {
            EXPECT_NE(lines[0].find(std::to_string(c.stored)), std::string::npos) << lines[0];
        }

        // A single heart is enough for the step to the next stage, whose number has to follow from
        // the stage played: a stored -5 is played as 0 and leads to 1.
        HoldHearts(1);
        Loader()->OnClickLoadNextLevel();
        Seconds(0.5f);
        EXPECT_EQ(SavedStage(), c.next);
    }
}

TEST_F(LevelLoaderTest, FirstScreenMovesOnAfterTwoSecondsWithoutInput) {
    Open("Splash");
    EXPECT_EQ(Loader()->timeToWait, 2);
    // At 60 frames a second, 2 seconds are 120 frames: the 119th must still show the splash
    // screen, the 120th moves on.
    Frames(119);
    EXPECT_EQ(Scene(), "Splash");
    Frames(1);
    EXPECT_EQ(Scene(), "Start Screen");
    Seconds(5);
    EXPECT_EQ(Scene(), "Start Screen") << "only the first screen moves on by itself";
}

TEST_F(LevelLoaderTest, FirstScreenWaitsTheTimeItsSceneSets) {
    auto& scenes = engine::SceneManager::Get();
    // Emptied so that Intro is registered first; only the first screen moves on by its timer.
    scenes.ClearRegistry();
    scenes.Register("Intro", [] {
        engine::World::Get().CreateObject("Level Loader")->AddComponent<LevelLoader>()->timeToWait = 3;
    });
    scenes.Register("Start Screen", BuildStartScreen);
    Open("Intro");
    // 2.9 seconds fall short of the 3 that the scene sets, and 3.1 are past them; the usual 2
    // would have moved on already.
    Seconds(2.9f);
    EXPECT_EQ(Scene(), "Intro");
    Seconds(0.2f);
    EXPECT_EQ(Scene(), "Start Screen");
}

TEST_F(LevelLoaderTest, StageNumberIsWrittenOnlyAtTheEndOfTheWindow) {
    struct WindowCase {
        const char* from;
        std::optional<int> stageBefore;
        const char* action;
        std::function<void()> act;
        const char* to;
        int stageAfter;
    };
    const WindowCase cases[] = {
        {"Map System", std::nullopt, "flag 3", [] { StartFromMap(3); }, "Level", 3},
        {"Map System", std::nullopt, "flag 1", [] { StartFromMap(1); }, "Tutorial", 1},
        {"Level", 4, "next stage", [] { Loader()->OnClickLoadNextLevel(); }, "Level", 5},
        {"Level", 4, "play again", [] { Loader()->LoadCurrentScene(); }, "Level", 4},
        // No "Main Canvas" group to fade (the home screen) or no canvas at all: the window stays.
        {"Start Screen", std::nullopt, "stage 7 from home", [] { Loader()->LoadClickedMap(7); }, "Level", 7},
        {"Bare", std::nullopt, "stage 8 from a bare scene", [] { Loader()->LoadClickedMap(8); }, "Level", 8},
    };
    ClearStages(2);
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(std::string(c.from) + ", " + c.action);
        Open(c.from, c.stageBefore);
        engine::Ref<LevelLoader> before = Loader()->SelfRef(Loader());
        c.act();
        // The window is 24 frames, 0.4 seconds. Through the 23rd the old scene, its loader and the
        // stored number stay as they were; the next frame moves to the new scene and leaves the
        // new number stored.
        Frames(23);
        EXPECT_EQ(Scene(), c.from);
        EXPECT_NE(before.Get(), nullptr);
        EXPECT_EQ(SavedStage(), c.stageBefore);
        Frames(1);
        EXPECT_EQ(Scene(), c.to);
        EXPECT_EQ(before.Get(), nullptr);
        EXPECT_EQ(SavedStage(), c.stageAfter);
    }
}

TEST_F(LevelLoaderTest, MapCoverFadesInWhileAStageLoads) {
    ClearStages(4);
    Open("Map System");
    engine::GameObject* cover = LevelLoader::mainCanvas.Get();
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover, Named("Main Canvas"));
    auto* group = cover->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->alpha, 0);
    ASSERT_TRUE(StartFromMap(5));
    // Half of the 24 frame window, so the cover must be partly faded in.
    Frames(12);
    EXPECT_GT(group->alpha, 0.3f);
    EXPECT_LT(group->alpha, 1);
    // This makes 23 frames, the last one on the map; a further frame would load the stage, and the
    // group pointer could no longer be relied on.
    Frames(11);
    EXPECT_GT(group->alpha, 0.95f);
}

TEST_F(LevelLoaderTest, LeavingAStageForTheMapDeletesTheKeyAndReportsTheQuit) {
    Open("Level", 6);
    // No frame is run after the press: leaving for the map skips the window that a stage load
    // waits out.
    ASSERT_TRUE(PressOnPauseScreen("Map Button"));
    EXPECT_EQ(Scene(), "Map System");
    EXPECT_FALSE(Prefs().HasKey("currentLevelNumber"));
    // The event carries 6 although the key is gone, so the number must come from before the
    // deletion.
    EXPECT_TRUE(EventLogged(R"("event":"LEVEL_QUIT","params":{"level":"6"})"));
}

TEST_F(LevelLoaderTest, TutorialReplayIsImmediate) {
    Open("Tutorial", 1);
    engine::Ref<LevelLoader> before = Loader()->SelfRef(Loader());
    // The old loader is gone straight after the press, with no frame run; a replay of Level waits
    // 24 frames.
    ASSERT_TRUE(PressOnPauseScreen("Retry Button"));
    EXPECT_EQ(before.Get(), nullptr);
    EXPECT_EQ(Scene(), "Tutorial");
    EXPECT_EQ(SavedStage(), 1);
}

TEST_F(LevelLoaderTest, NextStageClickIsRememberedDuringTheWindow) {
    Open("Level", 4);
    Loader()->OnClickLoadNextLevel();
    // Halfway through the window, so the loader that took the click is still there to be asked.
    Frames(12);
    EXPECT_TRUE(Loader()->GetIsGoingToNextLevel());
}

TEST_F(LevelLoaderTest, QuitGameAsksTheAppToClose) {
    Open("Start Screen");
    // Checked first, so a request left from an earlier test cannot pass for this one.
    EXPECT_FALSE(engine::Engine::QuitRequested());
    Loader()->QuitGame();
    EXPECT_TRUE(engine::Engine::QuitRequested());
}

TEST_F(LevelLoaderTest, HomeStartButtonShowsTheLoadingPictureThenOpensTheMap) {
    Open("Start Screen");
    auto* startUi = engine::World::Get().FindObjectOfType<StartUIController>();
    ASSERT_NE(startUi, nullptr);
    auto* image = Named("Start Button")->GetComponent<engine::Image>();
    EXPECT_EQ(startUi->startButtonImage.Get(), image);
    EXPECT_EQ(startUi->levelLoader.Get(), Loader());
    EXPECT_EQ(image->sprite, "startButtonImage");
    auto& scenes = engine::SceneManager::Get();
    // Inside a frame the load waits for the frame's end, so the picture can be seen.
    scenes.SetInFrame(true);
    startUi->ClickStartButton();
    // The picture is swapped at once while the move is still pending; image belongs to this scene,
    // so it is read before the load is applied.
    EXPECT_EQ(image->sprite, "startButtonLoadingImage");
    EXPECT_EQ(Scene(), "Start Screen");
    scenes.SetInFrame(false);
    scenes.ApplyPending();
    EXPECT_EQ(Scene(), "Map System");
}
