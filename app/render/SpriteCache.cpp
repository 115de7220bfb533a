/*
 * Turns SVG text into rasters held per picture id, one for each drawn size, and hands out pointers
 * into those lists. Get reuses a raster of nearly the right size or makes one; with progressive
 * on, a large one starts as a preview with a ticket, which StartDeferred sends to the worker and
 * Poll matches to its raster again. frame_ is the common clock: Get stamps lastUse with it, and
 * EndFrame advances it and releases what has aged. A pointer from Get holds only until the next
 * Get for that id or the next release.
 */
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

// Shared by the caches of the process. Only Rasterise adds to it, so a preview made later by Get
// is not counted.
std::atomic<long long> rasterisations{0};

constexpr float SIZE_TOLERANCE = 0.1f;
constexpr unsigned long long KEEP_FRAMES = 600;
// A limit on unused rasters rather than a hard cap: those drawn in the last frame stay even when
// they exceed it.
constexpr size_t BYTE_BUDGET = 48u << 20;
constexpr size_t UNUSED_BUDGET = 256u << 10; // rasters not drawn in the last frame
constexpr int MAX_SIDE = 4096;

// The viewBox of the root element: its width over its height.
float ViewBoxAspect(const std::string& svg) {
    // The search for the viewBox starts at the root tag, so text before it cannot match; without a
    // root, npos carries through to the 0 below.
    size_t root = svg.find("<svg");
    size_t box = root == std::string::npos ? root : svg.find("viewBox=\"", root);
    if (box == std::string::npos) return 0;
    float x = 0, y = 0, w = 0, h = 0;
    // The numbers may be parted by blanks or by commas: "0 0 200 100" and "0,0,200,100" both give
    // 2.
    if (std::sscanf(svg.c_str() + box + 9, "%f %f %f %f", &x, &y, &w, &h) != 4 &&
        std::sscanf(svg.c_str() + box + 9, "%f,%f,%f,%f", &x, &y, &w, &h) != 4)
        return 0;
    return h > 0 ? w / h : 0;
}

// Counts four bytes a pixel for either texture format: a 200 × 100 texture with a tinted copy is
// 160,000 bytes.
size_t Bytes(const SpriteRaster& r) {
    size_t pixels = size_t(r.textureWidth) * size_t(r.textureHeight) * 4;
    return (r.texture ? pixels : 0) + (r.tinted ? pixels : 0) + (r.runs ? r.runs->Bytes() : 0) +
           (r.tintedRuns ? r.tintedRuns->Bytes() : 0);
}

// Rows a texture is filled with from runs at a time.
constexpr int FILL_ROWS = 32;

// Black packs to 0, which is also the tint a fresh raster starts with, so users of the key must
// check that a tinted picture exists too.
Uint32 TintKey(Uint8 r, Uint8 g, Uint8 b) { return (Uint32(r) << 16) | (Uint32(g) << 8) | b; }

// The picture drawn at width × height, owned by the caller; null, logged, when its file cannot be read.
SDL_Surface* Drawn(const std::string& id, const std::string& svg, int width, int height) {
    std::string error;
    SDL_Surface* surface = RasterWorker::Rasterise(RasterWorker::Sized(svg, width, height), width, height, error);
    if (!surface) engine::Log::Warn("picture \"" + id + "\": cannot read its SVG: " + error);
    return surface;
}

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::filesystem::path assetDir)
    : renderer_(renderer), assetDir_(std::move(assetDir)) {}

SpriteCache::~SpriteCache() { Clear(); }

void SpriteCache::Clear() {
    worker_.reset();  // unfinished rasters are dropped with it
    // nextTicket_ is left running, so a ticket from before a Clear is not handed out again.
    pending_ = 0;
    deferred_.clear();
    for (auto& [id, source] : sources_)
        for (auto& r : source.rasters) Release(r);
    sources_.clear();
}

size_t SpriteCache::HeldBytes() const {
    size_t bytes = 0;
    for (const auto& [id, source] : sources_)
        for (const SpriteRaster& r : source.rasters) bytes += Bytes(r);
    return bytes;
}

long long SpriteCache::Rasterisations() { return rasterisations.load(); }

// A missing or empty file is stored as well, with found false, so the disk is read and the warning
// given once per id. The map does not move its elements, so the reference holds until Clear.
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

