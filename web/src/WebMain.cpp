// The game in a browser page: the frame loop runs from the page's animation frames, the draw list goes
// to the page's canvas, the page's pointer, keys and visibility come in here.
#include <emscripten.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/script/ScriptRunner.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Letterbox.h"
#include "engine/services/FakeAds.h"
#include "engine/services/FakeClock.h"
#include "engine/services/FakeReachability.h"
#include "engine/services/FakeTimeCheck.h"
#include "engine/services/HouseAds.h"
#include "engine/services/Log.h"
#include "engine/services/Services.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"
#include "engine/timer/WorkerTimer.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Pointer.h"
#include "scenes/AssetFiles.h"
#include "scenes/HouseAdOverlay.h"
#include "scenes/Scenes.h"
#include "web/src/DrawExport.h"
#include "web/src/WebAudioBackend.h"
#include "web/src/WebServices.h"
#include "web/src/WebTextMetrics.h"

extern "C" {
void web_draw(const float* records, int count);
double web_start_seed();
void web_start_scene(char* out, int size);
void web_data_changed();
void web_clock_checked(int id, int trusted);
}

namespace {

// after a stall (a tab in the background) the game slows down, it does not jump
constexpr float MAX_STEP = 0.1f;

web::DrawExport drawing;
web::WebTextMetrics metrics;
double lastStep = 0;
bool hidden = false;
std::string scriptOutput, scriptErrors, textOut;
float rectOut[4];
float viewOut[9];
engine::Letterbox view;

double NowSeconds() { return emscripten_get_now() / 1000.0; }

void FlushStores() {
    engine::Services::Preferences().Flush();
    engine::Services::Saves().Flush();
}

// The platform's work at the start of every frame: a fake clock moves with game time, the timers
// (manual here: the page has one thread) tick, answers of the device-clock check arrive.
void AddPlatformFrameHook() {
    using namespace engine;
    Engine::AddFrameHook([](float dt) {
        if (auto* clock = dynamic_cast<FakeClock*>(&Services::Clock())) clock->Advance(dt);
        WorkerTimer::AdvanceManual(dt);
        Services::Poll();
    });
}

void ResetEngine(uint64_t seed) {
    using namespace engine;
    Engine::Reset();
    WorkerTimer::SetDefaultMode(WorkerTimer::Mode::MANUAL);
    Random::Seed(seed);
    RegisterGameScenes();
    Engine::ClearFrameHooks();
    AddPlatformFrameHook();
    Screen::width = LAYOUT_WIDTH;
    Screen::height = LAYOUT_HEIGHT;
}

// As after a page load: the player's saves, the first screen.
void StartGame() {
    using namespace engine;
    Engine::Reset();
    web::InstallBrowserServices(web::DATA_DIR);
    ResetEngine(uint64_t(std::max(0.0, web_start_seed())));
    AudioBackend::Install(std::make_unique<web::WebAudioBackend>());
    if (auto* house = dynamic_cast<HouseAds*>(&Services::Ads())) house->SetPlayer(&HouseAdOverlay::Play);
    char asked[128] = {0};
    web_start_scene(asked, int(sizeof asked));
    int first = asked[0] ? SceneManager::Get().IndexOf(asked) : 0;
    if (first < 0) {
        Log::Warn(std::string("page: no scene named \"") + asked + "\"; starting from the first screen");
        first = 0;
    }
    SceneManager::Get().LoadNow(first);
    Engine::RunStarts();
    lastStep = NowSeconds();
}

void Frame() {
    double now = NowSeconds();
    float dt = float(std::min(now - lastStep, double(MAX_STEP)));
    lastStep = now;
    if (hidden) return;
    engine::Engine::Step(std::max(dt, 0.0f));
    drawing.Build(engine::DrawList::Build(), engine::Time::time);
    web_draw(drawing.Records().data(), int(drawing.Count()));
    web_data_changed();
}

// Scripts play without a picture: the page takes its own screenshots.
class PageScriptHost final : public script::ScriptHost {
public:
    void AfterFrame() override { drawing.Observe(engine::Time::time); }
    bool Screenshot(const std::string& file, std::string& error) override {
        error = "screenshots of the page are taken by the browser, not by a script";
        return false;
    }
};

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int web_run_script(const char* text, double seed, int fresh) {
    using namespace engine;
    FlushStores();
    std::filesystem::path dir = web::DATA_DIR;
    std::error_code ignored;
    if (fresh) {
        // a throwaway folder: the player's saves stay as they are
        dir = "/tmp/script-data";
        std::filesystem::remove_all(dir, ignored);
        std::filesystem::create_directories(dir, ignored);
    }
    Engine::Reset();
    web::InstallBrowserServices(dir);
    // a script starts from fixed device settings, so runs repeat exactly
    Services::SetClock(std::make_unique<FakeClock>());
    Services::SetReachability(std::make_unique<FakeReachability>(true));
    Services::SetTimeCheck(std::make_unique<FakeTimeCheck>(FakeTimeCheck::Answer::NO));
    Services::SetAds(std::make_unique<FakeAds>(false));
    ResetEngine(uint64_t(std::max(0.0, seed)));
    AudioBackend::Install(std::make_unique<NullAudioBackend>());
    // what the log holds is the script's own, as in a process that starts with it
    Log::ClearCapture();
    std::ostringstream out, err;
    PageScriptHost host;
    int status;
    {
        script::ScriptRunner runner(out, err, &host);
        status = runner.RunSource(text);
    }
    FlushStores();
    scriptOutput = out.str();
    scriptErrors = err.str();
    StartGame();
    if (fresh) std::filesystem::remove_all(dir, ignored);
    web_data_changed();
    return status;
}

EMSCRIPTEN_KEEPALIVE const char* web_script_output() { return scriptOutput.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* web_script_errors() { return scriptErrors.c_str(); }

// Asks the device-clock check, as the game does; the answer comes in a later frame.
EMSCRIPTEN_KEEPALIVE void web_check_clock(int id) {
    engine::Services::TimeCheck().Check([id](bool trusted) { web_clock_checked(id, trusted ? 1 : 0); });
}

EMSCRIPTEN_KEEPALIVE const char* web_scene() {
    textOut = engine::SceneManager::Get().ActiveSceneName();
    return textOut.c_str();
}

// The rectangle, in stage pixels (origin top left), of the object a script would name so; null when there is
// none or it is not on the screen (inactive).
EMSCRIPTEN_KEEPALIVE const float* web_rect_of(const char* name) {
    std::ostringstream unused;
    script::ScriptRunner finder(unused, unused, nullptr);
    std::string error;
    engine::GameObject* object = finder.FindObject(name, error);
    if (!object || !object->ActiveInHierarchy()) return nullptr;
    engine::ScreenRect r = engine::DrawList::RectOf(object);
    rectOut[0] = r.x;
    rectOut[1] = float(engine::Screen::height) - r.y - r.h;
    rectOut[2] = r.w;
    rectOut[3] = r.h;
    return rectOut;
}

// The canvas is width × height pixels: where the stage sits in it and the colours under and beside it, as
// {scale, left, top, ground r, g, b, bars r, g, b}.
EMSCRIPTEN_KEEPALIVE const float* web_fit(int width, int height) {
    view = engine::Letterbox(width, height, engine::Screen::width, engine::Screen::height);
    engine::PixelRect area = view.Area();
    const engine::Color colours[] = {GROUND_COLOUR, BAR_COLOUR};
    viewOut[0] = view.Scale();
    viewOut[1] = area.x;
    viewOut[2] = area.y;
    for (int i = 0; i < 2; ++i) {
        viewOut[3 + 3 * i] = colours[i].r * 255;
        viewOut[4 + 3 * i] = colours[i].g * 255;
        viewOut[5 + 3 * i] = colours[i].b * 255;
    }
    return viewOut;
}

// kind 0 down, 1 move, 2 up, 3 cancel, at a canvas pixel.
EMSCRIPTEN_KEEPALIVE void web_pointer(int kind, float pixelX, float pixelY) {
    using engine::Pointer;
    engine::Vec2 at;
    if (kind == 0) {
        if (!view.ToLogical(pixelX, pixelY, at)) return; // in the bars
        engine::Engine::DispatchInput([at] { Pointer::Down(at); });
        return;
    }
    if (!Pointer::Tracking()) return;
    // a finger that leaves the stage goes on dragging: the point is not held to it
    engine::PixelRect area = view.Area();
    at = {(pixelX - area.x) / view.Scale(), (area.h - (pixelY - area.y)) / view.Scale()};
    if (kind == 1) {
        engine::Engine::DispatchInput([at] { Pointer::Move(at); });
    } else if (kind == 2) {
        engine::Engine::DispatchInput([at] { Pointer::Up(at); });
    } else {
        engine::Engine::DispatchInput([] { Pointer::Cancel(); });
    }
}

EMSCRIPTEN_KEEPALIVE void web_key(const char* name, int down) {
    std::string key = name;
    if (down)
        engine::Input::KeyDown(key);
    else
        engine::Input::KeyUp(key);
}

// The page is hidden (another tab, the phone's home screen) or shown again: the app pauses as a phone app
// does, and what the pause wrote is saved before the page may be closed.
EMSCRIPTEN_KEEPALIVE void web_visibility(int visible) {
    using engine::Engine;
    if (!visible) {
        if (engine::Pointer::Tracking()) Engine::DispatchInput([] { engine::Pointer::Cancel(); });
        if (!Engine::IsPaused()) Engine::Pause();
        FlushStores();
        hidden = true;
    } else {
        hidden = false;
        lastStep = NowSeconds();
        if (Engine::IsPaused()) Engine::Resume();
    }
    web_data_changed();
}

} // extern "C"

int main() {
    // the files the game reads itself (the tutorial's dialogue) are packed with the page there
    SetAssetFolders("/assets", {});
    engine::TextMetrics::Install(&metrics);
    StartGame();
    // the first frame is drawn at once; then one a display frame
    Frame();
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}
