/*
 * Holds the one set of metrics that callers share, falling back to a rough estimate by kind of
 * letter while none is installed.
 */
#include "engine/richtext/TextMetrics.h"

namespace engine {

namespace {

const EstimatedTextMetrics estimate;
const TextMetrics* installed = nullptr;
uint64_t generation = 1;

bool IsWide(uint32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFF60) || (cp >= 0x1F300 && cp <= 0x1FAFF);
}

} // namespace

float EstimatedTextMetrics::Advance(uint32_t codepoint, bool bold) const {
    float boldExtra = bold ? 0.04f : 0;
    // Tested first, as a space would also match the punctuation range below; bold does not widen
    // it.
    if (codepoint == ' ') return 0.3f;
    if (IsWide(codepoint)) return 1.0f + boldExtra;
    if (codepoint < 0x80 && (codepoint < '0' || (codepoint > '9' && codepoint < 'A'))) return 0.35f + boldExtra;
    return 0.56f + boldExtra;
}

const TextMetrics& TextMetrics::Current() { return installed ? *installed : estimate; }

void TextMetrics::Install(const TextMetrics* metrics) {
    installed = metrics;
    ++generation;
}

// A late call for metrics already replaced does nothing, not even to the generation.
void TextMetrics::Uninstall(const TextMetrics* metrics) {
    if (installed == metrics) Install(nullptr);
}

uint64_t TextMetrics::Generation() { return generation; }

} // namespace engine
