#include "app/audio/MixerAudioBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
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

TEST_F(MixerAudioBackendTest, NoSoundDeviceMeansSilenceWithOneLine) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto mixer = audio::MixerAudioBackend::Open(sounds.Path());
    if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
    EXPECT_FALSE(mixer);
    EXPECT_EQ(Mentions("playing silently"), 1);
}

}  // namespace