SpriteRaster* SpriteCache::Get(const std::string& id, int width, int height, bool visible) {
    if (width <= 0 || height <= 0) return nullptr;
    Source& source = Load(id);
    if (!source.found) return nullptr;
    // Clamped before the search, so requests beyond the limit find the raster made at the limit
    // instead of making another.
    width = std::min(width, MAX_SIDE);
    height = std::min(height, MAX_SIDE);
    for (auto& r : source.rasters) {
        // The slack is a tenth of the size asked for but at least 2 pixels: 300 accepts 270 to
        // 330, and 10 accepts 8 to 12. The first raster that fits is taken, not the nearest.
        bool close = std::abs(r.width - width) <= std::max(2.0f, SIZE_TOLERANCE * float(width)) &&
                     std::abs(r.height - height) <= std::max(2.0f, SIZE_TOLERANCE * float(height));
        if (close) {
            r.lastUse = frame_;
            // A picture first asked for while hidden got no preview; if it comes into view before
            // its full raster is done, it gets one now.
            if (!r.Drawable() && r.preview && visible) MakePreview(id, source, r);
            // A raster that could not be made stays in the list too, so the same size gives null
            // without another attempt while it is held.
            return r.Drawable() ? &r : nullptr;
        }
    }
    // a picture changing size (a banner growing, a caption shrinking) leaves a raster at every step:
    // those not drawn in the last frames go as the next one comes
    std::erase_if(source.rasters, [&](SpriteRaster& r) {
        // A raster last used in frame 10 stays through frame 12 and can go from 13 on. Previews
        // stay because a ticket is still out for them.
        if (r.lastUse + 2 >= frame_ || r.preview) return false;
        Release(r);
        return true;
    });
    SpriteRaster made = Rasterise(id, source, width, height, visible);
    made.lastUse = frame_;
    made_ = true;
    // Moving a raster copies its raw texture pointers, which is harmless since it has no
    // destructor and only Release destroys them. Growing the vector can move its neighbours, which
    // ends the life of pointers handed out earlier for this id.
    source.rasters.push_back(std::move(made));
    return source.rasters.back().Drawable() ? &source.rasters.back() : nullptr;
}

// The area decides the way: with progressive on, 600 × 400 (240,000) goes to the worker; 200 × 100
// (20,000) is offered to Keep as runs; 100 × 100 (10,000) becomes a plain texture.
SpriteRaster SpriteCache::Rasterise(const std::string& id, const Source& source, int width, int height, bool visible) {
    ++rasterisations;
    SpriteRaster out;
    out.width = width;
    out.height = height;
    // Get has limited both sides to MAX_SIDE, so the product is at most 16,777,216 and fits an
    // int.
    if (progressive_ && width * height > PROGRESSIVE_AREA) {
        // a preview only where it shows: a panel waiting off the output needs none
        if (visible && !MakePreview(id, source, out)) return out;
        if (!worker_) worker_ = std::make_unique<RasterWorker>();
        out.preview = true;
        // Tickets count from 1, as 0 marks a raster that never had one.
        out.ticket = nextTicket_++;
        // started with the next frame, once what the last screen left behind has gone
        deferred_.push_back(out.ticket);
        // Counted until Poll takes in the result, or StartDeferred finds the raster gone.
        ++pending_;
        return out;
    }
    SDL_Surface* surface = Drawn(id, source.svg, width, height);
    if (!surface) return out;
    if (width * height > RUNS_AREA) {
        auto runs = std::make_unique<RunPicture>(surface->w, surface->h);
        runs->AddRows(surface->pixels, surface->pitch, surface->h);
        runs->Trim();
        SDL_FreeSurface(surface);
        Keep(out, std::move(runs));
        return out;
    }
    KeepTexture(out, surface);
    return out;
}

// Scaling both sides by the square root of the area ratio keeps the shape: 800 × 600 is scaled by
// about 0.354 to 282 × 212. The raster's width and height stay at the drawn size, so Get goes on
// matching it.
bool SpriteCache::MakePreview(const std::string& id, const Source& source, SpriteRaster& raster) {
    float scale = std::sqrt(float(PREVIEW_AREA) / float(raster.width * raster.height));
    int w = std::max(1, int(float(raster.width) * scale)), h = std::max(1, int(float(raster.height) * scale));
    SDL_Surface* surface = Drawn(id, source.svg, w, h);
    if (!surface) return false;
    KeepTexture(raster, surface);
    return raster.texture != nullptr;
}

