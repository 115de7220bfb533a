#pragma once
// Builders of the game's scenes, one per scene of the build order.

// The first screen, the home screen, the stage map, a stage, the tutorial stage.
void BuildFirstScreen();
void BuildStartScreen();
void BuildMapSystem();
void BuildLevel();
void BuildTutorial();

// Registers every scene with the engine, in build order.
void RegisterGameScenes();

// The logical screen the scenes are laid out for; the window scales it.
constexpr int LAYOUT_WIDTH = 1792;
constexpr int LAYOUT_HEIGHT = 828;
