/*
 * Reads script numbers with std::from_chars, which ignores the locale, and writes them with
 * snprintf; ParseNumber relies on KindOfNumber, ParseIntIn on ParseInt.
 */
#include "app/script/ScriptNumbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace script {

// One leading '+' is allowed as well as '-'; from_chars takes only the latter.
static std::string_view WithoutPlus(std::string_view text) {
    // A second sign keeps the plus in place, so from_chars refuses "+-5", while "+5" becomes "5".
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}

NumberKind KindOfNumber(std::string_view text) {
    text = WithoutPlus(text);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Junk is ruled out before the range error is looked at: "1e999x" is no number, "1e999" is
    // NOT_FINITE.
    if (text.empty() || end != text.data() + text.size()) return NumberKind::NOT_A_NUMBER;
    if (error == std::errc::result_out_of_range) return NumberKind::NOT_FINITE;
    if (error != std::errc()) return NumberKind::NOT_A_NUMBER;
    // from_chars accepts "inf" and "nan" without an error.
    return std::isfinite(value) ? NumberKind::FINITE : NumberKind::NOT_FINITE;
}

std::optional<double> ParseNumber(std::string_view text) {
    if (KindOfNumber(text) != NumberKind::FINITE) return std::nullopt;
    text = WithoutPlus(text);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

bool ParseInt(std::string_view text, long long& value) {
    text = WithoutPlus(text);
    long long parsed = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // from_chars stops at the first character it cannot use, so "1.5" leaves end short. On failure
    // value stays untouched.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return false;
    value = parsed;
    return true;
}

bool ParseIntIn(std::string_view text, long long lo, long long hi, long long& value) {
    long long parsed = 0;
    if (!ParseInt(text, parsed) || parsed < lo || parsed > hi) return false;
    value = parsed;
    return true;
}

std::string FormatNumber(double value) {
    // Smaller values round to zero at four decimals, and -0.00001 would print as "-0.0000".
    if (std::abs(value) < 5e-5) value = 0; // no "-0"
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", value);
    // 100 goes from "100.0000" to "100." and then "100".
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

} // namespace script
