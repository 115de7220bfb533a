#pragma once
// A sound player on an object; the sound itself goes through the installed audio backend.
#include <memory>
#include <set>
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {

// Where sounds are played: silent in tests and headless runs, a mixer in the app.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts clip on a voice and returns its number (0 when nothing plays).
    virtual int Play(const std::string& clip, bool loop, float volume) = 0;
    virtual void Stop(int voice) = 0;
    [[nodiscard]] virtual bool IsPlaying(int voice) const = 0;
    virtual void SetVolume(int voice, float volume) = 0;

    static AudioBackend& Current();
    static void Install(std::unique_ptr<AudioBackend> backend);
};

// Plays nothing, but keeps what would be playing so that tests can see it.
class NullAudioBackend : public AudioBackend {
public:
    int Play(const std::string& clip, bool loop, float volume) override;
    void Stop(int voice) override;
    [[nodiscard]] bool IsPlaying(int voice) const override;
    void SetVolume(int voice, float volume) override {}
    [[nodiscard]] const std::string& LastClip() const { return lastClip_; }

private:
    int nextVoice_ = 1;
    std::set<int> loopingVoices_;
    std::string lastClip_;
};

class AudioSource : public Behaviour {
    ENGINE_COMPONENT(AudioSource)
public:
    std::string clip;
    bool loop = false;
    bool mute = false;
    float volume = 1;
    bool playOnAwake = false;

    void Play();
    void PlayOneShot(const std::string& oneShotClip);
    void Stop();
    [[nodiscard]] bool IsPlaying() const;

    void Awake() override {
        if (playOnAwake) Play();
    }
    void OnDestroy() override { Stop(); }

    AudioSource() = default;
    // a copy plays nothing until it is told to
    AudioSource(const AudioSource& other)
        : Behaviour(other), clip(other.clip), loop(other.loop), mute(other.mute), volume(other.volume),
          playOnAwake(other.playOnAwake) {}

private:
    int voice_ = 0;
};

}  // namespace engine
