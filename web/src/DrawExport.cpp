#include "web/src/DrawExport.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/richtext/RichText.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

extern "C" {
void web_string(int id, const char* text);
void web_forget_strings();
}

namespace web {

namespace {

// Counts and timers make new texts all the time: past this many the page's table starts again.
constexpr size_t MAX_STRINGS = 4096;

struct Box {
    float x, y, w, h;
};

// A rectangle of the stage (origin bottom left, y up) as the page's (origin top left, y down), scaled about
// its centre.
Box ToPage(const engine::ScreenRect& r, float scale) {
    float top = float(engine::Screen::height) - r.y - r.h;
    float cx = r.x + r.w / 2, cy = top + r.h / 2;
    return {cx - r.w * scale / 2, cy - r.h * scale / 2, r.w * scale, r.h * scale};
}

float Channel(float c) { return std::clamp(c, 0.0f, 1.0f) * 255.0f; }

float AlphaOf(const engine::DrawItem& item, const render::Look& look) {
    return (look.ownAlpha ? engine::CanvasGroup::EffectiveAlpha(item.object) : item.alpha) * look.alpha;
}

} // namespace

int DrawExport::StringId(const std::string& s) {
    if (s.empty()) return 0;
    if (auto it = strings_.find(s); it != strings_.end()) return it->second;
    if (strings_.size() >= MAX_STRINGS) {
        strings_.clear();
        web_forget_strings();
    }
    int id = int(strings_.size()) + 1;
    strings_.emplace(s, id);
    web_string(id, s.c_str());
    return id;
}

float* DrawExport::Add(Kind kind) {
    records_.resize(records_.size() + FIELDS, 0.0f);
    float* r = &records_[records_.size() - FIELDS];
    r[KIND] = float(kind);
    r[R] = r[G] = r[B] = 255;
    r[ALPHA] = 1;
    return r;
}

void DrawExport::Build(const std::vector<engine::DrawItem>& items, double now) {
    records_.clear();
    looks_.BeginFrame(now);
    for (const engine::DrawItem& item : items) {
        render::Look look = looks_.LookOf(item);
        if (item.image)
            AddImage(item, look);
        else if (item.text)
            AddText(item, look);
        else if (item.richText)
            AddRichText(item, look, now);
    }
}

void DrawExport::AddImage(const engine::DrawItem& item, const render::Look& look) {
    const engine::Image& image = *item.image;
    float alpha = AlphaOf(item, look);
    if (alpha <= 0.002f || item.rect.w <= 0 || item.rect.h <= 0 || image.fillAmount <= 0) return;
    Box box = ToPage(item.rect, look.scale);
    float* r = Add(IMAGE);
    r[X] = box.x;
    r[Y] = box.y;
    r[W] = box.w;
    r[H] = box.h;
    r[ROTATION] = item.rotation + look.rotation;
    r[FLIP] = item.flipX ? 1 : 0;
    r[R] = Channel(image.color.r);
    r[G] = Channel(image.color.g);
    r[B] = Channel(image.color.b);
    r[ALPHA] = alpha;
    r[STRING] = float(StringId(look.sprite ? *look.sprite : image.ShownSprite()));
    r[ALIGN] = image.preserveAspect ? 1 : 0;
    r[SPACING] = std::clamp(image.fillAmount, 0.0f, 1.0f);
}

void DrawExport::AddText(const engine::DrawItem& item, const render::Look& look) {
    const engine::Text& text = *item.text;
    float alpha = AlphaOf(item, look);
    if (alpha <= 0.002f || text.text.empty() || text.fontSize <= 0) return;
    float unit = item.pixelScale > 0 ? item.pixelScale : 1;
    Box box = ToPage(item.rect, look.scale);
    float* r = Add(TEXT);
    r[X] = box.x;
    r[Y] = box.y;
    r[W] = box.w;
    r[H] = box.h;
    r[ROTATION] = item.rotation + look.rotation;
    r[R] = Channel(text.color.r);
    r[G] = Channel(text.color.g);
    r[B] = Channel(text.color.b);
    r[ALPHA] = alpha;
    r[STRING] = float(StringId(text.text));
    r[FONT_PX] = float(text.fontSize) * unit * look.scale;
    r[ALIGN] = float(int(text.alignment));
    r[SPACING] = std::max(0.0f, text.lineSpacing);
    r[BOLD] = text.bold ? 1 : 0;
    // the box was laid out at the unscaled size: the lines break where they did before the look scaled it
    r[FLIP] = item.rect.w * look.scale;
}

void DrawExport::AddRichText(const engine::DrawItem& item, const render::Look& look, double now) {
    const engine::RichText& text = *item.richText;
    float alpha = AlphaOf(item, look);
    if (alpha <= 0.002f) return;
    Box box = ToPage(item.rect, look.scale);
    const engine::Vec2 size = item.object->transform.size;
    // stage pixels per text unit, across and down
    float sy = size.y > 0 ? box.h / size.y : 0;
    float sx = size.x > 0 ? box.w / size.x : sy;
    if (sy <= 0) sy = sx;
    if (sx <= 0 || sy <= 0) return;
    float fontPx = float(text.fontSize) * sy;
    const engine::RichLayout& layout = text.Layout();
    const auto& letters = text.Letters();
    int begin = layout.PageBegin(text.CurrentPage()), end = layout.PageEnd(text.CurrentPage());
    for (int i = begin; i < end; ++i) {
        const engine::RichLetter& letter = letters[size_t(i)];
        const engine::PlacedLetter& place = layout.letters[size_t(i)];
        if (letter.lineBreak || place.width <= 0) continue;
        float shown = text.Visibility(i, now);
        if (shown <= 0.004f) continue;
        if (text.HasBackdrop(i)) {
            // the backdrops of neighbouring letters run together into one band behind the word
            engine::Color back = text.backdropColor;
            float* b = Add(BAND);
            b[X] = box.x + place.x * sx - 1;
            b[Y] = box.y + (place.y + layout.lineHeight * 0.06f) * sy;
            b[W] = place.width * sx + 2;
            b[H] = layout.lineHeight * 0.9f * sy;
            b[R] = Channel(back.r);
            b[G] = Channel(back.g);
            b[B] = Channel(back.b);
            b[ALPHA] = alpha * shown * back.a;
        }
        if (letter.codepoint == ' ') continue;
        engine::Vec2 motion = text.MotionOf(i, now);
        engine::Color colour = text.ColourOf(i, now);
        float* l = Add(LETTER);
        l[X] = box.x + (place.x + motion.x) * sx;
        l[Y] = box.y + (place.y + motion.y) * sy;
        l[W] = sx / sy; // the letter's stretch across
        l[H] = layout.lineHeight * sy;
        l[R] = Channel(colour.r);
        l[G] = Channel(colour.g);
        l[B] = Channel(colour.b);
        l[ALPHA] = alpha * shown;
        l[STRING] = float(letter.codepoint);
        l[FONT_PX] = fontPx;
        l[BOLD] = text.bold ? 1 : 0;
    }
}

} // namespace web
