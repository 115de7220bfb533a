#include "app/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#ifndef DICESIEGE_ASSET_DIR
#define DICESIEGE_ASSET_DIR "assets"
#endif

namespace render {

namespace {

constexpr SDL_Color BAR_COLOUR{0, 0, 0, 255};
constexpr SDL_Color STAGE_COLOUR{28, 26, 36, 255};
// Opaque pictures this large get their tint baked in rather than applied on every copy.
constexpr int BAKE_AREA = 64 * 1024;

struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* data, size_t n) {
        auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    }
    void Int(long long v) { Bytes(&v, sizeof v); }
    void Real(float v, float unit) { Int(std::lround(v / unit)); }
    void Text(const std::string& s) {
        Int(static_cast<long long>(s.size()));
        Bytes(s.data(), s.size());
    }
    void Colour(const engine::Color& c) {
        Real(c.r, 1 / 255.0f);
        Real(c.g, 1 / 255.0f);
        Real(c.b, 1 / 255.0f);
    }
};

Uint8 Channel(float v) { return Uint8(std::clamp(std::lround(v * 255), 0L, 255L)); }

SDL_FRect ScaledAbout(SDL_FRect r, float scale) {
    if (scale == 1) return r;
    float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    return {cx - r.w * scale / 2, cy - r.h * scale / 2, r.w * scale, r.h * scale};
}

enum class Row { Upper, Middle, Lower };
enum class Column { Left, Center, Right };

Row RowOf(engine::TextAlign a) {
    using engine::TextAlign;
    if (a == TextAlign::UpperLeft || a == TextAlign::UpperCenter || a == TextAlign::UpperRight) return Row::Upper;
    if (a == TextAlign::LowerLeft || a == TextAlign::LowerCenter || a == TextAlign::LowerRight) return Row::Lower;
    return Row::Middle;
}

Column ColumnOf(engine::TextAlign a) {
    using engine::TextAlign;
    if (a == TextAlign::UpperLeft || a == TextAlign::MiddleLeft || a == TextAlign::LowerLeft) return Column::Left;
    if (a == TextAlign::UpperRight || a == TextAlign::MiddleRight || a == TextAlign::LowerRight) return Column::Right;
    return Column::Center;
}

}  // namespace

