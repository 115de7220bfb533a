// Must not compile: the engine knows nothing of the game.
#include "core/Block.h"
#include "engine/core/World.h"
