#pragma once
// The game's window: a resizable landscape window with its renderer, letterboxed to the logical
// screen, that shows a new frame only when the picture changed.
#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "app/AppOptions.h"
#include "app/render/SceneRenderer.h"
#include "app/window/InputRouter.h"

namespace window {

class GameWindow {
public:
    GameWindow() = default;
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;
    ~GameWindow();

    // Opens at the size asked for, else at the logical size (smaller if the display is), titled
    // title; false with the reason.
    bool Open(const std::string& title, WindowSize size, std::string& error);
    bool Open(const std::string& title, std::string& error) { return Open(title, {}, error); }
    [[nodiscard]] bool IsOpen() const { return window_ != nullptr; }
    void Close();

    void ToggleFullscreen();
    [[nodiscard]] PointerMapping Mapping() const;

    // Draws the object tree and shows it if it differs from what is on screen, or when forced;
    // true when a frame was shown.
    bool Refresh(bool force);
    // The last frame moves by itself and will differ on the next step.
    [[nodiscard]] bool Moving() const { return scene_ && scene_->Moving(); }
    // Draws the current tree and saves it as a PNG, then shows it.
    bool Screenshot(const std::string& file, std::string& error);

    [[nodiscard]] render::SceneRenderer* Scene() { return scene_.get(); }

private:
    void FitOutput();
    // The window's pixels are shared memory that the system hands out page by page as each is first
    // written: a helper thread asks for them all at once while the first frame is being made, which
    // the first draw would otherwise wait for page after page. Asking changes no pixel, so it may
    // overlap anything; it is awaited once the first frame is shown, and before a new mode or closing.
    void PrefaultPixels();
    void AwaitPrefault();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<render::SceneRenderer> scene_;
    uint64_t shownSignature_ = 0;
    int shownScene_ = -1; // the scene of the frame on screen
    bool anyShown_ = false;
    std::thread prefault_;
};

}  // namespace window
