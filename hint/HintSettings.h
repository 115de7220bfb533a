#pragma once
// The hint switch, kept in the preference store the way the sound switches are.
#include <string_view>

class HintSettings {
public:
    static constexpr std::string_view KEY = "hint";
    static constexpr int ON = 1;
    static constexpr int OFF = -999;

    [[nodiscard]] static bool IsOn();
    // Turns the switch over and stores it; returns the new state.
    static bool Toggle();
};
