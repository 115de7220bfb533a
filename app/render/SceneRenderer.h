#pragma once
// Draws the object tree's draw list into an SDL renderer, letterboxed to the output, with the
// pictures, texts and animator looks of the game; and tells whether a frame differs from the last.
#include <SDL2/SDL.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "app/render/AnimatorLooks.h"
#include "app/render/FontLibrary.h"
#include "app/render/Letterbox.h"
#include "app/render/RichTextPainter.h"
#include "app/render/SpriteCache.h"
#include "app/render/TextCache.h"
#include "engine/ui/DrawList.h"

namespace render {

class SceneRenderer {
public:
    SceneRenderer(SDL_Renderer* renderer, std::filesystem::path assetDir);
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;
    ~SceneRenderer();

    // The output's pixel size; the logical screen is engine::Screen's.
    void SetOutputSize(int width, int height);
    [[nodiscard]] const Letterbox& View() const { return view_; }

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
    // Clears the output and draws the prepared frame.
    void Draw();

    [[nodiscard]] TextCache& Texts() { return texts_; }
    [[nodiscard]] SpriteCache& Sprites() { return sprites_; }

    // The asset folder: DICESIEGE_ASSETS, else the one the build was made from.
    [[nodiscard]] static std::filesystem::path DefaultAssetDir();

private:
    void DrawImage(const engine::DrawItem& item, const Look& look);
    void DrawText(const engine::DrawItem& item, const Look& look);
    void Blit(SDL_Texture* texture, const SDL_Rect* source, SDL_FRect target, float rotation, bool flipX = false);

    SDL_Renderer* renderer_;
    FontLibrary fonts_;
    SpriteCache sprites_;
    TextCache texts_;
    RichTextPainter richTexts_;
    AnimatorLooks looks_;
    Letterbox view_;
    SDL_Texture* white_ = nullptr;  // a plain rectangle is this pixel stretched and tinted
    std::vector<engine::DrawItem> items_;
    std::vector<Look> itemLooks_;
    bool moving_ = false;
    double now_ = 0;
};

}  // namespace render
