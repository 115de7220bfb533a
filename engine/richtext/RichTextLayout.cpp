/*
 * Places the letters of a text in a box in two passes. The first breaks them into lines, which
 * cover the letters in order without gaps, and gives each letter an advance and an x counted from
 * the start of its line. The second groups the lines into pages, then moves each line sideways and
 * each page down by the share of free room the alignment asks for. Letters keep their index
 * throughout, so blanks and line breaks are placed too.
 */
#include "engine/richtext/RichTextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/richtext/TextMetrics.h"

namespace engine {

namespace {

struct Line {
    int first = 0, end = 0; // letters [first, end)
    float width = 0;        // up to the end of its last letter that is not a blank
};

bool IsBlank(const RichLetter& l) { return !l.lineBreak && (l.codepoint == ' ' || l.codepoint == '\t'); }

// Share of a line's free room that is put to its left; alignments not listed get 0.
float ColumnFactor(TextAlign a) {
    switch (a) {
        case TextAlign::UpperCenter:
        case TextAlign::MiddleCenter:
        case TextAlign::LowerCenter:
            return 0.5f;
        case TextAlign::UpperRight:
        case TextAlign::MiddleRight:
        case TextAlign::LowerRight:
            return 1;
        default:
            return 0;
    }
}

float RowFactor(TextAlign a) {
    switch (a) {
        case TextAlign::MiddleLeft:
        case TextAlign::MiddleCenter:
        case TextAlign::MiddleRight:
            return 0.5f;
        case TextAlign::LowerLeft:
        case TextAlign::LowerCenter:
        case TextAlign::LowerRight:
            return 1;
        default:
            return 0;
    }
}

// Breaks the letters into lines, giving each letter its x within its line and its advance.
std::vector<Line> BreakLines(const std::vector<RichLetter>& letters, const RichLayoutSettings& s,
                             std::vector<PlacedLetter>& placed) {
    const TextMetrics& metrics = TextMetrics::Current();
    const float size = float(std::max(1, s.fontSize));
    const bool wraps = s.width > 0;
    std::vector<Line> lines;
    Line line;
    float x = 0;
    auto endLine = [&](int end) {
        line.end = end;
        lines.push_back(line);
        line = Line{end, end, 0};
        x = 0;
    };
    auto place = [&](int i, float advance) {
        placed[size_t(i)].x = x;
        placed[size_t(i)].width = advance;
        x += advance;
        // Trailing blanks move x but not the width, so they do not push a centred or right-aligned
        // line to the left.
        if (advance > 0 && !IsBlank(letters[size_t(i)])) line.width = x;
    };

    int n = static_cast<int>(letters.size());
    int i = 0;
    while (i < n) {
        const RichLetter& l = letters[size_t(i)];
        if (l.lineBreak) {
            // The break belongs to the line it ends, so a break as the last letter opens no
            // further line.
            place(i, 0);
            endLine(i + 1);
            ++i;
            continue;
        }
        // A blank never wraps by itself: x may run past the box, and the next word then moves to a
        // new line.
        if (IsBlank(l)) {
            // a blank that starts a line takes no room
            place(i, x == 0 ? 0 : metrics.Advance(l.codepoint, s.bold) * size);
            ++i;
            continue;
        }
        int wordEnd = i;
        float wordWidth = 0;
        while (wordEnd < n && !letters[size_t(wordEnd)].lineBreak && !IsBlank(letters[size_t(wordEnd)])) {
            wordWidth += metrics.Advance(letters[size_t(wordEnd)].codepoint, s.bold) * size;
            ++wordEnd;
        }
        // At x 0 the word stays, since a new line would give it no more room. In a box 100 wide, a
        // word of 40 at x 70 wraps, because 110 is too much.
        if (wraps && x > 0 && x + wordWidth > s.width) {
            // the blanks before the word end the line and take no room
            for (int b = i - 1; b >= line.first && IsBlank(letters[size_t(b)]); --b) placed[size_t(b)].width = 0;
            endLine(i);
        }
        for (; i < wordEnd; ++i) {
            float advance = metrics.Advance(letters[size_t(i)].codepoint, s.bold) * size;
            // Splits a word wider than the box: letters 10 wide in a box of 25 go two to a line.
            // The test of x leaves at least one letter on a line, even in a box narrower than that
            // letter.
            if (wraps && x > 0 && x + advance > s.width) endLine(i);
            place(i, advance);
        }
    }
    // An empty text still gets one empty line, and so one page.
    if (line.first < n || lines.empty()) endLine(n);
    return lines;
}

} // namespace

int RichLayout::PageBegin(int page) const {
    if (page <= 0) return 0;
    return page < PageCount() ? pageStarts[size_t(page)] : static_cast<int>(letters.size());
}

int RichLayout::PageEnd(int page) const {
    return page + 1 < PageCount() ? pageStarts[size_t(page) + 1] : static_cast<int>(letters.size());
}

RichLayout LayOutRichText(const std::vector<RichLetter>& letters, const RichLayoutSettings& s) {
    RichLayout layout;
    layout.letters.resize(letters.size());
    std::vector<Line> lines = BreakLines(letters, s, layout.letters);
    const TextMetrics& metrics = TextMetrics::Current();
    const float size = float(std::max(1, s.fontSize));
    layout.lineHeight = metrics.LineHeight(s.bold) * size;
    const float advance = layout.lineHeight * std::max(0.0f, s.lineSpacing);
    layout.lineCount = static_cast<int>(lines.size());

    int perPage = layout.lineCount;
    if (s.height > 0 && advance > 0)
        perPage = std::max(1, 1 + static_cast<int>(std::floor((s.height - layout.lineHeight) / advance + 1e-4f)));
    perPage = std::max(1, perPage);

    for (const Line& line : lines) layout.contentWidth = std::max(layout.contentWidth, line.width);
    layout.contentHeight = lines.empty() ? 0 : advance * float(lines.size() - 1) + layout.lineHeight;
    const float boxWidth = s.width > 0 ? s.width : layout.contentWidth;
    const float column = ColumnFactor(s.alignment), row = RowFactor(s.alignment);

    layout.pageStarts.clear();
    for (size_t first = 0; first < lines.size(); first += size_t(perPage)) {
        size_t last = std::min(lines.size(), first + size_t(perPage));
        int page = static_cast<int>(layout.pageStarts.size());
        layout.pageStarts.push_back(lines[first].first);
        float pageHeight = advance * float(last - first - 1) + layout.lineHeight;
        float top = s.height > 0 ? (s.height - pageHeight) * row : 0;
        for (size_t k = first; k < last; ++k) {
            float shift = (boxWidth - lines[k].width) * column;
            for (int i = lines[k].first; i < lines[k].end; ++i) {
                PlacedLetter& p = layout.letters[size_t(i)];
                p.x += shift;
                p.y = top + advance * float(k - first);
                p.page = page;
            }
        }
    }
    if (layout.pageStarts.empty()) layout.pageStarts.push_back(0);
    return layout;
}

} // namespace engine
