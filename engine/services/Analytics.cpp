/*
 * Turns each event into one JSON line, keeps it in memory and hands it to the subclass's Write for
 * output. Formatting runs before the mutex is taken; storing and writing share one lock, so both
 * see the lines in the same order. Reading, searching and clearing take that lock too.
 */
#include "engine/services/Analytics.h"

#include "engine/services/Clock.h"
#include "engine/services/Services.h"

namespace engine {

namespace {

// Length of the well-formed UTF-8 sequence at the start of text, or 0 when it is not one.
size_t Utf8SequenceLength(std::string_view text) {
    // Needs at least one byte of text, as the lead is read before any size check. The lead then
    // fixes the length and the range of the second byte, so E0 80 80 gives 0 because 0x80 is below
    // 0xA0.
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(0);
    size_t length;
    uint32_t low = 0x80;
    uint32_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;  // overlong
        if (lead == 0xED) high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;  // overlong
        if (lead == 0xF4) high = 0x8F; // above U+10FFFF
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    if (byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

// UTF-8 passes through as it is; a broken byte becomes U+FFFD so every line stays valid JSON.
void AppendJsonString(std::string& out, std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    out.push_back('"');
    size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            size_t length = Utf8SequenceLength(text.substr(i));
            if (length == 0) {
                out.append("\\ufffd");
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (c) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '\b': out.append("\\b"); break;
        case '\f': out.append("\\f"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        default:
            if (c < 0x20) {
                out.append("\\u00");
                out.push_back(HEX[c >> 4]);
                out.push_back(HEX[c & 0xF]);
            } else {
                out.push_back(static_cast<char>(c));
            }
        }
        ++i;
    }
    out.push_back('"');
}

} // namespace

// Parameter values are quoted even when they hold numbers; repeated keys stay, in the order given.
std::string Analytics::FormatLine(int64_t time, std::string_view eventName, const Params& params) {
    std::string line = "{\"time\":" + std::to_string(time) + ",\"event\":";
    AppendJsonString(line, eventName);
    line.append(",\"params\":{");
    for (size_t i = 0; i < params.size(); ++i) {
        if (i > 0) {
            line.push_back(',');
        }
        AppendJsonString(line, params[i].first);
        line.push_back(':');
        AppendJsonString(line, params[i].second);
    }
    line.append("}}");
    return line;
}

void Analytics::Log(std::string_view eventName, const Params& params) {
    std::string line = FormatLine(Services::Clock().NowSeconds(), eventName, params);
    std::lock_guard lock(mutex);
    lines.push_back(line);
    // Runs with the mutex held, so a Write that calls back into Log or Lines of this object would
    // lock it twice.
    Write(line);
}

std::vector<std::string> Analytics::Lines() const {
    std::lock_guard lock(mutex);
    return lines;
}

// Searches the finished JSON, so a line break in a value has to be looked for in its escaped form.
bool Analytics::Contains(std::string_view text) const {
    std::lock_guard lock(mutex);
    for (const std::string& line : lines) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Lines already passed to Write stay where it put them.
void Analytics::ClearLines() {
    std::lock_guard lock(mutex);
    lines.clear();
}

} // namespace engine
