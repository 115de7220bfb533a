#pragma once
// Pictures from the SVG files in the asset folder, rasterised at the size they are drawn and kept
// until the drawn size changes notably or they go unused.
#include <SDL2/SDL.h>

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace render {

struct SpriteRaster {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    bool opaque = false;  // every pixel fully covered: can be copied without blending
    unsigned long long lastUse = 0;
};

class SpriteCache {
public:
    SpriteCache(SDL_Renderer* renderer, std::filesystem::path assetDir);
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;
    ~SpriteCache();

    // The picture rasterised at about width × height pixels; null when there is no such picture
    // (logged once per id).
    const SpriteRaster* Get(const std::string& id, int width, int height);
    // Width over height of the picture's own box; 0 when unknown.
    [[nodiscard]] float Aspect(const std::string& id);
    [[nodiscard]] bool Has(const std::string& id);
    void EndFrame();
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

    SDL_Renderer* renderer_;
    std::filesystem::path assetDir_;
    std::unordered_map<std::string, Source> sources_;
    unsigned long long frame_ = 0;
    size_t bytes_ = 0;
};

}  // namespace render
