/*
 * Checks streamed music and the mixer that plays it. A MusicStream is fed by Fill and drained by
 * Read, two floats a frame; ReadAll alternates the two on one thread, while one test moves Fill to
 * a worker thread. The mixer tests hand flat clips and filled streams to a Mixer and move its time
 * on by the frames they ask of Mix. Flat input turns an expected loudness into plain arithmetic:
 * sample over 32768, times volume, times fade.
 */
#include "app/audio/MusicStream.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <fstream>
#include <thread>

#include "app/audio/Mixer.h"
#include "tests/app/AppTestKit.h"
#include "tools/soundgen/OggVorbis.h"

namespace {

using audio::Mixer;
using audio::MusicStream;

// A loop of a tone that moves, so that a frame out of place shows.
soundgen::Samples Tone(int rate, double seconds) {
    soundgen::Samples samples(size_t(rate * seconds));
    // The fast sine repeats about every 126 samples while the slow cosine keeps changing its
    // height, so a slip by one whole sine wave still shows.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.5f * float(std::sin(double(i) * 0.05) * std::cos(double(i) * 0.0013));
    return samples;
}

// A 16-bit WAV that holds one value all through on each side (one value: mono).
void WriteFlatWav(const std::filesystem::path& file, std::vector<int16_t> sides, int frames) {
    auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    const auto channels = uint16_t(sides.size());
    const uint32_t bytes = uint32_t(frames) * 2 * channels;
    std::ofstream o(file, std::ios::binary);
    o.write("RIFF", 4);
    // The RIFF size counts all that follows its own field: 4 bytes of WAVE, 24 of the format
    // chunk, 8 of the data header, then the samples. 1000 stereo frames give 36 + 4000.
    u32(o, 36 + bytes);
    o.write("WAVEfmt ", 8);
    u32(o, 16);
    u16(o, 1);
    u16(o, channels);
    u32(o, Mixer::RATE);
    u32(o, Mixer::RATE * 2 * channels);
    u16(o, uint16_t(2 * channels));
    u16(o, 16);
    o.write("data", 4);
    u32(o, bytes);
    for (int i = 0; i < frames; ++i)
        for (int16_t value : sides) u16(o, uint16_t(value));
}

// Everything the stream gives for frames frames, fed as the worker feeds it.
std::vector<float> ReadAll(MusicStream& stream, size_t frames) {
    std::vector<float> out(frames * 2);
    size_t done = 0;
    while (done < frames) {
        stream.Fill();
        int n = stream.Read(out.data() + done * 2, int(std::min<size_t>(frames - done, 1000)));
        // A read of nothing right after Fill ends the loop, so a failed stream cannot hang the
        // test. The result is then shorter than asked, which callers must check.
        if (n == 0) break;
        done += size_t(n);
    }
    out.resize(done * 2);
    return out;
}

class MusicStreamTest : public ::testing::Test {
protected:
    // The file written and what a decoder reads from it once through.
    soundgen::Samples WriteOgg(const std::string& name, int rate, double seconds) {
        std::string error;
        EXPECT_TRUE(soundgen::WriteOgg(folder.Path() / name, Tone(rate, seconds), rate, 0.4f, error)) << error;
        // Vorbis loses detail, so the tone itself would not match; tests compare with the samples
        // decoded from the finished file.
        soundgen::Decoded decoded;
        EXPECT_TRUE(soundgen::ReadOgg(folder.Path() / name, decoded, error)) << error;
        return decoded.samples;
    }
    apptest::TempFolder folder;
};

// At the mixer's rate the stream is the file's own samples, its start right after its end, round after round.
TEST_F(MusicStreamTest, LoopsWithoutAGapOrAStray) {
    soundgen::Samples once = WriteOgg("loop.ogg", Mixer::RATE, 0.3);
    ASSERT_GT(once.size(), 1000u);
    MusicStream stream(folder.Path() / "loop.ogg", Mixer::RATE);
    EXPECT_FALSE(stream.Started());
    // Two and a half rounds cross the join twice. At two floats a frame they make once.size() * 5
    // floats, which holds only while the sample count is even, as the halving rounds down.
    std::vector<float> heard = ReadAll(stream, once.size() * 5 / 2);
    ASSERT_EQ(heard.size(), once.size() * 5);
    EXPECT_TRUE(stream.Started());
    for (size_t f = 0; f < heard.size() / 2; ++f) {
        ASSERT_EQ(heard[f * 2], once[f % once.size()]) << "frame " << f;
        ASSERT_EQ(heard[f * 2 + 1], heard[f * 2]) << "a mono file is heard on both sides";
    }
}

// A file at another rate is resampled as it streams: each round lasts the same, and the join is as smooth as the rest.
TEST_F(MusicStreamTest, AnotherRateKeepsTheLoopLengthAndASmoothJoin) {
    soundgen::Samples once = WriteOgg("slow.ogg", Mixer::RATE / 2, 0.25);
    MusicStream stream(folder.Path() / "slow.ogg", Mixer::RATE);
    size_t round = once.size() * 2;
    std::vector<float> heard = ReadAll(stream, round * 3);
    ASSERT_EQ(heard.size(), round * 3 * 2);
    float steepest = 0, atJoin = 0;
    for (size_t f = 1; f < round * 3; ++f) {
        float step = std::abs(heard[f * 2] - heard[(f - 1) * 2]);
        // A multiple of round is the first frame of a new round, so this step runs from the file's
        // end to its start; the other steps give the measure for it.
        if (f % round == 0)
            atJoin = std::max(atJoin, step);
        else
            steepest = std::max(steepest, step);
        // Frame f is compared with the one a round earlier, from frame 2 of the file on. The
        // stream's first two frames are left out: nothing was played before them, while in later
        // rounds the file's end was.
        if (f >= round + 2) {
            ASSERT_EQ(heard[f * 2], heard[(f - round) * 2]) << "frame " << f;
        }
    }
    EXPECT_LE(atJoin, steepest * 1.5f + 1e-3f);
}

// A stereo file keeps its two sides apart, round the ring and across its end.
TEST_F(MusicStreamTest, AStereoFileKeepsItsSides) {
    // Over 32768 these give 0.25 and -0.5, both exact in a float, so the checks below can ask for
    // equality.
    WriteFlatWav(folder.Path() / "wide.wav", {8192, -16384}, 1000);
    MusicStream stream(folder.Path() / "wide.wav", Mixer::RATE);
    std::vector<float> heard = ReadAll(stream, size_t(std::ceil(MusicStream::AHEAD_SECONDS * Mixer::RATE)) * 3);
    ASSERT_FALSE(heard.empty());
    for (size_t f = 0; f < heard.size() / 2; ++f) {
        ASSERT_EQ(heard[f * 2], 0.25f) << "frame " << f;
        ASSERT_EQ(heard[f * 2 + 1], -0.5f) << "frame " << f;
    }
}

// The worker decodes on its own thread while the sound thread reads: what is heard is still the file, in order.
TEST_F(MusicStreamTest, AWorkerKeepsItAheadOfTheSoundThread) {
    soundgen::Samples once = WriteOgg("loop.ogg", Mixer::RATE, 0.4);
    MusicStream stream(folder.Path() / "loop.ogg", Mixer::RATE);
    std::atomic<bool> done{false};
    std::thread worker([&] {
        while (!done.load()) {
            // Until the first samples are in, the worker fills regardless; after that it waits for
            // the stream to ask, which leaves the ring alone while it is full enough.
            if (!stream.Started() || stream.Hungry()) stream.Fill();
            std::this_thread::yield();
        }
    });
    std::vector<float> block(2 * 512);
    size_t frame = 0, wanted = once.size() * 3;
    // A mismatch is kept in a flag instead of asserted in the loop: a fatal assertion would return
    // while the worker is still joinable, and destroying such a thread ends the program.
    bool inOrder = true;
    while (frame < wanted && inOrder) {
        int n = stream.Read(block.data(), 512);
        for (int f = 0; f < n && inOrder; ++f, ++frame) inOrder = block[size_t(f) * 2] == once[frame % once.size()];
        if (n == 0) std::this_thread::yield();
    }
    // Has to come before the join, or the worker's loop would never end. The join in turn comes
    // before stream goes away, as the worker uses it by reference.
    done = true;
    worker.join();
    EXPECT_TRUE(inOrder) << "frame " << frame;
}

// Four ways to fail: content that only begins like Ogg, a missing file, an extension not handled,
// and a WAV without samples. Each must show after a single Fill, and Hungry must then be false so
// that a worker is not called back for nothing.
TEST_F(MusicStreamTest, AFileThatCannotBeReadFailsWithTheReason) {
    folder.Write("broken.ogg", "OggS but not really");
    folder.Write("tune.mp3", "ID3");
    WriteFlatWav(folder.Path() / "empty.wav", {0}, 0);
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {
        {"broken.ogg", "Ogg Vorbis"}, {"none.ogg", "Ogg Vorbis"}, {"tune.mp3", ".mp3"}, {"empty.wav", "no samples"}};
    for (const auto& c : cases) {
        MusicStream stream(folder.Path() / c.file, Mixer::RATE);
        stream.Fill();
        EXPECT_TRUE(stream.Failed()) << c.file;
        EXPECT_NE(stream.Error().find(c.reason), std::string::npos) << c.file << ": " << stream.Error();
        float out[2 * 16];
        EXPECT_EQ(stream.Read(out, 16), 0) << c.file;
        EXPECT_FALSE(stream.Hungry()) << "nothing more to feed";
    }
}

// Drives a Mixer by hand: the tests call Mix themselves, so the frames they ask for are the clock
// for clips and fades.
class MixerTest : public ::testing::Test {
protected:
    std::shared_ptr<const audio::Clip> Flat(Sint16 value, size_t frames, int channels = 1) {
        auto clip = std::make_shared<audio::Clip>();
        clip->channels = channels;
        clip->samples.assign(frames * size_t(channels), value);
        return clip;
    }
    // A music stream of one value all through, its first samples in.
    std::shared_ptr<MusicStream> FlatMusic(const std::string& name, int16_t value) {
        WriteFlatWav(folder.Path() / name, {value}, Mixer::RATE);
        auto stream = std::make_shared<MusicStream>(folder.Path() / name, Mixer::RATE);
        // Puts samples in the ring at once, as a fade would otherwise wait for them.
        stream->Fill();
        return stream;
    }
    std::vector<float> Mix(int frames) {
        std::vector<float> out(size_t(frames) * 2);
        mixer.Mix(out.data(), frames);
        return out;
    }
    static constexpr int FADE_FRAMES = Mixer::RATE * Mixer::FADE_MS / 1000;
    Mixer mixer;
    apptest::TempFolder folder;
};

TEST_F(MixerTest, EffectsAddUpAtTheirVolumesAndEndWithTheirClips) {
    ASSERT_TRUE(mixer.PlayEffect(1, Flat(8192, 100), 1));       // 0.25
    ASSERT_TRUE(mixer.PlayEffect(2, Flat(16384, 50, 2), 0.5f)); // 0.25 on both sides
    std::vector<float> out = Mix(200);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], 0.5f);
    EXPECT_FLOAT_EQ(out[2 * 60], 0.25f) << "the shorter clip has ended";
    EXPECT_FLOAT_EQ(out[2 * 150], 0.0f);
    EXPECT_FALSE(mixer.EffectPlaying(1));
    EXPECT_FALSE(mixer.EffectPlaying(2));
    // loud sums are clipped, never wrapped
    for (int voice = 1; voice <= 3; ++voice) mixer.PlayEffect(voice, Flat(32767, 10), 1);
    EXPECT_FLOAT_EQ(Mix(10)[0], 1.0f);
}

