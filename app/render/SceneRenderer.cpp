/*
 * Draws a frame's list of items into the letterboxed stage, redrawing only what changed where the
 * renderer keeps its last picture. Prepare copies the list, fetches each item's look and returns a
 * signature of the frame; Draw plans a Blit for each image and text, lets FindChanges compare them
 * with the last drawn frame, and has DrawIn paint the stage or the changed rectangles. The item
 * arrays and blits_ run in parallel by index, while the shown arrays describe the frame on screen.
 * Draw swaps the keys and hashes away, so each Draw needs a Prepare before it.
 */
#include "app/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/render/ColourChannel.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/AssetFiles.h"
#include "scenes/Scenes.h"

namespace render {

namespace {

// The alpha is fixed at 255, since the bars and the ground replace what was there.
SDL_Color Opaque(const engine::Color& c) { return {Channel(c.r), Channel(c.g), Channel(c.b), 255}; }
const SDL_Color BARS = Opaque(BAR_COLOUR);
const SDL_Color STAGE_COLOUR = Opaque(GROUND_COLOUR);
// Opaque pictures this large get their tint baked in rather than applied on every copy.
constexpr int BAKE_AREA = 64 * 1024;
// Rows of a picture kept as runs drawn through a strip at a time.
constexpr int STRIP_ROWS = 16;
// A stretched copy that blends over more pixels than this is drawn a band of rows at a time.
constexpr int BANDED_AREA = 256 * 1024;
constexpr int BAND_ROWS = 64;

// Gathers values into one 64-bit hash. The order of the calls matters, so each user must feed its
// fields in a fixed order.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    // a word at a time: a frame hashes every item, every frame
    void Word(uint64_t v) {
        h ^= v;
        h *= 0x9E3779B97F4A7C15ull;
        // Multiplying carries differences only upwards; the shift brings them back down to the low
        // bits.
        h ^= h >> 29;
    }
    void Bytes(const void* data, size_t n) {
        auto* p = static_cast<const unsigned char*>(data);
        for (; n >= 8; n -= 8, p += 8) {
            uint64_t v;
            std::memcpy(&v, p, 8);
            Word(v);
        }
        uint64_t tail = 0;
        std::memcpy(&tail, p, n);
        // At most 7 bytes are left, so their number goes into the top byte: three zero bytes and
        // five zero bytes hash differently.
        Word(tail ^ (uint64_t(n) << 56));
    }
    void Int(long long v) { Word(static_cast<uint64_t>(v)); }
    // Rounds to whole units so that tiny changes do not count: in units of 0.25, 10.0 and 10.1
    // both give 40, while 10.2 gives 41.
    void Real(float v, float unit) { Int(std::lround(v / unit)); }
    void Text(const std::string& s) {
        // The length goes first, so that "ab" followed by "c" differs from "a" followed by "bc".
        Int(static_cast<long long>(s.size()));
        Bytes(s.data(), s.size());
    }
    void Colour(const engine::Color& c) {
        Real(c.r, 1 / 255.0f);
        Real(c.g, 1 / 255.0f);
        Real(c.b, 1 / 255.0f);
    }
};

// Keeps the centre in place: a box at x 50, 100 wide, scaled by 1.2 starts at 40 and is 120 wide.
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

std::filesystem::path SceneRenderer::DefaultAssetDir() { return AssetDir(); }

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, std::filesystem::path assetDir)
    : renderer_(renderer),
      sprites_(renderer, std::move(assetDir)),
      texts_(renderer, fonts_),
      richTexts_(renderer, fonts_),
      tilts_(renderer) {
    // One white pixel stands in for the picture of images without a sprite, tinted to their
    // colour. If it cannot be made, PlanImage plans nothing for those images.
    SDL_Surface* pixel = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    if (pixel) {
        SDL_FillRect(pixel, nullptr, 0xFFFFFFFF);
        white_ = SDL_CreateTextureFromSurface(renderer_, pixel);
        SDL_FreeSurface(pixel);
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SetOutputSize(w, h);
    SDL_RendererInfo info{};
    // Has to be known before SetCaching, which allows caching only on a software renderer.
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0;
    SetCaching(true);
}

void SceneRenderer::SetCaching(bool on) {
    // a software renderer draws into memory that keeps the last frame; others may hand back any buffer
    caching_ = on && software_;
    // What is on screen can no longer be relied on for comparison, so the next Draw paints
    // everything.
    shownValid_ = false;
}

// The caches and strips hold textures of renderer_, so the renderer must outlive this object.
SceneRenderer::~SceneRenderer() {
    texts_.Clear();
    tilts_.Clear();
    richTexts_.Clear();
    sprites_.Clear();
    if (white_) SDL_DestroyTexture(white_);
    for (SDL_Texture* strip : strips_)
        if (strip) SDL_DestroyTexture(strip);
}

void SceneRenderer::SetOutputSize(int width, int height) {
    float before = view_.Scale();
    view_ = engine::Letterbox(width, height, engine::Screen::width, engine::Screen::height);
    // Even at an unchanged scale the stage may sit elsewhere in the output, so the old bounds no
    // longer apply.
    shownValid_ = false;
    if (std::abs(view_.Scale() - before) > 0.01f) {
        // everything is drawn at new sizes: the old rasters would only take memory until they age out
        sprites_.Clear();
        texts_.Clear();
        richTexts_.Clear();
        tilts_.Clear();
    }
}

// Returns a rounded signature of the whole frame and leaves an exact hash for each item in
// itemHashes_. Equal signatures mean the frames look alike to within the rounding units; the exact
// hashes decide which pixels Draw paints again.
uint64_t SceneRenderer::Prepare(const std::vector<engine::DrawItem>& items, double now) {
    items_ = items; // kept for Draw: the list is made again on the next touch
    now_ = now;
    // Comes before the generation is hashed, so that whatever the poll changes already counts in
    // this frame.
    sprites_.Poll();
    // Must come before the first LookOf, which reads the entries rebuilt here.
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
    itemKeys_.clear();
    itemHashes_.clear();
    for (const engine::DrawItem& item : items_) {
        Look look = looks_.LookOf(item);
        moving_ = moving_ || look.moving;
        Hasher ih;
        ih.Int((static_cast<long long>(item.object->Id().generation) << 32) | item.object->Id().index);
        ih.Real(item.rect.x, 0.25f);
        ih.Real(item.rect.y, 0.25f);
        ih.Real(item.rect.w, 0.25f);
        ih.Real(item.rect.h, 0.25f);
        ih.Real(item.rotation, 0.05f);
        ih.Real(item.alpha, 1 / 255.0f);
        if (const engine::Image* image = item.image) {
            ih.Int(1);
            ih.Text(image->ShownSprite());
            ih.Colour(image->color);
            ih.Int(image->preserveAspect);
            ih.Real(image->fillAmount, 0.001f);
        } else if (const engine::Text* text = item.text) {
            ih.Int(2);
            ih.Text(text->text);
            ih.Text(text->font);
            ih.Colour(text->color);
            ih.Int(text->fontSize);
            ih.Real(text->lineSpacing, 0.01f);
            ih.Int(int(text->alignment));
            ih.Int(text->bold);
            ih.Real(item.pixelScale, 0.001f);
        } else if (item.richText) {
            ih.Int(3);
            // moving_ is passed by reference, so a text that animates by itself marks the whole
            // frame as moving.
            ih.Int(static_cast<long long>(RichTextPainter::Signature(item, now, moving_)));
        }
        ih.Int(item.flipX);
        ih.Text(look.sprite ? *look.sprite : std::string());
        ih.Real(look.scale, 0.001f);
        ih.Real(look.alpha, 1 / 255.0f);
        // A look with its own alpha has the alpha of the canvas groups above it hashed separately;
        // for the others the value stays at 1.
        float ownAlpha = look.ownAlpha ? engine::CanvasGroup::EffectiveAlpha(item.object) : 1;
        if (look.ownAlpha) ih.Real(ownAlpha, 1 / 255.0f);
        ih.Real(look.rotation, 0.05f);
        ih.Int(look.phase);
        h.Int(static_cast<long long>(ih.h));
        // the signature rounds; what the cache compares must not, or a slow tween would leave old pixels
        Hasher exact{ih.h};
        exact.Bytes(&item.rect, sizeof item.rect);
        float floats[] = {item.rotation, item.alpha, look.scale, look.alpha, look.rotation, ownAlpha};
        exact.Bytes(floats, sizeof floats);
        uint64_t kind = item.image ? 1 : item.text ? 2 : 3;
        // The kind takes the two lowest bits, the index the next 32 and the generation the rest,
        // so an image and a text on one object get separate keys. Index 5 with kind 2 gives 22 in
        // the lower part.
        itemKeys_.push_back((static_cast<uint64_t>(item.object->Id().generation) << 34) ^
                            (static_cast<uint64_t>(item.object->Id().index) << 2) ^ kind);
        itemHashes_.push_back(exact.h);
        itemLooks_.push_back(look);
    }
    return h.h;
}

void SceneRenderer::Draw() {
    SDL_FRect area = ToSdl(view_.Area());
    // only the pixels the stage covers whole: its last column and row may be cut by the scale
    SDL_Rect clip{int(area.x), int(area.y), int(std::floor(area.w + 1e-3f)), int(std::floor(area.h + 1e-3f))};
    // Everything is planned before anything is painted, because FindChanges needs the new bounds
    // and DrawIn looks ahead for pictures that hide others. Rich texts keep an empty blit and are
    // painted straight from their item.
    blits_.resize(items_.size());
    for (size_t i = 0; i < items_.size(); ++i) {
        blits_[i] = Blit{};
        if (items_[i].image)
            blits_[i] = PlanImage(items_[i], itemLooks_[i]);
        else if (items_[i].text)
            blits_[i] = PlanText(items_[i], itemLooks_[i]);
    }
    // pictures made again (sharper, or after a change of size): their old tilts would show the old ones
    if (tiltGeneration_ != sprites_.Generation()) {
        tilts_.Clear();
        tiltGeneration_ = sprites_.Generation();
    }
        bool partial = FindChanges(clip);
    if (!partial) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, BARS.r, BARS.g, BARS.b, BARS.a);
        // only the bars: the stage's own pixels are all drawn again below
        int w = view_.OutputWidth(), h = view_.OutputHeight(), right = clip.x + clip.w, bottom = clip.y + clip.h;
        // The upper and lower bars span the full width and the side bars only the height between
        // them, so no pixel is filled twice.
        const SDL_Rect bars[] = {{0, 0, w, clip.y},
                                 {0, bottom, w, h - bottom},
                                 {0, clip.y, clip.x, clip.h},
                                 {right, clip.y, w - right, clip.h}};
        for (const SDL_Rect& bar : bars)
            if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer_, &bar);
        // On a full frame the changed area is the whole output, bars included.
        changed_.assign(1, SDL_Rect{0, 0, view_.OutputWidth(), view_.OutputHeight()});
        DrawIn(clip, false);
    } else {
        for (const SDL_Rect& rect : changed_) DrawIn(rect, true);
    }
    fullFrame_ = !partial;
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Swapping reuses the vectors' memory. What is now in itemKeys_ and itemHashes_ is an older
    // frame's, until Prepare fills them again.
    shownKeys_.swap(itemKeys_);
    shownHashes_.swap(itemHashes_);
    // Kept apart from blits_, which the next Draw overwrites before it compares.
    shownBounds_.resize(blits_.size());
    shownRich_.resize(blits_.size());
    for (size_t i = 0; i < blits_.size(); ++i) {
        shownBounds_[i] = blits_[i].bounds;
        shownRich_[i] = items_[i].richText != nullptr;
    }
    shownValid_ = caching_;
    // The caches age their entries only after the last copy, as the blits point at textures the
    // caches own.
    texts_.EndFrame();
    richTexts_.EndFrame();
    tilts_.EndFrame();
    sprites_.EndFrame();
}

