/*
 * Strict text-to-int conversion: the whole text must be one number that fits an int, and TryParse
 * leaves value untouched on failure.
 */
#include "core/TextNumber.h"

#include <charconv>

bool TextNumber::TryParse(std::string_view text, int& value) {
    // from_chars accepts a leading minus but not a plus, so the plus is dropped first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    int parsed = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    value = parsed;
    return true;
}

int TextNumber::Parse(std::string_view text) {
    int value = 0;
    return TryParse(text, value) ? value : 0;
}
