/*
 * Holds the answer in an atomic, so one thread may set it while another asks.
 */
#include "engine/services/FakeReachability.h"

namespace engine {

FakeReachability::FakeReachability(bool reachable) : reachable(reachable) {}

bool FakeReachability::IsReachable() const { return reachable.load(); }

void FakeReachability::Set(bool value) { reachable.store(value); }

} // namespace engine
