#pragma once

#include <memory>

#include "engine/store/SaveStore.h"

namespace engine {

class SqliteDatabase;

// The save store in the game's database; every save outside a transaction is its own committed one.
class SqliteSaveStore final : public SaveStore {
public:
    explicit SqliteSaveStore(std::shared_ptr<SqliteDatabase> database);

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

    // A list is kept as, per text, its length (4 bytes, little-endian) and its bytes.
    [[nodiscard]] static std::string EncodeList(const std::vector<std::string>& values);
    [[nodiscard]] static std::optional<std::vector<std::string>> DecodeList(std::string_view bytes);

private:
    std::shared_ptr<SqliteDatabase> database;
};

} // namespace engine
