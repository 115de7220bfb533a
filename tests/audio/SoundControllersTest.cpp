// The sound players, the settings panel and the music of the scene flow, in the real scenes, heard
// through the null backend that keeps what was played.
#include <string>
#include <vector>

#include "audio/BackGroundSoundController.h"
#include "audio/EffectSoundController.h"
#include "audio/MusicController.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/core/StageTestKit.h"

namespace {

// Each test opens real scenes, presses their buttons by object name, and then asks the null
// backend which loops are running and how often each clip was started. Settings pass through the
// preference store, so a test can switch sound by pressing the panel's buttons or by writing the
// key itself. The players outlive a scene change, which makes the order of the scenes opened part
// of what is tested. Start counts add up over a whole test, so expected values include the starts
// caused by earlier scenes.
class SoundTest : public StageTest {
protected:
    // Each test gets a new backend, so its play and start counts begin at zero and no clip from an
    // earlier test is counted.
    void SetUp() override {
        StageTest::SetUp();
        RegisterGameScenes();
        engine::AudioBackend::Install(std::make_unique<engine::NullAudioBackend>());
    }
    void TearDown() override { engine::AudioBackend::Install(nullptr); }

    // The pointer is dereferenced unchecked, so this may be called only while a null backend is
    // installed, between SetUp and TearDown.
    static engine::NullAudioBackend& Audio() { return *engine::NullAudioBackend::Current(); }
    // Loads the scene at once and runs the start step by hand, so that music started there can be
    // heard as soon as this returns.
    static void Open(std::string_view scene) {
        auto& scenes = engine::SceneManager::Get();
        scenes.LoadNow(scenes.IndexOf(scene));
        engine::Engine::RunStarts();
        Frames(1); // a copied player removes itself at the end of the frame
    }
    // Tests compare the whole list, so a second loop left running beside the expected one fails
    // them too.
    static std::vector<std::string> Loops() { return Audio().PlayingLoops(); }
    // How often the clip was started, as a loop or as a one-shot.
    static size_t Started(std::string_view clip, bool loop) { return Audio().StartCount(clip, loop); }
    // Gives false when the object is missing, hidden by itself or by a parent, or does not take
    // the press. Callers wrap it in ASSERT_TRUE, since the steps after a failed press would mean
    // nothing.
    static bool PressNamed(std::string_view name) {
        engine::GameObject* object = engine::World::Get().FindIncludingInactive(name);
        return object && object->ActiveInHierarchy() && Press(object);
    }
    // The settings panel as a player opens it in each scene.
    static bool OpenSettings() {
        // In these two scenes the settings button is reached through the pause screen, so a test
        // that wants to play on must close the settings and then press Resume.
        if (engine::SceneManager::Get().IsActiveScene("Level") || engine::SceneManager::Get().IsActiveScene("Tutorial"))
            if (!PressNamed("Pause Button")) return false;
        return PressNamed("Settings Button");
    }
    // The object may be inactive, but it must exist and carry a Text, as neither lookup is
    // checked.
    static std::string TextOf(std::string_view name) {
        return engine::World::Get().FindIncludingInactive(name)->GetComponent<engine::Text>()->text;
    }
    static std::string SpriteOf(std::string_view name) {
        return engine::World::Get().FindIncludingInactive(name)->GetComponent<engine::Image>()->sprite;
    }
    // A failed ASSERT leaves only this helper, not the test that called it. The player exists only
    // once a scene that brings it has been opened.
    static void PlayEffect(std::string_view name) {
        ASSERT_TRUE(EffectSoundController::instance);
        EffectSoundController::instance->PlaySoundByName(name);
    }
};

TEST_F(SoundTest, EveryEffectPlaysItsOwnClipUnlessEffectsAreOff) {
    Open("Start Screen");
    for (const EffectSoundController::Entry& entry : EffectSoundController::SOUNDS) {
        // One sound has no clip of its own: dynamiteUse borrows rewardHorse. The others play the
        // clip of their own name.
        std::string clip = entry.name == "dynamiteUse" ? "rewardHorse" : std::string(entry.name);
        PlayEffect(entry.name);
        EXPECT_EQ(Audio().LastClip(), clip) << entry.name;
    }
    size_t played = Audio().PlayCount();
    PlayEffect("noSuchSound");
    EXPECT_EQ(Audio().PlayCount(), played);

    // anything but 1 counts as off
    for (int stored : {-999, 0, 2}) {
        // The value goes straight into the store with no scene loaded afterwards, so this passes
        // only if the player that is already running heeds the change.
        Prefs().SetInt("effectSound", stored);
        for (const EffectSoundController::Entry& entry : EffectSoundController::SOUNDS) PlayEffect(entry.name);
        EXPECT_EQ(Audio().PlayCount(), played) << stored;
    }
}

TEST_F(SoundTest, EffectsSwitchedOffSilenceTheStageAndOnAgainPlayTheNextSound) {
    LoadStage(2);
    Frames(1);
    ASSERT_TRUE(OpenSettings());
    EXPECT_EQ(TextOf("Effect Text"), "효과음 On");
    ASSERT_TRUE(PressNamed("Effect Button"));
    EXPECT_EQ(Prefs().GetInt("effectSound"), -999);
    EXPECT_EQ(TextOf("Effect Text"), "효과음 Off");
    EXPECT_EQ(SpriteOf("Effect Button"), "stoppingSoundIcon");
    ASSERT_TRUE(PressNamed("Settings Close Button"));
    ASSERT_TRUE(PressNamed("Resume Button"));

    SelectDie(1);
    // The count is still 0 here and exactly 1 after the second die, so the click that was muted is
    // not made up for later.
    EXPECT_EQ(Started("clickDice", false), 0u);
    ASSERT_TRUE(OpenSettings());
    ASSERT_TRUE(PressNamed("Effect Button"));
    EXPECT_EQ(Prefs().GetInt("effectSound"), 1);
    EXPECT_EQ(SpriteOf("Effect Button"), "playingSoundIcon");
    ASSERT_TRUE(PressNamed("Settings Close Button"));
    ASSERT_TRUE(PressNamed("Resume Button"));
    SelectDie(2);
    EXPECT_EQ(Started("clickDice", false), 1u);
}

TEST_F(SoundTest, MusicOffOnTheMapStopsTheMenuMusicAndOnAgainStartsItFromTheBeginning) {
    Open("Map System");
    EXPECT_EQ(Loops(), std::vector<std::string>{"mainBGM"});
    ASSERT_TRUE(OpenSettings());
    EXPECT_EQ(TextOf("Music Text"), "배경음악 On");
    EXPECT_EQ(SpriteOf("Music Button"), "playingMusicIcon");
    ASSERT_TRUE(PressNamed("Music Button"));
    EXPECT_TRUE(Loops().empty());
    EXPECT_EQ(Prefs().GetInt("backgroundSound"), -999);
    EXPECT_EQ(TextOf("Music Text"), "배경음악 Off");
    EXPECT_EQ(SpriteOf("Music Button"), "stoppingMusicIcon");

    ASSERT_TRUE(PressNamed("Music Button"));
    EXPECT_EQ(Loops(), std::vector<std::string>{"mainBGM"});
    // The first start came from opening the map, the second from switching the music on again.
    EXPECT_EQ(Started("mainBGM", true), 2u) << "started anew, not carried on";
    EXPECT_EQ(TextOf("Music Text"), "배경음악 On");
}

TEST_F(SoundTest, AStageEnteredWithMusicOffStaysSilentUntilMusicIsSwitchedOn) {
    // Stored before any scene opens, so that neither the map nor the stage may start a loop, and
    // the play count stays at 0.
    Prefs().SetInt("backgroundSound", -999);
    Open("Map System");
    LoadStage(2);
    EXPECT_EQ(Audio().PlayCount(), 0u);
    ASSERT_TRUE(OpenSettings());
    EXPECT_EQ(TextOf("Music Text"), "배경음악 Off");
    ASSERT_TRUE(PressNamed("Music Button"));
    // Nothing has played so far, yet the switch must pick the stage's music and not that of the
    // map opened before it.
    EXPECT_EQ(Loops(), std::vector<std::string>{"gameBGM"}) << "the stage's own music";
    ASSERT_TRUE(PressNamed("Music Button"));
    EXPECT_TRUE(Loops().empty()) << "switched off during a stage";
}

TEST_F(SoundTest, EachSceneStartsItsMusicAndASceneWithTheSameMusicCarriesItOn) {
    struct Step {
        const char* scene;
        const char* music;
        // Totals since the test began, not starts per scene: mainBGM stays at 1 through the first
        // three scenes and the three stage scenes, and reaches 2 only on the return to the map.
        size_t mainStarts, gameStarts;
    };
    // the stage music is never started again from one stage to the next
    const Step steps[] = {{"Splash", "mainBGM", 1, 0},     {"Start Screen", "mainBGM", 1, 0},
                          {"Map System", "mainBGM", 1, 0}, {"Tutorial", "gameBGM", 1, 1},
                          {"Level", "gameBGM", 1, 1},      {"Level", "gameBGM", 1, 1},
                          {"Map System", "mainBGM", 2, 1}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.scene);
        Open(step.scene);
        EXPECT_EQ(Loops(), std::vector<std::string>{step.music});
        EXPECT_EQ(Started("mainBGM", true), step.mainStarts);
        EXPECT_EQ(Started("gameBGM", true), step.gameStarts);
        // The splash scene may do without a MusicController, so the name is compared only where
        // there is one.
        ASSERT_TRUE(MusicController::instance || std::string(step.scene) == "Splash");
        if (MusicController::instance) {
            EXPECT_EQ(MusicController::instance->GetBGMName(), step.music);
        }
    }
}

