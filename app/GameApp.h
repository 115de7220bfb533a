#pragma once
// Start-up of the game: services over the data directory, scenes, then a script or the window.
#include <filesystem>

#include "app/AppOptions.h"

// Installs the device services over dataDir (empty: memory only), the fakes a script starts with, the
// scenes and the seed.
void SetUpGame(const AppOptions& options, const std::filesystem::path& dataDir);
// The platform's work at the start of every frame: a fake clock moves with game time, timers in manual
// mode tick, answers of the device-clock check arrive.
void AddPlatformFrameHook();
// Runs the game as the options say; returns the process exit status: 1, touching nothing, when another run
// holds the data folder.
int RunGame(const AppOptions& options);
