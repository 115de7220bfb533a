// Must compile: the probe of the platform's failing case is sound.
#include "engine/services/Services.h"
#include "platform/posix/PosixSystem.h"
