#pragma once
// Sounds through the page's WebAudio: the game's own .ogg clips, decoded by the browser. One music loop
// at a time, as on the desktop. Nothing is heard until the first touch unlocks the page's audio.
#include <string>

#include "engine/audio/AudioSource.h"

namespace web {

class WebAudioBackend final : public engine::AudioBackend {
public:
    int Play(const std::string& clip, bool loop, float volume) override;
    void Stop(int voice) override;
    [[nodiscard]] bool IsPlaying(int voice) const override;
    void SetVolume(int voice, float volume) override;

private:
    int nextVoice_ = 1;
};

} // namespace web
