// Must compile: the probe of the failing cases is sound.
#include "core/Block.h"
#include "engine/core/World.h"
