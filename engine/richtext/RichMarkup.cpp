/*
 * Turns a marked-up string into a flat list of letters, each carrying its own style and the pause
 * before it. Parsing runs in three passes: the string is cut into text and tag tokens, opening and
 * closing tags are paired, and the tokens are walked in order while stacks hold the styles in
 * force. The pairing has to come before the walk, which pops its stacks without checking them.
 * Tokens are views into the caller's string, so they are good only while that string lives.
 */
#include "engine/richtext/RichMarkup.h"

#include "engine/core/Utf8.h"

#include <array>
#include <charconv>
#include <optional>

namespace engine {

namespace {

enum class Kind { Text, Break, Pause, OpenColour, CloseColour, OpenWave, CloseWave, OpenJitter, CloseJitter };

struct Token {
    Kind kind = Kind::Text;
    std::string_view raw; // as written, tag brackets included
    RichColour colour = RichColour::None;
    RichWave wave = RichWave::None;
    float pause = 0;
    bool literal = false; // a tag shown as its letters
};

bool IsOpening(Kind k) { return k == Kind::OpenColour || k == Kind::OpenWave || k == Kind::OpenJitter; }
bool IsClosing(Kind k) { return k == Kind::CloseColour || k == Kind::CloseWave || k == Kind::CloseJitter; }
// Colour, wave and jitter tags each pair only with their own kind.
int Family(Kind k) {
    switch (k) {
        case Kind::OpenColour:
        case Kind::CloseColour:
            return 0;
        case Kind::OpenWave:
        case Kind::CloseWave:
            return 1;
        default:
            return 2;
    }
}

std::optional<float> PauseOf(std::string_view digits) {
    if (digits.empty() || digits.size() > 6) return std::nullopt;
    float value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The number must use up the whole string, so "5x" is no pause.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    // Written as a negated comparison because from_chars also reads "nan", which fails every
    // ordering test; "inf" is turned down by the upper limit.
    if (!(value >= 0) || value > RichMarkup::LONGEST_PAUSE) return std::nullopt;
    return value;
}

// What the inside of "<...>" names; a Text token when it is no tag of ours.
Token TagOf(std::string_view raw) {
    // Tokenise hands over at least the two brackets, so the size cannot wrap below zero.
    std::string_view inner = raw.substr(1, raw.size() - 2);
    Token t;
    t.raw = raw;
    auto named = [&](std::string_view prefix) -> std::optional<std::string_view> {
        if (inner.substr(0, prefix.size()) != prefix) return std::nullopt;
        return inner.substr(prefix.size());
    };
    if (inner == "br")
        t.kind = Kind::Break;
    else if (inner == "/c")
        t.kind = Kind::CloseColour;
    else if (inner == "/w")
        t.kind = Kind::CloseWave;
    else if (inner == "j")
        t.kind = Kind::OpenJitter;
    else if (inner == "/j")
        t.kind = Kind::CloseJitter;
    else if (auto name = named("c=")) {
        t.colour = RichMarkup::ColourNamed(*name);
        // An unknown name leaves the kind at Text, so the whole tag is shown as written.
        if (t.colour != RichColour::None) t.kind = Kind::OpenColour;
    } else if (auto wave = named("w=")) {
        t.wave = RichMarkup::WaveNamed(*wave);
        if (t.wave != RichWave::None) t.kind = Kind::OpenWave;
    } else if (auto pause = named("d=")) {
        if (auto seconds = PauseOf(*pause)) {
            t.kind = Kind::Pause;
            t.pause = *seconds * RichMarkup::PAUSE_UNIT_SECONDS;
        }
    }
    return t;
}

std::vector<Token> Tokenise(std::string_view markup) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < markup.size()) {
        size_t open = markup.find('<', i);
        if (open == std::string_view::npos) {
            tokens.push_back({Kind::Text, markup.substr(i)});
            break;
        }
        if (open > i) tokens.push_back({Kind::Text, markup.substr(i, open - i)});
        size_t close = markup.find('>', open + 1);
        size_t nextOpen = markup.find('<', open + 1);
        // Another opening bracket before the closing one also makes this one a letter: "2 < 3"
        // followed by a br tag gives "2 ", "<", " 3" and a break.
        if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
            // a bracket that never closes: it is a letter
            tokens.push_back({Kind::Text, markup.substr(open, 1)});
            i = open + 1;
            continue;
        }
        tokens.push_back(TagOf(markup.substr(open, close - open + 1)));
        i = close + 1;
    }
    return tokens;
}

