#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/store/StoredValues.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The database file that holds both stores, one table each. Main thread only.
class SqliteDatabase {
public:
    static constexpr const char* FILE_NAME = "dicesiege.db";

    enum class Query { PREF_GET, PREF_SET, PREF_DELETE, SAVE_GET, SAVE_PUT, SAVE_DELETE, COUNT };

    // Opens or creates the file. A file that is damaged or not our database is renamed to
    // FILE.corrupt-UNIXTIME (never overwritten) with one log line, and a fresh one is created in its place.
    // Any other failure (a full disk, an I/O error, a lock) leaves the file as it is; then, when savedValues is
    // given, what the file holds is read into it without writing anything to the file or beside it (it stays
    // empty when even that fails). nullptr, with one log line, when no database can be had.
    [[nodiscard]] static std::unique_ptr<SqliteDatabase> Open(const std::filesystem::path& file,
                                                              std::optional<StoredValues>* savedValues = nullptr);

    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // The prepared statement, reset and with nothing bound; hand it back with Release after stepping it.
    [[nodiscard]] sqlite3_stmt* Statement(Query query) const;
    static void Release(sqlite3_stmt* statement);
    // Logs one line naming the action, the key and the database's last error.
    void LogFailure(std::string_view action, std::string_view key) const;

    // Every committed write survives a killed process; this also makes them survive a power cut.
    bool Flush();

    [[nodiscard]] const std::filesystem::path& File() const;

private:
    struct Failure {
        int code = 0;
        std::string message;
    };

    SqliteDatabase(sqlite3* handle, std::filesystem::path file);
    [[nodiscard]] static std::unique_ptr<SqliteDatabase> TryOpen(const std::filesystem::path& file, Failure& failure);
    [[nodiscard]] bool Check(Failure& failure);
    [[nodiscard]] bool Prepare(Failure& failure, bool existingTablesOnly);
    [[nodiscard]] bool HasTable(const char* name) const;
    [[nodiscard]] static std::filesystem::path MoveAside(const std::filesystem::path& file);

    sqlite3* handle;
    std::filesystem::path file;
    std::array<sqlite3_stmt*, static_cast<size_t>(Query::COUNT)> statements{};
};

} // namespace engine
