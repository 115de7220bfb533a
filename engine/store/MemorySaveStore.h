#pragma once

#include "engine/store/MemoryTransaction.h"
#include "engine/store/SaveStore.h"
#include "engine/store/StoredValues.h"

namespace engine {

// A save store in memory, for tests and as the fallback when no database can be opened (then starting
// from what a file that cannot be written holds, when it can be read).
class MemorySaveStore final : public SaveStore {
public:
    // Whether what is written counts as saved: in tests it does; in the fallback nothing outlives the run.
    enum class Writes { SAVED, THIS_RUN_ONLY };

    MemorySaveStore() = default;
    explicit MemorySaveStore(StoredValues::Saves entries, Writes writes = Writes::SAVED);

    [[nodiscard]] bool Exists(std::string_view key) const override;
    bool SaveInt(std::string_view key, int32_t value) override;
    bool SaveList(std::string_view key, const std::vector<std::string>& values) override;
    [[nodiscard]] std::optional<int32_t> LoadInt(std::string_view key) const override;
    [[nodiscard]] std::optional<std::vector<std::string>> LoadList(std::string_view key) const override;
    [[nodiscard]] bool HoldsList(std::string_view key) const override;
    void Delete(std::string_view key) override;
    bool Flush() override;
    void Begin() override;
    bool Commit() override;
    void Rollback() override;

private:
    using Value = StoredValues::SaveValue;
    void Put(std::string_view key, Value value);

    StoredValues::Saves entries;
    Writes writes = Writes::SAVED;
    MemoryTransaction<StoredValues::Saves> transaction;
};

} // namespace engine
