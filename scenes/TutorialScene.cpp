// The tutorial stage: the stage content, on which the stage's own rules draw the 3 x 3 tutorial board
// and the tutorial's dice. The guide layer and its script are added on top of it later.
#include "scenes/Scenes.h"

void BuildTutorial() { BuildLevel(); }

