#pragma once
// Builders of the game's scenes, one per scene of the build order.
#include "engine/core/Math.h"

// The first screen, the home screen, the stage map, a stage, the tutorial stage.
void BuildFirstScreen();
void BuildStartScreen();
void BuildMapSystem();
void BuildLevel();
void BuildTutorial();
// The stage's guide panel ("clearCondition"), built into "Level".
void BuildGuidePanel();

// Registers every scene with the engine, in build order (and links the game together).
void RegisterGameScenes();

// Gives the stage core the hooks and registry slots of the folders above it. Every scene builder
// calls it first, so a scene works however it was registered; calling it again changes nothing.
void LinkGame();

// The logical screen the scenes are laid out for; the window scales it.
constexpr int LAYOUT_WIDTH = 1792;
constexpr int LAYOUT_HEIGHT = 828;
// What every front-end paints where no picture is: the stage's ground, and the bars beside the stage.
constexpr engine::Color GROUND_COLOUR = engine::Color::Rgba(28, 26, 36);
constexpr engine::Color BAR_COLOUR = engine::Color::Rgba(0, 0, 0);
