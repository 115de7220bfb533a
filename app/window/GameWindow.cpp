/*
 * Keeps one SDL window, its renderer and the scene renderer together, and puts frames on screen.
 * Open builds them in that order and Close takes them down in reverse. Refresh has the scene
 * prepare the current draw list, compares the resulting signature with that of the frame on
 * screen, and draws and presents when they differ or when forced. FitOutput runs before a frame is
 * prepared, so the letterbox matches the renderer's output size, which Mapping then relies on for
 * pointers. A helper thread may be touching the window's surface during start-up, so it is joined
 * before the window changes mode or goes.
 */
#include "app/window/GameWindow.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "app/render/ScreenCapture.h"
#include "app/window/StartupClock.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/services/Log.h"
#include "engine/ui/DrawList.h"

namespace window {

GameWindow::~GameWindow() { Close(); }

bool GameWindow::Open(const std::string& title, WindowSize size, std::string& error) {
    int w = size.Given() ? size.width : engine::Screen::width, h = size.Given() ? size.height : engine::Screen::height;
    SDL_Rect usable;
    // a size asked for is kept as it is, to try a device's screen on a smaller display
    if (!size.Given() && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // One factor for both sides keeps the shape, and the 1 stops it from enlarging: a 1000 ×
        // 500 window on a usable 500 × 600 gets min(1, 0.5, 1.2) = 0.5 and opens at 500 × 250.
        float fit = std::min({1.0f, float(usable.w) / float(w), float(usable.h) / float(h)});
        w = int(float(w) * fit);
        h = int(float(h) * fit);
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    StartupClock::Mark("window");
    SDL_SetWindowMinimumSize(window_, 320, 148);
    // With -1 SDL picks the driver itself, guided by the render driver hint if one is set.
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) {
        // The reason is copied before Close, whose own SDL calls could replace it. Closing leaves
        // window_ null, so IsOpen is false after a failure.
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        engine::Log::Info(std::string("window: drawing with ") + info.name);
        if (std::string(info.name) == "software") PrefaultPixels();
    }
    scene_ = std::make_unique<render::SceneRenderer>(renderer_, render::SceneRenderer::DefaultAssetDir());
    scene_->SetProgressive(true);
    FitOutput();
    StartupClock::Mark("renderer");
    return true;
}

void GameWindow::PrefaultPixels() {
#ifdef MADV_POPULATE_WRITE
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || !surface->pixels) return;
    const uintptr_t page = 4096;
    // madvise needs a start on a page boundary, so the address is rounded down: 0x12345 becomes
    // 0x12000.
    uintptr_t begin = reinterpret_cast<uintptr_t>(surface->pixels) & ~(page - 1);
    uintptr_t end = reinterpret_cast<uintptr_t>(surface->pixels) + size_t(surface->pitch) * size_t(surface->h);
    // asking for every page at once costs far less than a fault at each; a kernel without it changes nothing
    prefault_ =
        std::thread([begin, end] { madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE); });
#endif
}

void GameWindow::AwaitPrefault() {
    if (prefault_.joinable()) prefault_.join();
}

// The thread goes first because it works on the window's surface, then the scene, which was built
// on the renderer, then the renderer and its window. The nulled pointers make a second call
// harmless, as when the destructor follows an explicit Close.
void GameWindow::Close() {
    AwaitPrefault();
    scene_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
}

void GameWindow::ToggleFullscreen() {
    if (!window_) return;
    AwaitPrefault();
    // The desktop mode's flag is several bits, one of them shared with plain full screen, so the
    // whole mask has to match.
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        engine::Log::Warn(std::string("window: cannot switch full screen: ") + SDL_GetError());
    FitOutput();
}

void GameWindow::FitOutput() {
    if (!renderer_ || !scene_) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const engine::Letterbox& view = scene_->View();
    // SetOutputSize is called just for a real change, so this can run before each frame.
    if (w != view.OutputWidth() || h != view.OutputHeight()) scene_->SetOutputSize(w, h);
}

PointerMapping GameWindow::Mapping() const {
    PointerMapping mapping;
    if (!window_ || !scene_) return mapping;
    mapping.view = scene_->View();
    int pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &pw, &ph);
    if (pw > 0 && ph > 0) {
        // A window 640 points wide with 1280 output pixels gives 2. If the window reports no size,
        // the factors stay at 1.
        mapping.pixelsPerPointX = float(mapping.view.OutputWidth()) / float(pw);
        mapping.pixelsPerPointY = float(mapping.view.OutputHeight()) / float(ph);
    }
    return mapping;
}

bool GameWindow::Refresh(bool force) {
    if (!scene_) return false;
    FitOutput();
    uint64_t signature = scene_->Prepare(engine::DrawList::Build(), engine::Time::time);
    // anyShown_ lets the first frame through even if its signature equals the initial 0.
    if (!force && anyShown_ && signature == shownSignature_) return false;
    // forced after the window was covered or changed: its pixels may no longer be the last frame
    if (force) scene_->Invalidate();
    scene_->Draw();
    // another screen took the place of the last: what it left behind goes, before the new one's large
    // pictures come in sharp
    int screen = engine::SceneManager::Get().ActiveSceneIndex();
    if (anyShown_ && screen != shownScene_) scene_->Sprites().ReleaseUnused();
    shownScene_ = screen;
    if (!anyShown_) StartupClock::Mark("first draw");
    if (scene_->DrewWhole()) {
        SDL_RenderPresent(renderer_);
    } else if (!scene_->Changed().empty()) {
        // a software renderer draws into the window's own surface: hand over only the parts drawn again
        const std::vector<SDL_Rect>& parts = scene_->Changed();
        // SDL batches its drawing commands: they must be carried out on the surface before its
        // rectangles are copied to the window.
        SDL_RenderFlush(renderer_);
        SDL_UpdateWindowSurfaceRects(window_, parts.data(), int(parts.size()));
    }
    shownSignature_ = signature;
    if (!anyShown_) {
        anyShown_ = true;
        AwaitPrefault();
        StartupClock::Mark("first present");
        char line[96];
        std::snprintf(line, sizeof line, "window: first frame shown %.0f ms after the process started",
                      StartupClock::MillisecondsSinceProcessStart());
        engine::Log::Info(line + std::string(" (") + StartupClock::Steps() + ")");
    }
    return true;
}

bool GameWindow::Screenshot(const std::string& file, std::string& error) {
    if (!scene_) {
        error = "no window";
        return false;
    }
    FitOutput();
    // every picture at its full sharpness, as a player sees it a moment later
    scene_->Sprites().Finish();
    scene_->SetProgressive(false);
    // Recording the signature lets the next Refresh compare against this frame.
    shownSignature_ = scene_->Prepare(engine::DrawList::Build(), engine::Time::time);
    scene_->Draw();
    scene_->SetProgressive(true);
    // The pixels are read before presenting, since SDL does not promise the back buffer's contents
    // afterwards. The frame is shown even if saving fails.
    bool ok = render::ScreenCapture::SavePng(renderer_, file, error);
    SDL_RenderPresent(renderer_);
    anyShown_ = true;
    return ok;
}

}  // namespace window
