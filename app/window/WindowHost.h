#pragma once
// Scripts in a window: each frame of the script is shown at no more than 60 a second, so that a
// person can watch; the person's own touches and keys are not passed on.
#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "app/audio/MixerAudioBackend.h"
#include "app/script/ScriptRunner.h"
#include "app/window/GameWindow.h"
#include "app/window/InputRouter.h"
#include "app/window/SdlSession.h"

namespace window {

class WindowHost : public script::ScriptHost {
public:
    // Null (with a log line) when no window can be opened.
    static std::unique_ptr<WindowHost> Create(WindowSize size = {});
    ~WindowHost() override;

    void AfterFrame() override;
    bool Screenshot(const std::string& file, std::string& error) override;

private:
    WindowHost() = default;
    void Pump();

    SdlSession session_{SDL_INIT_VIDEO | SDL_INIT_EVENTS};
    GameWindow window_;
    InputRouter router_{false};
    Uint64 lastFrame_ = 0;
    audio::MixerAudioBackend* audio_ = nullptr;  // owned by the engine once installed
};

}  // namespace window