// Pairs every closing tag with the nearest open one of its family; what stays unpaired is literal.
void Pair(std::vector<Token>& tokens) {
    // One stack of token indices per family, so families may cross: a colour may close while a
    // wave opened inside it is still open.
    std::array<std::vector<size_t>, 3> open;
    for (size_t i = 0; i < tokens.size(); ++i) {
        Kind k = tokens[i].kind;
        if (IsOpening(k)) {
            open[size_t(Family(k))].push_back(i);
        } else if (IsClosing(k)) {
            auto& stack = open[size_t(Family(k))];
            if (stack.empty())
                tokens[i].literal = true;
            else
                stack.pop_back();
        }
    }
    for (auto& stack : open)
        for (size_t i : stack) tokens[i].literal = true;
}

// Each continuation byte takes six bits, the lowest last: 0xE9 becomes 0xC3 0xA9, as 0xE9 >> 6 is
// 3 and its low six bits are 0x29.
std::string Utf8(uint32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
    return out;
}

} // namespace

RichColour RichMarkup::ColourNamed(std::string_view name) {
    if (name == "white") return RichColour::White;
    if (name == "fire") return RichColour::Fire;
    return RichColour::None;
}

RichWave RichMarkup::WaveNamed(std::string_view name) { return name == "seasick" ? RichWave::Seasick : RichWave::None; }

std::vector<RichLetter> RichMarkup::Parse(std::string_view markup) {
    std::vector<Token> tokens = Tokenise(markup);
    Pair(tokens);

    std::vector<RichLetter> letters;
    std::vector<RichColour> colours;
    std::vector<RichWave> waves;
    int jitter = 0;
    float pause = 0;
    // Builds one letter from the styles in force: the innermost open colour and wave win, while
    // jitter is a depth, so nested tags end only with the outermost. A waiting pause goes to the
    // first letter after it and is then cleared; with no letter after it, it is dropped.
    auto letter = [&](uint32_t cp, bool lineBreak) {
        RichLetter l;
        l.codepoint = cp;
        l.lineBreak = lineBreak;
        if (!lineBreak) l.text = Utf8(cp);
        l.colour = colours.empty() ? RichColour::None : colours.back();
        l.wave = waves.empty() ? RichWave::None : waves.back();
        l.jitter = jitter > 0;
        l.pauseBefore = pause;
        pause = 0;
        letters.push_back(std::move(l));
    };
    auto text = [&](std::string_view s) {
        for (size_t i = 0; i < s.size();) {
            uint32_t cp = NextCodepoint(s, i);
            // A carriage return makes no letter, so "\r\n" is one break and a waiting pause passes
            // on to the next letter.
            if (cp == '\r') continue;
            letter(cp, cp == '\n');
        }
    };
    for (const Token& t : tokens) {
        // A literal tag goes through as text and takes the style around it. Leaving before the
        // switch keeps unpaired closing tags away from the pops below.
        if (t.kind == Kind::Text || t.literal) {
            text(t.raw);
            continue;
        }
        switch (t.kind) {
            case Kind::Break:
                letter('\n', true);
                break;
            case Kind::Pause:
                // Pauses add up when no letter stands between them: d=5 and d=10 make 1.5 seconds.
                pause += t.pause;
                break;
            case Kind::OpenColour:
                colours.push_back(t.colour);
                break;
            case Kind::CloseColour:
                colours.pop_back();
                break;
            case Kind::OpenWave:
                waves.push_back(t.wave);
                break;
            case Kind::CloseWave:
                waves.pop_back();
                break;
            case Kind::OpenJitter:
                ++jitter;
                break;
            case Kind::CloseJitter:
                --jitter;
                break;
            case Kind::Text:
                break;
        }
    }
    return letters;
}

std::string RichMarkup::PlainText(const std::vector<RichLetter>& letters, size_t begin, size_t end) {
    std::string out;
    // The size check also covers the default end of SIZE_MAX; a begin past the last letter gives
    // an empty string.
    for (size_t i = begin; i < letters.size() && i < end; ++i) out += letters[i].lineBreak ? "\n" : letters[i].text;
    return out;
}

} // namespace engine
