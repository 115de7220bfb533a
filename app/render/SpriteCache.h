#pragma once
// Pictures from the SVG files in the asset folder, rasterised at the size they are drawn and kept
// until the drawn size changes notably or they go unused. Large pictures are kept as runs of equal
// pixels, and can come progressively: a small preview at once, the full picture from a background
// thread a few frames later.
#include <SDL2/SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/render/RasterWorker.h"
#include "app/render/RunPicture.h"
#include "app/render/UnusedRasters.h"

namespace render {

struct SpriteRaster {
    SDL_Texture* texture = nullptr;         // null when it is kept as runs
    std::shared_ptr<const RunPicture> runs; // a large picture at its full size; shared with the frame drawing it
    int width = 0, height = 0;              // the drawn size it was made for
    int textureWidth = 0, textureHeight = 0;  // its own pixels: fewer while it is a preview
    bool opaque = false;  // every pixel fully covered: can be copied without blending
    bool preview = false;
    uint64_t ticket = 0;
    SDL_Texture* tinted = nullptr;  // an opaque picture with a tint baked in, drawn without colour work
    std::shared_ptr<const RunPicture> tintedRuns; // the same for runs
    Uint32 tint = 0;
    int tintedWidth = 0;
    unsigned long long lastUse = 0;

    // Holds something to draw.
    [[nodiscard]] bool Drawable() const { return texture || runs; }
};

class SpriteCache {
public:
    // Pictures of more pixels than this come progressively, when that is switched on.
    static constexpr int PROGRESSIVE_AREA = 200 * 1000;
    static constexpr int PREVIEW_AREA = 60 * 1000;
    // Pictures of more pixels than this are kept as runs where that is notably smaller.
    static constexpr int RUNS_AREA = 16 * 1024;

    SpriteCache(SDL_Renderer* renderer, std::filesystem::path assetDir);
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;
    ~SpriteCache();

    // A window wants the first frame soon; a screenshot wants every picture sharp at once.
    void SetProgressive(bool progressive) { progressive_ = progressive; }

    // The picture rasterised at about width × height pixels; null when there is no such picture
    // (logged once per id), or while a large one not visible yet is still being made.
    SpriteRaster* Get(const std::string& id, int width, int height, bool visible = true);
    // Width over height of the picture's own box; 0 when unknown.
    [[nodiscard]] float Aspect(const std::string& id);
    [[nodiscard]] bool Has(const std::string& id);

    // An opaque raster with the tint multiplied in once, so that drawing it is a plain copy or a
    // fade (a colour-modulated copy of a large picture is several times slower in software).
    SDL_Texture* Tinted(SpriteRaster& raster, Uint8 r, Uint8 g, Uint8 b);
    // The same for a picture kept as runs.
    std::shared_ptr<const RunPicture> TintedRuns(SpriteRaster& raster, Uint8 r, Uint8 g, Uint8 b);
    // Turns a picture kept as runs into a texture, for copies the runs cannot serve (stretched, turned,
    // mirrored); false when it cannot be made.
    bool MakeTexture(SpriteRaster& raster);
    // What the rasters held take, in bytes.
    [[nodiscard]] size_t HeldBytes() const;

    // Takes in the full rasters finished since the last call; true when one replaced a preview.
    bool Poll();
    // Waits for every full raster asked for, then takes them in.
    void Finish();
    // Full rasters are still being made.
    [[nodiscard]] bool Pending() const { return pending_ > 0; }
    // Counts previews replaced by their full rasters: a frame drawn before and after differs.
    [[nodiscard]] uint64_t Generation() const { return generation_; }
    void EndFrame();
    // Lets go of every raster the frame just drawn did not use: what a screen left behind when another
    // took its place.
    void ReleaseUnused();
    void Clear();

    [[nodiscard]] static long long Rasterisations();
    [[nodiscard]] const std::filesystem::path& AssetDir() const { return assetDir_; }

private:
    struct Source {
        bool found = false;
        std::string svg;
        float aspect = 0;
        std::vector<SpriteRaster> rasters;
    };
    Source& Load(const std::string& id);
    SpriteRaster Rasterise(const std::string& id, const Source& source, int width, int height, bool visible);
    // The small picture shown while the full one is made; false when it cannot be read.
    bool MakePreview(const std::string& id, const Source& source, SpriteRaster& raster);
    // Makes the surface the raster's texture, and frees it.
    void KeepTexture(SpriteRaster& raster, SDL_Surface* surface);
    void Release(SpriteRaster& raster);
    // Releases and drops every raster stale says is stale.
    template <typename Stale> void ReleaseIf(Stale stale);
    void TrimUnused();
    // Keeps the picture as runs when they are notably smaller than its pixels, else as a texture.
    void Keep(SpriteRaster& raster, std::unique_ptr<RunPicture> runs);
    SDL_Texture* TextureOfRuns(const RunPicture& runs);
    SpriteRaster* WithTicket(uint64_t ticket, const Source** source);
    // Sends the full rasters asked for in the last frame to the worker.
    void StartDeferred();

    SDL_Renderer* renderer_;
    std::filesystem::path assetDir_;
    std::unordered_map<std::string, Source> sources_;
    std::unique_ptr<RasterWorker> worker_;
    bool progressive_ = false;
    int pending_ = 0;
    std::vector<uint64_t> deferred_; // full rasters not yet sent to the worker
    uint64_t generation_ = 0;
    uint64_t nextTicket_ = 1;
    unsigned long long frame_ = 0;
    bool made_ = false; // a raster was made since the last trim
    std::vector<UnusedRaster> unused_;
};

}  // namespace render