namespace {

// Where a picture kept as runs lands: copied at its own size, source.w columns.
SDL_Rect RunsBox(const SDL_FRect& target, const SDL_Rect& source) {
    // The size comes from the source and not from the target, since runs cannot be stretched; only
    // the position is rounded.
    return {int(std::lround(target.x)), int(std::lround(target.y)), source.w, source.h};
}

// The output's pixel at x, y (four bytes a pixel).
void* PixelAt(SDL_Surface* out, int x, int y) {
    return static_cast<Uint8*>(out->pixels) + ptrdiff_t(y) * out->pitch + x * 4;
}

bool Stretched(const SDL_Rect& source, const SDL_FRect& target) {
    // Up to half a pixel of difference still counts as unstretched: 100 columns onto 100.4 do,
    // onto 101 they do not.
    return std::abs(float(source.w) - target.w) > 0.5f || std::abs(float(source.h) - target.h) > 0.5f;
}

// The output pixels the blit paints whole with no blending, where what lies under it never shows; false
// when there are none.
bool PaintsWhole(const SDL_Texture* texture, bool runs, SDL_BlendMode blend, Uint8 alpha, float rotation,
                 const SDL_FRect& target, const SDL_Rect& source, SDL_Rect& box) {
    if ((!texture && !runs) || blend != SDL_BLENDMODE_NONE || alpha != 255 || std::abs(rotation) >= 0.01f) return false;
    if (runs) {
        box = RunsBox(target, source);
    } else {
        // Pixels the target covers only in part are left out: from x 10.3 with width 20 the box
        // runs from 11 to 30, 19 columns.
        int x0 = int(std::ceil(target.x)), y0 = int(std::ceil(target.y));
        box = {x0, y0, int(std::floor(target.x + target.w)) - x0, int(std::floor(target.y + target.h)) - y0};
    }
    return box.w > 0 && box.h > 0;
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

} // namespace

// Paints one rectangle of the output from the bottom item to the top one, clipped to it. With
// onlyCrossing set, images and texts whose bounds miss the rectangle are skipped.
void SceneRenderer::DrawIn(const SDL_Rect& rect, bool onlyCrossing) {
    SDL_RenderSetClipRect(renderer_, &rect);
    // nothing under the topmost picture that hides the whole rectangle is drawn; the ground only where
    // no picture hides a column of it from top to bottom (two map pages side by side)
    size_t first = 0;
    bool covered = false;
    spans_.clear();
    // Goes from the top down, so the first picture that contains the rectangle is the topmost one,
    // and the blits below it can be left out.
    for (size_t i = items_.size(); i-- > 0;) {
        const Blit& b = blits_[i];
        SDL_Rect box;
        if (items_[i].richText ||
            !PaintsWhole(b.texture, b.runs != nullptr, b.blend, b.a, b.rotation, b.target, b.source, box))
            continue;
        if (Contains(box, rect)) {
            first = i;
            covered = true;
            break;
        }
        // Only pictures that reach from the top to the bottom of the rectangle count, since the
        // spans record columns alone.
        if (box.y <= rect.y && box.y + box.h >= rect.y + rect.h)
            spans_.emplace_back(std::max(box.x, rect.x), std::min(box.x + box.w, rect.x + rect.w));
    }
    if (!covered) {
        // Sorted by their left edge, the spans are joined from the left. In a rectangle from 0 to
        // 100, spans 0 to 50 and 50 to 100 reach the end and no ground is needed; if the second
        // starts at 51, the gap stops the joining and the ground is filled.
        std::sort(spans_.begin(), spans_.end());
        int reached = rect.x;
        for (const auto& [from, to] : spans_)
            if (from <= reached) reached = std::max(reached, to);
        covered = reached >= rect.x + rect.w;
    }
    if (!covered) {
        SDL_Surface* out = DirectOutput();
        SDL_Rect whole{0, 0, out ? out->w : 0, out ? out->h : 0}, cut;
        if (out && SDL_IntersectRect(&rect, &whole, &cut)) {
            // The fill writes straight into the surface, so what the renderer has queued must be
            // carried out first, or it would land on top of the ground.
            SDL_RenderFlush(renderer_);
            RunPicture::FillRows(SDL_MapRGB(out->format, STAGE_COLOUR.r, STAGE_COLOUR.g, STAGE_COLOUR.b), cut.h, cut.w,
                                 PixelAt(out, cut.x, cut.y), out->pitch);
        } else if (!out) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, STAGE_COLOUR.r, STAGE_COLOUR.g, STAGE_COLOUR.b, STAGE_COLOUR.a);
            SDL_RenderFillRect(renderer_, &rect);
        }
    }
    for (size_t i = 0; i < items_.size(); ++i) {
        // Rich texts are drawn in every rectangle, whatever their box, because their letters may
        // move outside it; the clip holds them to the rectangle.
        if (items_[i].richText) {
            richTexts_.Draw(items_[i], ToSdl(view_.ToPixels(items_[i].rect)), items_[i].alpha * itemLooks_[i].alpha,
                            now_);
            continue;
        }
        const Blit& b = blits_[i];
        if (i < first || (!b.texture && !b.runs) || (onlyCrossing && !SDL_HasIntersection(&b.bounds, &rect))) continue;
        if (b.runs) {
            DrawRuns(b, rect);
            continue;
        }
        if (b.texture == white_ && std::abs(b.rotation) < 0.01f) {
            // a plain rectangle is a fill: a stretched, blended pixel would be stretched into a scratch
            // picture of the rectangle's size first
            SDL_SetRenderDrawBlendMode(renderer_, b.blend);
            SDL_SetRenderDrawColor(renderer_, b.r, b.g, b.b, b.a);
            SDL_RenderFillRectF(renderer_, &b.target);
            continue;
        }
        SDL_SetTextureBlendMode(b.texture, b.blend);
        SDL_SetTextureColorMod(b.texture, b.r, b.g, b.b);
        SDL_SetTextureAlphaMod(b.texture, b.a);
        const SDL_Rect* source = b.wholeSource ? nullptr : &b.source;
        if (b.flip == SDL_FLIP_NONE && std::abs(b.rotation) < 0.01f) {
            bool stretched = Stretched(b.source, b.target);
            // A copy is mixed when it does more than replace pixels. For a target 1000 pixels
            // high, the test below needs at least 63 source rows, as 63 * 64 is the first product
            // to reach 4000.
            bool mixed = b.blend != SDL_BLENDMODE_NONE || b.a != 255 || b.r != 255 || b.g != 255 || b.b != 255;
            // (a band must hold a few of the source's rows, or the clip would leave it none)
            if (stretched && mixed && b.target.w * b.target.h > float(BANDED_AREA) &&
                float(b.source.h * BAND_ROWS) >= 4 * b.target.h) {
                // a stretched copy that blends is stretched into a scratch picture of what the clip lets
                // through, then blended: a band of rows at a time keeps that scratch picture small
                for (int top = rect.y; top < rect.y + rect.h; top += BAND_ROWS) {
                    SDL_Rect band{rect.x, top, rect.w, std::min(BAND_ROWS, rect.y + rect.h - top)};
                    SDL_RenderSetClipRect(renderer_, &band);
                    SDL_RenderCopyF(renderer_, b.texture, source, &b.target);
                }
                // The last band's clip would otherwise cut off the items that follow.
                SDL_RenderSetClipRect(renderer_, &rect);
            } else {
                SDL_RenderCopyF(renderer_, b.texture, source, &b.target);
            }
        } else if (const TiltCache::Tilted* tilt = b.ownCentre || b.flip != SDL_FLIP_NONE
                                                         ? nullptr
                                                         : Tilt(items_[i].object, b, source)) {
            SDL_RenderSetClipRect(renderer_, &rect); // the tilt was drawn elsewhere if it was new
            SDL_SetTextureColorMod(tilt->texture, b.r, b.g, b.b);
            SDL_SetTextureAlphaMod(tilt->texture, b.a);
            // The turned picture has a size of its own, so it is laid centre on centre over the
            // untilted target.
            SDL_FRect at{b.target.x + (b.target.w - float(tilt->width)) / 2,
                         b.target.y + (b.target.h - float(tilt->height)) / 2, float(tilt->width),
                         float(tilt->height)};
            SDL_RenderCopyF(renderer_, tilt->texture, nullptr, &at);
        } else {
            // SDL turns clockwise for positive angles, while the items' rotation runs the other
            // way.
            SDL_RenderCopyExF(renderer_, b.texture, source, &b.target, -double(b.rotation),
                              b.ownCentre ? &b.centre : nullptr, b.flip);
        }
    }
}

