#pragma once
// Mono Ogg Vorbis files: written by the synthesiser, read back to measure what was written.
#include <filesystem>
#include <string>

#include "tools/soundgen/Dsp.h"

namespace soundgen {

// quality: the encoder's scale, -0.1 (smallest) to 1 (best). False with a reason when it fails.
bool WriteOgg(const std::filesystem::path& file, const Samples& samples, int rate, float quality, std::string& error);

struct Decoded {
    Samples samples; // the first channel
    int rate = 0;
    int channels = 0;
};
bool ReadOgg(const std::filesystem::path& file, Decoded& out, std::string& error);

} // namespace soundgen
