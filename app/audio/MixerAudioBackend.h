#pragma once
// Sounds through our own mixer over the SDL sound device. The device opens on a thread once the
// first frame is on screen, and the clips are decoded and the music streamed on a worker, so that
// the first frame waits for none of it.
#include <SDL2/SDL_audio.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/audio/ClipLibrary.h"
#include "app/audio/Mixer.h"
#include "engine/audio/AudioSource.h"

namespace audio {

class MixerAudioBackend : public engine::AudioBackend {
public:
    // No device yet: sounds asked for are not heard, except the looping one, which starts once the
    // device is open. OpenInBackground opens it; call Poll every frame.
    static std::unique_ptr<MixerAudioBackend> Create(const std::filesystem::path& soundDir);
    // Starts opening the audio device on a thread (once).
    void OpenInBackground();
    // Opens the device at once; null (with one log line) when there is none, so the game runs silent.
    static std::unique_ptr<MixerAudioBackend> Open(const std::filesystem::path& soundDir);
    ~MixerAudioBackend() override;

    // On the main thread: takes the device in once it is open, or goes silent (one log line).
    void Poll();
    // The device is not open yet, nor has it failed.
    [[nodiscard]] bool Opening() const { return state_ == State::Waiting || state_ == State::Opening; }
    [[nodiscard]] bool Silent() const { return state_ == State::Failed; }

    int Play(const std::string& clip, bool loop, float volume) override;
    void Stop(int voice) override;
    [[nodiscard]] bool IsPlaying(int voice) const override;
    void SetVolume(int voice, float volume) override;

    // Until every clip asked for so far is decoded and the music has begun (tests).
    void WaitForClips();
    // What the music heard does, the newest last (tests).
    [[nodiscard]] std::vector<Mixer::Fade> MusicFades() const { return mixer_.MusicFades(); }

    static constexpr int FADE_MS = Mixer::FADE_MS;

private:
    enum class State { Waiting, Opening, Ready, Failed };
    explicit MixerAudioBackend(std::filesystem::path soundDir) : soundDir_(std::move(soundDir)) {}
    void OpenDevice(); // on the opening thread
    void TakeDevice();
    void StartMusic();
    static void Fill(void* self, Uint8* stream, int bytes); // the device's thread

    std::filesystem::path soundDir_;
    State state_ = State::Waiting;
    std::thread opener_;
    std::atomic<bool> opened_{false};
    SDL_AudioDeviceID device_ = 0; // written by the opener before opened_
    std::string deviceError_;

    Mixer mixer_;
    std::unique_ptr<ClipLibrary> clips_;
    // The music: a voice plays until stopped, even before the device is open or when it has no file.
    std::string musicClip_;
    float musicVolume_ = 1;
    int musicVoice_ = 0;
    std::shared_ptr<MusicStream> musicStream_; // the one coming in or heard
    int nextVoice_ = 1;
};

}  // namespace audio
