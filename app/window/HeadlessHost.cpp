#include "app/window/HeadlessHost.h"

#include "app/render/ScreenCapture.h"
#include "engine/core/Time.h"
#include "engine/services/Log.h"
#include "engine/ui/DrawList.h"

namespace window {

std::unique_ptr<HeadlessHost> HeadlessHost::Create(int width, int height) {
    std::unique_ptr<HeadlessHost> host(new HeadlessHost());
    if (!host->session_.Ok()) {
        engine::Log::Warn("headless: cannot start SDL: " + host->session_.Error());
        return nullptr;
    }
    host->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    host->renderer_ = host->surface_ ? SDL_CreateSoftwareRenderer(host->surface_) : nullptr;
    if (!host->renderer_) {
        engine::Log::Warn(std::string("headless: cannot draw off screen: ") + SDL_GetError());
        return nullptr;
    }
    host->scene_ = std::make_unique<render::SceneRenderer>(host->renderer_, render::SceneRenderer::DefaultAssetDir());
    return host;
}

HeadlessHost::~HeadlessHost() {
    scene_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void HeadlessHost::AfterFrame() { scene_->Observe(engine::Time::time); }

void HeadlessHost::DrawNow() {
    scene_->Prepare(engine::DrawList::Build(), engine::Time::time);
    scene_->Draw();
    SDL_RenderPresent(renderer_);
}

bool HeadlessHost::Screenshot(const std::string& file, std::string& error) {
    scene_->Prepare(engine::DrawList::Build(), engine::Time::time);
    scene_->Draw();
    return render::ScreenCapture::SavePng(renderer_, file, error);
}

}  // namespace window
