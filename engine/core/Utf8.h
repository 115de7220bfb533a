#pragma once
// Reading UTF-8 text a letter at a time.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

// One code point from s at i (moved past it); an invalid byte reads as U+FFFD and moves one byte on.
uint32_t NextCodepoint(std::string_view s, size_t& i);

} // namespace engine
