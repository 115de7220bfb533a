#pragma once
// Sounds through SDL2_mixer: one-shot clips on mixer channels, so that effects overlap; the looping
// one (the music) on a channel of its own, fading in and out instead of cutting. The device can open
// in the background and the clips are decoded on a worker, so that the first frame waits for neither.
#include <SDL2/SDL_mixer.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/audio/ClipLibrary.h"
#include "engine/audio/AudioSource.h"

namespace audio {

class MixerAudioBackend : public engine::AudioBackend {
public:
    // Starts opening the audio device on a thread; sounds asked for meanwhile are not heard, except
    // the looping one, which starts once the device is open and its clip decoded. Call Poll every frame.
    static std::unique_ptr<MixerAudioBackend> Start(const std::filesystem::path& soundDir);
    // Opens the device at once; null (with one log line) when there is none, so the game runs silent.
    static std::unique_ptr<MixerAudioBackend> Open(const std::filesystem::path& soundDir);
    ~MixerAudioBackend() override;

    // On the main thread: takes the device in once it is open, or goes silent (one log line); starts
    // the music once its clip is decoded.
    void Poll();
    [[nodiscard]] bool Opening() const { return state_ == State::Opening; }
    [[nodiscard]] bool Silent() const { return state_ == State::Failed; }

    int Play(const std::string& clip, bool loop, float volume) override;
    void Stop(int voice) override;
    [[nodiscard]] bool IsPlaying(int voice) const override;
    void SetVolume(int voice, float volume) override;

    // Until every clip asked for so far is decoded (tests).
    void WaitForClips();

    static constexpr int CHANNELS = 16;
    // Two channels kept for the music: the one fading out and the one coming in.
    static constexpr int MUSIC_CHANNELS = 2;
    static constexpr int FADE_MS = 300;

private:
    enum class State { Opening, Ready, Failed };
    explicit MixerAudioBackend(std::filesystem::path soundDir) : soundDir_(std::move(soundDir)) {}
    void OpenDevice();  // on the opening thread
    void TakeDevice();
    // Fades the music that plays out and the voice's clip in, on the other music channel.
    void StartMusic();
    void FadeOutMusic();

    std::filesystem::path soundDir_;
    State state_ = State::Opening;
    std::thread opener_;
    std::atomic<bool> opened_{false};
    bool deviceOk_ = false;  // written by the opener before opened_
    std::string deviceError_;

    std::unique_ptr<ClipLibrary> clips_;
    // The music: a voice plays until stopped, even while its clip is decoded or when it has no file.
    std::string musicClip_;
    float musicVolume_ = 1;
    int musicVoice_ = 0;
    int musicChannel_ = -1;     // where it is heard, -1 while not (yet)
    bool musicWaiting_ = false; // its clip is being decoded
    int channelVoice_[CHANNELS] = {};
    int nextVoice_ = 1;
};

}  // namespace audio
