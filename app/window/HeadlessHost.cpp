/*
 * Plays scripts without a display by drawing into a surface laid over memory that the host
 * allocates itself. Create builds memory, surface, renderer and scene in that order, each on top
 * of the last, and gives null if one fails. Drawing happens only in DrawNow and Screenshot, both
 * of which go through MakePicture first.
 */
#include "app/window/HeadlessHost.h"

#include <cstdlib>

#include "app/render/ScreenCapture.h"
#include "engine/core/Time.h"
#include "engine/services/Log.h"
#include "engine/ui/DrawList.h"

namespace window {

namespace {
// Four bytes a pixel, which the calloc and the row length in Create rely on: 800 pixels wide makes
// rows of 3200 bytes.
constexpr Uint32 PICTURE_FORMAT = SDL_PIXELFORMAT_RGB888;
} // namespace

std::unique_ptr<HeadlessHost> HeadlessHost::Create(int width, int height) {
    std::unique_ptr<HeadlessHost> host(new HeadlessHost());
    if (!host->session_.Ok()) {
        engine::Log::Warn("headless: cannot start SDL: " + host->session_.Error());
        return nullptr;
    }
    host->width_ = width;
    host->height_ = height;
    // a large calloc comes as untouched pages: the picture takes memory only once drawn into
    if (width > 0 && height > 0) host->pixels_ = std::calloc(size_t(width) * size_t(height), 4);
    host->picture_ =
        host->pixels_ ? SDL_CreateRGBSurfaceWithFormatFrom(host->pixels_, width, height, 32, width * 4, PICTURE_FORMAT)
                      : nullptr;
    host->renderer_ = host->picture_ ? SDL_CreateSoftwareRenderer(host->picture_) : nullptr;
    // A size of zero or less also ends here, as no memory was taken; the destructor copes with the
    // half-made host.
    if (!host->renderer_) {
        engine::Log::Warn(std::string("headless: cannot draw off screen: ") + SDL_GetError());
        return nullptr;
    }
    host->scene_ = std::make_unique<render::SceneRenderer>(host->renderer_, render::SceneRenderer::DefaultAssetDir());
    host->scene_->SetOutputSurface(host->picture_);
    return host;
}

HeadlessHost::~HeadlessHost() {
    // Taken down from the top: the surface does not own its pixels, so they are freed separately
    // and last.
    scene_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (picture_) SDL_FreeSurface(picture_);
    std::free(pixels_);
}

bool HeadlessHost::MakePicture(std::string& error) {
    if (!renderer_) {
        error = "no picture to draw into";
        return false;
    }
    // Nothing has been drawn yet, so the first picture must not count on earlier content.
    if (!pictured_) scene_->Invalidate();
    pictured_ = true;
    return true;
}

// Draws nothing; the scene is only told the time of each frame.
void HeadlessHost::AfterFrame() { scene_->Observe(engine::Time::time); }

bool HeadlessHost::DrawNow(std::string& error) {
    if (!MakePicture(error)) return false;
    scene_->Prepare(engine::DrawList::Build(), engine::Time::time);
    scene_->Draw();
    SDL_RenderPresent(renderer_);
    return true;
}

SDL_Surface* HeadlessHost::CopyPicture() const {
    if (!pictured_) return nullptr;
    SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, PICTURE_FORMAT);
    // A failed read frees the copy, so the caller gets a whole picture or null.
    if (copy && SDL_RenderReadPixels(renderer_, nullptr, PICTURE_FORMAT, copy->pixels, copy->pitch) != 0) {
        SDL_FreeSurface(copy);
        return nullptr;
    }
    return copy;
}

bool HeadlessHost::Screenshot(const std::string& file, std::string& error) {
    if (!MakePicture(error)) return false;
    scene_->Prepare(engine::DrawList::Build(), engine::Time::time);
    scene_->Draw();
    return render::ScreenCapture::SavePng(renderer_, file, error);
}

}  // namespace window
