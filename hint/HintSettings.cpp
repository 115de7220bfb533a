#include "hint/HintSettings.h"

#include "engine/services/Services.h"
#include "engine/store/PreferenceStore.h"

// Anything but the "on" value counts as off, as for the sound switches.
bool HintSettings::IsOn() { return engine::Services::Preferences().GetInt(KEY, ON) == ON; }

bool HintSettings::Toggle() {
    bool on = !IsOn();
    engine::Services::Preferences().SetInt(KEY, on ? ON : OFF);
    return on;
}
