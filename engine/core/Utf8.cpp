/*
 * Decodes one UTF-8 sequence, taking its length from the lead byte and six bits from each byte
 * after it.
 */
#include "engine/core/Utf8.h"

namespace engine {

// i must be below s.size(), as the lead byte is read without a check.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + size_t(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the lead byte's payload: for E2 82 AC, extra is 2 and cp goes 0x2, 0x82,
    // 0x20AC.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char next = byte(i + size_t(k));
        if ((next >> 6) != 0x2) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    i += size_t(extra) + 1;
    return cp;
}

} // namespace engine
