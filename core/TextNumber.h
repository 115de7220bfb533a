#pragma once
// Reads and writes the whole numbers that the stage keeps in its text displays.
#include <string>
#include <string_view>

class TextNumber {
public:
    // A decimal integer with an optional sign; anything else (an empty text included) reads as 0.
    [[nodiscard]] static int Parse(std::string_view text);
    [[nodiscard]] static bool TryParse(std::string_view text, int& value);
    [[nodiscard]] static std::string Format(int value) { return std::to_string(value); }
};
