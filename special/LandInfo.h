#pragma once
// What each special land kind is called and does: the new-land card's title and text, and the
// land's tooltip line.
#include <string>
#include <string_view>

struct LandInfo {
    std::string_view key;         // the layout record's field name, the card's key ("mine")
    std::string_view type;        // the land type text ("광산")
    std::string_view description; // what taking it does

    // The eight kinds in placement order.
    static const LandInfo KINDS[8];

    [[nodiscard]] static const LandInfo* ByKey(std::string_view key);
    [[nodiscard]] static const LandInfo* ByType(std::string_view type);
    // "type: description", or "" for a type that is not special.
    [[nodiscard]] static std::string TooltipLine(std::string_view type);
};