std::filesystem::path SceneRenderer::DefaultAssetDir() {
    if (const char* set = std::getenv("DICESIEGE_ASSETS"); set && *set) return set;
    std::error_code ec;
    if (std::filesystem::is_directory(DICESIEGE_ASSET_DIR, ec)) return DICESIEGE_ASSET_DIR;
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::path beside = std::filesystem::path(base) / "assets";
        SDL_free(base);
        if (std::filesystem::is_directory(beside, ec)) return beside;
    }
    return DICESIEGE_ASSET_DIR;
}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, std::filesystem::path assetDir)
    : renderer_(renderer),
      sprites_(renderer, std::move(assetDir)),
      texts_(renderer, fonts_),
      richTexts_(renderer, fonts_) {
    SDL_Surface* pixel = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    if (pixel) {
        SDL_FillRect(pixel, nullptr, 0xFFFFFFFF);
        white_ = SDL_CreateTextureFromSurface(renderer_, pixel);
        SDL_FreeSurface(pixel);
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SetOutputSize(w, h);
}

SceneRenderer::~SceneRenderer() {
    texts_.Clear();
    richTexts_.Clear();
    sprites_.Clear();
    if (white_) SDL_DestroyTexture(white_);
}

void SceneRenderer::SetOutputSize(int width, int height) {
    float before = view_.Scale();
    view_ = Letterbox(width, height, engine::Screen::width, engine::Screen::height);
    if (std::abs(view_.Scale() - before) > 0.01f) {
        // everything is drawn at new sizes: the old rasters would only take memory until they age out
        sprites_.Clear();
        texts_.Clear();
        richTexts_.Clear();
    }
}

uint64_t SceneRenderer::Prepare(const std::vector<engine::DrawItem>& items, double now) {
    items_ = items; // kept for Draw: the list is made again on the next touch
    now_ = now;
    sprites_.Poll();
    looks_.BeginFrame(now);
    itemLooks_.clear();
    itemLooks_.reserve(items_.size());
    moving_ = false;
    Hasher h;
    h.Int(static_cast<long long>(sprites_.Generation()));
    h.Int(view_.OutputWidth());
    h.Int(view_.OutputHeight());
    h.Int(engine::Screen::width);
    h.Int(engine::Screen::height);
    for (const engine::DrawItem& item : items_) {
        Look look = looks_.LookOf(item);
        moving_ = moving_ || look.moving;
        h.Int((static_cast<long long>(item.object->Id().generation) << 32) | item.object->Id().index);
        h.Real(item.rect.x, 0.25f);
        h.Real(item.rect.y, 0.25f);
        h.Real(item.rect.w, 0.25f);
        h.Real(item.rect.h, 0.25f);
        h.Real(item.rotation, 0.05f);
        h.Real(item.alpha, 1 / 255.0f);
        if (const engine::Image* image = item.image) {
            h.Int(1);
            h.Text(image->ShownSprite());
            h.Colour(image->color);
            h.Int(image->preserveAspect);
            h.Real(image->fillAmount, 0.001f);
        } else if (const engine::Text* text = item.text) {
            h.Int(2);
            h.Text(text->text);
            h.Text(text->font);
            h.Colour(text->color);
            h.Int(text->fontSize);
            h.Real(text->lineSpacing, 0.01f);
            h.Int(int(text->alignment));
            h.Int(text->bold);
            h.Real(item.pixelScale, 0.001f);
        } else if (item.richText) {
            h.Int(3);
            h.Int(static_cast<long long>(RichTextPainter::Signature(item, now, moving_)));
        }
        h.Int(item.flipX);
        h.Text(look.sprite ? *look.sprite : std::string());
        h.Real(look.scale, 0.001f);
        h.Real(look.alpha, 1 / 255.0f);
        if (look.ownAlpha) h.Real(engine::CanvasGroup::EffectiveAlpha(item.object), 1 / 255.0f);
        h.Real(look.rotation, 0.05f);
        h.Int(look.phase);
        itemLooks_.push_back(look);
    }
    return h.h;
}

void SceneRenderer::Draw() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, BAR_COLOUR.r, BAR_COLOUR.g, BAR_COLOUR.b, BAR_COLOUR.a);
    SDL_RenderClear(renderer_);
    SDL_FRect area = view_.Area();
    // only the pixels the stage covers whole: its last column and row may be cut by the scale
    SDL_Rect clip{int(area.x), int(area.y), int(std::floor(area.w + 1e-3f)), int(std::floor(area.h + 1e-3f))};
    SDL_SetRenderDrawColor(renderer_, STAGE_COLOUR.r, STAGE_COLOUR.g, STAGE_COLOUR.b, STAGE_COLOUR.a);
    SDL_RenderFillRect(renderer_, &clip);
    SDL_RenderSetClipRect(renderer_, &clip);
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].image) DrawImage(items_[i], itemLooks_[i]);
        else if (items_[i].text) DrawText(items_[i], itemLooks_[i]);
        else if (items_[i].richText)
            richTexts_.Draw(items_[i], view_.ToPixels(items_[i].rect), items_[i].alpha * itemLooks_[i].alpha, now_);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    texts_.EndFrame();
    richTexts_.EndFrame();
    sprites_.EndFrame();
}

void SceneRenderer::Blit(SDL_Texture* texture, const SDL_Rect* source, SDL_FRect target, float rotation, bool flipX) {
    if (flipX) {
        SDL_RenderCopyExF(renderer_, texture, source, &target, -double(rotation), nullptr, SDL_FLIP_HORIZONTAL);
    } else if (std::abs(rotation) < 0.01f) {
        SDL_RenderCopyF(renderer_, texture, source, &target);
    } else {
        SDL_RenderCopyExF(renderer_, texture, source, &target, -double(rotation), nullptr, SDL_FLIP_NONE);
    }
}

