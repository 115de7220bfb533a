#include "app/render/SpriteCache.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/services/Log.h"

namespace render {

namespace {

std::atomic<long long> rasterisations{0};

constexpr float SIZE_TOLERANCE = 0.1f;
constexpr unsigned long long KEEP_FRAMES = 600;
constexpr size_t BYTE_BUDGET = 48u << 20;
constexpr int MAX_SIDE = 4096;

// The viewBox of the root element: its width over its height.
float ViewBoxAspect(const std::string& svg) {
    size_t root = svg.find("<svg");
    size_t box = root == std::string::npos ? root : svg.find("viewBox=\"", root);
    if (box == std::string::npos) return 0;
    float x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(svg.c_str() + box + 9, "%f %f %f %f", &x, &y, &w, &h) != 4 &&
        std::sscanf(svg.c_str() + box + 9, "%f,%f,%f,%f", &x, &y, &w, &h) != 4)
        return 0;
    return h > 0 ? w / h : 0;
}

size_t Bytes(const SpriteRaster& r) { return size_t(r.textureWidth) * size_t(r.textureHeight) * 4; }

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::filesystem::path assetDir)
    : renderer_(renderer), assetDir_(std::move(assetDir)) {}

SpriteCache::~SpriteCache() { Clear(); }

void SpriteCache::Clear() {
    worker_.reset();  // unfinished rasters are dropped with it
    pending_ = 0;
    deferred_.clear();
    for (auto& [id, source] : sources_)
        for (auto& r : source.rasters) Release(r);
    sources_.clear();
    bytes_ = 0;
}

long long SpriteCache::Rasterisations() { return rasterisations.load(); }

SpriteCache::Source& SpriteCache::Load(const std::string& id) {
    auto it = sources_.find(id);
    if (it != sources_.end()) return it->second;
    Source source;
    std::filesystem::path file = assetDir_ / (id + ".svg");
    std::ifstream in(file, std::ios::binary);
    if (in) {
        std::ostringstream text;
        text << in.rdbuf();
        source.svg = text.str();
        source.found = !source.svg.empty();
        source.aspect = ViewBoxAspect(source.svg);
    }
    if (!source.found) engine::Log::Warn("picture \"" + id + "\": no " + file.string() + "; drawn as a plain rectangle");
    return sources_.emplace(id, std::move(source)).first->second;
}

bool SpriteCache::Has(const std::string& id) { return Load(id).found; }

float SpriteCache::Aspect(const std::string& id) { return Load(id).aspect; }

SpriteRaster* SpriteCache::Get(const std::string& id, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    Source& source = Load(id);
    if (!source.found) return nullptr;
    width = std::min(width, MAX_SIDE);
    height = std::min(height, MAX_SIDE);
    for (auto& r : source.rasters) {
        bool close = std::abs(r.width - width) <= std::max(2.0f, SIZE_TOLERANCE * float(width)) &&
                     std::abs(r.height - height) <= std::max(2.0f, SIZE_TOLERANCE * float(height));
        if (close) {
            r.lastUse = frame_;
            return r.texture ? &r : nullptr;
        }
    }
    SpriteRaster made = Rasterise(id, source, width, height);
    made.lastUse = frame_;
    bytes_ += Bytes(made);
    source.rasters.push_back(made);
    return source.rasters.back().texture ? &source.rasters.back() : nullptr;
}

SpriteRaster SpriteCache::Rasterise(const std::string& id, const Source& source, int width, int height) {
    ++rasterisations;
    SpriteRaster out;
    out.width = width;
    out.height = height;
    int rasterWidth = width, rasterHeight = height;
    bool progressive = progressive_ && width * height > PROGRESSIVE_AREA;
    if (progressive) {
        float scale = std::sqrt(float(PREVIEW_AREA) / float(width * height));
        rasterWidth = std::max(1, int(float(width) * scale));
        rasterHeight = std::max(1, int(float(height) * scale));
    }
    std::string error;
    SDL_Surface* surface = RasterWorker::Rasterise(RasterWorker::Sized(source.svg, rasterWidth, rasterHeight),
                                                   rasterWidth, rasterHeight, error);
    if (!surface) {
        engine::Log::Warn("picture \"" + id + "\": cannot read its SVG: " + error);
        return out;
    }
    out.opaque = RasterWorker::FullyOpaque(surface);
    out.texture = RasterWorker::TextureOf(renderer_, surface, out.opaque);
    out.textureWidth = surface->w;
    out.textureHeight = surface->h;
    SDL_FreeSurface(surface);
    if (progressive && out.texture) {
        if (!worker_) worker_ = std::make_unique<RasterWorker>();
        out.preview = true;
        out.ticket = nextTicket_++;
        // started with the next frame, once what the last screen left behind has gone
        deferred_.push_back(out.ticket);
        ++pending_;
    }
    return out;
}

SpriteRaster* SpriteCache::WithTicket(uint64_t ticket, const Source** source) {
    for (auto& [id, held] : sources_)
        for (auto& r : held.rasters)
            if (r.ticket == ticket) {
                if (source) *source = &held;
                return &r;
            }
    return nullptr;
}

