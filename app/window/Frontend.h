#pragma once
// The SDL2 front-end: the window and its loop, and the hosts that scripts play in.
#include <functional>
#include <memory>

#include "app/AppOptions.h"
#include "app/script/ScriptRunner.h"

// Draws into an off-screen target of that size (the layout's when none), for screenshots without a
// display; null when that is impossible.
std::unique_ptr<script::ScriptHost> MakeHeadlessHost(WindowSize size = {});
// A real window that shows the script as it plays, at the pace of a player.
std::unique_ptr<script::ScriptHost> MakeWindowHost(WindowSize size = {});
// The game in a window until it is closed; returns the exit status. setUp prepares the game and gives
// the options as the settings chose them; it runs on a thread of its own while SDL starts.
int RunWindow(const std::function<AppOptions()>& setUp);
