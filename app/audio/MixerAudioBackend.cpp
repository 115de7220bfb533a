#include "app/audio/MixerAudioBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "app/audio/AlsaMessages.h"
#include "engine/services/Log.h"

namespace audio {

namespace {
int MixVolume(float volume) { return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
} // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Start(const std::filesystem::path& soundDir) {
    std::unique_ptr<MixerAudioBackend> mixer(new MixerAudioBackend(soundDir));
    MixerAudioBackend* self = mixer.get();
    mixer->opener_ = std::thread([self] {
        self->OpenDevice();
        SDL_TLSCleanup(); // SDL frees its per-thread state (the error text) by itself only on threads it made
    });
    return mixer;
}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(const std::filesystem::path& soundDir) {
    std::unique_ptr<MixerAudioBackend> mixer(new MixerAudioBackend(soundDir));
    mixer->OpenDevice();
    mixer->Poll();
    if (mixer->Silent()) return nullptr;
    return mixer;
}

void MixerAudioBackend::OpenDevice() {
    // without a sound card the library would fill the terminal while SDL tries it
    AlsaMessages::Hold();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        deviceError_ = std::string("no sound device (") + SDL_GetError() + ")";
    } else if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        deviceError_ = std::string("cannot open the sound device (") + Mix_GetError() + ")";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
        Mix_AllocateChannels(CHANNELS);
        deviceOk_ = true;
    }
    std::vector<std::string> held = AlsaMessages::Release();
    if (deviceOk_)
        for (const std::string& message : held) engine::Log::Info("audio: ALSA: " + message);
    opened_.store(true, std::memory_order_release);
}

void MixerAudioBackend::Poll() {
    if (state_ == State::Opening && opened_.load(std::memory_order_acquire)) {
        if (opener_.joinable()) opener_.join();
        if (!deviceOk_) {
            state_ = State::Failed;
            engine::Log::Info("audio: sound is off: " + deviceError_);
            return;
        }
        TakeDevice();
    }
    if (state_ == State::Ready && musicWaiting_) StartMusic();
}

void MixerAudioBackend::TakeDevice() {
    state_ = State::Ready;
    DeviceFormat device;
    Uint16 format = AUDIO_S16SYS;
    if (Mix_QuerySpec(&device.rate, &format, &device.channels) == 0)
        engine::Log::Warn(std::string("audio: the device does not say its format: ") + Mix_GetError());
    device.format = format;
    // effects take any channel but the music's
    Mix_ReserveChannels(MUSIC_CHANNELS);
    clips_ = std::make_unique<ClipLibrary>(soundDir_);
    clips_->Start(device);
    if (musicVoice_) StartMusic();
}

MixerAudioBackend::~MixerAudioBackend() {
    if (opener_.joinable()) opener_.join();
    if (!deviceOk_) return;
    Mix_HaltChannel(-1);
    clips_.reset();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioBackend::WaitForClips() {
    if (clips_) clips_->WaitIdle();
    Poll();
}

void MixerAudioBackend::FadeOutMusic() {
    // the mixer will not fade out a music still at its very start (silent): that one just stops
    if (musicChannel_ >= 0 && Mix_FadeOutChannel(musicChannel_, FADE_MS) == 0) Mix_HaltChannel(musicChannel_);
    musicChannel_ = -1;
    musicWaiting_ = false;
}

void MixerAudioBackend::StartMusic() {
    Mix_Chunk* chunk = nullptr;
    ClipLibrary::Status status = clips_->Find(musicClip_, chunk);
    musicWaiting_ = status == ClipLibrary::Status::Pending;
    if (status != ClipLibrary::Status::Ready) return;
    // the music channel that is free, or else the one still fading out
    int channel = 0;
    for (int c = 0; c < MUSIC_CHANNELS; ++c)
        if (!Mix_Playing(c)) channel = c;
    if (Mix_Playing(channel)) {
        for (int c = 0; c < MUSIC_CHANNELS; ++c)
            if (Mix_FadingChannel(c) == MIX_FADING_OUT) channel = c;
        Mix_HaltChannel(channel);
    }
    // the fade rises to the channel's volume
    Mix_Volume(channel, MixVolume(musicVolume_));
    if (Mix_FadeInChannel(channel, chunk, -1, FADE_MS) == channel) musicChannel_ = channel;
}

int MixerAudioBackend::Play(const std::string& clip, bool loop, float volume) {
    Poll();
    if (clip.empty()) return 0;
    int voice = nextVoice_++;
    if (loop) {
        // one music at a time: a new loop takes over from the old one
        if (state_ == State::Ready) FadeOutMusic();
        musicVoice_ = voice;
        musicClip_ = clip;
        musicVolume_ = volume;
        if (state_ == State::Ready) StartMusic();
        return voice;
    }
    if (state_ != State::Ready) return voice;
    Mix_Chunk* chunk = nullptr;
    // an effect asked for before its clip is decoded (only in the first moments) is not heard
    if (clips_->Find(clip, chunk) != ClipLibrary::Status::Ready) return voice;
    int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel >= 0 && channel < CHANNELS) {
        Mix_Volume(channel, MixVolume(volume));
        channelVoice_[channel] = voice;
    }
    return voice;
}

void MixerAudioBackend::Stop(int voice) {
    if (voice == 0) return;
    if (voice == musicVoice_) {
        if (state_ == State::Ready) FadeOutMusic();
        musicVoice_ = 0;
        return;
    }
    if (state_ != State::Ready) return;
    for (int c = MUSIC_CHANNELS; c < CHANNELS; ++c)
        if (channelVoice_[c] == voice) {
            Mix_HaltChannel(c);
            channelVoice_[c] = 0;
        }
}

bool MixerAudioBackend::IsPlaying(int voice) const {
    if (voice == 0) return false;
    // a loop plays until stopped, as the game expects of music, even silent or without its file
    if (voice == musicVoice_) return true;
    if (state_ != State::Ready) return false;
    for (int c = MUSIC_CHANNELS; c < CHANNELS; ++c)
        if (channelVoice_[c] == voice) return Mix_Playing(c) != 0;
    return false;
}

void MixerAudioBackend::SetVolume(int voice, float volume) {
    if (voice == 0) return;
    if (voice == musicVoice_) {
        musicVolume_ = volume;
        if (state_ == State::Ready && musicChannel_ >= 0) Mix_Volume(musicChannel_, MixVolume(volume));
        return;
    }
    if (state_ != State::Ready) return;
    for (int c = MUSIC_CHANNELS; c < CHANNELS; ++c)
        if (channelVoice_[c] == voice) Mix_Volume(c, MixVolume(volume));
}

}  // namespace audio
