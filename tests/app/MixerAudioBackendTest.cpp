#include "app/audio/MixerAudioBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "app/audio/ClipDecoder.h"

#include "engine/services/Log.h"
#include "engine/services/Services.h"
#include "tests/ThreadWatchdog.h"
#include "tests/app/AppTestKit.h"

namespace {

using Fade = audio::Mixer::Fade;

// A short mono 16-bit WAV tone.
void WriteTone(const std::filesystem::path& file, float seconds) {
    const int rate = 22050;
    const int samples = int(seconds * rate);
    auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream o(file, std::ios::binary);
    o.write("RIFF", 4);
    u32(o, 36 + samples * 2);
    o.write("WAVEfmt ", 8);
    u32(o, 16);
    u16(o, 1);
    u16(o, 1);
    u32(o, rate);
    u32(o, rate * 2);
    u16(o, 2);
    u16(o, 16);
    o.write("data", 4);
    u32(o, samples * 2);
    for (int i = 0; i < samples; ++i) u16(o, uint16_t(int16_t(8000 * std::sin(i * 0.1))));
}

long Mentions(const std::string& text) {
    auto lines = engine::Log::Lines();
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

class MixerAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Services::InstallDefaults();
        // the machine may have no sound card: the dummy driver plays into nothing
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        WriteTone(sounds.Path() / "clickDice.wav", 1);
        WriteTone(sounds.Path() / "getLand.wav", 1);
        // long enough to be decoded only when first asked for
        WriteTone(sounds.Path() / "gameBGM.wav", 2);
        WriteTone(sounds.Path() / "mainBGM.wav", 2);
    }
    // The mixer with its short clips decoded.
    std::unique_ptr<audio::MixerAudioBackend> OpenMixer() {
        auto mixer = audio::MixerAudioBackend::Open(sounds.Path());
        if (mixer) mixer->WaitForClips();
        return mixer;
    }
    // Lets the music that just came in be heard for a moment.
    static void Listen() { std::this_thread::sleep_for(std::chrono::milliseconds(60)); }
    apptest::TempFolder sounds;
};

TEST_F(MixerAudioBackendTest, PlaysStopsAndTellsWhatIsPlaying) {
    auto mixer = OpenMixer();
    ASSERT_TRUE(mixer) << "the dummy audio driver opens";
    int click = mixer->Play("clickDice", false, 1);
    EXPECT_GT(click, 0);
    EXPECT_TRUE(mixer->IsPlaying(click));
    int again = mixer->Play("clickDice", false, 0.5f);
    EXPECT_NE(again, click);
    mixer->Stop(click);
    EXPECT_FALSE(mixer->IsPlaying(click));
    EXPECT_TRUE(mixer->IsPlaying(again));
    EXPECT_FALSE(mixer->IsPlaying(0));
}

TEST_F(MixerAudioBackendTest, EffectsOverlapTheMusic) {
    auto mixer = OpenMixer();
    ASSERT_TRUE(mixer);
    int music = mixer->Play("mainBGM", true, 1);
    mixer->WaitForClips();
    int hit = mixer->Play("getLand", false, 1);
    int reward = mixer->Play("clickDice", false, 1);
    int again = mixer->Play("clickDice", false, 1);
    for (int voice : {hit, reward, again}) EXPECT_TRUE(mixer->IsPlaying(voice));
    EXPECT_EQ(mixer->MusicFades(), std::vector<Fade>{Fade::In}) << "the music still comes in on its own";
    EXPECT_TRUE(mixer->IsPlaying(music));
}

// In the window the device opens only after the first frame: what the first scene asked for is heard then.
TEST_F(MixerAudioBackendTest, SoundPlaysOnceTheDeviceOpensAfterTheFirstFrame) {
    auto mixer = audio::MixerAudioBackend::Create(sounds.Path());
    int music = mixer->Play("mainBGM", true, 1);
    int early = mixer->Play("clickDice", false, 1);
    EXPECT_TRUE(mixer->Opening());
    EXPECT_TRUE(mixer->IsPlaying(music));
    EXPECT_FALSE(mixer->IsPlaying(early)) << "an effect before the device is open is not heard";
    EXPECT_TRUE(mixer->MusicFades().empty());
    mixer->OpenInBackground();
    for (int frame = 0; frame < 500 && mixer->Opening(); ++frame) {
        mixer->Poll();
        SDL_Delay(10);
    }
    ASSERT_FALSE(mixer->Opening());
    ASSERT_FALSE(mixer->Silent()) << "the dummy audio driver opens";
    mixer->WaitForClips();
    EXPECT_EQ(mixer->MusicFades(), std::vector<Fade>{Fade::In}) << "the first scene's music comes in";
    int click = mixer->Play("clickDice", false, 1);
    EXPECT_TRUE(mixer->IsPlaying(click));
    EXPECT_TRUE(mixer->IsPlaying(music));
}