const TiltCache::Tilted* SceneRenderer::Tilt(const engine::GameObject* object, const Blit& b,
                                             const SDL_Rect* source) {
    // Null sends the caller to turning the picture afresh with SDL_RenderCopyExF.
    if (!TiltCache::Keeps(b.rotation)) return nullptr;
    uint64_t owner = (uint64_t(object->Id().generation) << 32) | object->Id().index;
    return tilts_.Get(owner, b.texture, source, int(std::lround(b.target.w)), int(std::lround(b.target.h)),
                      b.rotation);
}

// Gives the surface the software renderer draws into, so that runs can be written to it without a
// texture, or null when that is not possible. Callers must flush the renderer before writing and
// stay inside the surface.
SDL_Surface* SceneRenderer::DirectOutput() const {
    if (!software_ || SDL_GetRenderTarget(renderer_)) return nullptr;
    SDL_Surface* out = outputSurface_;
    // a software renderer on a window draws into the window's own surface
    if (!out)
        if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) out = SDL_GetWindowSurface(window);
    if (!out || SDL_MUSTLOCK(out) || !out->pixels) return nullptr;
    // Both formats hold a pixel as a 32-bit word with red, green and blue in the same places as
    // the runs' ARGB8888, so words can be stored unchanged.
    Uint32 format = out->format->format;
    if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) return nullptr;
    // A surface of another size than the view was laid out for would take the pixels in the wrong
    // places.
    if (out->w != view_.OutputWidth() || out->h != view_.OutputHeight()) return nullptr;
    return out;
}

