#pragma once
// A sound player on an object; the sound itself goes through the installed audio backend.
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// Plays nothing, but keeps counts of what was played, the last plays and what would be playing, so
// that tests can see it, and logs each start and stop ("sound clickDice plays", "music mainBGM plays",
// "music mainBGM stops") for game scripts. A long headless run keeps no more than that.
class NullAudioBackend : public AudioBackend {
public:
    static constexpr size_t RECENT_PLAYS = 64;

    struct Played {
        std::string clip;
        bool loop = false;
        float volume = 1;
    };

    int Play(const std::string& clip, bool loop, float volume) override;
    void Stop(int voice) override;
    [[nodiscard]] bool IsPlaying(int voice) const override;
    void SetVolume(int voice, float volume) override {}
    [[nodiscard]] const std::string& LastClip() const { return lastClip_; }
    // How many sounds were started, in all.
    [[nodiscard]] size_t PlayCount() const { return playCount_; }
    // How often clip was started, as a loop or as a one-shot.
    [[nodiscard]] size_t StartCount(std::string_view clip, bool loop) const;
    // The last RECENT_PLAYS started, oldest first.
    [[nodiscard]] const std::deque<Played>& RecentPlays() const { return recent_; }
    // The loops playing now.
    [[nodiscard]] std::vector<std::string> PlayingLoops() const;

    // The installed backend when it is a null one (tests and headless runs), else null.
    [[nodiscard]] static NullAudioBackend* Current();

private:
    int nextVoice_ = 1;
    std::map<int, std::string> loopingVoices_;
    std::string lastClip_;
    size_t playCount_ = 0;
    // one entry per clip and kind: as many as the game has sounds
    std::map<std::pair<std::string, bool>, size_t, std::less<>> starts_;
    std::deque<Played> recent_;
};

class AudioSource final : public Behaviour {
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

    // For game scripts: "playing" (true or false) and "clip".
    bool ScriptProperty(std::string_view name, std::string& out) const override;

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