// The texture sizes are set even if no texture came of it, so ask Drawable, not the sizes, whether
// there is a picture.
void SpriteCache::KeepTexture(SpriteRaster& raster, SDL_Surface* surface) {
    raster.opaque = RasterWorker::FullyOpaque(surface);
    raster.texture = RasterWorker::TextureOf(renderer_, surface, raster.opaque);
    raster.textureWidth = surface->w;
    raster.textureHeight = surface->h;
    SDL_FreeSurface(surface);
}

// Rasters move within their vectors and may be released while the worker runs, so they are looked
// up by ticket instead of by a kept pointer. Null means the raster has gone.
SpriteRaster* SpriteCache::WithTicket(uint64_t ticket, const Source** source) {
    for (auto& [id, held] : sources_)
        for (auto& r : held.rasters)
            if (r.ticket == ticket) {
                if (source) *source = &held;
                return &r;
            }
    return nullptr;
}

// The raster must hold no texture on entry, as the pointer is overwritten. A 1000 × 500 picture
// takes 2,000,000 bytes as pixels, so it stays as runs up to 1,000,000; beyond that the runs fill
// a texture and are freed on return.
void SpriteCache::Keep(SpriteRaster& raster, std::unique_ptr<RunPicture> runs) {
    raster.opaque = runs->Opaque();
    raster.textureWidth = runs->Width();
    raster.textureHeight = runs->Height();
    // art with few flat areas would take more as runs than as pixels
    if (runs->Bytes() * 2 <= size_t(runs->Width()) * size_t(runs->Height()) * 4) {
        raster.runs = std::move(runs);
        return;
    }
    raster.texture = TextureOfRuns(*runs);
}