// Keeps one streaming texture for opaque runs and one for runs with alpha. The texture is replaced
// only when a wider one is needed, and is made at least as wide as the output so that this stays
// rare.
SDL_Texture* SceneRenderer::Strip(bool opaque, int width) {
    int kind = opaque ? 0 : 1;
    if (strips_[kind] && stripWidths_[kind] >= width) return strips_[kind];
    if (strips_[kind]) SDL_DestroyTexture(strips_[kind]);
    stripWidths_[kind] = std::max(width, view_.OutputWidth());
    strips_[kind] = SDL_CreateTexture(renderer_, opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, stripWidths_[kind], STRIP_ROWS);
    if (!strips_[kind]) stripWidths_[kind] = 0;
    return strips_[kind];
}

// Copies a run picture's part inside rect, straight into the output when it simply replaces
// pixels, else through a strip texture. The direct way applies no tint: PlanImage sets the colours
// of a run blit to 255 because the runs already carry it.
void SceneRenderer::DrawRuns(const Blit& b, const SDL_Rect& rect) {
    const RunPicture& runs = *b.runs;
    SDL_Rect at = RunsBox(b.target, b.source);
    SDL_Rect cut;
    if (!SDL_IntersectRect(&at, &rect, &cut)) return;
    SDL_Surface* out = b.blend == SDL_BLENDMODE_NONE && b.a == 255 ? DirectOutput() : nullptr;
    SDL_Rect whole{0, 0, out ? out->w : 0, out ? out->h : 0};
    if (out && SDL_IntersectRect(&cut, &whole, &cut)) {
        // what is queued lies under the picture: drawn first
        SDL_RenderFlush(renderer_);
        // The cut is turned into the picture's own rows and columns: with the picture at y -40 and
        // the cut starting at 0, copying starts at row 40.
        runs.CopyRows(cut.y - at.y, cut.h, cut.x - at.x, cut.w, PixelAt(out, cut.x, cut.y), out->pitch);
        return;
    }
    // The output can be written directly but the picture lies outside it, so there is nothing to
    // draw.
    if (out) return;
    // a fade or a blend: a strip of rows at a time through a texture
    SDL_Texture* strip = Strip(runs.Opaque(), cut.w);
    if (!strip) return;
    SDL_SetTextureBlendMode(strip, b.blend);
    SDL_SetTextureColorMod(strip, b.r, b.g, b.b);
    SDL_SetTextureAlphaMod(strip, b.a);
    // The same strip is refilled for each part: 40 rows go out as 16, 16 and 8.
    for (int y = 0; y < cut.h; y += STRIP_ROWS) {
        SDL_Rect part{0, 0, cut.w, std::min(STRIP_ROWS, cut.h - y)};
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(strip, &part, &pixels, &pitch) != 0) return;
        runs.CopyRows(cut.y - at.y + y, part.h, cut.x - at.x, cut.w, pixels, pitch);
        SDL_UnlockTexture(strip);
        SDL_Rect to{cut.x, cut.y + y, cut.w, part.h};
        SDL_RenderCopy(renderer_, strip, &part, &to);
    }
}