void SceneRenderer::DrawImage(const engine::DrawItem& item, const Look& look) {
    const engine::Image& image = *item.image;
    float alpha = (look.ownAlpha ? engine::CanvasGroup::EffectiveAlpha(item.object) : item.alpha) * look.alpha;
    if (alpha <= 0.002f || item.rect.w <= 0 || item.rect.h <= 0) return;
    const std::string& id = look.sprite ? *look.sprite : image.ShownSprite();
    SDL_FRect dst = ScaledAbout(view_.ToPixels(item.rect), look.scale);
    if (image.preserveAspect && !id.empty()) {
        if (float aspect = sprites_.Aspect(id); aspect > 0) {
            float w = std::min(dst.w, dst.h * aspect), h = std::min(dst.h, dst.w / aspect);
            dst = {dst.x + (dst.w - w) / 2, dst.y + (dst.h - h) / 2, w, h};
        }
    }
    int pw = int(std::lround(dst.w)), ph = int(std::lround(dst.h));
    if (pw <= 0 || ph <= 0) return;

    SpriteRaster* raster = id.empty() ? nullptr : sprites_.Get(id, pw, ph);
    SDL_Texture* texture = raster ? raster->texture : white_;
    Uint8 r = Channel(image.color.r), g = Channel(image.color.g), b = Channel(image.color.b);
    bool white = r == 255 && g == 255 && b == 255;
    if (raster && raster->opaque && !white && raster->textureWidth * raster->textureHeight >= BAKE_AREA) {
        if (SDL_Texture* tinted = sprites_.Tinted(*raster, r, g, b)) {
            texture = tinted;
            r = g = b = 255;
        }
    }
    if (!texture) return;
    if (raster && !raster->preview && std::abs(dst.w - float(raster->textureWidth)) <= 2 &&
        std::abs(dst.h - float(raster->textureHeight)) <= 2) {
        // drawn at its own size: a straight copy, no stretching
        float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
        dst = {std::round(cx - float(raster->textureWidth) / 2), std::round(cy - float(raster->textureHeight) / 2),
               float(raster->textureWidth), float(raster->textureHeight)};
    }
    SDL_Rect source{0, 0, raster ? raster->textureWidth : 1, raster ? raster->textureHeight : 1};
    float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (fill < 1) {
        if (fill <= 0) return;
        source.w = std::max(1, int(std::lround(float(source.w) * fill)));
        dst.w *= fill;
    }
    bool opaque = alpha >= 0.999f && (!raster || raster->opaque);
    SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, Channel(alpha));
    Blit(texture, &source, dst, item.rotation + look.rotation, item.flipX);
}

void SceneRenderer::DrawText(const engine::DrawItem& item, const Look& look) {
    const engine::Text& text = *item.text;
    float alpha = (look.ownAlpha ? engine::CanvasGroup::EffectiveAlpha(item.object) : item.alpha) * look.alpha;
    if (alpha <= 0.002f || text.text.empty()) return;
    float unit = item.pixelScale > 0 ? item.pixelScale : 1;
    float boxWidth = item.rect.w / unit;
    float scale = unit * view_.Scale() * look.scale;
    const TextRaster* raster = texts_.Get(text, boxWidth, scale);
    if (!raster) return;

    SDL_FRect box = ScaledAbout(view_.ToPixels(item.rect), look.scale);
    float ratio = scale / raster->scale;
    float w = float(raster->width) * ratio, h = float(raster->height) * ratio;
    if (std::abs(ratio - 1) < 0.02f) {
        w = float(raster->width);
        h = float(raster->height);
    }
    Column column = ColumnOf(text.alignment);
    Row row = RowOf(text.alignment);
    float x = column == Column::Left ? box.x : column == Column::Right ? box.x + box.w - w : box.x + (box.w - w) / 2;
    float y = row == Row::Upper ? box.y : row == Row::Lower ? box.y + box.h - h : box.y + (box.h - h) / 2;
    SDL_FRect dst{std::round(x), std::round(y), w, h};

    SDL_SetTextureBlendMode(raster->texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(raster->texture, Channel(alpha));
    float rotation = item.rotation + look.rotation;
    if (std::abs(rotation) < 0.01f) {
        SDL_RenderCopyF(renderer_, raster->texture, nullptr, &dst);
    } else {
        SDL_FPoint centre{box.x + box.w / 2 - dst.x, box.y + box.h / 2 - dst.y};
        SDL_RenderCopyExF(renderer_, raster->texture, nullptr, &dst, -double(rotation), &centre, SDL_FLIP_NONE);
    }
}

}  // namespace render
