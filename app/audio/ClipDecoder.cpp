/*
 * Decodes sound files into separate channels of floats or into 16-bit clips ready to mix.
 * DecodeClip first tries DecodeOggAtRate, which needs no resampling; an Ogg file at another rate,
 * or a WAV file, is read whole by ReadSamples and then resampled and interleaved by ToClip. The
 * functions share no state: results and reasons for failure go out through the parameters.
 */
#include "app/audio/ClipDecoder.h"

#include <SDL2/SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace audio {

namespace {

// Cubic interpolation to the new rate, reading past either end around to the other, so that a loop
// stays seamless and keeps its exact length in time (one-shots begin and end at rest, so it adds nothing
// to them).
void Resample(std::vector<float>& samples, int from, int to) {
    size_t n = samples.size();
    if (from == to || n == 0) return;
    // The length in time is kept, to the nearest frame: 22050 frames at 22050 Hz become 44100 at
    // 44100 Hz.
    size_t frames = size_t(std::llround(double(n) * to / from));
    std::vector<float> out(frames);
    const long long count = static_cast<long long>(n);
    // The remainder of a negative number is negative in C++, so count is added and the remainder
    // taken again: index -1 gives the last sample.
    auto at = [&](long long i) { return samples[size_t(((i % count) + count) % count)]; };
    for (size_t k = 0; k < frames; ++k) {
        // The place in the source that output frame k falls on. Going from 22050 to 44100, k = 3
        // gives 1.5, so i is 1, t is 0.5 and samples 0 to 3 are blended.
        double x = double(k) * from / to;
        long long i = static_cast<long long>(std::floor(x));
        float t = float(x - double(i));
        float p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        // Catmull-Rom
        out[k] = p1 + 0.5f * t * (p2 - p0 + t * (2 * p0 - 5 * p1 + 4 * p2 - p3 + t * (3 * (p1 - p2) + p3 - p0)));
    }
    samples = std::move(out);
}

// The cubic can overshoot its input, and a value beyond 1 would not fit in 16 bits; the clamp
// holds the result between -32767 and 32767.
Sint16 ToS16(float v) { return Sint16(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767)); }

// To the mixer's rate, 16 bits, interleaved; the file's own samples are used up.
bool ToClip(Planar& in, int rate, Clip& out, std::string& error) {
    if (in.channels.empty()) {
        error = "no channels";
        return false;
    }
    // Cut before resampling, so no work goes into channels that are dropped.
    if (in.channels.size() > 2) in.channels.resize(2);
    for (auto& channel : in.channels) Resample(channel, in.rate, rate);
    // One or two here, never zero, which Clip::Frames relies on when it divides by it.
    out.channels = int(in.channels.size());
    size_t frames = in.Frames(), channels = in.channels.size();
    out.samples.resize(frames * channels);
    for (size_t f = 0; f < frames; ++f)
        for (size_t c = 0; c < channels; ++c) out.samples[f * channels + c] = ToS16(in.channels[c][f]);
    in.channels.clear();
    return true;
}

bool ReadOgg(const std::filesystem::path& file, Planar& out, std::string& error) {
    OggVorbis_File vf;
    if (ov_fopen(file.c_str(), &vf) != 0) {
        error = "not an Ogg Vorbis file";
        return false;
    }
    vorbis_info* info = ov_info(&vf, -1);
    out.rate = int(info->rate);
    out.channels.assign(size_t(info->channels), {});
    if (ov_seekable(&vf))
        for (auto& channel : out.channels) channel.reserve(size_t(ov_pcm_total(&vf, -1)));
    float** pcm = nullptr;
    int section = 0;
    long n;
    // n counts frames per channel: 0 is the end of the file and a negative value an error, so the
    // loop leaves the reason for stopping in n for the lines below.
    while ((n = ov_read_float(&vf, &pcm, 4096, &section)) > 0)
        for (size_t c = 0; c < out.channels.size(); ++c)
            out.channels[c].insert(out.channels[c].end(), pcm[c], pcm[c] + n);
    ov_clear(&vf);
    if (n < 0) error = "damaged Ogg Vorbis data";
    return n == 0;
}