namespace {

// The smallest upright box around a possibly turned rectangle, widened to whole pixels plus slack.
// centre is relative to the rectangle's corner, as SDL takes it; null means its middle.
SDL_Rect BoundsOf(const SDL_FRect& r, float rotation, const SDL_FPoint* centre) {
    float x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
    if (std::abs(rotation) >= 0.01f) {
        float cx = centre ? r.x + centre->x : r.x + r.w / 2, cy = centre ? r.y + centre->y : r.y + r.h / 2;
        float c = std::abs(std::cos(rotation * 3.14159265f / 180)),
              s = std::abs(std::sin(rotation * 3.14159265f / 180));
        // the farthest corner from the centre, turned either way
        float dx = std::max(cx - x0, x1 - cx), dy = std::max(cy - y0, y1 - cy);
        // Absolute sine and cosine make the direction of the turn irrelevant. A box of 100 by 20
        // turned by 90 degrees about its middle reaches 10 to each side and 50 up and down.
        float hw = dx * c + dy * s, hh = dx * s + dy * c;
        x0 = cx - hw;
        x1 = cx + hw;
        y0 = cy - hh;
        y1 = cy + hh;
    }
    // a pixel of slack each side for rounding and filtering
    int left = int(std::floor(x0)) - 2, top = int(std::floor(y0)) - 2;
    return {left, top, int(std::ceil(x1)) + 2 - left, int(std::ceil(y1)) + 2 - top};
}

// A stretched copy that pokes out of the output is first stretched whole into a scratch picture of its
// full size by the software renderer (a map page's preview: 7 MB for a moment). Only the part on the
// output is asked for: the source cut to whole pixels covering it, drawn onto exactly that part.
void CropToOutput(SDL_Rect& source, SDL_FRect& target, int width, int height) {
    // An unstretched copy is left as it is, and an empty target would lead to a division by zero
    // below.
    if (!Stretched(source, target) || target.w <= 0 || target.h <= 0) return;
    // Cuts one direction. With 100 source pixels on a span of 200 starting at -50 and a limit of
    // 120, the visible part is 0 to 120; at half a source pixel per output pixel that is source 25
    // to 85, so 60 pixels are drawn onto 120.
    auto axis = [](int& from, int& length, float& to, float& span, int limit) {
        float start = std::max(to, 0.0f), end = std::min(to + span, float(limit));
        // Nothing is cut when the whole span is on the output, nor when none of it is.
        if ((start <= to && end >= to + span) || end <= start) return;
        float perPixel = float(length) / span;
        int first = std::max(from, int(std::floor(float(from) + (start - to) * perPixel)));
        int last = std::min(from + length, int(std::ceil(float(from) + (end - to) * perPixel)));
        if (last <= first) return;
        from = first;
        length = last - first;
        to = start;
        span = end - start;
    };
    axis(source.x, source.w, target.x, target.w, width);
    axis(source.y, source.h, target.y, target.h, height);
}

void AddRect(std::vector<SDL_Rect>& rects, SDL_Rect r, const SDL_Rect& clip) {
    SDL_Rect cut;
    if (!SDL_IntersectRect(&r, &clip, &cut)) return;
    // rectangles that touch become one, so a pixel is never drawn twice in a frame
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects.size(); ++i) {
            // Grown by a pixel on each side, so that rectangles that only share an edge are joined
            // as well.
            SDL_Rect grown{rects[i].x - 1, rects[i].y - 1, rects[i].w + 2, rects[i].h + 2};
            if (SDL_HasIntersection(&grown, &cut)) {
                SDL_UnionRect(&rects[i], &cut, &cut);
                rects.erase(rects.begin() + long(i));
                merged = true;
                break;
            }
        }
    }
    rects.push_back(cut);
}

} // namespace

