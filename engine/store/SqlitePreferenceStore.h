#pragma once

#include <memory>

#include "engine/store/PreferenceStore.h"

namespace engine {

class SqliteDatabase;

// The preference store in the game's database; every write is its own committed transaction.
class SqlitePreferenceStore final : public PreferenceStore {
public:
    explicit SqlitePreferenceStore(std::shared_ptr<SqliteDatabase> database);

    bool SetInt(std::string_view key, int32_t value) override;
    [[nodiscard]] int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
    [[nodiscard]] bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    bool Flush() override;

private:
    std::shared_ptr<SqliteDatabase> database;
};

} // namespace engine
