#pragma once
// The game's own mixer, run by the sound device's thread: one-shot clips on voices of their own, so
// that effects overlap, and the music, which fades in and out instead of cutting, a new loop coming
// in over the one going. Everything else talks to it from the main thread.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/audio/ClipDecoder.h"
#include "app/audio/MusicStream.h"

namespace audio {

class Mixer {
public:
    static constexpr int RATE = 44100;
    static constexpr int EFFECT_VOICES = 14; // effects heard at once; one more is not heard
    static constexpr int FADE_MS = 300;      // the music's, in and out, from silence to full and back

    enum class Fade { In, Full, Out };

    // Starts clip on the given voice number; false when every effect voice is busy.
    bool PlayEffect(int voice, std::shared_ptr<const Clip> clip, float volume);
    // Takes a voice for a clip still being decoded: it counts as playing, and starts when ClipReady
    // brings the clip; false when every effect voice is busy.
    bool AwaitClip(int voice, const std::string& clip, float volume);
    // Any thread: the voices waiting for the clip start it from its beginning, or end when it is null or
    // empty (it could not be read).
    void ClipReady(const std::string& clip, const std::shared_ptr<const Clip>& decoded);
    void StopEffect(int voice);
    [[nodiscard]] bool EffectPlaying(int voice) const;
    void SetEffectVolume(int voice, float volume);

    // The music that plays fades out and this one in; a third while two are heard takes the place of
    // the quieter one going. The fade waits for the stream's first samples.
    void StartMusic(std::shared_ptr<MusicStream> stream, float volume);
    void FadeOutMusic();
    void SetMusicVolume(float volume);
    // What the music heard does, the newest last.
    [[nodiscard]] std::vector<Fade> MusicFades() const;
    // On the main thread: lets go of the music that has faded out, so that it is never freed on the
    // sound thread.
    void Collect();

    // On the sound thread: the next frames, stereo interleaved.
    void Mix(float* out, int frames);

private:
    struct Effect {
        int voice = 0; // 0: free
        std::shared_ptr<const Clip> clip; // null while awaited
        std::string awaited;              // the clip's name while it is being decoded
        size_t at = 0;                    // next frame
        float volume = 1;
    };
    // Puts the effect on a free voice; false when every one is busy.
    bool TakeVoice(Effect effect);
    struct Music {
        std::shared_ptr<MusicStream> stream;
        float volume = 1;
        float level = 0;    // of the fade, 0 to 1
        float step = 0;     // per frame: up while coming in, down while going
        bool ended = false; // faded out: Collect lets it go
    };
    static void MixEffect(Effect& effect, float* out, int frames);
    static void MixMusic(Music& music, float* out, int frames);

    mutable std::mutex mutex_;
    Effect effects_[EFFECT_VOICES];
    std::vector<Music> music_; // at most two heard; the current one last
    bool current_ = false;     // the last of music_ is the current one (not going)
};

} // namespace audio