// Fills changed_ with the areas to paint again and returns true, or returns false when the whole
// stage must be drawn. True with an empty list means that nothing changed. An altered item adds
// both its old bounds, to uncover what was under it, and its new ones.
bool SceneRenderer::FindChanges(const SDL_Rect& clip) {
    changed_.clear();
    // A new sprite generation can change any picture while the items' hashes stay the same, so the
    // comparison would miss it.
    if (!caching_ || !shownValid_ || shownGeneration_ != sprites_.Generation()) {
        shownGeneration_ = sprites_.Generation();
        return false;
    }
    auto add = [&](const SDL_Rect& r, bool rich) {
        if (rich) return false; // letters may move outside their box: drawn in full
        AddRect(changed_, r, clip);
        return true;
    };
    // With the same items in the same order, index i means the same item in both frames and no
    // matching is needed.
    if (shownKeys_ == itemKeys_) {
        for (size_t i = 0; i < itemKeys_.size(); ++i) {
            if (shownHashes_[i] == itemHashes_[i]) continue;
            if (!add(shownBounds_[i], shownRich_[i]) || !add(blits_[i].bounds, items_[i].richText)) return false;
        }
    } else {
        // objects came, went or changed places: match them by key
        auto sorted = [](std::vector<std::pair<uint64_t, uint32_t>>& out, const std::vector<uint64_t>& keys) {
            out.clear();
            for (size_t i = 0; i < keys.size(); ++i) out.emplace_back(keys[i], uint32_t(i));
            std::sort(out.begin(), out.end());
            // Two items with one key could not be told apart, so duplicates lead to a full draw.
            return std::adjacent_find(out.begin(), out.end(), [](auto& a, auto& b) { return a.first == b.first; }) ==
                   out.end();
        };
        if (!sorted(shownOrder_, shownKeys_) || !sorted(newOrder_, itemKeys_)) return false;
        // For each item shown before, its place in the new list, or -1 when it is gone.
        matched_.assign(shownKeys_.size(), -1);
        size_t a = 0, b = 0;
        // Walks both sorted lists side by side: a key only in the old list has gone, one only in
        // the new list has come, and one in both is compared by hash.
        while (a < shownOrder_.size() || b < newOrder_.size()) {
            if (b == newOrder_.size() || (a < shownOrder_.size() && shownOrder_[a].first < newOrder_[b].first)) {
                uint32_t i = shownOrder_[a++].second;
                if (!add(shownBounds_[i], shownRich_[i])) return false;
            } else if (a == shownOrder_.size() || newOrder_[b].first < shownOrder_[a].first) {
                uint32_t j = newOrder_[b++].second;
                if (!add(blits_[j].bounds, items_[j].richText)) return false;
            } else {
                uint32_t i = shownOrder_[a++].second, j = newOrder_[b++].second;
                matched_[i] = int(j);
                if (shownHashes_[i] != itemHashes_[j] &&
                    (!add(shownBounds_[i], shownRich_[i]) || !add(blits_[j].bounds, items_[j].richText)))
                    return false;
            }
        }
        // what stayed must keep its order, or overlaps would come out the other way round
        int last = -1;
        // Items shown as A, B, C and now listed as A, C, B give the places 0, 2, 1. The step back
        // from 2 to 1 reveals the new order although no item's hash changed.
        for (int j : matched_) {
            if (j < 0) continue;
            if (j < last) return false;
            last = j;
        }
    }
    // For a stage of 1000 by 1000 the changed areas must stay under 500,000 pixels together; at
    // half or more everything is drawn.
    long long area = 0;
    for (const SDL_Rect& r : changed_) area += (long long)r.w * r.h;
    // most of the screen changed: one pass over everything is cheaper than many clipped ones
    return area * 2 < (long long)clip.w * clip.h;
}

