/*
 * Adds no output of its own; the base class keeps the lines.
 */
#include "engine/services/MemoryAnalytics.h"

namespace engine {

void MemoryAnalytics::Write(const std::string&) {}

} // namespace engine
