#include "app/window/Frontend.h"

#include <thread>

#include "scenes/HouseAdOverlay.h"
#include "app/audio/MixerAudioBackend.h"
#include "app/render/FontLibrary.h"
#include "app/window/GameLoop.h"
#include "app/window/GameWindow.h"
#include "app/window/HeadlessHost.h"
#include "app/window/SdlSession.h"
#include "app/window/StartupClock.h"
#include "app/window/WindowHost.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/services/HouseAds.h"
#include "engine/services/Log.h"
#include "engine/services/Services.h"
#include "scenes/Scenes.h"

std::unique_ptr<script::ScriptHost> MakeHeadlessHost(WindowSize size) {
    if (!size.Given()) size = {LAYOUT_WIDTH, LAYOUT_HEIGHT};
    return window::HeadlessHost::Create(size.width, size.height);
}

std::unique_ptr<script::ScriptHost> MakeWindowHost(WindowSize size) {
    if (auto host = window::WindowHost::Create(size)) return host;
    engine::Log::Warn("window: playing the script without a window");
    return MakeHeadlessHost(size);
}

int RunWindow(const std::function<AppOptions()>& setUp) {
    render::FontLibrary::LookUpInBackground();
    // the stores and the scenes are set up (a first run makes the save database) while SDL opens the
    // display; nothing of the game is touched on this thread until they are
    AppOptions options;
    std::jthread setting([&] { options = setUp(); });
    window::SdlSession session(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    window::StartupClock::Mark("SDL");
    setting.join();
    window::StartupClock::Mark("set-up");
    if (!session.Ok()) {
        engine::Log::Error("window: cannot start SDL: " + session.Error());
        return 2;
    }
    engine::Screen::width = LAYOUT_WIDTH;
    engine::Screen::height = LAYOUT_HEIGHT;
    window::GameWindow gameWindow;
    std::string error;
    if (!gameWindow.Open("주사위 공성전", options.window, error)) {
        engine::Log::Error("window: " + error + " (scripts can run with --headless --script FILE)");
        return 2;
    }

    // before the first scene, whose music starts as it loads; the device opens after the first frame
    auto mixer = audio::MixerAudioBackend::Create(render::SceneRenderer::DefaultAssetDir() / "sounds");
    audio::MixerAudioBackend* audio = mixer.get();
    engine::AudioBackend::Install(std::move(mixer));

    // the house adverts play over the game in the window
    if (auto* house = dynamic_cast<engine::HouseAds*>(&engine::Services::Ads()))
        house->SetPlayer(&HouseAdOverlay::Play);

    auto& scenes = engine::SceneManager::Get();
    int first = options.scene.empty() ? 0 : scenes.IndexOf(options.scene);
    if (first < 0) {
        engine::Log::Warn("window: no scene named \"" + options.scene + "\"; starting from the first screen");
        first = 0;
    }
    // the first frame's texts wait for the font files; measured apart from the scene
    render::FontLibrary::AwaitLookUp();
    window::StartupClock::Mark("fonts");
    scenes.LoadNow(first);
    engine::Engine::RunStarts();
    window::StartupClock::Mark("first scene");
    gameWindow.Refresh(true);
    audio->OpenInBackground();

    window::GameLoop(gameWindow, audio).Run();
    engine::AudioBackend::Install(nullptr);
    return 0;
}
