/*
 * Fills the engine's service slots with the POSIX implementations, in an order that matters: the
 * system comes first, and the settings are loaded before the service built from them.
 */
#include "platform/posix/PosixServices.h"

#include <memory>

#include "engine/services/HouseAds.h"
#include "engine/services/Services.h"
#include "engine/services/Settings.h"
#include "engine/services/SystemClock.h"
#include "platform/posix/InterfaceReachability.h"
#include "platform/posix/PosixSystem.h"
#include "platform/posix/SntpTimeCheck.h"

namespace platform {

void PosixServices::Install(const std::filesystem::path& dataDir) {
    using engine::Services;
    // first: the settings' overrides and every file below go through it
    Services::SetSystem(std::make_unique<PosixSystem>());
    Services::SetClock(std::make_unique<engine::SystemClock>());
    Services::SetReachability(std::make_unique<InterfaceReachability>());
    engine::Settings::Load(dataDir);
    // Must follow Settings::Load, or the time check would be built without the settings of
    // dataDir.
    Services::SetTimeCheck(SntpTimeCheck::FromSettings());
    Services::SetAds(std::make_unique<engine::HouseAds>());
    Services::OpenDataDirectory(dataDir);
}

} // namespace platform
