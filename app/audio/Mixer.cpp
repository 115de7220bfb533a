/*
 * Adds up the sounding effects and music into one stereo float buffer, under a mutex shared with
 * the calls that start, stop and fade them. An effect holds a slot of a fixed array until its clip
 * runs out or it is stopped; music sits in a vector until its fade out ends and it is swept away.
 * Mixing frees nothing, it just marks what has finished, and the memory goes later, in Collect,
 * StartMusic or when a slot is taken again.
 */
#include "app/audio/Mixer.h"

#include <algorithm>

namespace audio {

namespace {
// Change of level per frame: at 44100 Hz and 300 ms a full fade takes 13230 frames, so each moves
// the level by 1/13230.
constexpr float FADE_STEP = 1.0f / (float(Mixer::RATE) * float(Mixer::FADE_MS) / 1000.0f);
float Volume(float volume) { return std::clamp(volume, 0.0f, 1.0f); }
} // namespace

// Voice number 0 marks a free slot, which is why the callers turn away a voice of 0. The old clip
// is moved out first, as assigning over it would free its samples while Mix may be waiting for the
// lock.
bool Mixer::TakeVoice(Effect effect) {
    std::shared_ptr<const Clip> before; // the clip the voice last played, freed after the lock
    std::lock_guard lock(mutex_);
    for (Effect& free : effects_)
        if (free.voice == 0) {
            before = std::move(free.clip);
            free = std::move(effect);
            return true;
        }
    return false;
}

bool Mixer::PlayEffect(int voice, std::shared_ptr<const Clip> clip, float volume) {
    if (voice == 0 || !clip || clip->Frames() == 0) return false;
    return TakeVoice({voice, std::move(clip), {}, 0, Volume(volume)});
}

// The slot is taken with a null clip, so Mix passes over it while EffectPlaying already counts it.
bool Mixer::AwaitClip(int voice, const std::string& clip, float volume) {
    if (voice == 0 || clip.empty()) return false;
    return TakeVoice({voice, nullptr, clip, 0, Volume(volume)});
}

void Mixer::ClipReady(const std::string& clip, const std::shared_ptr<const Clip>& decoded) {
    bool playable = decoded && decoded->Frames() > 0;
    std::lock_guard lock(mutex_);
    for (Effect& effect : effects_) {
        // A voice stopped while waiting has number 0 and is skipped, so a late clip does not
        // revive it. Bringing the same clip twice is harmless too, since the first time sets the
        // clip or frees the slot.
        if (effect.voice == 0 || effect.clip || effect.awaited != clip) continue;
        effect.awaited.clear();
        effect.at = 0;
        if (playable)
            effect.clip = decoded;
        else
            effect.voice = 0;
    }
}

void Mixer::StopEffect(int voice) {
    if (voice == 0) return;
    std::lock_guard lock(mutex_);
    // The clip is left in the slot, so nothing is freed under the lock.
    for (Effect& effect : effects_)
        if (effect.voice == voice) effect.voice = 0;
}

bool Mixer::EffectPlaying(int voice) const {
    if (voice == 0) return false;
    std::lock_guard lock(mutex_);
    return std::any_of(std::begin(effects_), std::end(effects_), [voice](const Effect& e) { return e.voice == voice; });
}

void Mixer::SetEffectVolume(int voice, float volume) {
    if (voice == 0) return;
    std::lock_guard lock(mutex_);
    for (Effect& effect : effects_)
        if (effect.voice == voice) effect.volume = Volume(volume);
}

void Mixer::StartMusic(std::shared_ptr<MusicStream> stream, float volume) {
    if (!stream) return;
    std::shared_ptr<MusicStream> dropped;
    {
        std::lock_guard lock(mutex_);
        // current_ implies that music_ is not empty and that its last entry has not ended, so
        // back() can be used here and below.
        if (current_) {
            Music& going = music_.back();
            going.step = -FADE_STEP;
            // Music still at level 0 is ended at once: MixMusic does not step the fade of a stream
            // that has not started, so it could otherwise linger.
            going.ended = going.level <= 0;
        }
        current_ = false;
        std::erase_if(music_, [](const Music& m) { return m.ended; });
        // Whatever is left here is on its way out. With two at levels 0.7 and 0.2, the one at 0.2
        // is cut off, which is the least noticeable, and its stream is freed after the lock.
        if (music_.size() >= 2) {
            auto quietest = std::min_element(music_.begin(), music_.end(),
                                             [](const Music& a, const Music& b) { return a.level < b.level; });
            dropped = std::move(quietest->stream);
            music_.erase(quietest);
        }
        // The new music must go last, where the calls for the current one look for it.
        music_.push_back({std::move(stream), Volume(volume), 0, FADE_STEP, false});
        current_ = true;
    }
}

void Mixer::FadeOutMusic() {
    std::lock_guard lock(mutex_);
    if (!current_) return;
    Music& going = music_.back();
    going.step = -FADE_STEP;
    going.ended = going.level <= 0; // not heard yet: it just stops
    current_ = false;
}

void Mixer::SetMusicVolume(float volume) {
    std::lock_guard lock(mutex_);
    // Music on its way out keeps the volume it had.
    if (current_) music_.back().volume = Volume(volume);
}

std::vector<Mixer::Fade> Mixer::MusicFades() const {
    std::lock_guard lock(mutex_);
    std::vector<Fade> fades;
    for (const Music& m : music_)
        if (!m.ended) fades.push_back(m.step > 0 ? Fade::In : m.step < 0 ? Fade::Out : Fade::Full);
    return fades;
}

// Erasing keeps the order of the rest, so the current music, which is never marked ended, stays
// last.
void Mixer::Collect() {
    std::vector<Music> ended; // freed after the lock is released
    std::lock_guard lock(mutex_);
    for (auto it = music_.begin(); it != music_.end();)
        if (it->ended) {
            ended.push_back(std::move(*it));
            it = music_.erase(it);
        } else {
            ++it;
        }
}

void Mixer::MixEffect(Effect& effect, float* out, int frames) {
    const Clip& clip = *effect.clip;
    const size_t channels = size_t(clip.channels), total = clip.Frames();
    // The position stays below the total while the voice is taken, so this unsigned subtraction
    // cannot wrap.
    const size_t n = std::min(total - effect.at, size_t(frames));
    // Brings 16-bit samples to the range of -1 to 1 and applies the volume: 16384 at volume 0.5
    // adds 0.25.
    const float gain = effect.volume / 32768.0f;
    const Sint16* samples = clip.samples.data() + effect.at * channels;
    for (size_t f = 0; f < n; ++f) {
        float left = float(samples[f * channels]) * gain;
        float right = channels > 1 ? float(samples[f * channels + 1]) * gain : left;
        out[f * 2] += left;
        out[f * 2 + 1] += right;
    }
    effect.at += n;
    if (effect.at >= total) effect.voice = 0; // the clip stays held until the voice is taken again
}

void Mixer::MixMusic(Music& music, float* out, int frames) {
    if (music.ended || !music.stream->Started()) return; // a fade starts with the first samples
    float samples[2 * 256];
    for (int done = 0; done < frames && !music.ended;) {
        int n = music.stream->Read(samples, std::min(frames - done, 256));
        // The level is not stepped either, so a fade pauses with the stream and resumes where it
        // was.
        if (n == 0) return; // the worker is behind: silence rather than a wait
        for (int f = 0; f < n; ++f) {
            float gain = music.level * music.volume;
            out[(done + f) * 2] += samples[f * 2] * gain;
            out[(done + f) * 2 + 1] += samples[f * 2 + 1] * gain;
            // Stepped after use, so music coming in has its first frame at level 0. The ends are
            // set exactly, since the added steps may land slightly past them.
            music.level += music.step;
            if (music.step > 0 && music.level >= 1) {
                music.level = 1;
                music.step = 0;
            } else if (music.step < 0 && music.level <= 0) {
                music.level = 0;
                music.ended = true;
                break;
            }
        }
        done += n;
    }
}

void Mixer::Mix(float* out, int frames) {
    // Voices and music add to what is there, so the buffer has to start silent.
    std::fill(out, out + size_t(frames) * 2, 0.0f);
    {
        std::lock_guard lock(mutex_);
        for (Effect& effect : effects_)
            if (effect.voice != 0 && effect.clip) MixEffect(effect, out, frames);
        for (Music& music : music_) MixMusic(music, out, frames);
    }
    // Clamped after everything is summed: two sounds at 0.7 make 1.4, which becomes 1. The buffer
    // belongs to this thread, so the lock is no longer needed.
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace audio
