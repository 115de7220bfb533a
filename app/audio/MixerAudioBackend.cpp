#include "app/audio/MixerAudioBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "app/audio/AlsaMessages.h"
#include "engine/services/Log.h"

namespace audio {

namespace {
constexpr const char* EXTENSIONS[] = {".ogg", ".wav", ".mp3", ".flac"};

int MixVolume(float volume) { return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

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
    if (state_ != State::Opening || !opened_.load(std::memory_order_acquire)) return;
    if (opener_.joinable()) opener_.join();
    if (!deviceOk_) {
        state_ = State::Failed;
        engine::Log::Info("audio: sound is off: " + deviceError_);
        return;
    }
    state_ = State::Ready;
    if (musicVoice_ && !musicClip_.empty()) StartMusic(musicClip_, musicVolume_);
}

MixerAudioBackend::~MixerAudioBackend() {
    if (opener_.joinable()) opener_.join();
    if (!deviceOk_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [clip, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::filesystem::path MixerAudioBackend::FileOf(const std::string& clip) const {
    std::error_code ec;
    for (const char* ext : EXTENSIONS) {
        std::filesystem::path file = soundDir_ / (clip + ext);
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return {};
}

void MixerAudioBackend::WarnMissing(const std::string& clip) {
    if (warned_.insert(clip).second)
        engine::Log::Warn("audio: no sound file for \"" + clip + "\" in " + soundDir_.string());
}

Mix_Chunk* MixerAudioBackend::Chunk(const std::string& clip) {
    auto it = chunks_.find(clip);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    std::filesystem::path file = FileOf(clip);
    if (file.empty()) {
        WarnMissing(clip);
    } else if (!(chunk = Mix_LoadWAV(file.c_str()))) {
        engine::Log::Warn("audio: cannot read " + file.string() + ": " + Mix_GetError());
    }
    chunks_[clip] = chunk;
    return chunk;
}

void MixerAudioBackend::StartMusic(const std::string& clip, float volume) {
    if (!music_ || clip != musicClip_) {
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        music_ = nullptr;
        std::filesystem::path file = FileOf(clip);
        if (file.empty()) WarnMissing(clip);
        else if (!(music_ = Mix_LoadMUS(file.c_str())))
            engine::Log::Warn("audio: cannot read " + file.string() + ": " + Mix_GetError());
    }
    musicClip_ = clip;
    if (music_) {
        Mix_VolumeMusic(MixVolume(volume));
        Mix_PlayMusic(music_, -1);
    }
}

int MixerAudioBackend::Play(const std::string& clip, bool loop, float volume) {
    Poll();
    if (clip.empty()) return 0;
    int voice = nextVoice_++;
    if (loop) {
        // one music stream: a new loop replaces the old one
        musicVoice_ = voice;
        musicVolume_ = volume;
        if (state_ == State::Ready) StartMusic(clip, volume);
        else musicClip_ = clip;
        return voice;
    }
    if (state_ != State::Ready) return voice;
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return voice;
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
        if (state_ == State::Ready) Mix_HaltMusic();
        musicVoice_ = 0;
        return;
    }
    if (state_ != State::Ready) return;
    for (int c = 0; c < CHANNELS; ++c)
        if (channelVoice_[c] == voice) {
            Mix_HaltChannel(c);
            channelVoice_[c] = 0;
        }
}

bool MixerAudioBackend::IsPlaying(int voice) const {
    if (voice == 0) return false;
    // a loop plays until stopped, as the game expects of music, even silent or without its file
    if (voice == musicVoice_) return state_ != State::Ready || !music_ || Mix_PlayingMusic();
    if (state_ != State::Ready) return false;
    for (int c = 0; c < CHANNELS; ++c)
        if (channelVoice_[c] == voice) return Mix_Playing(c) != 0;
    return false;
}

void MixerAudioBackend::SetVolume(int voice, float volume) {
    if (voice == 0) return;
    if (voice == musicVoice_) {
        musicVolume_ = volume;
        if (state_ == State::Ready) Mix_VolumeMusic(MixVolume(volume));
        return;
    }
    if (state_ != State::Ready) return;
    for (int c = 0; c < CHANNELS; ++c)
        if (channelVoice_[c] == voice) Mix_Volume(c, MixVolume(volume));
}

}  // namespace audio
