/*
 * Turns the draw list into a flat array of floats, FIELDS to a record, in the order of the list.
 * Build empties the array, starts the looks' frame, then fetches each item's look and passes both
 * to the adder for its kind. The adders drop what would not be visible, convert the rectangle with
 * ToPage, append through Add and fill in the fields particular to the kind. Texts and sprite names
 * become numbers through StringId, whose table lives on from frame to frame.
 */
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
    // On a stage 1000 high, a rectangle at y 100 and 200 high gets top 700; at scale 1.5 it is 300
    // high with top 650, its centre staying at 800.
    float top = float(engine::Screen::height) - r.y - r.h;
    float cx = r.x + r.w / 2, cy = top + r.h / 2;
    return {cx - r.w * scale / 2, cy - r.h * scale / 2, r.w * scale, r.h * scale};
}

float Channel(float c) { return std::clamp(c, 0.0f, 1.0f) * 255.0f; }

float AlphaOf(const engine::DrawItem& item, const render::Look& look) {
    // With ownAlpha the object's canvas group alpha replaces the item's rather than multiplying
    // it; the look's alpha applies to either.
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
    // The size before the insert, plus one: the first string gets 1, which leaves 0 to mean empty.
    int id = int(strings_.size()) + 1;
    strings_.emplace(s, id);
    web_string(id, s.c_str());
    return id;
}

float* DrawExport::Add(Kind kind, float x, float y, float w, float h, const engine::Color& colour, float alpha) {
    records_.resize(records_.size() + FIELDS, 0.0f);
    // Taken after the resize, which may move the array, and good only until the next Add. Fields
    // that a kind does not set stay 0.
    float* r = &records_[records_.size() - FIELDS];
    r[KIND] = float(kind);
    r[X] = x;
    r[Y] = y;
    r[W] = w;
    r[H] = h;
    r[R] = Channel(colour.r);
    r[G] = Channel(colour.g);
    r[B] = Channel(colour.b);
    r[ALPHA] = alpha;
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
    // An item dropped here hands no string to the page either.
    if (alpha <= 0.002f || item.rect.w <= 0 || item.rect.h <= 0 || image.fillAmount <= 0) return;
    Box box = ToPage(item.rect, look.scale);
    float* r = Add(IMAGE, box.x, box.y, box.w, box.h, image.color, alpha);
    r[ROTATION] = item.rotation + look.rotation;
    r[FLIP] = item.flipX ? 1 : 0;
    r[STRING] = float(StringId(look.sprite ? *look.sprite : image.ShownSprite()));
    // For pictures ALIGN holds the keep-aspect flag and SPACING the filled fraction, at most 1.
    r[ALIGN] = image.preserveAspect ? 1 : 0;
    r[SPACING] = std::clamp(image.fillAmount, 0.0f, 1.0f);
}

void DrawExport::AddText(const engine::DrawItem& item, const render::Look& look) {
    const engine::Text& text = *item.text;
    float alpha = AlphaOf(item, look);
    if (alpha <= 0.002f || text.text.empty() || text.fontSize <= 0) return;
    float unit = item.pixelScale > 0 ? item.pixelScale : 1;
    Box box = ToPage(item.rect, look.scale);
    float* r = Add(TEXT, box.x, box.y, box.w, box.h, text.color, alpha);
    r[ROTATION] = item.rotation + look.rotation;
    r[STRING] = float(StringId(text.text));
    // Size 20 at pixel scale 2 and look scale 1.5 gives 60.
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
    // stage pixels per text unit, across and down
    float sx = 0, sy = 0;
    // The box already includes the look's scale, so sx and sy do too and nothing below multiplies
    // by it again.
    if (!text.UnitsInBox(box.w, box.h, sx, sy)) return;
    float fontPx = float(text.fontSize) * sy, lineHeight = text.Layout().lineHeight * sy;
    text.ForEachShownLetter(now, [&](const engine::ShownLetter& letter) {
        if (letter.backdrop)
            Add(BAND, box.x + letter.bandX * sx - 1, box.y + letter.bandY * sy, letter.bandWidth * sx + 2,
                letter.bandHeight * sy, text.backdropColor, alpha * letter.shown * text.backdropColor.a);
        // Tested after the band is added, so a backdrop runs on under spaces.
        if (letter.codepoint == ' ') return;
        // W: the letter's stretch across
        float* l = Add(LETTER, box.x + letter.at.x * sx, box.y + letter.at.y * sy, sx / sy, lineHeight, letter.colour,
                       alpha * letter.shown);
        // The code point itself, not a number from StringId.
        l[STRING] = float(letter.codepoint);
        l[FONT_PX] = fontPx;
        l[BOLD] = text.bold ? 1 : 0;
    });
}

} // namespace web
