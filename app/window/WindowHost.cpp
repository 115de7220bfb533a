/*
 * Runs a script with a window a person can watch. Create opens the SDL session and the window and
 * installs the sound backend; after that AfterFrame polls the sound, handles waiting events
 * through Pump, shows the picture and sleeps off the rest of the frame. Closing the window doesn't
 * end the run: from then on AfterFrame only polls the sound, without pacing, and Screenshot fails.
 */
#include "app/window/WindowHost.h"

#include <algorithm>

#include "app/audio/MixerAudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/services/Log.h"

namespace window {

std::unique_ptr<WindowHost> WindowHost::Create(WindowSize size) {
    std::unique_ptr<WindowHost> host(new WindowHost());
    std::string error = host->session_.Error();
    // A failed session short-circuits the test, so Open is not tried and the session's own error
    // is logged.
    if (!host->session_.Ok() || !host->window_.Open("주사위 공성전 (script)", size, error)) {
        engine::Log::Warn("window: " + error);
        return nullptr;
    }
    auto mixer = audio::MixerAudioBackend::Create(render::SceneRenderer::DefaultAssetDir() / "sounds");
    mixer->OpenInBackground();
    // The raw pointer is taken before the move, which leaves mixer empty.
    host->audio_ = mixer.get();
    engine::AudioBackend::Install(std::move(mixer));
    host->lastFrame_ = SDL_GetPerformanceCounter();
    return host;
}

WindowHost::~WindowHost() {
    // audio_ is still null when Create gave up early, so a host that installed no backend removes
    // none.
    if (audio_) engine::AudioBackend::Install(nullptr);  // the backend goes before SDL does
}

void WindowHost::Pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        InputRouter::Outcome o = router_.Handle(event, window_.Mapping());
        if (o.fullscreen) window_.ToggleFullscreen();
        if (o.quit) window_.Close();  // the script plays on, unseen
        if (o.redraw && window_.IsOpen()) window_.Refresh(true);
    }
}

void WindowHost::AfterFrame() {
    if (audio_) audio_->Poll();
    if (!window_.IsOpen()) return;
    Pump();
    // Pump may just have closed the window, so it is checked again before drawing.
    if (!window_.IsOpen()) return;
    window_.Refresh(false);
    // at most 60 frames a second of real time
    Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 due = lastFrame_ + frequency / 60;
    Uint64 now = SDL_GetPerformanceCounter();
    if (now < due) SDL_Delay(Uint32((due - now) * 1000 / frequency));
    // Counting from due keeps a late wake-up from adding up, while the second term drops the
    // backlog after a slow frame. With 1,000,000 ticks a second, a frame lasts 16,666: if the last
    // was at 0 and it is now 50,000, lastFrame_ becomes 33,334, so the next is due at once but no
    // burst follows.
    lastFrame_ = std::max(due, SDL_GetPerformanceCounter() - frequency / 60);
}

bool WindowHost::Screenshot(const std::string& file, std::string& error) {
    if (!window_.IsOpen()) {
        error = "the window was closed";
        return false;
    }
    return window_.Screenshot(file, error);
}

}  // namespace window
