// Empty stage scenes until the stage builders are linked in.
#include "scenes/Scenes.h"

[[gnu::weak]] void BuildLevel() {}
[[gnu::weak]] void BuildTutorial() {}
