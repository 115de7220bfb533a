#pragma once
// The stage's results: the stage-complete panel that the won label opens, its stars, lines and buttons, and
// the results controller that fills them.
#include "engine/core/GameObject.h"

class LevelController;
class LevelLoader;

struct StageResultsParts {
    engine::GameObject* resultCanvas = nullptr; // the layer of the won and lost labels
    LevelController* level = nullptr;           // its won label becomes the panel
    LevelLoader* loader = nullptr;              // the panel's buttons move on through it
};

void BuildStageResults(const StageResultsParts& parts);
