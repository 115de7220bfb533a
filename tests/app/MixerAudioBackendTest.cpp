#include "app/audio/MixerAudioBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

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
        WriteTone(sounds.Path() / "clickDice.wav", 2);
        WriteTone(sounds.Path() / "gameBGM.wav", 2);
        WriteTone(sounds.Path() / "mainBGM.wav", 2);
    }
    apptest::TempFolder sounds;
};

TEST_F(MixerAudioBackendTest, PlaysStopsAndTellsWhatIsPlaying) {
    auto mixer = audio::MixerAudioBackend::Open(sounds.Path());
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

TEST_F(MixerAudioBackendTest, OneLoopPlaysAtATime) {
    auto mixer = audio::MixerAudioBackend::Open(sounds.Path());
    ASSERT_TRUE(mixer);
    int menu = mixer->Play("mainBGM", true, 1);
    EXPECT_TRUE(mixer->IsPlaying(menu));
    int game = mixer->Play("gameBGM", true, 1);
    EXPECT_FALSE(mixer->IsPlaying(menu));
    EXPECT_TRUE(mixer->IsPlaying(game));
    mixer->Stop(menu);  // an old voice stops nothing
    EXPECT_TRUE(mixer->IsPlaying(game));
    mixer->Stop(game);
    EXPECT_FALSE(mixer->IsPlaying(game));
}

TEST_F(MixerAudioBackendTest, AClipWithoutAFileIsSilentAndLoggedOnce) {
    auto mixer = audio::MixerAudioBackend::Open(sounds.Path());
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
