// The loudness meter and the normaliser the synthesiser relies on, and its Ogg files.
#include "tools/soundgen/Loudness.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/store/TempDirectory.h"
#include "tools/soundgen/Clips.h"
#include "tools/soundgen/OggVorbis.h"

namespace {

using soundgen::RATE;
using soundgen::Samples;

Samples Tone(double hz, double amplitude, double seconds) {
    Samples s(size_t(seconds * RATE));
    for (size_t i = 0; i < s.size(); ++i) s[i] = float(amplitude * std::sin(2 * soundgen::PI * hz * double(i) / RATE));
    return s;
}

TEST(LoudnessTest, ReadsTonesAsTheEarWeighsThem) {
    struct Case {
        double hz, amplitude, seconds, expected;
    };
    const Case cases[] = {
        {1000, 1, 2, -3.0},                 // the reference tone
        {1000, std::pow(10, -0.5), 2, -13}, // ten dB down reads ten dB down
        {1000, 1, 0.1, -6.0},               // a short sound counts over 200 ms at least
        {5000, 1, 2, 0.8},                  // and presence up
    };
    for (const Case& c : cases)
        EXPECT_NEAR(soundgen::Loudness(Tone(c.hz, c.amplitude, c.seconds), RATE), c.expected, 0.6) << c.hz << " Hz";
    EXPECT_LT(soundgen::Loudness(Tone(25, 1, 2), RATE), -9) << "the low cut weighs a rumble down";
    EXPECT_LE(soundgen::Loudness(Samples(RATE, 0.0f), RATE), -100);
    EXPECT_LE(soundgen::Loudness(Samples{}, RATE), -100);
}

TEST(LoudnessTest, SilenceAroundASoundDoesNotMakeItQuieter) {
    Samples tone = Tone(1000, 0.3, 1);
    Samples padded(size_t(3 * RATE), 0.0f);
    std::copy(tone.begin(), tone.end(), padded.begin() + RATE);
    // only the blocks across its edges count a little silence in (left ungated it would read 4.8 dB down)
    EXPECT_NEAR(soundgen::Loudness(padded, RATE), soundgen::Loudness(tone, RATE), 1.5);
}

TEST(LoudnessTest, NormaliseLandsOnTheTargetUnderTheCeiling) {
    // a gentle tone, and a spiky one whose peaks the limiter must hold
    Samples spiky = Tone(440, 0.05, 1);
    for (size_t i = 0; i < spiky.size(); i += 4410) spiky[i] = 0.9f;
    for (Samples clip : {Tone(440, 0.01, 1), spiky}) {
        soundgen::Normalise(clip, RATE, -18, -2);
        EXPECT_NEAR(soundgen::Loudness(clip, RATE), -18, 0.15);
        EXPECT_LE(soundgen::PeakDb(clip), -2 + 1e-3);
    }
}

TEST(OggVorbisTest, WritesAndReadsBackAMonoClipOfTheSameLength) {
    TempDirectory dir;
    Samples tone = Tone(660, 0.5, 0.73);
    std::string error;
    ASSERT_TRUE(soundgen::WriteOgg(dir.Path() / "tone.ogg", tone, RATE, soundgen::OGG_QUALITY, error)) << error;
    soundgen::Decoded back;
    ASSERT_TRUE(soundgen::ReadOgg(dir.Path() / "tone.ogg", back, error)) << error;
    EXPECT_EQ(back.channels, 1);
    EXPECT_EQ(back.rate, RATE);
    EXPECT_EQ(back.samples.size(), tone.size());
    EXPECT_NEAR(soundgen::Loudness(back.samples, RATE), soundgen::Loudness(tone, RATE), 0.3);
    EXPECT_FALSE(soundgen::ReadOgg(dir.Path() / "none.ogg", back, error));
    EXPECT_FALSE(soundgen::WriteOgg(dir.Path() / "no" / "such" / "folder.ogg", tone, RATE, 0.2f, error));
}

} // namespace
