#pragma once
// The two sound switches as the preference store holds them, read at every use so that a change
// takes effect at the next sound.
#include <string_view>

class SoundSettings {
public:
    [[nodiscard]] static bool IsMusicOn();
    [[nodiscard]] static bool IsEffectOn();
    // Turns the switch over and stores it; returns the new state.
    static bool ToggleMusic();
    static bool ToggleEffect();

private:
    [[nodiscard]] static bool IsOn(std::string_view key);
    static bool Toggle(std::string_view key);
};