TEST_F(MixerTest, EveryEffectVoiceBusyLeavesTheNextUnheardAndAStopFreesOne) {
    for (int voice = 1; voice <= Mixer::EFFECT_VOICES; ++voice)
        ASSERT_TRUE(mixer.PlayEffect(voice, Flat(100, 1000), 1));
    EXPECT_FALSE(mixer.PlayEffect(99, Flat(100, 1000), 1));
    EXPECT_FALSE(mixer.EffectPlaying(99));
    mixer.StopEffect(3);
    EXPECT_FALSE(mixer.EffectPlaying(3));
    EXPECT_TRUE(mixer.PlayEffect(99, Flat(100, 1000), 1));
    mixer.SetEffectVolume(99, 0);
    EXPECT_TRUE(mixer.EffectPlaying(99));
}

TEST_F(MixerTest, MusicFadesInOverItsTimeAndOutUntilItIsLetGo) {
    auto music = FlatMusic("flat.wav", 16384); // 0.5
    mixer.StartMusic(music, 1);
    std::vector<float> out = Mix(FADE_FRAMES + 100);
    EXPECT_NEAR(out[2 * (FADE_FRAMES / 2)], 0.25f, 1e-3f) << "half way in, half as loud";
    EXPECT_NEAR(out[2 * (FADE_FRAMES + 50)], 0.5f, 1e-6f);
    EXPECT_EQ(mixer.MusicFades(), std::vector<Mixer::Fade>{Mixer::Fade::Full});
    mixer.SetMusicVolume(0.5f);
    EXPECT_NEAR(Mix(10)[0], 0.25f, 1e-6f);
    mixer.FadeOutMusic();
    EXPECT_EQ(mixer.MusicFades(), std::vector<Mixer::Fade>{Mixer::Fade::Out});
    // No worker runs here, so the test tops up what Mix has read before it asks for more.
    music->Fill();
    out = Mix(FADE_FRAMES + 100);
    EXPECT_NEAR(out[2 * (FADE_FRAMES / 2)], 0.125f, 1e-3f);
    EXPECT_EQ(out[2 * (FADE_FRAMES + 50)], 0.0f);
    EXPECT_TRUE(mixer.MusicFades().empty());
    // The mixer no longer lists the faded stream but still holds it; Collect is what releases it,
    // so freeing does not fall to the thread that mixes.
    EXPECT_GT(music.use_count(), 1) << "held by the mixer until the main thread lets go of it";
    mixer.Collect();
    EXPECT_EQ(music.use_count(), 1);
}

