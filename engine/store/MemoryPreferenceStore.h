#pragma once

#include <map>
#include <string>

#include "engine/store/MemoryTransaction.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/StoredValues.h"

namespace engine {

// A preference store in memory, for tests and as the fallback when no database can be opened (then
// starting from what a file that cannot be written holds, when it can be read).
class MemoryPreferenceStore final : public PreferenceStore {
public:
    // Whether what is written counts as saved: in tests it does; in the fallback nothing outlives the run.
    enum class Writes { SAVED, THIS_RUN_ONLY };

    MemoryPreferenceStore() = default;
    explicit MemoryPreferenceStore(StoredValues::Preferences values, Writes writes = Writes::SAVED);

    bool SetInt(std::string_view key, int32_t value) override;
    [[nodiscard]] int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
    bool SetInt64(std::string_view key, int64_t value) override;
    [[nodiscard]] int64_t GetInt64(std::string_view key, int64_t defaultValue = 0) const override;
    [[nodiscard]] bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    bool Flush() override;
    void Begin() override;
    bool Commit() override;
    void Rollback() override;

private:
    StoredValues::Preferences values;
    Writes writes = Writes::SAVED;
    MemoryTransaction<StoredValues::Preferences> transaction;
};

} // namespace engine