// Works out how an image is copied: its picture, place, tint and blending. Each early return gives
// an empty blit, which DrawIn skips. Runs are preferred when they can be copied unchanged, and a
// texture is used otherwise.
SceneRenderer::Blit SceneRenderer::PlanImage(const engine::DrawItem& item, const Look& look) {
    Blit blit;
    const engine::Image& image = *item.image;
    float alpha = look.AlphaOf(item);
    if (alpha <= 0.002f || item.rect.w <= 0 || item.rect.h <= 0) return blit;
    const std::string& id = look.PictureOf(image);
    SDL_FRect dst = ScaledAbout(ToSdl(view_.ToPixels(item.rect)), look.scale);
    if (image.preserveAspect && !id.empty()) {
        if (float aspect = sprites_.Aspect(id); aspect > 0) {
            // Fits the picture inside the box and centres it: a square picture in a box of 200 by
            // 100 becomes 100 by 100, 50 pixels in from the left.
            float w = std::min(dst.w, dst.h * aspect), h = std::min(dst.h, dst.w / aspect);
            dst = {dst.x + (dst.w - w) / 2, dst.y + (dst.h - h) / 2, w, h};
        }
    }
    int pw = int(std::lround(dst.w)), ph = int(std::lround(dst.h));
    if (pw <= 0 || ph <= 0) return blit;
    float rotation = look.RotationOf(item);
    // The bounds include the rotation, so a turned picture with a corner on the output counts as
    // reaching it.
    SDL_Rect reach = BoundsOf(dst, rotation, nullptr), output{0, 0, view_.OutputWidth(), view_.OutputHeight()};
    SpriteRaster* raster = id.empty() ? nullptr : sprites_.Get(id, pw, ph, SDL_HasIntersection(&reach, &output));
    Uint8 r = Channel(image.color.r), g = Channel(image.color.g), b = Channel(image.color.b);
    bool white = r == 255 && g == 255 && b == 255;
    // Up to 2 pixels of difference count as the raster's own size, so rounding or a slight resize
    // does not turn a straight copy into a stretched one.
    bool ownSize = raster && std::abs(dst.w - float(raster->textureWidth)) <= 2 &&
                   std::abs(dst.h - float(raster->textureHeight)) <= 2;
    std::shared_ptr<const RunPicture> runs;
    if (raster && raster->runs) {
        // runs are copied as they are; a picture stretched, turned or mirrored (a banner growing, a
        // button pulsing) becomes a texture
        if (ownSize && !item.flipX && std::abs(rotation) < 0.01f)
            runs = white ? raster->runs : sprites_.TintedRuns(*raster, r, g, b);
        // The tint is already in the runs, so the blit's colours go back to white or it would be
        // applied twice.
        if (runs)
            r = g = b = 255;
        else if (!sprites_.MakeTexture(*raster))
            return blit;
    }
    SDL_Texture* texture = raster ? raster->texture : white_;
    // The limit equals a picture of 256 by 256 pixels. If no tinted copy can be had, the colour
    // stays in r, g and b and is applied during the copy.
    if (raster && texture && raster->opaque && !white && raster->textureWidth * raster->textureHeight >= BAKE_AREA) {
        if (SDL_Texture* tinted = sprites_.Tinted(*raster, r, g, b)) {
            texture = tinted;
            r = g = b = 255;
        }
    }
    if (runs)
        texture = nullptr;
    else if (!texture)
        return blit;
    if (ownSize && !raster->preview) {
        // drawn at its own size: a straight copy, no stretching
        float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
        // The centre stays and the size snaps to the raster's: a target at 10.2, 100.4 wide, with
        // a 100 pixel raster starts at round(60.4 - 50) = 10.
        dst = {std::round(cx - float(raster->textureWidth) / 2), std::round(cy - float(raster->textureHeight) / 2),
               float(raster->textureWidth), float(raster->textureHeight)};
    }
    SDL_Rect source{0, 0, raster ? raster->textureWidth : 1, raster ? raster->textureHeight : 1};
    // Shows the left share of the picture by shortening source and target alike: at 0.25, 200
    // source columns become 50 on a quarter of the width. A fill above 0 keeps at least one source
    // column.
    float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (fill < 1) {
        if (fill <= 0) return blit;
        source.w = std::max(1, int(std::lround(float(source.w) * fill)));
        dst.w *= fill;
    }
    // Blending can be switched off only when neither the fade nor the picture lets anything
    // through; the plain white pixel counts as opaque.
    bool opaque = alpha >= 0.999f && (!raster || raster->opaque);
    blit.texture = texture;
    blit.runs = runs;
    blit.source = source;
    blit.wholeSource = false;
    blit.target = dst;
    blit.rotation = rotation;
    blit.flip = item.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    blit.blend = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    blit.r = r;
    blit.g = g;
    blit.b = b;
    blit.a = Channel(alpha);
    // Taken before the crop, so the bounds describe the picture's full reach; AddRect cuts them to
    // the stage.
    blit.bounds = BoundsOf(dst, blit.rotation, nullptr);
    // Turned and mirrored pictures are left whole, because cropping would shift the centre they
    // are turned or mirrored about.
    if (blit.texture && blit.flip == SDL_FLIP_NONE && std::abs(blit.rotation) < 0.01f)
        CropToOutput(blit.source, blit.target, view_.OutputWidth(), view_.OutputHeight());
    return blit;
}

