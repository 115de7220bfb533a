#pragma once
// Start-up of the game: services over the data directory, scenes, then a script or the window.
#include "app/AppOptions.h"

// Installs the device services, the fakes a script starts with, the scenes and the seed.
void SetUpGame(const AppOptions& options);
// The platform's work at the start of every frame: a fake clock moves with game time, timers in manual
// mode tick, answers of the device-clock check arrive.
void AddPlatformFrameHook();
// Runs the game as the options say; returns the process exit status.
int RunGame(const AppOptions& options);