TEST_F(SoundTest, TheFirstPlayersLiveOnAndEveryLaterCopyRemovesItself) {
    Open("Start Screen");
    // Raw pointers are kept to compare identity: a count of one alone would also pass if a later
    // copy had replaced the first player.
    EffectSoundController* effects = EffectSoundController::instance.Get();
    BackGroundSoundController* music = BackGroundSoundController::instance.Get();
    ASSERT_TRUE(effects && music);
    for (const char* scene : {"Map System", "Level", "Start Screen"}) {
        SCOPED_TRACE(scene);
        Open(scene);
        EXPECT_EQ(EffectSoundController::instance.Get(), effects);
        EXPECT_EQ(BackGroundSoundController::instance.Get(), music);
        EXPECT_EQ(engine::World::Get().FindObjectsOfType<EffectSoundController>(true).size(), 1u);
        EXPECT_EQ(engine::World::Get().FindObjectsOfType<BackGroundSoundController>(true).size(), 1u);
        EXPECT_EQ(engine::World::Get().FindObjectsOfType<MusicController>(true).size(), 1u);
    }
}

TEST_F(SoundTest, WinningStopsTheStageMusicAndPlaysTheFanfare) {
    LoadStage(2);
    EXPECT_EQ(Loops(), std::vector<std::string>{"gameBGM"});
    // Opened directly, so that no path of lands has to be taken first. A single die of 6 against a
    // value of 1 then takes the castle, which stands at the last column and row of the square
    // board.
    Castle()->isClickable = true;
    Castle()->SetBlockValue("1");
    SetDice({6, 6, 6, 6, 6, 6});
    Attack({1}, BlockController::boardWidth, BlockController::boardWidth);
    Seconds(0.2f);
    EXPECT_TRUE(Loops().empty());
    EXPECT_EQ(Audio().LastClip(), "finishOneRound");
    Open("Map System");
    EXPECT_EQ(Loops(), std::vector<std::string>{"mainBGM"});
}

