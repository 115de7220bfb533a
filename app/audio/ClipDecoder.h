#pragma once
// Reads sound files (.ogg or .wav): whole clips at the mixer's rate, and the samples as the file holds
// them for the music, which streams. Safe to call on any thread: it touches nothing shared.
#include <SDL2/SDL_stdinc.h>

#include <filesystem>
#include <string>
#include <vector>

namespace audio {

// A clip ready to mix: 16-bit samples at the mixer's rate, one or two channels interleaved.
struct Clip {
    std::vector<Sint16> samples;
    int channels = 1;
    [[nodiscard]] size_t Frames() const { return samples.size() / size_t(channels); }
};

// A file's samples as it holds them: one list per channel, at its own rate.
struct Planar {
    std::vector<std::vector<float>> channels;
    int rate = 0;
    [[nodiscard]] size_t Frames() const { return channels.empty() ? 0 : channels[0].size(); }
};

// False with a reason when the file cannot be read or converted. More than two channels keep the first two.
bool DecodeClip(const std::filesystem::path& file, int rate, Clip& out, std::string& error);
// The whole file (a WAV; the music's Ogg files stream instead).
bool ReadSamples(const std::filesystem::path& file, Planar& out, std::string& error);

} // namespace audio
