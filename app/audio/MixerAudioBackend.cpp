#include "app/audio/MixerAudioBackend.h"

#include <SDL2/SDL.h>

#include "app/audio/AlsaMessages.h"
#include "engine/services/Log.h"

namespace audio {

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Create(const std::filesystem::path& soundDir) {
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(soundDir));
}

void MixerAudioBackend::OpenInBackground() {
    if (state_ != State::Waiting) return;
    state_ = State::Opening;
    opener_ = std::thread([this] {
        OpenDevice();
        SDL_TLSCleanup(); // SDL frees its per-thread state (the error text) by itself only on threads it made
    });
}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(const std::filesystem::path& soundDir) {
    std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend(soundDir));
    backend->state_ = State::Opening;
    backend->OpenDevice();
    backend->Poll();
    if (backend->Silent()) return nullptr;
    return backend;
}

void MixerAudioBackend::OpenDevice() {
    // without a sound card the library would fill the terminal while SDL tries it
    AlsaMessages::Hold();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        deviceError_ = std::string("no sound device (") + SDL_GetError() + ")";
    } else {
        SDL_AudioSpec want{};
        want.freq = Mixer::RATE;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 2048; // 46 ms: wakes the sound thread half as often as 1024 on still screens
        want.callback = &MixerAudioBackend::Fill;
        want.userdata = this;
        // SDL converts to whatever the device takes, so the mixer keeps one format
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (device_ == 0) {
            deviceError_ = std::string("cannot open the sound device (") + SDL_GetError() + ")";
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    std::vector<std::string> held = AlsaMessages::Release();
    if (device_ != 0)
        for (const std::string& message : held) engine::Log::Info("audio: ALSA: " + message);
    opened_.store(true, std::memory_order_release);
}

void MixerAudioBackend::Fill(void* self, Uint8* stream, int bytes) {
    static_cast<MixerAudioBackend*>(self)->mixer_.Mix(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
}

void MixerAudioBackend::Poll() {
    if (state_ == State::Opening && opened_.load(std::memory_order_acquire)) {
        if (opener_.joinable()) opener_.join();
        if (device_ == 0) {
            state_ = State::Failed;
            engine::Log::Info("audio: sound is off: " + deviceError_);
            return;
        }
        TakeDevice();
    }
    if (state_ != State::Ready) return;
    mixer_.Collect();
    if (musicStream_ && musicStream_->Failed()) {
        clips_->ReportFailed(musicClip_, *musicStream_);
        musicStream_.reset();
        mixer_.FadeOutMusic();
    }
}

void MixerAudioBackend::TakeDevice() {
    state_ = State::Ready;
    clips_ = std::make_unique<ClipLibrary>(soundDir_);
    clips_->Start(Mixer::RATE, [this](const std::string& clip, const std::shared_ptr<const Clip>& decoded) {
        mixer_.ClipReady(clip, decoded);
    });
    if (musicVoice_) StartMusic();
    SDL_PauseAudioDevice(device_, 0);
}

MixerAudioBackend::~MixerAudioBackend() {
    if (opener_.joinable()) opener_.join();
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_); // the device's thread ends here, before the mixer and the clips go
    musicStream_.reset();
    clips_.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioBackend::WaitForClips() {
    if (clips_) clips_->WaitIdle();
    Poll();
}

void MixerAudioBackend::StartMusic() {
    musicStream_ = clips_->Stream(musicClip_);
    if (musicStream_) mixer_.StartMusic(musicStream_, musicVolume_);
}

int MixerAudioBackend::Play(const std::string& clip, bool loop, float volume) {
    Poll();
    if (clip.empty()) return 0;
    int voice = nextVoice_++;
    if (loop) {
        // one music at a time: a new loop takes over from the old one
        musicVoice_ = voice;
        musicClip_ = clip;
        musicVolume_ = volume;
        if (state_ == State::Ready) {
            mixer_.FadeOutMusic();
            musicStream_.reset();
            StartMusic();
        }
        return voice;
    }
    if (state_ != State::Ready) return voice;
    std::shared_ptr<const Clip> decoded;
    switch (clips_->Find(clip, decoded)) {
        case ClipLibrary::Status::Ready:
            mixer_.PlayEffect(voice, std::move(decoded), volume);
            break;
        case ClipLibrary::Status::Pending:
            // heard as soon as it is decoded; asked again in case that happened before the voice waited
            if (mixer_.AwaitClip(voice, clip, volume) && clips_->Find(clip, decoded) != ClipLibrary::Status::Pending)
                mixer_.ClipReady(clip, decoded);
            break;
        case ClipLibrary::Status::Missing:
            break;
    }
    return voice;
}

void MixerAudioBackend::Stop(int voice) {
    if (voice == 0) return;
    if (voice == musicVoice_) {
        musicVoice_ = 0;
        musicStream_.reset();
        if (state_ == State::Ready) mixer_.FadeOutMusic();
        return;
    }
    if (state_ == State::Ready) mixer_.StopEffect(voice);
}

bool MixerAudioBackend::IsPlaying(int voice) const {
    if (voice == 0) return false;
    // a loop plays until stopped, as the game expects of music, even silent or without its file
    if (voice == musicVoice_) return true;
    return state_ == State::Ready && mixer_.EffectPlaying(voice);
}

void MixerAudioBackend::SetVolume(int voice, float volume) {
    if (voice == 0) return;
    if (voice == musicVoice_) {
        musicVolume_ = volume;
        if (state_ == State::Ready) mixer_.SetMusicVolume(volume);
        return;
    }
    if (state_ == State::Ready) mixer_.SetEffectVolume(voice, volume);
}

}  // namespace audio
