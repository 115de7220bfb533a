/*
 * Forwards time, reachability, clock-check and object lookups to the engine's services and world,
 * keeping no state of its own; the clock check hands its result to the callback, so callers must
 * not expect it on return.
 */
#include "economy/Utils.h"

#include "engine/core/World.h"

#include "engine/services/Clock.h"
#include "engine/services/Reachability.h"
#include "engine/services/Services.h"
#include "engine/services/TimeCheck.h"

int64_t Utils::GetTimeStamp() { return static_cast<int64_t>(engine::Services::Clock().NowSeconds()); }

bool Utils::IsNetworkConnected() { return engine::Services::Reachability().IsReachable(); }

void Utils::IsDeviceTimeValid(std::function<void(bool)> done) {
    engine::Services::TimeCheck().Check(std::move(done));
}

engine::GameObject* Utils::FindInActiveObjectByName(std::string_view name) {
    // objects on their way out count as gone already
    return engine::World::Get().FindIncludingInactive(name);
}
