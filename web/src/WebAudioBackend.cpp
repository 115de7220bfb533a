/*
 * Numbers the voices on this side, counting up from 1, and forwards each call to the page under
 * that number; an empty clip gets 0, and voices of 0 or below are never passed on to the page.
 */
#include "web/src/WebAudioBackend.h"

extern "C" {
void web_audio_play(int voice, const char* clip, int loop, double volume);
void web_audio_stop(int voice);
int web_audio_playing(int voice);
void web_audio_volume(int voice, double volume);
}

namespace web {

int WebAudioBackend::Play(const std::string& clip, bool loop, float volume) {
    if (clip.empty()) return 0;
    int voice = nextVoice_++;
    web_audio_play(voice, clip.c_str(), loop ? 1 : 0, double(volume));
    return voice;
}

void WebAudioBackend::Stop(int voice) {
    if (voice > 0) web_audio_stop(voice);
}

bool WebAudioBackend::IsPlaying(int voice) const { return voice > 0 && web_audio_playing(voice) != 0; }

void WebAudioBackend::SetVolume(int voice, float volume) {
    if (voice > 0) web_audio_volume(voice, double(volume));
}

} // namespace web
