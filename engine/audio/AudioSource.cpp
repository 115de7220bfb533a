#include "engine/audio/AudioSource.h"

namespace engine {

namespace {
std::unique_ptr<AudioBackend>& Backend() {
    static std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
    return backend;
}
}  // namespace

AudioBackend& AudioBackend::Current() { return *Backend(); }
void AudioBackend::Install(std::unique_ptr<AudioBackend> backend) {
    Backend() = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

int NullAudioBackend::Play(const std::string& clip, bool loop, float) {
    lastClip_ = clip;
    int voice = nextVoice_++;
    if (loop) loopingVoices_.insert(voice);
    return voice;
}
void NullAudioBackend::Stop(int voice) {
    loopingVoices_.erase(voice);
}
// One-shot sounds end at once in silence; looping ones play until stopped.
bool NullAudioBackend::IsPlaying(int voice) const { return loopingVoices_.count(voice) > 0; }

void AudioSource::Play() {
    Stop();
    if (clip.empty()) return;
    voice_ = AudioBackend::Current().Play(clip, loop, mute ? 0.0f : volume);
}

void AudioSource::PlayOneShot(const std::string& oneShotClip) {
    if (!oneShotClip.empty()) AudioBackend::Current().Play(oneShotClip, false, mute ? 0.0f : volume);
}

void AudioSource::Stop() {
    if (voice_) AudioBackend::Current().Stop(voice_);
    voice_ = 0;
}

bool AudioSource::IsPlaying() const { return voice_ && AudioBackend::Current().IsPlaying(voice_); }

}  // namespace engine
