/*
 * Turns the two sound switches into reads and writes of the preference store. The public calls
 * only pick a key; IsOn and Toggle do the work and keep no copy of the state.
 */
#include "audio/SoundSettings.h"

#include "audio/MusicController.h"
#include "engine/services/Services.h"
#include "engine/store/PreferenceStore.h"

namespace {
using Key = MusicController::SOUND_KEY;
using Status = MusicController::SOUND_STATUS;
} // namespace

bool SoundSettings::IsMusicOn() { return IsOn(Key::BGM); }
bool SoundSettings::IsEffectOn() { return IsOn(Key::EFFECT); }
bool SoundSettings::ToggleMusic() { return Toggle(Key::BGM); }
bool SoundSettings::ToggleEffect() { return Toggle(Key::EFFECT); }

// Anything but the "on" value counts as off, a value some older build wrote included.
bool SoundSettings::IsOn(std::string_view key) {
    return engine::Services::Preferences().GetInt(key, Status::ON) == Status::ON;
}

bool SoundSettings::Toggle(std::string_view key) {
    // With nothing stored, IsOn falls back to ON, so the first toggle stores OFF (-999) and
    // returns false.
    bool on = !IsOn(key);
    engine::Services::Preferences().SetInt(key, on ? Status::ON : Status::OFF);
    return on;
}
