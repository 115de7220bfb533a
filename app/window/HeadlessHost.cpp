#include "app/window/HeadlessHost.h"

#include "app/render/ScreenCapture.h"
#include "engine/core/Time.h"
#include "engine/services/Log.h"
#include "engine/ui/DrawList.h"

namespace window {

namespace {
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
    // the software renderer on a single pixel until a picture is wanted; it then draws into a target
    // of the full size, exactly as it would into a surface of that size
    host->stub_ = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, PICTURE_FORMAT);
    host->renderer_ = host->stub_ ? SDL_CreateSoftwareRenderer(host->stub_) : nullptr;
    if (!host->renderer_ || width <= 0 || height <= 0) {
        engine::Log::Warn(std::string("headless: cannot draw off screen: ") + SDL_GetError());
        return nullptr;
    }
    host->scene_ = std::make_unique<render::SceneRenderer>(host->renderer_, render::SceneRenderer::DefaultAssetDir());
    return host;
}

HeadlessHost::~HeadlessHost() {
    scene_.reset();
    if (picture_) SDL_DestroyTexture(picture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (stub_) SDL_FreeSurface(stub_);
}

bool HeadlessHost::MakePicture(std::string& error) {
    if (picture_) return true;
    picture_ = SDL_CreateTexture(renderer_, PICTURE_FORMAT, SDL_TEXTUREACCESS_TARGET, width_, height_);
    if (!picture_ || SDL_SetRenderTarget(renderer_, picture_) != 0) {
        error = std::string("cannot make a picture of ") + std::to_string(width_) + "x" + std::to_string(height_) +
                ": " + SDL_GetError();
        if (picture_) SDL_DestroyTexture(picture_);
        picture_ = nullptr;
        return false;
    }
    scene_->SetOutputSize(width_, height_);
    return true;
}

void HeadlessHost::AfterFrame() { scene_->Observe(engine::Time::time); }

bool HeadlessHost::DrawNow(std::string& error) {
    if (!MakePicture(error)) return false;
    scene_->Prepare(engine::DrawList::Build(), engine::Time::time);
    scene_->Draw();
    SDL_RenderPresent(renderer_);
    return true;
}

SDL_Surface* HeadlessHost::CopyPicture() const {
    if (!picture_) return nullptr;
    SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, PICTURE_FORMAT);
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
