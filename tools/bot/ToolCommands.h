#pragma once
// The developer commands of the game binary: `dicesiege bot`, `dicesiege soak`, `dicesiege balance`.
#include <string_view>

[[nodiscard]] bool IsToolCommand(std::string_view first);
// argv[1] is the command; returns the exit status (2 for a bad command line).
int RunToolCommand(int argc, const char* const* argv);