void SpriteCache::StartDeferred() {
    for (uint64_t ticket : deferred_) {
        const Source* source = nullptr;
        SpriteRaster* raster = WithTicket(ticket, &source);
        if (!raster) {
            --pending_; // let go of before it was started
            continue;
        }
        // the full raster is drawn straight into its own texture, so that it never exists twice; the
        // texture takes the preview's kind, opaque or not
        SDL_Texture* full =
            SDL_CreateTexture(renderer_, raster->opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888,
                              SDL_TEXTUREACCESS_STREAMING, raster->width, raster->height);
        void* pixels = nullptr;
        int pitch = 0;
        if (full && SDL_LockTexture(full, nullptr, &pixels, &pitch) == 0) {
            raster->incoming = full;
            worker_->SubmitInto(ticket, source->svg, raster->width, raster->height, pixels, pitch);
        } else {
            if (full) SDL_DestroyTexture(full);
            worker_->Submit(ticket, RasterWorker::Sized(source->svg, raster->width, raster->height), raster->width,
                            raster->height);
        }
    }
    deferred_.clear();
}

bool SpriteCache::Poll() {
    if (!worker_ || pending_ == 0) return false;
    StartDeferred();
    bool replaced = false;
    for (RasterWorker::Result& result : worker_->TakeFinished()) {
        --pending_;
        SpriteRaster* target = WithTicket(result.ticket, nullptr);
        SDL_Texture* texture = target && result.surface ? RasterWorker::TextureOf(renderer_, result.surface, result.opaque) : nullptr;
        if (target && target->incoming) texture = TakeIncoming(*target, result);
        if (texture) {
            Release(*target);
            target->tinted = nullptr;
            target->texture = texture;
            SDL_QueryTexture(texture, nullptr, nullptr, &target->textureWidth, &target->textureHeight);
            target->opaque = result.opaque;
            target->preview = false;
            bytes_ += Bytes(*target);
            replaced = true;
            ++generation_;
        } else if (target) {
            target->preview = false;  // the preview stays; it is not asked for again
        }
        if (result.surface) SDL_FreeSurface(result.surface);
    }
    return replaced;
}

void SpriteCache::Finish() {
    if (!worker_ || pending_ == 0) return;
    StartDeferred();
    worker_->WaitIdle();
    Poll();
}

SDL_Texture* SpriteCache::TakeIncoming(SpriteRaster& raster, const RasterWorker::Result& result) {
    SDL_Texture* texture = std::exchange(raster.incoming, nullptr);
    if (!result.drawn) {
        SDL_UnlockTexture(texture);
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    Uint32 format = 0;
    SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
    if (format == SDL_PIXELFORMAT_RGB888 && !result.opaque) {
        // the preview covered every pixel, the full picture does not: it needs its alpha after all
        void* pixels = nullptr;
        int pitch = 0, w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        SDL_Texture* blended = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        SDL_UnlockTexture(texture);
        if (blended && SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0)
            SDL_UpdateTexture(blended, nullptr, pixels, pitch);
        SDL_UnlockTexture(texture);
        SDL_DestroyTexture(texture);
        texture = blended;
        if (!texture) return nullptr;
    } else {
        SDL_UnlockTexture(texture);
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

void SpriteCache::ReleaseUnused() {
    for (auto& [id, source] : sources_)
        std::erase_if(source.rasters, [&](SpriteRaster& r) {
            if (r.lastUse + 1 >= frame_ || r.incoming) return false;
            Release(r);
            return true;
        });
}

void SpriteCache::Release(SpriteRaster& r) {
    if (r.incoming) {
        SDL_UnlockTexture(r.incoming);
        SDL_DestroyTexture(r.incoming); // counted only once it is in
        r.incoming = nullptr;
    }
    if (r.texture) SDL_DestroyTexture(r.texture);
    if (r.tinted) SDL_DestroyTexture(r.tinted);
    bytes_ -= std::min(bytes_, Bytes(r) * (r.tinted ? 2 : 1));
    r.texture = r.tinted = nullptr;
}

SDL_Texture* SpriteCache::Tinted(SpriteRaster& raster, Uint8 r, Uint8 g, Uint8 b) {
    Uint32 key = (Uint32(r) << 16) | (Uint32(g) << 8) | b;
    if (raster.tinted && raster.tint == key && raster.tintedWidth == raster.textureWidth) return raster.tinted;
    if (!raster.tinted || raster.tintedWidth != raster.textureWidth) {
        if (raster.tinted) SDL_DestroyTexture(raster.tinted);
        else bytes_ += Bytes(raster);
        raster.tinted = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, raster.textureWidth,
                                          raster.textureHeight);
        raster.tintedWidth = raster.textureWidth;
        if (!raster.tinted) {
            bytes_ -= std::min(bytes_, Bytes(raster));
            return nullptr;
        }
    }
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    bool clipped = SDL_RenderIsClipEnabled(renderer_);
    SDL_SetRenderTarget(renderer_, raster.tinted);
    SDL_SetTextureBlendMode(raster.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(raster.texture, r, g, b);
    SDL_SetTextureAlphaMod(raster.texture, 255);
    SDL_RenderCopy(renderer_, raster.texture, nullptr, nullptr);
    SDL_SetTextureColorMod(raster.texture, 255, 255, 255);
    SDL_SetRenderTarget(renderer_, previous);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    raster.tint = key;
    return raster.tinted;
}

void SpriteCache::EndFrame() {
    ++frame_;
    bool overBudget = bytes_ > BYTE_BUDGET;
    if (frame_ % 60 != 0 && !overBudget) return;
    for (auto& [id, source] : sources_) {
        std::erase_if(source.rasters, [&](SpriteRaster& r) {
            // one being drawn into by the worker stays until it is in
            bool stale = !r.incoming && (r.lastUse + KEEP_FRAMES < frame_ || (overBudget && r.lastUse + 1 < frame_));
            if (!stale) return false;
            Release(r);
            return true;
        });
    }
}

}  // namespace render