TEST_F(MixerTest, NewMusicComesInOverTheOldAndAThirdTakesThePlaceOfTheQuieterGoing) {
    auto first = FlatMusic("a.wav", 8192), second = FlatMusic("b.wav", 8192), third = FlatMusic("c.wav", 8192);
    mixer.StartMusic(first, 1);
    Mix(FADE_FRAMES / 2);
    mixer.StartMusic(second, 1);
    EXPECT_EQ(mixer.MusicFades(), (std::vector<Mixer::Fade>{Mixer::Fade::Out, Mixer::Fade::In}));
    // first had reached half and now falls from there, while second starts from nothing: 0.25 *
    // 0.5 plus about 0 at the first frame.
    std::vector<float> out = Mix(10);
    EXPECT_NEAR(out[0], 0.25f * 0.5f, 2e-3f) << "one going down as the other comes up: together as loud as before";
    // By now first is still near half while second has had 10 frames to rise, so second is the one
    // to go.
    mixer.StartMusic(third, 1);
    EXPECT_EQ(mixer.MusicFades(), (std::vector<Mixer::Fade>{Mixer::Fade::Out, Mixer::Fade::In}));
    EXPECT_EQ(second.use_count(), 1) << "the quieter of the two going is let go at once";
    EXPECT_GT(first.use_count(), 1);
    // music that has not been heard yet just stops
    auto unheard = std::make_shared<MusicStream>(folder.Path() / "a.wav", Mixer::RATE);
    mixer.StartMusic(unheard, 1);
    mixer.FadeOutMusic();
    EXPECT_EQ(mixer.MusicFades().size(), 1u);
}

