/*
 * Routes each source's sounds to one process-wide backend, which is the silent one until another
 * is installed. A source remembers the voice number Play got back and uses it to stop or query
 * that sound, with 0 meaning it holds none. The silent backend tracks loops by voice and merely
 * counts and logs one-shots.
 */
#include "engine/audio/AudioSource.h"

#include "engine/services/Log.h"

namespace engine {

namespace {
// Built on first use, so the backend exists even when asked for during static initialization.
std::unique_ptr<AudioBackend>& Backend() {
    static std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
    return backend;
}
}  // namespace

AudioBackend& AudioBackend::Current() { return *Backend(); }
void AudioBackend::Install(std::unique_ptr<AudioBackend> backend) {
    // Null brings back the silent backend, so Current can dereference without a check.
    Backend() = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

NullAudioBackend* NullAudioBackend::Current() { return dynamic_cast<NullAudioBackend*>(&AudioBackend::Current()); }

int NullAudioBackend::Play(const std::string& clip, bool loop, float volume) {
    lastClip_ = clip;
    ++playCount_;
    ++starts_[{clip, loop}];
    recent_.push_back({clip, loop, volume});
    // At the 65th start the oldest entry goes; the counts above still include it.
    if (recent_.size() > RECENT_PLAYS) recent_.pop_front();
    Log::Info((loop ? "music " : "sound ") + clip + " plays");
    int voice = nextVoice_++;
    if (loop) loopingVoices_[voice] = clip;
    return voice;
}

void NullAudioBackend::Stop(int voice) {
    auto it = loopingVoices_.find(voice);
    if (it == loopingVoices_.end()) return;
    Log::Info("music " + it->second + " stops");
    loopingVoices_.erase(it);
}

size_t NullAudioBackend::StartCount(std::string_view clip, bool loop) const {
    auto it = starts_.find(std::pair<std::string, bool>(clip, loop));
    return it == starts_.end() ? 0 : it->second;
}

std::vector<std::string> NullAudioBackend::PlayingLoops() const {
    std::vector<std::string> loops;
    for (const auto& [voice, clip] : loopingVoices_) loops.push_back(clip);
    return loops;
}
// One-shot sounds end at once in silence; looping ones play until stopped.
bool NullAudioBackend::IsPlaying(int voice) const { return loopingVoices_.count(voice) > 0; }

void AudioSource::Play() {
    // Ends the previous voice first, because its number is about to be overwritten and a loop
    // could then no longer be stopped. This also happens when clip is empty.
    Stop();
    if (clip.empty()) return;
    voice_ = AudioBackend::Current().Play(clip, loop, mute ? 0.0f : volume);
}

void AudioSource::PlayOneShot(const std::string& oneShotClip) {
    // The voice number is dropped, so Stop and IsPlaying on this source do not cover one-shots.
    if (!oneShotClip.empty()) AudioBackend::Current().Play(oneShotClip, false, mute ? 0.0f : volume);
}

void AudioSource::Stop() {
    if (voice_) AudioBackend::Current().Stop(voice_);
    voice_ = 0;
}

bool AudioSource::IsPlaying() const { return voice_ && AudioBackend::Current().IsPlaying(voice_); }

bool AudioSource::ScriptProperty(std::string_view name, std::string& out) const {
    if (name == "playing")
        out = IsPlaying() ? "true" : "false";
    else if (name == "clip")
        out = clip;
    else
        return false;
    return true;
}

}  // namespace engine
