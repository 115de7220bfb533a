/*
 * Splits a script into lines and each line into arguments. ParseScript numbers the raw lines and
 * hands them one by one to SplitLine, stopping at the first error; lines that yield no arguments
 * are dropped.
 */
#include "app/script/ScriptParser.h"

#include <sstream>

namespace script {

bool SplitLine(const std::string& raw, std::vector<std::string>& args, std::string& text, std::string& reason) {
    args.clear();
    std::string current;
    // hasToken is kept apart from current so that "" still counts as an argument, an empty one.
    bool inQuotes = false, hasToken = false;
    size_t end = raw.size();
    for (size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        if (inQuotes) {
            // A quote does not end the argument, so a"b c"d reads as ab cd.
            if (c == '"') inQuotes = false;
            else current += c;
            continue;
        }
        if (c == '#') {
            // '#' starts a comment, except when it picks a match ("Dice (1)"#2, Name#0)
            if (hasToken && !current.empty()) {
                current += c;
                continue;
            }
            end = i;
            break;
        }
        if (c == '"') {
            inQuotes = true;
            hasToken = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (hasToken) args.push_back(current);
            current.clear();
            hasToken = false;
        } else {
            current += c;
            hasToken = true;
        }
    }
    if (inQuotes) {
        reason = "unclosed double quote";
        return false;
    }
    if (hasToken) args.push_back(current);
    size_t a = raw.find_first_not_of(" \t\r");
    // A blank or comment-only line has no text.
    text = a == std::string::npos || a >= end ? "" : raw.substr(a, end - a);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.pop_back();
    return true;
}

bool ParseScript(const std::string& source, std::vector<Line>& lines, ParseError& error) {
    // an editor may start a UTF-8 file with a byte-order mark
    static const std::string BOM = "\xEF\xBB\xBF";
    std::istringstream in(source.compare(0, BOM.size(), BOM) == 0 ? source.substr(BOM.size()) : source);
    std::string raw;
    int number = 0;
    // getline leaves the '\r' of a Windows line ending, which SplitLine takes as a blank.
    while (std::getline(in, raw)) {
        // Blank and comment lines count too, so the numbers match the file.
        ++number;
        Line line;
        line.number = number;
        std::string reason;
        if (!SplitLine(raw, line.args, line.text, reason)) {
            error = {number, reason};
            return false;
        }
        // A line that is kept has an args[0], which Validate and Execute read without asking.
        if (!line.args.empty()) lines.push_back(std::move(line));
    }
    return true;
}

}  // namespace script
