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
#include "tests/app/AppTestKit.h"

namespace {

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
    // Which of the music channels plays, and how it fades.
    static std::vector<Mix_Fading> MusicChannels() {
        std::vector<Mix_Fading> out;
        for (int c = 0; c < audio::MixerAudioBackend::MUSIC_CHANNELS; ++c)
            if (Mix_Playing(c)) out.push_back(Mix_FadingChannel(c));
        return out;
    }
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

TEST_F(MixerAudioBackendTest, EffectsOverlapAndNeverTakeTheMusicChannels) {
    auto mixer = OpenMixer();
    ASSERT_TRUE(mixer);
    int music = mixer->Play("mainBGM", true, 1);
    mixer->WaitForClips();
    int hit = mixer->Play("getLand", false, 1);
    int reward = mixer->Play("clickDice", false, 1);
    int again = mixer->Play("clickDice", false, 1);
    for (int voice : {hit, reward, again}) EXPECT_TRUE(mixer->IsPlaying(voice));
    EXPECT_EQ(MusicChannels(), std::vector<Mix_Fading>{MIX_FADING_IN}) << "the music still comes in on its own";
    EXPECT_TRUE(mixer->IsPlaying(music));
}

TEST_F(MixerAudioBackendTest, OneLoopPlaysAtATimeAndTheyFadeIntoEachOther) {
    auto mixer = OpenMixer();
    ASSERT_TRUE(mixer);
    int menu = mixer->Play("mainBGM", true, 1);
    EXPECT_TRUE(mixer->IsPlaying(menu)) << "counts as playing while its clip is decoded";
    EXPECT_TRUE(MusicChannels().empty());
    mixer->WaitForClips();
    EXPECT_EQ(MusicChannels(), std::vector<Mix_Fading>{MIX_FADING_IN});
    Listen();

    int game = mixer->Play("gameBGM", true, 1);
    EXPECT_FALSE(mixer->IsPlaying(menu));
    EXPECT_TRUE(mixer->IsPlaying(game));
    mixer->WaitForClips();
    std::vector<Mix_Fading> both = MusicChannels();
    std::sort(both.begin(), both.end());
    EXPECT_EQ(both, (std::vector<Mix_Fading>{MIX_FADING_OUT, MIX_FADING_IN}))
        << "the menu music fades under the stage music";

    mixer->Stop(menu);  // an old voice stops nothing
    EXPECT_TRUE(mixer->IsPlaying(game));
    mixer->Stop(game);
    EXPECT_FALSE(mixer->IsPlaying(game));
    EXPECT_FALSE(MusicChannels().empty()) << "the music fades out instead of cutting";
    std::this_thread::sleep_for(std::chrono::milliseconds(audio::MixerAudioBackend::FADE_MS + 300));
    EXPECT_TRUE(MusicChannels().empty());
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
    std::vector<Mix_Fading> both = MusicChannels();
    std::sort(both.begin(), both.end());
    EXPECT_EQ(both, (std::vector<Mix_Fading>{MIX_FADING_OUT, MIX_FADING_IN}));
    // a third, while both music channels are busy, takes the place of the one fading out
    Listen();
    mixer->Play("gameBGM", true, 1);
    mixer->WaitForClips();
    both = MusicChannels();
    std::sort(both.begin(), both.end());
    EXPECT_EQ(both, (std::vector<Mix_Fading>{MIX_FADING_OUT, MIX_FADING_IN}));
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
        mixer = audio::MixerAudioBackend::Start(sounds.Path());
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

TEST_F(MixerAudioBackendTest, ADamagedFileIsSilentAndLoggedOnce) {
    sounds.Write("rewardMine.ogg", "OggS but not really");
    auto mixer = OpenMixer();
    ASSERT_TRUE(mixer);
    int first = mixer->Play("rewardMine", false, 1);
    mixer->Play("rewardMine", false, 1);
    EXPECT_FALSE(mixer->IsPlaying(first));
    EXPECT_EQ(Mentions("cannot read"), 1);
}

// The game's own clips, converted to what devices commonly ask for.
TEST(ClipDecoderTest, ConvertsTheGameClipsToTheDeviceFormat) {
    const std::filesystem::path clip = std::filesystem::path(DICESIEGE_ASSET_DIR) / "sounds" / "clickDice.ogg";
    struct Case {
        audio::DeviceFormat device;
        int bytesPerFrame;
    };
    const Case cases[] = {{{44100, AUDIO_S16SYS, 2}, 4},
                          {{48000, AUDIO_S16SYS, 2}, 4},
                          {{22050, AUDIO_F32SYS, 1}, 4},
                          {{44100, AUDIO_U8, 2}, 2}};
    std::vector<Uint8> reference;
    std::string error;
    ASSERT_TRUE(audio::DecodeClip(clip, cases[0].device, reference, error)) << error;
    double seconds = double(reference.size()) / (44100 * 4);
    EXPECT_GT(seconds, 0.05);
    // the clip peaks 2 dB under full scale, on both channels alike
    const auto* pcm = reinterpret_cast<const Sint16*>(reference.data());
    int peak = 0;
    for (size_t i = 0; i < reference.size() / 2; i += 2) {
        peak = std::max(peak, std::abs(int(pcm[i])));
        ASSERT_EQ(pcm[i], pcm[i + 1]);
    }
    EXPECT_NEAR(peak, 32767 * std::pow(10, -2.0 / 20), 32767 * 0.06);
    for (const Case& c : cases) {
        std::vector<Uint8> out;
        ASSERT_TRUE(audio::DecodeClip(clip, c.device, out, error)) << error;
        EXPECT_EQ(out.size() % size_t(c.bytesPerFrame), 0u);
        // every rate keeps the clip's length in time to the frame, or a music loop would jump at its join
        EXPECT_EQ(out.size() / size_t(c.bytesPerFrame), size_t(std::llround(seconds * c.device.rate))) << c.device.rate;
    }
    std::vector<Uint8> out;
    EXPECT_FALSE(audio::DecodeClip(clip.parent_path() / "none.ogg", cases[0].device, out, error));
    EXPECT_FALSE(audio::DecodeClip(clip.parent_path() / "clickDice.mp3", cases[0].device, out, error));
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
