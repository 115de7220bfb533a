#pragma once
// How wide letters are and how tall a line is, for laying rich text out in its box. The front-end installs
// the metrics of the font it draws with; without it a fixed estimate stands in (tests, runs without fonts).
#include <cstdint>

namespace engine {

class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // In units of the font size: a letter 24 units tall at font size 24 that advances 0.5 is 12 units wide.
    [[nodiscard]] virtual float Advance(uint32_t codepoint, bool bold) const = 0;
    [[nodiscard]] virtual float LineHeight(bool bold) const = 0;

    [[nodiscard]] static const TextMetrics& Current();
    // Null puts the estimate back. The caller keeps the metrics alive while they are installed.
    static void Install(const TextMetrics* metrics);
    // Only the metrics installed now are taken out again.
    static void Uninstall(const TextMetrics* metrics);
    // Changes with every install, so that laid-out texts know to lay themselves out again.
    [[nodiscard]] static uint64_t Generation();
};

// The estimate: Hangul and other wide letters one font size wide, Latin letters about half of it.
class EstimatedTextMetrics : public TextMetrics {
public:
    [[nodiscard]] float Advance(uint32_t codepoint, bool bold) const override;
    [[nodiscard]] float LineHeight(bool bold) const override { return 1.25f; }
};

} // namespace engine
