#pragma once

#include <map>
#include <string>

#include "engine/store/PreferenceStore.h"

namespace engine {

// A preference store in memory, for tests and as the fallback when no database can be opened.
class MemoryPreferenceStore final : public PreferenceStore {
public:
    void SetInt(std::string_view key, int32_t value) override;
    [[nodiscard]] int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
    [[nodiscard]] bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    bool Flush() override;

private:
    std::map<std::string, int32_t, std::less<>> values;
};

} // namespace engine
