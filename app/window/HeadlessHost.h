#pragma once
// Scripts without a display: the object tree is drawn into an off-screen picture by the software
// renderer, only when a screenshot asks for it. The picture's memory is touched from the first
// screenshot on: a script that takes none never holds it.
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

    // Draws the current object tree into the picture; false (with the reason) when it cannot be made.
    bool DrawNow(std::string& error);
    bool DrawNow() {
        std::string error;
        return DrawNow(error);
    }
    // A copy of the picture as last drawn, owned by the caller; null before the first drawing.
    [[nodiscard]] SDL_Surface* CopyPicture() const;
    // Whether the picture has been made yet.
    [[nodiscard]] bool HasPicture() const { return pictured_; }
    [[nodiscard]] render::SceneRenderer& Scene() { return *scene_; }

private:
    HeadlessHost() = default;
    bool MakePicture(std::string& error);

    SdlSession session_{0};
    int width_ = 0, height_ = 0;
    void* pixels_ = nullptr;         // zeroed pages of the system's, held only once drawn into
    SDL_Surface* picture_ = nullptr; // width_ × height_ over pixels_, what the renderer draws into
    bool pictured_ = false;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<render::SceneRenderer> scene_;
};

}  // namespace window