SDL_Texture* SpriteCache::TextureOfRuns(const RunPicture& runs) {
    // Both formats take 32 bits a pixel, so the same row buffer fills either.
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, runs.Opaque() ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888,
                          SDL_TEXTUREACCESS_STATIC, runs.Width(), runs.Height());
    if (!texture) {
        engine::Log::Warn(std::string("pictures: cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    // a few rows at a time: the whole picture never exists twice
    std::vector<uint32_t> rows(size_t(runs.Width()) * FILL_ROWS);
    for (int top = 0; top < runs.Height(); top += FILL_ROWS) {
        // The last band may be shorter: a height of 100 is filled as 32, 32, 32 and 4 rows.
        int n = std::min(FILL_ROWS, runs.Height() - top);
        runs.CopyRows(top, n, 0, runs.Width(), rows.data(), runs.Width() * 4);
        SDL_Rect band{0, top, runs.Width(), n};
        SDL_UpdateTexture(texture, &band, rows.data(), runs.Width() * 4);
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

// The runs are dropped only once the texture exists, so a failure leaves the raster as drawable as
// before. A frame that shares the runs keeps them alive through its own pointer.
bool SpriteCache::MakeTexture(SpriteRaster& raster) {
    if (!raster.texture && raster.runs) {
        raster.texture = TextureOfRuns(*raster.runs);
        if (!raster.texture) return false;
        raster.runs.reset();
        raster.tintedRuns.reset();
    }
    return raster.texture != nullptr;
}

// One tint is held at a time, so alternating two colours on one raster builds the runs anew at
// each call. The old runs are replaced, not altered, so a frame still drawing them is unaffected.
std::shared_ptr<const RunPicture> SpriteCache::TintedRuns(SpriteRaster& raster, Uint8 r, Uint8 g, Uint8 b) {
    if (!raster.runs) return nullptr;
    Uint32 key = TintKey(r, g, b);
    if (!raster.tintedRuns || raster.tint != key) {
        raster.tintedRuns = std::make_shared<const RunPicture>(raster.runs->Tinted(r, g, b));
        raster.tint = key;
    }
    return raster.tintedRuns;
}

// Needs worker_: both callers check it, and Rasterise creates it before queueing a ticket.
void SpriteCache::StartDeferred() {
    for (uint64_t ticket : deferred_) {
        const Source* source = nullptr;
        SpriteRaster* raster = WithTicket(ticket, &source);
        if (!raster) {
            --pending_; // let go of before it was started
            continue;
        }
        // width and height are the full drawn size; textureWidth and textureHeight still describe
        // the preview.
        worker_->SubmitRuns(ticket, source->svg, raster->width, raster->height);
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
        if (target && result.runs) {
            // Must come before Keep, which overwrites the texture pointer; it also drops a tint
            // baked from the preview.
            Release(*target);
            Keep(*target, std::move(result.runs));
            // From here on the raster can be trimmed like others, so made_ asks the next EndFrame
            // to look.
            target->preview = false;
            made_ = true;
            replaced = target->Drawable();
            generation_ += replaced;
        } else if (target) {
            if (!result.error.empty()) engine::Log::Warn("pictures: a full picture could not be made: " + result.error);
            target->preview = false; // the preview stays; it is not asked for again
        }
        if (result.surface) SDL_FreeSurface(result.surface);
    }
    return replaced;
}

void SpriteCache::Finish() {
    if (!worker_ || pending_ == 0) return;
    // Has to precede the wait, or tickets still queued here would not be among the work waited
    // for.
    StartDeferred();
    worker_->WaitIdle();
    Poll();
}

// Release runs inside the test because erasing a raster does not destroy its textures. The source
// stays even with no rasters left, so its SVG need not be read again.
template <typename Stale> void SpriteCache::ReleaseIf(Stale stale) {
    for (auto& [id, source] : sources_)
        std::erase_if(source.rasters, [&](SpriteRaster& r) {
            if (!stale(r)) return false;
            Release(r);
            return true;
        });
}

void SpriteCache::ReleaseUnused() {
    // Counts on EndFrame having advanced frame_: at 11, rasters stamped 10 stay and those stamped
    // 9 go. Previews go too; their tickets then find no raster and are settled in StartDeferred or
    // Poll.
    ReleaseIf([&](const SpriteRaster& r) { return r.lastUse + 1 < frame_; });
}

// Size, ticket and lastUse survive, which lets Poll refill the same raster.
void SpriteCache::Release(SpriteRaster& r) {
    if (r.texture) SDL_DestroyTexture(r.texture);
    if (r.tinted) SDL_DestroyTexture(r.tinted);
    r.texture = r.tinted = nullptr;
    r.runs.reset();
    r.tintedRuns.reset();
}

// Needs raster.texture, and an opaque picture, since the target format has no alpha. If only the
// colour changed, the existing target is painted over instead of made anew.
SDL_Texture* SpriteCache::Tinted(SpriteRaster& raster, Uint8 r, Uint8 g, Uint8 b) {
    Uint32 key = TintKey(r, g, b);
    if (raster.tinted && raster.tint == key && raster.tintedWidth == raster.textureWidth) return raster.tinted;
    if (!raster.tinted || raster.tintedWidth != raster.textureWidth) {
        if (raster.tinted) SDL_DestroyTexture(raster.tinted);
        raster.tinted = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, raster.textureWidth,
                                          raster.textureHeight);
        raster.tintedWidth = raster.textureWidth;
        if (!raster.tinted) return nullptr;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_Rect clip;
    // The rectangle comes back empty when clipping is off, so the flag below is needed to restore
    // "no clip" rather than an empty one.
    SDL_RenderGetClipRect(renderer_, &clip);
    bool clipped = SDL_RenderIsClipEnabled(renderer_);
    SDL_SetRenderTarget(renderer_, raster.tinted);
    // With blending off and full alpha the tinted pixels replace whatever an earlier tint left in
    // the target.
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

void SpriteCache::TrimUnused() {
    made_ = false;
    unused_.clear();
    // a preview waiting for its full picture is kept: the worker's answer finds it by its ticket
    for (const auto& [id, source] : sources_)
        for (const SpriteRaster& r : source.rasters)
            if (r.lastUse + 1 < frame_ && !r.preview) unused_.push_back({r.lastUse, Bytes(r)});
    unsigned long long keepFrom = KeepUnusedFrom(unused_, UNUSED_BUDGET);
    if (keepFrom == 0) return;
    // Tests only the age, so rasters drawn in the last frame stay as long as keepFrom is no later
    // than that frame.
    ReleaseIf([&](const SpriteRaster& r) { return r.lastUse < keepFrom && !r.preview; });
}

// Once frame_ has advanced, the frame just drawn is frame_ - 1. The size is measured after the
// trim, which may already have brought it under budget. Otherwise old rasters are swept every 60
// frames: one last drawn in frame 100 is due from 701 and goes at 720.
void SpriteCache::EndFrame() {
    ++frame_;
    if (made_) TrimUnused();
    bool overBudget = HeldBytes() > BYTE_BUDGET;
    if (frame_ % 60 != 0 && !overBudget) return;
    ReleaseIf([&](const SpriteRaster& r) {
        return r.lastUse + KEEP_FRAMES < frame_ || (overBudget && r.lastUse + 1 < frame_);
    });
}

}  // namespace render