// An Ogg file already at the mixer's rate goes straight into 16-bit samples, a block at a time, without
// the whole clip in floats beside it; other rates need the whole clip to resample.
bool DecodeOggAtRate(const std::filesystem::path& file, int rate, Clip& out, std::string& error, bool& other) {
    OggVorbis_File vf;
    if (ov_fopen(file.c_str(), &vf) != 0) {
        error = "not an Ogg Vorbis file";
        return false;
    }
    vorbis_info* info = ov_info(&vf, -1);
    // Tells the caller that a false result means only another rate; error is left untouched in
    // that case.
    other = info->rate != rate;
    if (other || info->channels < 1) {
        if (!other) error = "no channels";
        ov_clear(&vf);
        return false;
    }
    const size_t channels = size_t(std::min(info->channels, 2));
    out.channels = int(channels);
    out.samples.clear();
    // The total is negative when it cannot be told, and as a size_t that would ask for an enormous
    // block.
    if (ov_seekable(&vf)) out.samples.reserve(size_t(std::max<ogg_int64_t>(0, ov_pcm_total(&vf, -1))) * channels);
    float** pcm = nullptr;
    int section = 0;
    long n;
    while ((n = ov_read_float(&vf, &pcm, 4096, &section)) > 0)
        for (long f = 0; f < n; ++f)
            for (size_t c = 0; c < channels; ++c) out.samples.push_back(ToS16(pcm[c][f]));
    ov_clear(&vf);
    if (n < 0) {
        error = "damaged Ogg Vorbis data";
        return false;
    }
    if (out.samples.empty()) {
        error = "no samples";
        return false;
    }
    // The clip may stay in memory for long, and the library counts its samples, not spare
    // capacity.
    out.samples.shrink_to_fit();
    return true;
}

bool ReadWav(const std::filesystem::path& file, Planar& out, std::string& error) {
    SDL_AudioSpec format;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(file.c_str(), &format, &data, &bytes)) {
        error = std::string("not a WAV file: ") + SDL_GetError();
        return false;
    }
    if (bytes == 0) {
        SDL_FreeWAV(data);
        error = "no samples";
        return false;
    }
    SDL_AudioCVT cvt;
    bool ok =
        SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_F32SYS, format.channels, format.freq) >= 0;
    // SDL converts in place, so the buffer needs room for the larger result: 1000 bytes of 16-bit
    // samples grow to 2000 as floats.
    std::vector<Uint8> buffer(size_t(bytes) * size_t(std::max(1, ok ? cvt.len_mult : 1)));
    std::memcpy(buffer.data(), data, bytes);
    SDL_FreeWAV(data);
    // Samples that are floats already need no conversion; the buffer and bytes then stand as they
    // are.
    if (ok && cvt.needed) {
        cvt.buf = buffer.data();
        cvt.len = int(bytes);
        ok = SDL_ConvertAudio(&cvt) == 0;
        bytes = Uint32(cvt.len_cvt);
    }
    if (!ok) {
        error = std::string("cannot convert: ") + SDL_GetError();
        return false;
    }
    const auto* samples = reinterpret_cast<const float*>(buffer.data());
    // The division drops an incomplete last frame. 2000 bytes in stereo are 500 floats, or 250
    // frames.
    size_t channels = format.channels, frames = bytes / sizeof(float) / channels;
    out.rate = format.freq;
    out.channels.assign(channels, std::vector<float>(frames));
    for (size_t f = 0; f < frames; ++f)
        for (size_t c = 0; c < channels; ++c) out.channels[c][f] = samples[f * channels + c];
    return true;
}

} // namespace

bool ReadSamples(const std::filesystem::path& file, Planar& out, std::string& error) {
    std::string ext = file.extension().string();
    if (ext == ".ogg") return ReadOgg(file, out, error);
    if (ext == ".wav") return ReadWav(file, out, error);
    error = "unknown sound format " + ext;
    return false;
}

bool DecodeClip(const std::filesystem::path& file, int rate, Clip& out, std::string& error) {
    if (file.extension() == ".ogg") {
        bool otherRate = false;
        if (DecodeOggAtRate(file, rate, out, error, otherRate)) return true;
        // Only another rate is worth a second reading; a damaged file ends here with its error
        // set.
        if (!otherRate) return false;
    }
    Planar samples;
    return ReadSamples(file, samples, error) && ToClip(samples, rate, out, error);
}

} // namespace audio