// A voice taken for a clip still being decoded is silent until the clip comes, then plays it from its
// start; a clip that cannot be read, or a stop meanwhile, frees the voice.
TEST_F(MixerTest, AVoiceAwaitingItsClipStartsWhenItComes) {
    // Voices 1 and 2 wait under the same name, so a single ClipReady must start both.
    ASSERT_TRUE(mixer.AwaitClip(1, "hit", 1));
    ASSERT_TRUE(mixer.AwaitClip(2, "hit", 0.5f));
    ASSERT_TRUE(mixer.AwaitClip(3, "broken", 1));
    ASSERT_TRUE(mixer.AwaitClip(4, "stopped", 1));
    for (int voice : {1, 2, 3, 4}) EXPECT_TRUE(mixer.EffectPlaying(voice)) << voice;
    EXPECT_EQ(Mix(10)[0], 0.0f);

    mixer.StopEffect(4);
    mixer.ClipReady("stopped", Flat(8192, 100));
    mixer.ClipReady("other", Flat(8192, 100));
    EXPECT_EQ(Mix(10)[0], 0.0f) << "only its own clip starts a voice, and not once stopped";
    mixer.ClipReady("broken", nullptr);
    EXPECT_FALSE(mixer.EffectPlaying(3));

    mixer.ClipReady("hit", Flat(8192, 100));
    std::vector<float> out = Mix(200);
    EXPECT_FLOAT_EQ(out[0], 0.25f + 0.125f) << "both voices, each at its volume";
    EXPECT_FLOAT_EQ(out[2 * 99], 0.375f) << "from the clip's start";
    EXPECT_EQ(out[2 * 100], 0.0f);
    EXPECT_FALSE(mixer.EffectPlaying(1));
    EXPECT_FALSE(mixer.EffectPlaying(4));

    for (int voice = 1; voice <= Mixer::EFFECT_VOICES; ++voice) ASSERT_TRUE(mixer.AwaitClip(voice, "hit", 1));
    EXPECT_FALSE(mixer.AwaitClip(99, "hit", 1)) << "an awaited clip holds its voice";
}

// The fade of a stream whose first samples are not in yet waits for them.
TEST_F(MixerTest, AFadeWaitsForTheFirstSamples) {
    WriteFlatWav(folder.Path() / "late.wav", {16384}, Mixer::RATE);
    auto late = std::make_shared<MusicStream>(folder.Path() / "late.wav", Mixer::RATE);
    mixer.StartMusic(late, 1);
    // Two fade lengths go by without samples; had the fade counted them, the middle of the next
    // mix would be at 0.5 instead of 0.25.
    EXPECT_EQ(Mix(FADE_FRAMES * 2)[2 * FADE_FRAMES], 0.0f);
    late->Fill();
    std::vector<float> out = Mix(FADE_FRAMES);
    EXPECT_NEAR(out[2 * (FADE_FRAMES / 2)], 0.25f, 1e-3f) << "the fade starts with the samples";
}

} // namespace
