#pragma once
// A text with inline tags that reads itself out letter by letter: at a regular speed, faster while it is
// hurried, page by page when it does not fit its box, and that can be read away again. It reports the end of
// the reading of a page and the end of a read-away. The front-end draws it letter by letter.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/richtext/RichMarkup.h"
#include "engine/richtext/RichTextLayout.h"
#include "engine/ui/Text.h"

namespace engine {

// A letter of the current page as it shows at one moment, in text units from the box's top left (y down).
struct ShownLetter {
    uint32_t codepoint = 0; // a blank too: it may stand on a backdrop
    Vec2 at;                // where it is drawn: its place, moved
    float shown = 1;        // how far it has come in, 0 to 1
    Color colour;
    bool backdrop = false;
    // the band of a backdrop: the letter's cell across, most of its line down; the bands of neighbouring
    // letters run together into one behind the word
    float bandX = 0, bandY = 0, bandWidth = 0, bandHeight = 0;
};

class RichText : public Behaviour {
    ENGINE_COMPONENT(RichText)
public:
    Color color = Color::White();                   // the letters without a colour style
    // The "white" style marks a word on a light box: its letters in backdropInk on a band of backdropColor, as a
    // highlighter would (white letters on a dark band read poorly at the tutorial's sizes).
    Color backdropColor = Color::Rgba(255, 216, 110);
    Color backdropInk = Color::Rgba(110, 46, 12);
    int fontSize = 24;
    float lineSpacing = 1;
    TextAlign alignment = TextAlign::UpperLeft;
    bool bold = false;
    bool raycastTarget = false;

    float lettersPerSecond = 30;
    float speedReadingFactor = 8; // how much faster it reads while hurried
    float unreadLettersPerSecond = 160;

    std::function<void()> onDrawingCompleted;   // a page has been read out in full
    std::function<void()> onUnreadingCompleted; // the read-away is over

    static constexpr float APPEAR_SECONDS = 0.12f; // a letter fades in and settles
    static constexpr float DISAPPEAR_SECONDS = 0.1f;

    // Shows the first page of the text and starts reading it out.
    void SetText(std::string markup);
    [[nodiscard]] const std::string& Markup() const { return markup_; }
    [[nodiscard]] const std::vector<RichLetter>& Letters() const { return letters_; }
    // Laid out in the object's rectangle (its size, in local units).
    [[nodiscard]] const RichLayout& Layout() const;
    // The height all lines take when wrapped at width.
    [[nodiscard]] float PreferredHeight(float width) const;

    [[nodiscard]] bool IsReading() const { return reading_; }
    [[nodiscard]] bool IsUnreading() const { return unreading_; }
    void SetSpeedReading(bool hurried) { speedReading_ = hurried; }
    [[nodiscard]] bool IsSpeedReading() const { return speedReading_; }
    // Turns to the next page and reads it out; false, changing nothing, on the last page.
    bool ContinueToNextPage();
    // Reads the shown letters away, from the first on.
    void StartUnreading();
    [[nodiscard]] int CurrentPage() const { return page_; }
    [[nodiscard]] int PageCount() const { return Layout().PageCount(); }
    // The letters on screen now, without tags.
    [[nodiscard]] std::string ShownText() const;

    // For drawing, at game time now: how much of letter i shows (0 to 1; 0 off its page), how far it is moved
    // from its place (text units, y down) and its colour.
    [[nodiscard]] float Visibility(int i, double now) const;
    [[nodiscard]] Vec2 MotionOf(int i, double now) const;
    [[nodiscard]] Color ColourOf(int i, double now) const;
    // Whether letter i stands on a backdrop (of backdropColor).
    [[nodiscard]] bool HasBackdrop(int i) const;
    // Every letter of the current page that shows at game time now, in reading order.
    void ForEachShownLetter(double now, const std::function<void(const ShownLetter&)>& visit) const;
    // Drawn in a box of width × height (any units): that many units per text unit, across and down; false
    // when the box or the object has no size.
    [[nodiscard]] bool UnitsInBox(float width, float height, float& across, float& down) const;
    // Whether the drawn text changes by itself from one moment to the next.
    [[nodiscard]] bool IsAnimated(double now) const;
    // Changes whenever what is shown changes, apart from motion.
    [[nodiscard]] uint64_t StateSignature() const;

    void Update() override;
    bool ScriptProperty(std::string_view name, std::string& out) const override;

private:
    struct LayoutKey {
        uint64_t version = 0, metrics = 0;
        float width = -1, height = -1, lineSpacing = 0;
        int fontSize = 0;
        bool bold = false;
        TextAlign alignment = TextAlign::UpperLeft;
        bool operator==(const LayoutKey&) const = default;
    };
    [[nodiscard]] RichLayoutSettings Settings(float width, float height) const;
    void BeginPage(int page);
    void Reveal(double now);
    void ReadAway(double now);
    [[nodiscard]] int PageLength() const;

    std::string markup_;
    std::vector<RichLetter> letters_;
    uint64_t version_ = 0;
    mutable RichLayout layout_;
    mutable LayoutKey layoutKey_;
    mutable LayoutKey heightKey_;
    mutable float preferredHeight_ = 0;

    int page_ = 0;
    int shown_ = 0;                // letters of the page read out
    int hidden_ = 0;               // letters of the page read away
    double progress_ = 0;          // seconds of reading into the page
    double unreadProgress_ = 0;    // seconds into the read-away
    std::vector<double> schedule_; // when each letter of the page appears, in seconds of reading
    std::vector<double> shownAt_, hiddenAt_;
    bool reading_ = false;
    bool unreading_ = false;
    bool speedReading_ = false;
    bool pageMoves_ = false; // a letter of the page waves, jitters or burns
};

} // namespace engine
