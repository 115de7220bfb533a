#pragma once
// Reads a sound file (.ogg or .wav) into samples of the sound device's own format, ready for the
// mixer. Safe to call on any thread: it touches nothing shared.
#include <SDL2/SDL_audio.h>

#include <filesystem>
#include <string>
#include <vector>

namespace audio {

struct DeviceFormat {
    int rate = 44100;
    SDL_AudioFormat format = AUDIO_S16SYS;
    int channels = 2;
};

// False with a reason when the file cannot be read or converted.
bool DecodeClip(const std::filesystem::path& file, const DeviceFormat& device, std::vector<Uint8>& out,
                std::string& error);

} // namespace audio
