/*
 * Turns a text into a texture once and hands the same texture out until it falls out of use. A
 * lookup goes by content and layout first, then by scale within that entry's list; on a miss the
 * text is wrapped, drawn line by line onto one canvas and uploaded. A raster carries the number of
 * the frame it was last asked for in, and EndFrame advances that number and evicts by it, so it
 * has to be called once per drawn frame. A pointer from Get holds until the cache next adds a
 * raster or evicts.
 */
#include "app/render/TextCache.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "app/render/FontLibrary.h"
#include "engine/core/Utf8.h"

namespace render {

namespace {

std::atomic<long long> rasterisations{0};

// The box of the pixels a text raster (ARGB) draws more than faintly: the line's leading left out.
SDL_Rect InkOf(SDL_Surface* canvas) {
    // Alpha below 64 of 255 does not count as ink. left and top start past the far edges and right
    // and bottom at -1, so the first counted pixel sets all four; right still at -1 means there
    // was none and gives a zero box. Both ends are inclusive, hence the + 1: ink in columns 3 to
    // 10 is 8 wide.
    constexpr Uint32 FAINT = 0x40;
    int left = canvas->w, right = -1, top = canvas->h, bottom = -1;
    SDL_LockSurface(canvas);
    for (int y = 0; y < canvas->h; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(canvas->pixels) + y * canvas->pitch);
        for (int x = 0; x < canvas->w; ++x) {
            if ((row[x] >> 24) < FAINT) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    SDL_UnlockSurface(canvas);
    if (right < 0) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

constexpr float SCALE_TOLERANCE = 0.06f;      // a raster this close in size is drawn scaled instead
constexpr unsigned long long KEEP_FRAMES = 300;  // drawn frames an unused raster survives
constexpr size_t BYTE_BUDGET = 16u << 20;
// 256 KiB is 65536 pixels at four bytes each, for instance one text of 512 by 128.
constexpr size_t UNUSED_BUDGET = 256u << 10;    // rasters not drawn in the last frame
constexpr unsigned long long PASSED_FRAMES = 2; // drawn frames a raster of a text at another scale survives

size_t Bytes(const TextRaster& r) { return size_t(r.width) * size_t(r.height) * 4; }

enum class Column { Left, Center, Right };

// Which row an alignment names does not change the pixels, so UpperLeft and LowerLeft share a
// raster. A value not listed is centred.
Column ColumnOf(engine::TextAlign align) {
    switch (align) {
        case engine::TextAlign::UpperLeft:
        case engine::TextAlign::MiddleLeft:
        case engine::TextAlign::LowerLeft: return Column::Left;
        case engine::TextAlign::UpperRight:
        case engine::TextAlign::MiddleRight:
        case engine::TextAlign::LowerRight: return Column::Right;
        default: return Column::Center;
    }
}

int Width(TTF_Font* font, const std::string& line) {
    int w = 0, h = 0;
    TTF_SizeUTF8(font, line.c_str(), &w, &h);
    return w;
}

// Breaks one paragraph at blanks to fit maxWidth; a word wider than the box is broken between letters.
void WrapParagraph(TTF_Font* font, const std::string& paragraph, int maxWidth, std::vector<std::string>& lines) {
    // Passed on untouched, so an empty paragraph still takes up a row and a blank line in the text
    // stays visible.
    if (maxWidth <= 0 || Width(font, paragraph) <= maxWidth) {
        lines.push_back(paragraph);
        return;
    }
    std::string line;
    size_t i = 0;
    while (i < paragraph.size()) {
        size_t end = paragraph.find(' ', i);
        if (end == std::string::npos) end = paragraph.size();
        std::string word = paragraph.substr(i, end - i);
        std::string candidate = line.empty() ? word : line + " " + word;
        if (Width(font, candidate) <= maxWidth) {
            line = candidate;
        } else {
            if (!line.empty()) lines.push_back(line);
            line.clear();
            while (!word.empty() && Width(font, word) > maxWidth) {
                // Moves on by whole codepoints, so a multi-byte letter is not split. The first one
                // is taken even when it alone is wider than the box: without the cut > 0 test
                // nothing would be cut off and the loop around this would not end. What remains of
                // the word starts the next line, where later words can join it.
                size_t cut = 0;
                while (cut < word.size()) {
                    size_t next = cut;
                    engine::NextCodepoint(word, next);
                    if (cut > 0 && Width(font, word.substr(0, next)) > maxWidth) break;
                    cut = next;
                }
                lines.push_back(word.substr(0, cut));
                word = word.substr(cut);
            }
            line = word;
        }
        i = end + 1;
    }
    if (!line.empty()) lines.push_back(line);
}

}  // namespace

TextCache::KeyView TextCache::ViewOf(const engine::Text& text, float boxWidth) {
    // The two strings are views into the text, so the result must not outlive it; Get copies them
    // when it stores a key. Alpha is left out, which lets a fading text keep one raster. Spacing
    // is kept in hundredths and the width in whole units: spacings 1.25 and 1.254 both become 125
    // and share.
    KeyView k;
    k.text = text.text;
    k.font = text.font;
    // the colour is rasterised in: a colour-modulated copy is the software renderer's slow path
    k.rgb = uint32_t(int(text.color.r * 255) & 0xff) << 16 | uint32_t(int(text.color.g * 255) & 0xff) << 8 |
            uint32_t(int(text.color.b * 255) & 0xff);
    k.fontSize = text.fontSize;
    k.column = int(ColumnOf(text.alignment));
    k.spacing = int(std::lround(text.lineSpacing * 100));
    k.width = std::lround(boxWidth);
    k.bold = text.bold;
    return k;
}

size_t TextCache::Hash(const KeyView& k) {
    size_t h = std::hash<std::string_view>{}(k.text);
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(std::hash<std::string_view>{}(k.font));
    mix(k.rgb);
    // Must take in no field that KeyEqual ignores, or equal keys could land in different buckets.
    // The shifts keep the small fields apart: bold in bit 0, the column in bits 1 and 2, the font
    // size from bit 8.
    mix(size_t(k.fontSize) << 8 | size_t(k.column) << 1 | size_t(k.bold));
    mix(size_t(k.spacing));
    mix(size_t(k.width));
    return h;
}

TextCache::TextCache(SDL_Renderer* renderer, FontLibrary& fonts) : renderer_(renderer), fonts_(fonts) {}

TextCache::~TextCache() { Clear(); }

// Destroys textures of the renderer, so the cache has to be cleared or destroyed before the
// renderer is.
void TextCache::Clear() {
    for (auto& [key, list] : rasters_)
        for (auto& r : list)
            if (r.texture) SDL_DestroyTexture(r.texture);
    rasters_.clear();
    rescaled_.clear();
    bytes_ = 0;
}

long long TextCache::Rasterisations() { return rasterisations.load(); }

size_t TextCache::Count() const {
    size_t n = 0;
    for (auto& [key, list] : rasters_) n += list.size();
    return n;
}

const TextRaster* TextCache::Get(const engine::Text& text, float boxWidth, float scale) {
    if (text.text.empty() || scale <= 0 || text.fontSize <= 0) return nullptr;
    KeyView view = ViewOf(text, boxWidth);
    auto found = rasters_.find(view);
    if (found == rasters_.end())
        found = rasters_.emplace(Key{std::string(view.text), std::string(view.font), view.rgb, view.fontSize,
                                     view.column, view.spacing, view.width, view.bold},
                                 std::vector<TextRaster>{})
                    .first;
    auto& list = found->second;
    for (auto& r : list) {
        // The first raster within 6% of the wanted scale serves, not the nearest: at scale 2 one
        // made for 1.88 to 2.12. An entry without a texture counts as found too, so a missing font
        // is not tried again each frame.
        if (std::abs(r.scale - scale) <= SCALE_TOLERANCE * scale) {
            r.lastUse = frame_;
            return r.texture ? &r : nullptr;
        }
    }
    TextRaster made = Rasterise(text, boxWidth, scale);
    made.lastUse = frame_;
    bytes_ += Bytes(made);
    made_ = true;
    // One raster is there already and a second is about to join it, so this is the moment the text
    // gets its second scale. The key goes in before the push, while the size still tells that.
    if (list.size() == 1) rescaled_.push_back(found->first);
    list.push_back(made);
    return list.back().texture ? &list.back() : nullptr;
}

TextRaster TextCache::Rasterise(const engine::Text& text, float boxWidth, float scale) {
    ++rasterisations;
    TextRaster out;
    out.scale = scale;
    int pixelSize = std::max(1, int(std::lround(float(text.fontSize) * scale)));
    TTF_Font* font = fonts_.Get(text.font, text.bold, pixelSize);
    if (!font) return out;

    std::vector<std::string> lines;
    // the box in the font's own pixels: a size rounded up to a whole pixel widens the letters, and a line
    // fitted to its box at one scale must not wrap at another
    float fontScale = float(pixelSize) / float(std::max(1, text.fontSize));
    // Example: size 15 at scale 1.5 is 22.5, rounded up to 23 pixels, so the letters grow by 23/15
    // = 1.533. A box of 100 units is then 153 pixels wide, not 150.
    int maxWidth = boxWidth > 0 ? int(std::floor(boxWidth * std::max(scale, fontScale) + 0.5f)) : 0;
    size_t start = 0;
    while (start <= text.text.size()) {
        size_t end = text.text.find('\n', start);
        if (end == std::string::npos) end = text.text.size();
        WrapParagraph(font, text.text.substr(start, end - start), maxWidth, lines);
        start = end + 1;
    }

    const SDL_Color ink{Uint8(std::lround(text.color.r * 255)), Uint8(std::lround(text.color.g * 255)),
                          Uint8(std::lround(text.color.b * 255)), 255};
    std::vector<SDL_Surface*> rendered;
    int width = 1;
    for (auto& line : lines) {
        SDL_Surface* s = line.empty() ? nullptr : TTF_RenderUTF8_Blended(font, line.c_str(), ink);
        // Empty lines leave a null here, which keeps the index equal to the row number used for
        // placing.
        rendered.push_back(s);
        if (s) width = std::max(width, s->w);
    }
    int lineHeight = TTF_FontHeight(font);
    float advance = float(TTF_FontLineSkip(font)) * std::max(0.0f, text.lineSpacing);
    // The last line needs its full font height, the ones before it only their advance: three lines
    // with an advance of 30 and a height of 18 make 60 + 18 = 78.
    int height = std::max(1, int(std::ceil(advance * float(lines.size() - 1))) + lineHeight);

    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (canvas) {
        SDL_FillRect(canvas, nullptr, 0);
        Column column = ColumnOf(text.alignment);
        for (size_t i = 0; i < rendered.size(); ++i) {
            SDL_Surface* s = rendered[i];
            if (!s) continue;
            int x = column == Column::Left ? 0 : column == Column::Right ? width - s->w : (width - s->w) / 2;
            SDL_Rect at{x, int(std::lround(advance * float(i))), s->w, s->h};
            // Copies the letters' alpha as it is; blending onto the clear canvas would alter it.
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(s, nullptr, canvas, &at);
        }
        out.ink = InkOf(canvas);
        out.texture = SDL_CreateTextureFromSurface(renderer_, canvas);
        if (out.texture) {
            SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(out.texture, SDL_ScaleModeLinear);
            // Set only with a texture, so a failed raster counts as zero bytes.
            out.width = width;
            out.height = height;
        }
        SDL_FreeSurface(canvas);
    }
    for (SDL_Surface* s : rendered)
        if (s) SDL_FreeSurface(s);
    return out;
}

void TextCache::Forget(TextRaster& r) {
    if (r.texture) SDL_DestroyTexture(r.texture);
    // bytes_ is unsigned, and the min stops it from wrapping below zero. The entry keeps its dead
    // pointer, so the caller must drop it.
    bytes_ -= std::min(bytes_, Bytes(r));
}

template <typename Stale> void TextCache::ForgetIf(Stale stale) {
    for (auto it = rasters_.begin(); it != rasters_.end();) {
        std::erase_if(it->second, [&](TextRaster& r) {
            if (!stale(r)) return false;
            Forget(r);
            return true;
        });
        it = it->second.empty() ? rasters_.erase(it) : std::next(it);
    }
}

void TextCache::TrimUnused() {
    made_ = false;
    unused_.clear();
    // A raster drawn in the frame just ended has lastUse + 1 == frame_ and is not listed.
    for (const auto& [key, list] : rasters_)
        for (const TextRaster& r : list)
            if (r.lastUse + 1 < frame_) unused_.push_back({r.lastUse, Bytes(r)});
    unsigned long long keepFrom = KeepUnusedFrom(unused_, UNUSED_BUDGET);
    if (keepFrom == 0) return;
    ForgetIf([&](const TextRaster& r) { return r.lastUse < keepFrom; });
}

void TextCache::EndFrame() {
    ++frame_;
    // of a text at several scales, those passed go; the one drawn last stays, as any text does
    std::erase_if(rescaled_, [this](const Key& key) {
        auto it = rasters_.find(key);
        if (it == rasters_.end()) return true;
        auto& list = it->second;
        unsigned long long last = 0;
        for (const TextRaster& r : list) last = std::max(last, r.lastUse);
        std::erase_if(list, [&](TextRaster& r) {
            // With PASSED_FRAMES at 2, a raster last drawn in frame 10 is still there when frame_
            // is 12 and goes at 13. The key leaves rescaled_ once a single raster remains.
            if (r.lastUse == last || r.lastUse + PASSED_FRAMES >= frame_) return false;
            Forget(r);
            return true;
        });
        return list.size() <= 1;
    });
    if (made_) TrimUnused();
    bool overBudget = bytes_ > BYTE_BUDGET;
    if (frame_ % 60 != 0 && !overBudget) return;
    ForgetIf([&](const TextRaster& r) {
        // Over budget, whatever the last frame did not draw goes at once; what it did draw stays,
        // even if that alone exceeds the budget. Otherwise a sweep runs each 60 frames: at frame
        // 360 a raster last used in 59 goes and one from 60 stays.
        return r.lastUse + KEEP_FRAMES < frame_ || (overBudget && r.lastUse + 1 < frame_);
    });
}

}  // namespace render
