// Must not compile: the stage core sees only itself and the engine.
#include "core/Block.h"
#include "special/SpeicalBlockController.h"
