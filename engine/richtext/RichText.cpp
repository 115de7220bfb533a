/*
 * Reads a styled text out letter by letter, one page at a time, can read it away again, and works
 * out how each letter looks at a given moment. SetText parses the markup and BeginPage turns the
 * page into a schedule; Update then moves shown_ and hidden_ along it and stamps the times from
 * which fades and settling are computed. Those two counts and the time lists are relative to the
 * page, while the index i taken by the query methods runs over the whole text. ForEachShownLetter
 * gathers the queries for drawing.
 */
#include "engine/richtext/RichText.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/richtext/TextMetrics.h"

namespace engine {

namespace {

constexpr float TWO_PI = 6.2831853f;
// The looks of the named styles, in font sizes and seconds.
constexpr float WAVE_RISE = 0.13f, WAVE_SWAY = 0.05f, WAVE_HZ = 0.9f, WAVE_STEP = 0.55f;
constexpr float JITTER_REACH = 0.055f, JITTER_STEPS_PER_SECOND = 24;
constexpr float APPEAR_DROP = 0.22f; // a new letter settles from this far below
constexpr float FIRE_HZ = 1.3f, FIRE_STEP = 0.6f;
const Color FIRE_LIGHT = Color::Rgba(255, 200, 70);
const Color FIRE_DEEP = Color::Rgba(236, 64, 38);

float Clamp01(double v) { return float(std::clamp(v, 0.0, 1.0)); }

// A repeatable number in [-1, 1] for a letter at a moment: the jitter is the same on every run.
float Shake(uint32_t letter, uint32_t step, uint32_t axis) {
    // Letter, step and axis are each spread by their own odd multiplier, so neighbouring letters
    // and the two axes get unrelated values; the low 16 bits, 0 to 65535, then map onto -1 to 1.
    uint32_t h = letter * 0x9E3779B1u ^ step * 0x85EBCA77u ^ axis * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return float(h & 0xFFFF) / 32767.5f - 1;
}

} // namespace

void RichText::SetText(std::string markup) {
    markup_ = std::move(markup);
    letters_ = RichMarkup::Parse(markup_);
    // Must come before BeginPage: the layout cache is keyed on the version, and a stale layout
    // would index the old letters.
    ++version_;
    unreading_ = false;
    BeginPage(0);
}

RichLayoutSettings RichText::Settings(float width, float height) const {
    RichLayoutSettings s;
    s.width = width;
    s.height = height;
    s.fontSize = fontSize;
    s.lineSpacing = lineSpacing;
    s.bold = bold;
    s.alignment = alignment;
    return s;
}

// Laid out again only when something in the key changes, so callers may ask per letter. The
// reference points at the cache, whose content is replaced by the next call that finds a new key.
const RichLayout& RichText::Layout() const {
    Vec2 size = gameObject ? transform().size : Vec2{};
    LayoutKey key{version_, TextMetrics::Generation(), size.x, size.y, lineSpacing, fontSize, bold, alignment};
    if (!(key == layoutKey_)) {
        layout_ = LayOutRichText(letters_, Settings(size.x, size.y));
        layoutKey_ = key;
    }
    return layout_;
}

float RichText::PreferredHeight(float width) const {
    // A cache of its own, so that measuring at another width does not throw away the layout in
    // use.
    LayoutKey key{version_, TextMetrics::Generation(), width, 0, lineSpacing, fontSize, bold, alignment};
    if (!(key == heightKey_)) {
        preferredHeight_ = LayOutRichText(letters_, Settings(width, 0)).contentHeight;
        heightKey_ = key;
    }
    return preferredHeight_;
}

int RichText::PageLength() const {
    const RichLayout& layout = Layout();
    return layout.PageEnd(page_) - layout.PageBegin(page_);
}

void RichText::BeginPage(int page) {
    const RichLayout& layout = Layout();
    // A page past the end becomes the last one, as when a larger box leaves fewer pages.
    page_ = std::clamp(page, 0, layout.PageCount() - 1);
    int begin = layout.PageBegin(page_), end = layout.PageEnd(page_);
    schedule_.assign(size_t(end - begin), 0);
    double at = 0;
    // At 20 letters per second the step is 0.05 s: in "a<d=3>b" the a is due at 0 and the b at
    // 0.05 + 0.3 = 0.35 s. A rate of zero or less leaves only the pauses.
    double step = lettersPerSecond > 0 ? 1.0 / lettersPerSecond : 0;
    pageMoves_ = false;
    for (int i = begin; i < end; ++i) {
        const RichLetter& letter = letters_[size_t(i)];
        at += letter.pauseBefore;
        schedule_[size_t(i - begin)] = at;
        // breaks and blanks that take no room appear at once
        if (layout.letters[size_t(i)].width > 0) at += step;
        pageMoves_ = pageMoves_ || letter.wave != RichWave::None || letter.jitter || letter.colour == RichColour::Fire;
    }
    shownAt_.assign(schedule_.size(), 0);
    hiddenAt_.assign(schedule_.size(), 0);
    shown_ = hidden_ = 0;
    progress_ = unreadProgress_ = 0;
    reading_ = true;
}

bool RichText::ContinueToNextPage() {
    if (page_ + 1 >= PageCount()) return false;
    unreading_ = false;
    BeginPage(page_ + 1);
    return true;
}

void RichText::StartUnreading() {
    // Reveal no longer runs after this, so a reading cut short does not call onDrawingCompleted.
    reading_ = false;
    unreading_ = true;
    unreadProgress_ = 0;
    // what was never read out is not read away
    hidden_ = std::min(hidden_, shown_);
}

void RichText::Update() {
    double now = Time::time;
    if (reading_)
        Reveal(now);
    else if (unreading_)
        ReadAway(now);
}

void RichText::Reveal(double now) {
    // The schedule and time lists are indexed by place on the page, so a page of another length
    // starts over from its first letter.
    if (PageLength() != int(schedule_.size())) BeginPage(page_); // laid out anew (the box was resized)
    progress_ += double(Time::deltaTime) * (speedReading_ ? std::max(1.0f, speedReadingFactor) : 1.0f);
    int length = int(schedule_.size());
    while (shown_ < length && progress_ + 1e-9 >= schedule_[size_t(shown_)]) shownAt_[size_t(shown_++)] = now;
    if (shown_ < length) return;
    // Cleared before the callback, because a new text set there turns reading back on.
    reading_ = false;
    if (onDrawingCompleted) onDrawingCompleted(); // may set a new text: nothing after this
}

void RichText::ReadAway(double now) {
    unreadProgress_ += double(Time::deltaTime);
    // The 1 makes the first letter go at once: at 30 letters per second, 0.11 s gives 1 +
    // floor(3.3) = 4 letters.
    int target = std::min(shown_, 1 + int(std::floor(unreadProgress_ * std::max(1.0f, unreadLettersPerSecond))));
    while (hidden_ < target) hiddenAt_[size_t(hidden_++)] = now;
    if (hidden_ < shown_) return;
    // The last letter still has to finish fading before the end is reported.
    if (shown_ > 0 && now - hiddenAt_[size_t(shown_ - 1)] < DISAPPEAR_SECONDS) return;
    unreading_ = false;
    if (onUnreadingCompleted) onUnreadingCompleted(); // may set a new text: nothing after this
}

float RichText::Visibility(int i, double now) const {
    const RichLayout& layout = Layout();
    int begin = layout.PageBegin(page_);
    int k = i - begin;
    // Letters of other pages and those not yet read out count as invisible; the size test covers a
    // layout that changed before Update rebuilt the lists.
    if (i < 0 || i >= int(letters_.size()) || k < 0 || k >= shown_ || k >= int(shownAt_.size())) return 0;
    float shown = Clamp01((now - shownAt_[size_t(k)]) / APPEAR_SECONDS);
    if (k < hidden_) shown *= 1 - Clamp01((now - hiddenAt_[size_t(k)]) / DISAPPEAR_SECONDS);
    return shown;
}

Vec2 RichText::MotionOf(int i, double now) const {
    if (i < 0 || i >= int(letters_.size())) return {};
    const RichLetter& letter = letters_[size_t(i)];
    const float size = float(fontSize);
    Vec2 offset;
    if (letter.wave == RichWave::Seasick) {
        // Each letter runs 0.55 radians ahead of the one before it, so the wave travels along the
        // line. Swaying at half the rate of the rise makes a letter trace a figure of eight.
        float phase = TWO_PI * WAVE_HZ * float(now) + WAVE_STEP * float(i);
        offset = offset + Vec2(std::sin(phase * 0.5f) * WAVE_SWAY, std::sin(phase) * WAVE_RISE) * size;
    }
    if (letter.jitter) {
        // Each offset holds for 1/24 s before the next. Negative time is raised to 0, since
        // converting it to unsigned would be undefined.
        auto step = uint32_t(std::max(0.0, std::floor(now * JITTER_STEPS_PER_SECOND)));
        offset = offset + Vec2(Shake(uint32_t(i), step, 0), Shake(uint32_t(i), step, 1)) * (JITTER_REACH * size);
    }
    int k = i - Layout().PageBegin(page_);
    if (k >= 0 && k < shown_ && k >= hidden_ && k < int(shownAt_.size())) {
        // Squaring makes the letter slow down as it arrives: halfway through, 0.25 of the drop is
        // left.
        float settle = 1 - Clamp01((now - shownAt_[size_t(k)]) / APPEAR_SECONDS);
        offset.y += settle * settle * APPEAR_DROP * size;
    }
    return offset;
}

Color RichText::ColourOf(int i, double now) const {
    RichColour style = i >= 0 && i < int(letters_.size()) ? letters_[size_t(i)].colour : RichColour::None;
    switch (style) {
        case RichColour::White:
            return Color(backdropInk.r, backdropInk.g, backdropInk.b, color.a);
        case RichColour::Fire: {
            // Subtracting the letter's share moves the glow from earlier letters to later ones; t
            // stays within 0 to 1.
            float t = 0.5f + 0.5f * std::sin(TWO_PI * FIRE_HZ * float(now) - FIRE_STEP * float(i));
            Color c = Lerp(FIRE_LIGHT, FIRE_DEEP, t);
            c.a = color.a;
            return c;
        }
        case RichColour::None:
            break;
    }
    return color;
}

bool RichText::HasBackdrop(int i) const {
    return i >= 0 && i < int(letters_.size()) && letters_[size_t(i)].colour == RichColour::White;
}

bool RichText::IsAnimated(double now) const {
    if (reading_ || unreading_) return true;
    if (shown_ == 0 || hidden_ >= shown_) return false;
    if (pageMoves_) return true;
    // Letters are revealed in order, so once the last one has finished appearing the others have
    // too.
    return now - shownAt_[size_t(shown_ - 1)] < APPEAR_SECONDS;
}

// Changes when the text, page, letter counts or font metrics change. Fades and motion depend on
// time and are left out; IsAnimated answers for those.
uint64_t RichText::StateSignature() const {
    uint64_t h = version_;
    for (uint64_t part : {uint64_t(page_), uint64_t(shown_), uint64_t(hidden_), TextMetrics::Generation()})
        h = h * 1099511628211ull ^ part;
    return h;
}

std::string RichText::ShownText() const {
    int begin = Layout().PageBegin(page_);
    return RichMarkup::PlainText(letters_, size_t(begin + hidden_), size_t(begin + shown_));
}

// Pages are numbered from 1 here, and an unknown name returns false with out untouched.
bool RichText::ScriptProperty(std::string_view name, std::string& out) const {
    if (name == "rich-text")
        out = markup_;
    else if (name == "shown")
        out = ShownText();
    else if (name == "reading")
        out = reading_ ? "true" : "false";
    else if (name == "unreading")
        out = unreading_ ? "true" : "false";
    else if (name == "page")
        out = std::to_string(page_ + 1);
    else if (name == "pages")
        out = std::to_string(PageCount());
    else
        return false;
    return true;
}

void RichText::ForEachShownLetter(double now, const std::function<void(const ShownLetter&)>& visit) const {
    const RichLayout& layout = Layout();
    int begin = layout.PageBegin(CurrentPage()), end = layout.PageEnd(CurrentPage());
    for (int i = begin; i < end; ++i) {
        const RichLetter& letter = letters_[size_t(i)];
        const PlacedLetter& place = layout.letters[size_t(i)];
        if (letter.lineBreak || place.width <= 0) continue;
        ShownLetter shown;
        shown.shown = Visibility(i, now);
        if (shown.shown <= 0.004f) continue;
        shown.codepoint = letter.codepoint;
        Vec2 motion = MotionOf(i, now);
        shown.at = {place.x + motion.x, place.y + motion.y};
        shown.colour = ColourOf(i, now);
        shown.backdrop = HasBackdrop(i);
        // The band takes the resting place without the motion, so it stays still while its letter
        // sways or jitters.
        shown.bandX = place.x;
        shown.bandY = place.y + layout.lineHeight * 0.06f;
        shown.bandWidth = place.width;
        shown.bandHeight = layout.lineHeight * 0.9f;
        visit(shown);
    }
}

// How many layout units fit the given box on each axis. An axis without size borrows the other's
// ratio: width 300 over size 100 by 0 gives 3 and 3. False when neither axis gives a ratio. Unlike
// Layout, this needs a gameObject.
bool RichText::UnitsInBox(float width, float height, float& across, float& down) const {
    const Vec2 size = gameObject->transform.size;
    down = size.y > 0 ? height / size.y : 0;
    across = size.x > 0 ? width / size.x : down;
    if (down <= 0) down = across;
    return across > 0 && down > 0;
}

} // namespace engine
