/*
 * Turns the tutorial's dialogue text into lists of lines indexed by turn, and gathers a message
 * for each line it cannot use. Load reads the whole file and hands it to Parse, which walks it
 * once, keeping the current section and the line number as it goes. A line's turn is checked
 * against the range of its section before its words are stored. Parse itself logs nothing: Load
 * reports the first fault and the number of others.
 */
#include "tutorial/DialogueScript.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "engine/services/Log.h"

namespace {

// None holds before the first header and again after an unknown one; text lines met in that state
// are faults.
enum class Section { None, Main, Guide, Toast };

// Stripping '\r' lets files with Windows line ends parse the same way. The result is a view into
// the argument, empty when there is nothing but blanks.
std::string_view Trim(std::string_view s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) return {};
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

} // namespace

DialogueScript DialogueScript::Parse(std::string_view text) {
    DialogueScript script;
    // A UTF-8 byte order mark would otherwise hide the '[' or '#' that starts the first line.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    Section section = Section::None;
    // An empty string can be a line given as "N:" or a gap left by resize, so duplicates are
    // tracked in these flags.
    std::vector<bool> mainSeen, guideSeen;
    bool toastSeen = false;
    int number = 0;
    auto fault = [&](const std::string& what) {
        script.faults.push_back("line " + std::to_string(number) + ": " + what);
    };

    size_t start = 0;
    // At start == size one last, possibly empty, line is read; start then becomes size + 1 and
    // ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = Trim(text.substr(start, end - start));
        start = end + 1;
        ++number;
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            if (line == "[main]")
                section = Section::Main;
            else if (line == "[guide]")
                section = Section::Guide;
            else if (line == "[toast]")
                section = Section::Toast;
            else {
                fault("unknown section " + std::string(line) + " (there are [main], [guide] and [toast])");
                section = Section::None;
            }
            continue;
        }
        if (section == Section::None) {
            fault("a line before any section");
            continue;
        }
        size_t colon = line.find(':');
        int turn = 0;
        std::string_view digits = colon == std::string_view::npos ? line : Trim(line.substr(0, colon));
        auto [at, error] = std::from_chars(digits.data(), digits.data() + digits.size(), turn);
        // The number must fill the whole field: "7a: x" stops at the 'a' and is refused, as is a
        // number too large for int.
        if (colon == std::string_view::npos || digits.empty() || error != std::errc() ||
            at != digits.data() + digits.size()) {
            fault("expected a turn number and a colon, as in \"7: ...\"");
            continue;
        }
        // The first colon alone splits the line, so the words may contain more of them.
        std::string words(Trim(line.substr(colon + 1)));
        auto place = [&](std::vector<std::string>& lines, std::vector<bool>& seen, int first, int last,
                         const char* box) {
            if (turn < first || turn > last) {
                fault(std::string("the ") + box + " box speaks at turns " + std::to_string(first) + " to " +
                      std::to_string(last) + ", not " + std::to_string(turn));
                return;
            }
            size_t index = size_t(turn - first);
            // Lines may come in any order. If guide turn 5 comes first, its index is 5 - 2 = 3 and
            // three empty entries are made before it.
            if (lines.size() <= index) {
                lines.resize(index + 1);
                seen.resize(index + 1, false);
            }
            if (seen[index]) {
                fault("turn " + std::to_string(turn) + " of the " + box + " box is given twice");
                return;
            }
            seen[index] = true;
            lines[index] = std::move(words);
        };
        switch (section) {
            case Section::Main:
                place(script.mainLines, mainSeen, MAIN_FIRST_TURN, MAIN_LAST_TURN, "main");
                break;
            case Section::Guide:
                place(script.guideLines, guideSeen, GUIDE_FIRST_TURN, GUIDE_LAST_TURN, "guide");
                break;
            case Section::Toast:
                if (turn != TOAST_TURN)
                    fault("the toast is written for turn " + std::to_string(TOAST_TURN));
                else if (toastSeen)
                    fault("the toast is given twice");
                else {
                    script.firstToast = std::move(words);
                    toastSeen = true;
                }
                break;
            case Section::None:
                break;
        }
    }
    return script;
}

DialogueScript DialogueScript::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    // On some platforms a directory opens as a stream without an error, so it is tested for
    // separately.
    if (!in || std::filesystem::is_directory(file, ec)) {
        engine::Log::Error("tutorial: cannot read the dialogue " + file.string() + "; the boxes stay empty");
        return {};
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    DialogueScript script = Parse(buffer.str());
    if (!script.faults.empty()) {
        std::string more =
            script.faults.size() > 1 ? " (and " + std::to_string(script.faults.size() - 1) + " more)" : "";
        engine::Log::Error("tutorial: " + file.string() + " " + script.faults.front() + more +
                           "; the lines in fault are left out");
    }
    return script;
}
