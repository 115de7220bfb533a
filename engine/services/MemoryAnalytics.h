#pragma once

#include "engine/services/Analytics.h"

namespace engine {

// Analytics kept in memory only, for tests and scripts.
class MemoryAnalytics final : public Analytics {
protected:
    void Write(const std::string& line) override;
};

} // namespace engine
