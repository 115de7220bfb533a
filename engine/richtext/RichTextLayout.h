#pragma once
// Where each letter of a rich text stands in its box: lines broken at blanks (a word wider than the box between
// letters), "<br>" breaks, pages of as many lines as the box holds, and the text's alignment.
#include <vector>

#include "engine/richtext/RichMarkup.h"
#include "engine/ui/Text.h"

namespace engine {

struct PlacedLetter {
    float x = 0, y = 0; // left edge and top of its line, in text units from the box's upper-left corner, y down
    float width = 0;    // its advance; 0 for a line break and for a blank where a line wraps or starts
    int page = 0;
};

struct RichLayoutSettings {
    float width = 0;  // 0: lines are never wrapped
    float height = 0; // 0: one page however many lines
    int fontSize = 24;
    float lineSpacing = 1;
    bool bold = false;
    TextAlign alignment = TextAlign::UpperLeft;
};

struct RichLayout {
    std::vector<PlacedLetter> letters; // one for each letter
    std::vector<int> pageStarts{0};    // the first letter of each page
    int lineCount = 0;
    float lineHeight = 0;    // of one line
    float contentWidth = 0;  // the widest line
    float contentHeight = 0; // all lines, pages or not

    [[nodiscard]] int PageCount() const { return static_cast<int>(pageStarts.size()); }
    [[nodiscard]] int PageBegin(int page) const;
    [[nodiscard]] int PageEnd(int page) const;
};

[[nodiscard]] RichLayout LayOutRichText(const std::vector<RichLetter>& letters, const RichLayoutSettings& settings);

} // namespace engine
