// The clips the game ships in assets/sounds, as the synthesiser wrote them: one for every sound the
// game names, each within its bounds of length and peak, all of one loudness, the music loops seamless.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include "audio/BackGroundSoundController.h"
#include "audio/EffectSoundController.h"
#include "tools/soundgen/Loudness.h"
#include "tools/soundgen/OggVorbis.h"

namespace {

const std::filesystem::path SOUNDS = std::filesystem::path(DICESIEGE_ASSET_DIR) / "sounds";

// Read once for the whole suite: decoding the music takes a moment.
const std::map<std::string, soundgen::Decoded>& Clips() {
    static const std::map<std::string, soundgen::Decoded> clips = [] {
        std::map<std::string, soundgen::Decoded> out;
        std::error_code ec;
        for (const auto& item : std::filesystem::directory_iterator(SOUNDS, ec)) {
            if (item.path().extension() != ".ogg") continue;
            std::string error;
            soundgen::Decoded clip;
            if (soundgen::ReadOgg(item.path(), clip, error))
                out[item.path().stem().string()] = std::move(clip);
            else
                ADD_FAILURE() << error;
        }
        return out;
    }();
    return clips;
}

bool IsMusic(const std::string& name) {
    return name == BackGroundSoundController::BGM_NAME::MAIN_BGM ||
           name == BackGroundSoundController::BGM_NAME::GAME_BGM;
}

double Seconds(const soundgen::Decoded& clip) { return double(clip.samples.size()) / clip.rate; }

TEST(SoundClipsTest, EverySoundTheGameNamesHasItsClip) {
    std::vector<std::string> names = {std::string(BackGroundSoundController::BGM_NAME::MAIN_BGM),
                                      std::string(BackGroundSoundController::BGM_NAME::GAME_BGM)};
    for (const EffectSoundController::Entry& entry : EffectSoundController::SOUNDS)
        if (entry.name != EffectSoundController::SOUND_NAME::DYNAMITE_USE) names.emplace_back(entry.name);
    for (const std::string& name : names) EXPECT_TRUE(Clips().count(name)) << name << ".ogg";
    EXPECT_EQ(Clips().size(), names.size()) << "a clip nothing plays";
}

TEST(SoundClipsTest, EachClipIsMonoOfItsLengthAndNeverClips) {
    for (const auto& [name, clip] : Clips()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(clip.channels, 1);
        EXPECT_EQ(clip.rate, 44100);
        if (IsMusic(name)) {
            EXPECT_GE(Seconds(clip), 30);
            EXPECT_LE(Seconds(clip), 60);
        } else {
            EXPECT_GE(Seconds(clip), 0.15);
            EXPECT_LE(Seconds(clip), 4) << "an effect is short";
        }
        double peak = soundgen::PeakDb(clip.samples);
        EXPECT_LE(peak, -0.5);
        EXPECT_GE(peak, -12);
        EXPECT_TRUE(std::all_of(clip.samples.begin(), clip.samples.end(), [](float s) { return std::isfinite(s); }));
    }
}

TEST(SoundClipsTest, AllClipsAreWithinTwoDecibelsOfEachOther) {
    double quietest = 0, loudest = -200;
    std::string quiet, loud;
    for (const auto& [name, clip] : Clips()) {
        double l = soundgen::Loudness(clip.samples, clip.rate);
        if (l < quietest || quiet.empty()) quietest = l, quiet = name;
        if (l > loudest) loudest = l, loud = name;
    }
    EXPECT_LE(loudest - quietest, 2.0) << quiet << " at " << quietest << " dB, " << loud << " at " << loudest << " dB";
}

// The join of a loop is no bigger a step than the music takes from one sample to the next most of the
// time; a click is a step far out of the ordinary.
TEST(SoundClipsTest, TheMusicLoopsWithoutAClick) {
    for (const char* name : {"mainBGM", "gameBGM"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Clips().count(name));
        const soundgen::Samples& s = Clips().at(name).samples;
        std::vector<float> steps(s.size() - 1);
        for (size_t i = 0; i + 1 < s.size(); ++i) steps[i] = std::fabs(s[i + 1] - s[i]);
        auto ninetieth = steps.begin() + long(steps.size() * 9 / 10);
        std::nth_element(steps.begin(), ninetieth, steps.end());
        EXPECT_LE(std::fabs(s.front() - s.back()), *ninetieth);
    }
}

} // namespace