// Works out how a text's raster is laid into its box. The layout width is given in the text's own
// units and the output scale separately.
SceneRenderer::Blit SceneRenderer::PlanText(const engine::DrawItem& item, const Look& look) {
    Blit blit;
    const engine::Text& text = *item.text;
    float alpha = look.AlphaOf(item);
    if (alpha <= 0.002f || text.text.empty()) return blit;
    float unit = item.pixelScale > 0 ? item.pixelScale : 1;
    float boxWidth = item.rect.w / unit;
    float scale = unit * view_.Scale() * look.scale;
    const TextRaster* raster = texts_.Get(text, boxWidth, scale);
    if (!raster) return blit;

    SDL_FRect box = ScaledAbout(ToSdl(view_.ToPixels(item.rect)), look.scale);
    // The raster may have been made for another scale and is then stretched: made at 2.0 and
    // wanted at 2.1, it is drawn 1.05 times as large. Within 2 percent it is copied at its own
    // size, which keeps the letters sharp.
    float ratio = scale / raster->scale;
    float w = float(raster->width) * ratio, h = float(raster->height) * ratio;
    if (std::abs(ratio - 1) < 0.02f) {
        w = float(raster->width);
        h = float(raster->height);
    }
    Column column = ColumnOf(text.alignment);
    Row row = RowOf(text.alignment);
    // A text wider than its box sticks out at the side opposite its alignment, or equally on both
    // sides when centred.
    float x = column == Column::Left ? box.x : column == Column::Right ? box.x + box.w - w : box.x + (box.w - w) / 2;
    float y = row == Row::Upper ? box.y : row == Row::Lower ? box.y + box.h - h : box.y + (box.h - h) / 2;
    SDL_FRect dst{std::round(x), std::round(y), w, h};

    blit.texture = raster->texture;
    blit.target = dst;
    // The inked part is scaled from raster pixels to output pixels, so that Placements can report
    // where the letters are and not just the raster's edges.
    blit.ink = {dst.x + float(raster->ink.x) * w / float(raster->width),
                dst.y + float(raster->ink.y) * h / float(raster->height),
                float(raster->ink.w) * w / float(raster->width), float(raster->ink.h) * h / float(raster->height)};
    // A text raster is transparent around its letters, so it blends even at full alpha and never
    // hides what lies below it.
    blit.blend = SDL_BLENDMODE_BLEND;
    blit.a = Channel(alpha);
    blit.rotation = look.RotationOf(item);
    // turned about the box's centre, not the raster's
    blit.ownCentre = true;
    // Measured from the raster's corner. In a box 200 wide, a left-aligned raster of 80 turns
    // about x 100, a point outside the raster itself.
    blit.centre = {box.x + box.w / 2 - dst.x, box.y + box.h / 2 - dst.y};
    blit.bounds = BoundsOf(dst, blit.rotation, &blit.centre);
    return blit;
}

// Tells where each item of the last planned frame landed, in output pixels. The item pointers lead
// into items_, so they hold only until the next Prepare.
std::vector<SceneRenderer::Placement> SceneRenderer::Placements() const {
    std::vector<Placement> out;
    out.reserve(blits_.size());
    for (size_t i = 0; i < blits_.size() && i < items_.size(); ++i) {
        const Blit& blit = blits_[i];
        Placement p{&items_[i], {}, {}};
        if (items_[i].richText) {
            // painted letter by letter inside its rectangle
            if (items_[i].alpha > 0.002f) p.box = p.ink = ToSdl(view_.ToPixels(items_[i].rect));
        } else if (blit.texture || blit.runs) {
            p.box = blit.target;
            p.ink = items_[i].text ? blit.ink : blit.target;
        }
        // Items that drew nothing are listed too, with empty boxes, so the entries keep the order
        // of the items.
        out.push_back(p);
    }
    return out;
}

}  // namespace render
