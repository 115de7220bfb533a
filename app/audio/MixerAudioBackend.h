#pragma once
// Sounds through SDL2_mixer: one-shot clips on mixer channels, looping clips as the music stream.
#include <SDL2/SDL_mixer.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/audio/AudioSource.h"

namespace audio {

class MixerAudioBackend : public engine::AudioBackend {
public:
    // Opens the audio device; null (with one log line) when there is none, so the game runs silent.
    static std::unique_ptr<MixerAudioBackend> Open(const std::filesystem::path& soundDir);
    ~MixerAudioBackend() override;

    int Play(const std::string& clip, bool loop, float volume) override;
    void Stop(int voice) override;
    [[nodiscard]] bool IsPlaying(int voice) const override;
    void SetVolume(int voice, float volume) override;

    static constexpr int CHANNELS = 16;

private:
    explicit MixerAudioBackend(std::filesystem::path soundDir) : soundDir_(std::move(soundDir)) {}
    [[nodiscard]] std::filesystem::path FileOf(const std::string& clip) const;
    Mix_Chunk* Chunk(const std::string& clip);
    void WarnMissing(const std::string& clip);

    std::filesystem::path soundDir_;
    std::map<std::string, Mix_Chunk*> chunks_;  // null: the clip has no file (logged once)
    std::set<std::string> warned_;
    Mix_Music* music_ = nullptr;
    std::string musicClip_;
    int musicVoice_ = 0;
    int channelVoice_[CHANNELS] = {};
    int nextVoice_ = 1;
};

}  // namespace audio
