/*
 * Front end without a window: both host makers give null, and RunWindow prints a hint and returns
 * 2.
 */
#include "app/window/Frontend.h"

#include <iostream>

std::unique_ptr<script::ScriptHost> MakeHeadlessHost() { return nullptr; }
std::unique_ptr<script::ScriptHost> MakeWindowHost() { return nullptr; }
int RunWindow(const AppOptions&) {
    std::cerr << "dicesiege: this build has no window yet; run a script with --headless --script FILE\n";
    return 2;
}
