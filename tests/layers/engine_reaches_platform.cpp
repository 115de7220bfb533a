// Must not compile: the engine knows no system; the front-end installs one.
#include "engine/services/Services.h"
#include "platform/posix/PosixSystem.h"