TEST_F(SoundTest, TheSwitchesStoreTheirSettingWithoutAMusicPlayer) {
    Open("Start Screen");
    ASSERT_TRUE(BackGroundSoundController::instance);
    engine::World::Get().Destroy(BackGroundSoundController::instance->gameObject);
    // A frame passes so that the destroyed player is really gone before the switches are pressed.
    Frames(1);
    ASSERT_TRUE(OpenSettings());
    ASSERT_TRUE(PressNamed("Music Button"));
    EXPECT_EQ(Prefs().GetInt("backgroundSound"), -999);
    EXPECT_EQ(TextOf("Music Text"), "배경음악 Off");
    ASSERT_TRUE(PressNamed("Effect Button"));
    EXPECT_EQ(Prefs().GetInt("effectSound"), -999);
}

} // namespace

namespace {

// A long headless run plays thousands of sounds: the counts stay whole, the list of plays does not grow.
TEST(NullAudioBackendTest, ALongRunKeepsItsCountsButOnlyTheLastPlays) {
    using engine::NullAudioBackend;
    NullAudioBackend audio;
    // Well past the limit and not a multiple of it, so old plays must have been dropped several
    // times over.
    const size_t plays = NullAudioBackend::RECENT_PLAYS * 3 + 5;
    // The volume carries the index of the play, which lets the last check tell which plays were
    // kept.
    for (size_t i = 0; i < plays; ++i) audio.Play(i % 2 ? "clickDice" : "getLand", false, float(i));
    audio.Play("gameBGM", true, 1);

    EXPECT_EQ(audio.PlayCount(), plays + 1);
    EXPECT_EQ(audio.StartCount("clickDice", false), plays / 2);
    // Even indices go to getLand, so it gets the extra play when the number is odd: 5 plays give 3
    // getLand and 2 clickDice.
    EXPECT_EQ(audio.StartCount("getLand", false), plays - plays / 2);
    EXPECT_EQ(audio.StartCount("gameBGM", false), 0u) << "a loop is counted apart from a one-shot";
    EXPECT_EQ(audio.StartCount("gameBGM", true), 1u);
    ASSERT_EQ(audio.RecentPlays().size(), NullAudioBackend::RECENT_PLAYS);
    EXPECT_EQ(audio.RecentPlays().back().clip, "gameBGM");
    // The plays, loop included, have indices 0 to plays. If the limit were 4, plays would be 17,
    // the kept indices 14 to 17, and the front volume 17 + 1 - 4 = 14.
    EXPECT_EQ(audio.RecentPlays().front().volume, float(plays + 1 - NullAudioBackend::RECENT_PLAYS));
}

} // namespace
