#pragma once
// Scripts without a display: the object tree is drawn into an off-screen picture by the software
// renderer, only when a screenshot asks for it.
#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "app/render/SceneRenderer.h"
#include "app/script/ScriptRunner.h"
#include "app/window/SdlSession.h"

namespace window {

class HeadlessHost : public script::ScriptHost {
public:
    // An off-screen output of width × height pixels; null (with a log line) when it cannot be made.
    static std::unique_ptr<HeadlessHost> Create(int width, int height);
    ~HeadlessHost() override;

    void AfterFrame() override;
    bool Screenshot(const std::string& file, std::string& error) override;

    // Draws the current object tree into the picture.
    void DrawNow();
    [[nodiscard]] SDL_Surface* Picture() const { return surface_; }
    [[nodiscard]] render::SceneRenderer& Scene() { return *scene_; }

private:
    HeadlessHost() = default;

    SdlSession session_{0};
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<render::SceneRenderer> scene_;
};

}  // namespace window
