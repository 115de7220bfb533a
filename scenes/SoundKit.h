#pragma once
// What every scene brings for its sound: the two sound players (only the first ones stay, across
// scenes) and the sound settings panel.
#include <functional>

namespace soundkit {

// Call before anything else of the scene is made: the scene flow asks for music as it is created.
void AddSoundPlayers();
// The settings panel, hidden, with its controller; returns what the button that opens it calls.
std::function<void()> AddSettingsPanel();

// Music plays under the effects.
constexpr float MUSIC_VOLUME = 0.6f;
// Above the pause screen (100) and the tutorial's layers.
constexpr int SETTINGS_SORTING_ORDER = 120;

} // namespace soundkit
