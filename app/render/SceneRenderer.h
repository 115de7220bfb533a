#pragma once
// Draws the object tree's draw list into an SDL renderer, letterboxed to the output, with the
// pictures, texts and animator looks of the game; and tells whether a frame differs from the last.
#include <SDL2/SDL.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "app/render/FontLibrary.h"
#include "app/render/RichTextPainter.h"
#include "app/render/SdlRect.h"
#include "app/render/SpriteCache.h"
#include "app/render/TextCache.h"
#include "app/render/TiltCache.h"
#include "engine/ui/DrawList.h"
#include "scenes/AnimatorLooks.h"

namespace render {

class SceneRenderer {
public:
    SceneRenderer(SDL_Renderer* renderer, std::filesystem::path assetDir);
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;
    ~SceneRenderer();

    // The output's pixel size; the logical screen is engine::Screen's.
    void SetOutputSize(int width, int height);
    // The surface a software renderer made on a surface draws into, so that large pictures kept as runs
    // can be written into it directly (a window's surface is found without it). Null: drawn through a texture.
    void SetOutputSurface(SDL_Surface* surface) { outputSurface_ = surface; }
    [[nodiscard]] const engine::Letterbox& View() const { return view_; }

    // Takes the frame to draw at game time now and returns its signature: equal signatures draw equal pixels.
    uint64_t Prepare(const std::vector<engine::DrawItem>& items, double now);
    // Keeps track of the animators on a frame that is not drawn, so that looks that start when a
    // trigger fires start on time in the next frame drawn.
    void Observe(double now) { looks_.BeginFrame(now); }
    // Whether the prepared frame moves by itself (an animator look in motion, or a large picture
    // still coming in sharp).
    [[nodiscard]] bool Moving() const { return moving_ || sprites_.Pending(); }
    // Large pictures first drawn from a small preview, sharpened a few frames later (a window).
    void SetProgressive(bool progressive) { sprites_.SetProgressive(progressive); }
    // Draws the prepared frame. On a software renderer, whose output keeps its pixels, only what changed since
    // the last frame drawn is drawn again.
    void Draw();
    // The output's pixels no longer show the last frame drawn (a new surface, a caller's own drawing): the next
    // frame is drawn whole.
    void Invalidate() { shownValid_ = false; }
    // Turns drawing only what changed on or off (off: every frame drawn whole).
    void SetCaching(bool on);
    // What the last Draw touched, in output pixels: the whole output when it drew everything.
    [[nodiscard]] const std::vector<SDL_Rect>& Changed() const { return changed_; }
    [[nodiscard]] bool DrewWhole() const { return fullFrame_; }

    // Where the last frame drawn put one of its items, in output pixels (y down).
    struct Placement {
        const engine::DrawItem* item = nullptr;
        SDL_FRect box{}; // the picture, or the text's lines; empty when it drew nothing
        SDL_FRect ink{}; // a text's letters alone; the box for anything else
    };
    // The last frame drawn, back to front; good until the next Prepare.
    [[nodiscard]] std::vector<Placement> Placements() const;

    [[nodiscard]] TextCache& Texts() { return texts_; }
    [[nodiscard]] SpriteCache& Sprites() { return sprites_; }
    [[nodiscard]] const TiltCache& Tilts() const { return tilts_; }

    // The asset folder, found as the scenes find their data files.
    [[nodiscard]] static std::filesystem::path DefaultAssetDir();

private:
    // One picture or text as it is copied to the output.
    struct Blit {
        SDL_Texture* texture = nullptr;         // null, with no runs either: nothing to draw
        std::shared_ptr<const RunPicture> runs; // a picture copied at its own size, source.w columns
        SDL_Rect source{};
        bool wholeSource = true;
        SDL_FRect target{};
        float rotation = 0; // degrees, counter-clockwise
        bool ownCentre = false;
        SDL_FPoint centre{};
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        Uint8 r = 255, g = 255, b = 255, a = 255;
        SDL_Rect bounds{}; // the output pixels it can touch
        SDL_FRect ink{};   // a text's letters, unturned
    };
    [[nodiscard]] Blit PlanImage(const engine::DrawItem& item, const Look& look);
    [[nodiscard]] Blit PlanText(const engine::DrawItem& item, const Look& look);
    // Fills changed_ with what differs from the frame on the output; false: draw it all.
    [[nodiscard]] bool FindChanges(const SDL_Rect& clip);
    void DrawIn(const SDL_Rect& rect, bool onlyCrossing);
    void DrawRuns(const Blit& blit, const SDL_Rect& rect);
    // The blit's picture turned by its slight tilt, kept; null for other turns.
    [[nodiscard]] const TiltCache::Tilted* Tilt(const engine::GameObject* object, const Blit& b,
                                                const SDL_Rect* source);
    // The output's own pixels, when they can be written directly.
    [[nodiscard]] SDL_Surface* DirectOutput() const;
    // A streaming texture at least width pixels wide, for runs that cannot be written directly.
    [[nodiscard]] SDL_Texture* Strip(bool opaque, int width);

    SDL_Renderer* renderer_;
    FontLibrary fonts_;
    SpriteCache sprites_;
    TextCache texts_;
    RichTextPainter richTexts_;
    TiltCache tilts_;
    uint64_t tiltGeneration_ = 0;
    AnimatorLooks looks_;
    engine::Letterbox view_;
    SDL_Texture* white_ = nullptr;  // a plain rectangle is this pixel stretched and tinted
    bool software_ = false;
    SDL_Surface* outputSurface_ = nullptr;
    SDL_Texture* strips_[2] = {nullptr, nullptr}; // with alpha and without
    int stripWidths_[2] = {0, 0};
    std::vector<engine::DrawItem> items_;
    std::vector<Look> itemLooks_;
    bool moving_ = false;
    double now_ = 0;

    // This frame's items, by object and kind, with what each looks like.
    std::vector<uint64_t> itemKeys_;
    std::vector<uint64_t> itemHashes_;
    std::vector<Blit> blits_;
    // The frame on the output, kept to find what the next one changes.
    bool caching_ = false;
    bool shownValid_ = false;
    uint64_t shownGeneration_ = 0;
    std::vector<uint64_t> shownKeys_;
    std::vector<uint64_t> shownHashes_;
    std::vector<SDL_Rect> shownBounds_;
    std::vector<bool> shownRich_;
    std::vector<std::pair<uint64_t, uint32_t>> shownOrder_, newOrder_;
    std::vector<int> matched_;
    std::vector<SDL_Rect> changed_;
    std::vector<std::pair<int, int>> spans_; // columns of a rectangle that pictures hide whole
    bool fullFrame_ = true;
};

}  // namespace render
