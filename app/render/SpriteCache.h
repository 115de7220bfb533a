#pragma once
// Pictures from the SVG files in the asset folder, rasterised at the size they are drawn and kept
// until the drawn size changes notably or they go unused. Large pictures can come progressively:
// a small preview at once, the full raster from a background thread a few frames later.
#include <SDL2/SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/render/RasterWorker.h"

namespace render {

struct SpriteRaster {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;              // the drawn size it was made for
    int textureWidth = 0, textureHeight = 0;  // its own pixels: fewer while it is a preview
    bool opaque = false;  // every pixel fully covered: can be copied without blending
    bool preview = false;
    uint64_t ticket = 0;
    SDL_Texture* incoming = nullptr; // the full raster, locked while the worker draws into it
    SDL_Texture* tinted = nullptr;  // an opaque picture with a tint baked in, drawn without colour work
    Uint32 tint = 0;
    int tintedWidth = 0;
    unsigned long long lastUse = 0;
};

class SpriteCache {
public:
    // Pictures of more pixels than this come progressively, when that is switched on.
    static constexpr int PROGRESSIVE_AREA = 200 * 1000;
    static constexpr int PREVIEW_AREA = 120 * 1000;

    SpriteCache(SDL_Renderer* renderer, std::filesystem::path assetDir);
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;
    ~SpriteCache();

    // A window wants the first frame soon; a screenshot wants every picture sharp at once.
    void SetProgressive(bool progressive) { progressive_ = progressive; }

    // The picture rasterised at about width × height pixels; null when there is no such picture
    // (logged once per id).
    SpriteRaster* Get(const std::string& id, int width, int height);
    // Width over height of the picture's own box; 0 when unknown.
    [[nodiscard]] float Aspect(const std::string& id);
    [[nodiscard]] bool Has(const std::string& id);

    // An opaque raster with the tint multiplied in once, so that drawing it is a plain copy or a
    // fade (a colour-modulated copy of a large picture is several times slower in software).
    SDL_Texture* Tinted(SpriteRaster& raster, Uint8 r, Uint8 g, Uint8 b);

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
    SpriteRaster Rasterise(const std::string& id, const Source& source, int width, int height);
    void Release(SpriteRaster& raster);
    // The full raster the worker has drawn into the raster's incoming texture, ready to draw; null
    // when it could not be drawn.
    SDL_Texture* TakeIncoming(SpriteRaster& raster, const RasterWorker::Result& result);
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
    size_t bytes_ = 0;
};

}  // namespace render
