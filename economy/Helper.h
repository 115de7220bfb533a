#pragma once
// Reads a named field of a stage layout, for code that picks the field by name.
#include <optional>
#include <string_view>

struct LayoutRecord;

class Helper {
public:
    // The value of the field named PropName of t; none when t is none or has no such field.
    [[nodiscard]] static std::optional<int> GetPropertyValue(const LayoutRecord* t, std::string_view PropName);
};
