#include "app/audio/ClipDecoder.h"

#include <SDL2/SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace audio {

namespace {

// One list of samples per channel.
struct Planar {
    std::vector<std::vector<float>> channels;
    int rate = 0;
    [[nodiscard]] size_t Frames() const { return channels.empty() ? 0 : channels[0].size(); }
};

// Cubic interpolation to the new rate, reading past either end around to the other, so that a loop
// stays seamless and keeps its exact length in time (one-shots begin and end at rest, so it adds nothing
// to them).
void Resample(std::vector<float>& samples, int from, int to) {
    size_t n = samples.size();
    if (from == to || n == 0) return;
    size_t frames = size_t(std::llround(double(n) * to / from));
    std::vector<float> out(frames);
    const long long count = static_cast<long long>(n);
    auto at = [&](long long i) { return samples[size_t(((i % count) + count) % count)]; };
    for (size_t k = 0; k < frames; ++k) {
        double x = double(k) * from / to;
        long long i = static_cast<long long>(std::floor(x));
        float t = float(x - double(i));
        float p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        // Catmull-Rom
        out[k] = p1 + 0.5f * t * (p2 - p0 + t * (2 * p0 - 5 * p1 + 4 * p2 - p3 + t * (3 * (p1 - p2) + p3 - p0)));
    }
    samples = std::move(out);
}

template <class Sample>
void Interleave(const std::vector<std::vector<float>>& channels, size_t deviceChannels, Sample (*convert)(float),
                std::vector<Uint8>& out) {
    size_t frames = channels[0].size();
    out.resize(frames * deviceChannels * sizeof(Sample));
    auto* samples = reinterpret_cast<Sample*>(out.data());
    for (size_t f = 0; f < frames; ++f)
        for (size_t c = 0; c < deviceChannels; ++c)
            samples[f * deviceChannels + c] = convert(channels[c % channels.size()][f]);
}

Sint16 ToS16(float v) { return Sint16(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767)); }
float ToF32(float v) { return v; }

// To the device's rate, channels and sample format; the clip's own samples are used up.
bool ToDevice(Planar& in, const DeviceFormat& device, std::vector<Uint8>& out, std::string& error) {
    if (in.channels.empty()) {
        error = "no channels";
        return false;
    }
    for (auto& channel : in.channels) Resample(channel, in.rate, device.rate);
    size_t channels = size_t(device.channels);
    // the formats devices give, written straight; any other through the converter, frame for frame
    if (device.format == AUDIO_S16SYS) {
        Interleave<Sint16>(in.channels, channels, ToS16, out);
        return true;
    }
    Interleave<float>(in.channels, channels, ToF32, out);
    in.channels.clear();
    if (device.format == AUDIO_F32SYS) return true;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, Uint8(channels), device.rate, device.format, Uint8(channels),
                          device.rate) < 0) {
        error = std::string("cannot convert: ") + SDL_GetError();
        return false;
    }
    size_t bytes = out.size();
    out.resize(bytes * size_t(std::max(1, cvt.len_mult)));
    cvt.buf = out.data();
    cvt.len = int(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        error = std::string("cannot convert: ") + SDL_GetError();
        return false;
    }
    out.resize(size_t(cvt.needed ? cvt.len_cvt : cvt.len));
    out.shrink_to_fit();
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
    while ((n = ov_read_float(&vf, &pcm, 4096, &section)) > 0)
        for (size_t c = 0; c < out.channels.size(); ++c)
            out.channels[c].insert(out.channels[c].end(), pcm[c], pcm[c] + n);
    ov_clear(&vf);
    if (n < 0) error = "damaged Ogg Vorbis data";
    return n == 0;
}

bool ReadWav(const std::filesystem::path& file, Planar& out, std::string& error) {
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(file.c_str(), &spec, &data, &bytes)) {
        error = std::string("not a WAV file: ") + SDL_GetError();
        return false;
    }
    SDL_AudioCVT cvt;
    bool ok =
        SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, spec.channels, spec.freq) >= 0;
    std::vector<Uint8> buffer(size_t(bytes) * size_t(std::max(1, ok ? cvt.len_mult : 1)));
    std::memcpy(buffer.data(), data, bytes);
    SDL_FreeWAV(data);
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
    size_t channels = spec.channels, frames = bytes / sizeof(float) / channels;
    out.rate = spec.freq;
    out.channels.assign(channels, std::vector<float>(frames));
    for (size_t f = 0; f < frames; ++f)
        for (size_t c = 0; c < channels; ++c) out.channels[c][f] = samples[f * channels + c];
    return true;
}

} // namespace

bool DecodeClip(const std::filesystem::path& file, const DeviceFormat& device, std::vector<Uint8>& out,
                std::string& error) {
    std::string ext = file.extension().string();
    Planar clip;
    if (ext == ".ogg") {
        if (!ReadOgg(file, clip, error)) return false;
    } else if (ext == ".wav") {
        if (!ReadWav(file, clip, error)) return false;
    } else {
        error = "unknown sound format " + ext;
        return false;
    }
    return ToDevice(clip, device, out, error);
}

} // namespace audio
