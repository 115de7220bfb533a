#pragma once
// Sounds through SDL2_mixer: one-shot clips on mixer channels, looping clips as the music stream.
// The device can open in the background, so that the first frame does not wait for it.
#include <SDL2/SDL_mixer.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "engine/audio/AudioSource.h"

namespace audio {

class MixerAudioBackend : public engine::AudioBackend {
public:
    // Starts opening the audio device on a thread; sounds asked for meanwhile are not heard, except
    // the looping one, which starts once the device is open. Call Poll every frame.
    static std::unique_ptr<MixerAudioBackend> Start(const std::filesystem::path& soundDir);
    // Opens the device at once; null (with one log line) when there is none, so the game runs silent.
    static std::unique_ptr<MixerAudioBackend> Open(const std::filesystem::path& soundDir);
    ~MixerAudioBackend() override;

    // On the main thread: takes the device in once it is open, or goes silent (one log line).
    void Poll();
    [[nodiscard]] bool Opening() const { return state_ == State::Opening; }
    [[nodiscard]] bool Silent() const { return state_ == State::Failed; }

    int Play(const std::string& clip, bool loop, float volume) override;
    void Stop(int voice) override;
    [[nodiscard]] bool IsPlaying(int voice) const override;
    void SetVolume(int voice, float volume) override;

    static constexpr int CHANNELS = 16;

private:
    enum class State { Opening, Ready, Failed };
    explicit MixerAudioBackend(std::filesystem::path soundDir) : soundDir_(std::move(soundDir)) {}
    void OpenDevice();  // on the opening thread
    [[nodiscard]] std::filesystem::path FileOf(const std::string& clip) const;
    Mix_Chunk* Chunk(const std::string& clip);
    void WarnMissing(const std::string& clip);
    void StartMusic(const std::string& clip, float volume);

    std::filesystem::path soundDir_;
    State state_ = State::Opening;
    std::thread opener_;
    std::atomic<bool> opened_{false};
    bool deviceOk_ = false;  // written by the opener before opened_
    std::string deviceError_;

    std::map<std::string, Mix_Chunk*> chunks_;  // null: the clip has no file (logged once)
    std::set<std::string> warned_;
    Mix_Music* music_ = nullptr;
    std::string musicClip_;
    float musicVolume_ = 1;
    int musicVoice_ = 0;
    int channelVoice_[CHANNELS] = {};
    int nextVoice_ = 1;
};

}  // namespace audio
