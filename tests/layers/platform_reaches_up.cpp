// Must not compile: a platform's services see the engine only, never the game.
#include "engine/services/System.h"
#include "scenes/Scenes.h"
