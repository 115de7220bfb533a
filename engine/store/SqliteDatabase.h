#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/store/StoredValues.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The database file that holds both stores, one table each. Main thread only.
class SqliteDatabase {
public:
    static constexpr const char* FILE_NAME = "dicesiege.db";

    enum class Query { PREF_GET, PREF_SET, PREF_DELETE, SAVE_GET, SAVE_PUT, SAVE_DELETE, COUNT };
    enum class Table { PREFS, SAVES };
    // What a write leaves under a key: nothing (deleted), an integer or a list of texts.
    using Written = std::variant<std::monostate, int64_t, std::vector<std::string>>;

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

    // Steps a write the store has bound, in the open transaction or as its own commit. A write the file
    // refuses is held in memory for the rest of the run (with one log line), so that it is never read back as
    // missing; false then. In a transaction that has failed already, nothing more reaches the file.
    bool Write(sqlite3_stmt* statement, Table table, std::string_view key, Written value);
    // The value the run holds for the key where the file's does not count: written in the open transaction, or
    // refused by the file earlier in the run. Null when the file's is the one.
    [[nodiscard]] const Written* Held(Table table, std::string_view key) const;

    // Transactions nest: the outermost Begin starts one and its Commit commits every write since, or none
    // (then they are held, as refused writes are). Rollback drops them all, held or not.
    void Begin();
    bool Commit();
    void Rollback();

    // Every committed write survives a killed process; this also makes them survive a power cut. In a
    // transaction it waits for the outermost commit.
    bool Flush();

    [[nodiscard]] const std::filesystem::path& File() const;

    // Called after every commit that reached the file (a write of its own or a whole transaction), for tests
    // that follow a run commit by commit. Empty to stop.
    static void ObserveCommits(std::function<void()> observer);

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

    using HeldValues = std::map<std::string, Written, std::less<>>;
    // Runs a statement of the transaction; false, with SQLite's message, when it fails.
    [[nodiscard]] bool Run(const char* sql, std::string& message);
    void EndTransaction(bool commit);
    void LogRefusal(const std::string& what, const std::string& why);

    sqlite3* handle;
    std::filesystem::path file;
    std::array<sqlite3_stmt*, static_cast<size_t>(Query::COUNT)> statements{};
    // Per table: the writes the file refused in this run, and those of the open transaction.
    std::array<HeldValues, 2> refused;
    std::array<HeldValues, 2> pending;
    int depth = 0;
    bool failed = false;     // a write of the open transaction did not reach the file
    bool rolledBack = false; // an inner transaction asked for its writes to be dropped
    bool flushAfterCommit = false;
    std::string failure; // why the open transaction failed
    bool refusalLogged = false;
};

} // namespace engine
