#pragma once
// The inline tags of a rich text: "<br>" a line break, "<c=NAME>…</c>" a named colour, "<w=NAME>…</w>" a named
// wave, "<j>…</j>" jittering letters and "<d=N>" a pause in the reading before what follows. A tag the view does
// not know, an opening tag that is never closed and a closing tag that was never opened are shown as the letters
// they are written with.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class RichColour : uint8_t { None, White, Fire };
enum class RichWave : uint8_t { None, Seasick };

struct RichLetter {
    std::string text; // one code point, UTF-8; empty for a line break
    uint32_t codepoint = 0;
    bool lineBreak = false;
    RichColour colour = RichColour::None; // None: the text's own colour
    RichWave wave = RichWave::None;
    bool jitter = false;
    float pauseBefore = 0; // seconds of regular reading spent before this letter appears
};

class RichMarkup {
public:
    // "<d=N>" waits N tenths of a second of regular reading.
    static constexpr float PAUSE_UNIT_SECONDS = 0.1f;
    static constexpr float LONGEST_PAUSE = 999;

    [[nodiscard]] static std::vector<RichLetter> Parse(std::string_view markup);
    // The letters as a reader sees them, a line break as "\n".
    [[nodiscard]] static std::string PlainText(const std::vector<RichLetter>& letters, size_t begin = 0,
                                               size_t end = SIZE_MAX);
    // The named styles; None for a name the view does not know.
    [[nodiscard]] static RichColour ColourNamed(std::string_view name);
    [[nodiscard]] static RichWave WaveNamed(std::string_view name);
};

} // namespace engine
