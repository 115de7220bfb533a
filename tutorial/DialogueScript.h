#pragma once
// The lines of the tutorial's two dialogue boxes and its first toast, read from a text file a writer can edit:
//
//   [main]      the big box: turn 1 and turn 2
//   1: 주군, ...
//   [guide]     the guide box beside the board: turns 2 to 22
//   2: ...
//   [toast]     the line at the bottom while the player first acts: turn 7
//   7: ...
//
// One line of the file is one line of a box, named by the dialogue turn that shows it; "N:" with nothing after
// it shows nothing new at that turn. Blank lines and lines starting with '#' are left out.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct DialogueScript {
    std::vector<std::string> mainLines;  // entry i shows at the main box's (i+1)-th advance
    std::vector<std::string> guideLines; // likewise for the guide box
    std::string firstToast;
    std::vector<std::string> faults; // "line 12: ..." for every line that could not be used

    static constexpr int MAIN_FIRST_TURN = 1, MAIN_LAST_TURN = 2;
    static constexpr int GUIDE_FIRST_TURN = 2, GUIDE_LAST_TURN = 22;
    static constexpr int TOAST_TURN = 7;

    // Keeps every line it can use; each one it cannot is a fault, and is left out.
    [[nodiscard]] static DialogueScript Parse(std::string_view text);
    // Reads the file; a missing or broken file is logged in one line that names it, and whatever could be
    // read is kept (a box without lines still counts its turns).
    [[nodiscard]] static DialogueScript Load(const std::filesystem::path& file);
};