TEST_F(MixerAudioBackendTest, OneLoopPlaysAtATimeAndTheyFadeIntoEachOther) {
    auto mixer = OpenMixer();
    ASSERT_TRUE(mixer);
    int menu = mixer->Play("mainBGM", true, 1);
    EXPECT_TRUE(mixer->IsPlaying(menu));
    mixer->WaitForClips();
    EXPECT_EQ(mixer->MusicFades(), std::vector<Fade>{Fade::In});
    Listen();

    int game = mixer->Play("gameBGM", true, 1);
    EXPECT_FALSE(mixer->IsPlaying(menu));
    EXPECT_TRUE(mixer->IsPlaying(game));
    mixer->WaitForClips();
    EXPECT_EQ(mixer->MusicFades(), (std::vector<Fade>{Fade::Out, Fade::In}))
        << "the menu music fades under the stage music";

    mixer->Stop(menu);  // an old voice stops nothing
    EXPECT_TRUE(mixer->IsPlaying(game));
    mixer->Stop(game);
    EXPECT_FALSE(mixer->IsPlaying(game));
    std::vector<Fade> going = mixer->MusicFades();
    EXPECT_FALSE(going.empty()) << "the music fades out instead of cutting";
    EXPECT_TRUE(std::all_of(going.begin(), going.end(), [](Fade f) { return f == Fade::Out; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(audio::MixerAudioBackend::FADE_MS + 300));
    mixer->Poll();
    EXPECT_TRUE(mixer->MusicFades().empty());
}

TEST_F(MixerAudioBackendTest, MusicStartedAgainComesInFromTheBeginningBesideItsFadingSelf) {
    auto mixer = OpenMixer();
    ASSERT_TRUE(mixer);
    int first = mixer->Play("mainBGM", true, 1);
    mixer->WaitForClips();
    Listen();
    mixer->Stop(first);
    int second = mixer->Play("mainBGM", true, 1);
    EXPECT_TRUE(mixer->IsPlaying(second));
    EXPECT_EQ(mixer->MusicFades(), (std::vector<Fade>{Fade::Out, Fade::In}));
    // a third, while two are heard, takes the place of the quieter one going: the second is heard once its
    // stream has begun, and the check comes before a slow machine has let the first fade out as well
    mixer->WaitForClips();
    Listen();
    mixer->Play("gameBGM", true, 1);
    EXPECT_EQ(mixer->MusicFades(), (std::vector<Fade>{Fade::Out, Fade::In}));
    mixer->WaitForClips();
}

TEST_F(MixerAudioBackendTest, AClipWithoutAFileIsSilentAndLoggedOnce) {
    auto mixer = OpenMixer();
    ASSERT_TRUE(mixer);
    int first = mixer->Play("getLandPerfect", false, 1);
    int second = mixer->Play("getLandPerfect", false, 1);
    EXPECT_GT(first, 0);
    EXPECT_FALSE(mixer->IsPlaying(second));
    EXPECT_EQ(Mentions("\"getLandPerfect\""), 1);
    // a loop without a file counts as playing until stopped, as the game expects of music
    int music = mixer->Play("noMusic", true, 1);
    EXPECT_TRUE(mixer->IsPlaying(music));
    mixer->Stop(music);
    EXPECT_FALSE(mixer->IsPlaying(music));
}

// Sets an environment variable for the length of a scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* before = std::getenv(name)) before_ = before;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (before_) {
            setenv(name_, before_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> before_;
};

struct NoDevice {
    const char* driver;
    bool inBackground; // opened on a thread while frames go on, as in the window
};

void PrintTo(const NoDevice& d, std::ostream* out) { *out << d.driver << (d.inBackground ? " in the background" : ""); }

class MixerAudioBackendNoDeviceTest : public MixerAudioBackendTest, public ::testing::WithParamInterface<NoDevice> {};

// A first run on a machine without a sound card: the sound library keeps its own messages to itself and
// one line of ours says that sound is off.
TEST_P(MixerAudioBackendNoDeviceTest, OneLineSaysSoundIsOff) {
    ScopedEnv driver("SDL_AUDIODRIVER", GetParam().driver);
    engine::Log::ClearCapture();
    testing::internal::CaptureStderr();
    std::unique_ptr<audio::MixerAudioBackend> mixer;
    bool silent = false;
    if (GetParam().inBackground) {
        mixer = audio::MixerAudioBackend::Create(sounds.Path());
        mixer->OpenInBackground();
        for (int frame = 0; frame < 1000 && mixer->Opening(); ++frame) {
            mixer->Poll();
            SDL_Delay(10);
        }
        EXPECT_FALSE(mixer->Opening());
        silent = mixer->Silent();
    } else {
        mixer = audio::MixerAudioBackend::Open(sounds.Path());
        silent = !mixer;
    }
    std::string printed = testing::internal::GetCapturedStderr();
    if (!silent) GTEST_SKIP() << "a sound device opens with the " << GetParam().driver << " driver here";
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    EXPECT_NE(printed.find("sound is off"), std::string::npos) << printed;
    EXPECT_EQ(Mentions("sound is off"), 1);
    EXPECT_EQ(Mentions("audio"), 1);
    if (mixer) {
        // silent, but the game goes on asking
        int music = mixer->Play("mainBGM", true, 1);
        EXPECT_TRUE(mixer->IsPlaying(music));
        EXPECT_FALSE(mixer->IsPlaying(mixer->Play("clickDice", false, 1)));
    }
}

// Decoded at once (a short file) or when first asked for (a longer one).
TEST_F(MixerAudioBackendTest, ADamagedFileIsSilentAndLoggedOnce) {
    for (size_t bytes : {size_t(20), size_t(audio::ClipLibrary::EAGER_BYTES * 2)}) {
        engine::Log::ClearCapture();
        sounds.Write("rewardMine.ogg", "OggS but not really" + std::string(bytes - 19, '\0'));
        auto mixer = OpenMixer();
        ASSERT_TRUE(mixer);
        int first = mixer->Play("rewardMine", false, 1);
        mixer->WaitForClips();
        mixer->Play("rewardMine", false, 1);
        EXPECT_FALSE(mixer->IsPlaying(first)) << bytes;
        EXPECT_EQ(Mentions("cannot read"), 1) << bytes;
    }
}

// A clip that is not decoded yet is heard as soon as it is, rather than lost, and then ends with its samples.
TEST_F(MixerAudioBackendTest, AClipAskedForBeforeItIsDecodedIsHeardOnceItIs) {
    WriteTone(sounds.Path() / "getNewDice.wav", 0.3f);
    ASSERT_GT(std::filesystem::file_size(sounds.Path() / "getNewDice.wav"), audio::ClipLibrary::EAGER_BYTES);
    auto mixer = OpenMixer();
    ASSERT_TRUE(mixer);
    int dice = mixer->Play("getNewDice", false, 1);
    EXPECT_TRUE(mixer->IsPlaying(dice));
    mixer->WaitForClips();
    EXPECT_TRUE(mixer->IsPlaying(dice));
    for (int frame = 0; frame < 200 && mixer->IsPlaying(dice); ++frame) SDL_Delay(10);
    EXPECT_FALSE(mixer->IsPlaying(dice)) << "played through to its end";
}

// Only so many decoded samples are kept: the clip asked for least recently is let go and decoded again
// when next asked for, while one still playing keeps its samples.
TEST_F(MixerAudioBackendTest, OnlySoManyClipsStayDecoded) {
    // a second at 22 kHz: 88 kB at the mixer's rate
    const size_t clipBytes = 2 * 44100, clips = audio::ClipLibrary::KEPT_BYTES / clipBytes + 2;
    for (size_t i = 0; i < clips; ++i) WriteTone(sounds.Path() / ("tone" + std::to_string(i) + ".wav"), 1);
    audio::ClipLibrary library(sounds.Path());
    library.Start(44100);
    std::shared_ptr<const audio::Clip> held, clip;
    for (size_t i = 0; i < clips; ++i) {
        std::string name = "tone" + std::to_string(i);
        EXPECT_EQ(library.Find(name, clip), audio::ClipLibrary::Status::Pending) << name;
        library.WaitIdle();
        ASSERT_EQ(library.Find(name, clip), audio::ClipLibrary::Status::Ready) << name;
        ASSERT_EQ(clip->samples.size() * sizeof(Sint16), clipBytes);
        if (i == 1) held = clip;
    }
    EXPECT_EQ(library.Find("tone0", clip), audio::ClipLibrary::Status::Pending) << "the oldest is decoded again";
    EXPECT_EQ(library.Find("tone" + std::to_string(clips - 1), clip), audio::ClipLibrary::Status::Ready);
    EXPECT_EQ(held->Frames(), 44100u) << "a clip let go of while held keeps its samples";
    library.WaitIdle();
    EXPECT_EQ(library.Find("tone0", clip), audio::ClipLibrary::Status::Ready);
}

TEST_F(MixerAudioBackendTest, DamagedMusicIsSilentAndLoggedOnce) {
    sounds.Write("gameBGM.ogg", "OggS but not really");
    std::filesystem::remove(sounds.Path() / "gameBGM.wav");
    auto mixer = OpenMixer();
    ASSERT_TRUE(mixer);
    int music = mixer->Play("gameBGM", true, 1);
    mixer->WaitForClips();
    mixer->Poll();
    mixer->Poll();
    EXPECT_TRUE(mixer->IsPlaying(music)) << "the game still sees its music playing";
    EXPECT_EQ(Mentions("cannot read"), 1);
    EXPECT_NE(Mentions("gameBGM.ogg"), 0);
}

// The game's own clips, at the mixer's rate and at others.
// The mixer on the sound device's thread, the clips' worker and the device's opener, stopped, started again
// and destroyed round after round while they mix, decode and open: nothing hangs.
TEST_F(MixerAudioBackendTest, StoppedStartedAgainAndDestroyedWhileItMixesNeverHangs) {
    testkit::ThreadWatchdog watchdog;
    for (int round = 0; round < 20; ++round) {
        watchdog.Step("round " + std::to_string(round));
        if (round % 4 == 3) {
            // destroyed while the device is still opening on its thread
            auto opening = audio::MixerAudioBackend::Create(sounds.Path());
            opening->Play("mainBGM", true, 1);
            opening->OpenInBackground();
            continue;
        }
        // the short clips are still being decoded
        auto mixer = audio::MixerAudioBackend::Open(sounds.Path());
        ASSERT_TRUE(mixer) << "the dummy audio driver opens";
        int music = mixer->Play(round % 2 ? "gameBGM" : "mainBGM", true, 1);
        int effect = mixer->Play("getLand", false, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(round % 5 * 10));
        mixer->Stop(effect);
        mixer->Stop(music);
        mixer->Poll();
        mixer->Play("mainBGM", true, 1);
        mixer->Play("clickDice", false, 1);
        if (round % 3 == 0) mixer->WaitForClips();
        std::this_thread::sleep_for(std::chrono::milliseconds(round % 7 * 10));
    }
}

TEST(ClipDecoderTest, DecodesTheGameClipsAtAnyRateKeepingTheirLength) {
    const std::filesystem::path clip = std::filesystem::path(DICESIEGE_ASSET_DIR) / "sounds" / "clickDice.ogg";
    audio::Clip reference;
    std::string error;
    ASSERT_TRUE(audio::DecodeClip(clip, 44100, reference, error)) << error;
    EXPECT_EQ(reference.channels, 1);
    double seconds = double(reference.Frames()) / 44100;
    EXPECT_GT(seconds, 0.05);
    // the clip peaks 2 dB under full scale
    int peak = 0;
    for (Sint16 sample : reference.samples) peak = std::max(peak, std::abs(int(sample)));
    EXPECT_NEAR(peak, 32767 * std::pow(10, -2.0 / 20), 32767 * 0.06);
    for (int rate : {48000, 22050}) {
        audio::Clip out;
        ASSERT_TRUE(audio::DecodeClip(clip, rate, out, error)) << error;
        // every rate keeps the clip's length in time to the frame
        EXPECT_EQ(out.Frames(), size_t(std::llround(seconds * rate))) << rate;
    }
    audio::Clip out;
    EXPECT_FALSE(audio::DecodeClip(clip.parent_path() / "none.ogg", 44100, out, error));
    EXPECT_FALSE(audio::DecodeClip(clip.parent_path() / "clickDice.mp3", 44100, out, error));
    EXPECT_NE(error.find(".mp3"), std::string::npos);
}

// alsa on a machine without a card is where the library itself used to print
INSTANTIATE_TEST_SUITE_P(Drivers, MixerAudioBackendNoDeviceTest,
                         ::testing::Values(NoDevice{"no-such-driver", false}, NoDevice{"alsa", false},
                                           NoDevice{"alsa", true}),
                         [](const ::testing::TestParamInfo<NoDevice>& info) {
                             std::string name =
                                 std::string(info.param.driver) + (info.param.inBackground ? "_background" : "");
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
