#pragma once

#include <memory>
#include <optional>

#include "engine/store/PreferenceStore.h"

namespace engine {

class SqliteDatabase;

// The preference store in the game's database; every write outside a transaction is its own committed one.
class SqlitePreferenceStore final : public PreferenceStore {
public:
    explicit SqlitePreferenceStore(std::shared_ptr<SqliteDatabase> database);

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
    // The stored integer; nullopt when the key is missing or holds something else (with a log line then).
    [[nodiscard]] std::optional<int64_t> Read(std::string_view key) const;

    std::shared_ptr<SqliteDatabase> database;
};

} // namespace engine
