#pragma once
// Reads a game script into commands: one a line, '#' comments, double-quoted arguments.
#include <string>
#include <vector>

namespace script {

struct Line {
    int number = 0;
    std::vector<std::string> args;  // args[0] is the command
    std::string text;               // the line as written, comment and edges trimmed
};

struct ParseError {
    int line = 0;
    std::string reason;
};

// Splits one line into arguments; false with a reason on an unclosed quote.
bool SplitLine(const std::string& raw, std::vector<std::string>& args, std::string& text, std::string& reason);
// All lines of a script, or the first error.
bool ParseScript(const std::string& source, std::vector<Line>& lines, ParseError& error);

}  // namespace script
