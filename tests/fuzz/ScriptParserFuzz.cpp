// Any bytes as a game script: the parser and the number reader never crash, and what they give back holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/script/ScriptNumbers.h"
#include "app/script/ScriptParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string source(reinterpret_cast<const char*>(data), size);
    std::vector<script::Line> lines;
    script::ParseError error;
    if (!script::ParseScript(source, lines, error)) {
        if (error.line < 1) std::abort();
        return 0;
    }
    int previous = 0;
    for (const script::Line& line : lines) {
        if (line.args.empty() || line.number <= previous) std::abort();
        previous = line.number;
        for (const std::string& arg : line.args) {
            script::NumberKind kind = script::KindOfNumber(arg);
            std::optional<double> number = script::ParseNumber(arg);
            if (number.has_value() != (kind == script::NumberKind::FINITE)) std::abort();
            if (number) {
                // what the runner prints reads back as a number again
                if (script::KindOfNumber(script::FormatNumber(*number)) != script::NumberKind::FINITE) std::abort();
            }
            long long whole = 0;
            if (script::ParseIntIn(arg, -2147483648LL, 2147483647LL, whole) &&
                (whole < -2147483648LL || whole > 2147483647LL))
                std::abort();
        }
    }
    return 0;
}
