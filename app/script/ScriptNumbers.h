#pragma once
// How a script writes numbers: decimal, with an optional sign ("12", "-3", "0.5", "2e3").
#include <optional>
#include <string>
#include <string_view>

namespace script {

// What a text reads as when taken for a number.
enum class NumberKind {
    NOT_A_NUMBER, // "soon", "0x10", "" (texts compare as texts)
    FINITE,
    NOT_FINITE, // "inf", "nan", or beyond what a double holds ("1e999")
};

[[nodiscard]] NumberKind KindOfNumber(std::string_view text);
// A finite number; nothing for anything else, inf and nan included.
[[nodiscard]] std::optional<double> ParseNumber(std::string_view text);
// A whole decimal integer (no junk) that fits a long long; false when it is not one.
bool ParseInt(std::string_view text, long long& value);
// True when the text is a whole number from lo to hi; value holds it.
bool ParseIntIn(std::string_view text, long long lo, long long hi, long long& value);
// Up to four decimals, no trailing zeros, no "-0".
[[nodiscard]] std::string FormatNumber(double value);

} // namespace script
