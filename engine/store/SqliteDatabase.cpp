#include "engine/store/SqliteDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/services/Log.h"
#include "engine/services/Services.h"
#include "engine/services/System.h"
#include "engine/store/SqliteSaveStore.h"

namespace engine {

namespace {

std::function<void()>& CommitObserver() {
    static std::function<void()> observer;
    return observer;
}

void NotifyCommit() {
    if (CommitObserver()) {
        CommitObserver()();
    }
}

} // namespace

void SqliteDatabase::ObserveCommits(std::function<void()> observer) { CommitObserver() = std::move(observer); }

namespace {

constexpr int BUSY_TIMEOUT_MS = 1000;
// A log of no more than its header holds no changes.
constexpr uintmax_t LOG_HEADER_SIZE = 32;

constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
    // value holds an INTEGER or, for a list of texts, a BLOB.
    "CREATE TABLE IF NOT EXISTS saves (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);";

constexpr const char* QUERIES[] = {
    "SELECT value FROM prefs WHERE key = ?1",
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value",
    "DELETE FROM prefs WHERE key = ?1",
    "SELECT value FROM saves WHERE key = ?1",
    "INSERT INTO saves (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value",
    "DELETE FROM saves WHERE key = ?1",
};
constexpr const char* TABLE_OF_QUERY[] = {"prefs", "prefs", "prefs", "saves", "saves", "saves"};
static_assert(std::size(QUERIES) == static_cast<size_t>(SqliteDatabase::Query::COUNT));
static_assert(std::size(TABLE_OF_QUERY) == std::size(QUERIES));

// Only SQLite's own verdict on the bytes makes a file damaged. Anything else (a full disk, an I/O error,
// a lock, no memory) says nothing about its content: moving it aside would only hide good progress.
bool MeansDamagedFile(int code) {
    int primary = code & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool ExistsAt(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found &&
           !error;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

// Fails with EEXIST instead of replacing an existing target.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    return Services::System().RenameNoReplace(from, to);
}

// Makes a created or renamed file's name itself durable.
void SyncDirectory(const std::filesystem::path& file) {
    std::filesystem::path directory = file.parent_path();
    Services::System().SyncDirectory(directory.empty() ? std::filesystem::path(".") : directory);
}

// SQLite words every I/O failure alike; the system's error says which it was (a full disk, for one).
std::string Described(sqlite3* handle, int code, std::string message) {
    int primary = code & 0xFF;
    int systemError = handle != nullptr ? sqlite3_system_errno(handle) : 0;
    if (systemError != 0 && (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL)) {
        message += " (" + std::string(std::strerror(systemError)) + ")";
    }
    return message;
}

bool Execute(sqlite3* handle, const char* sql, std::string& error, int& code) {
    char* message = nullptr;
    code = sqlite3_exec(handle, sql, nullptr, nullptr, &message);
    if (code != SQLITE_OK) {
        error = message != nullptr ? message : sqlite3_errstr(code);
        sqlite3_free(message);
        return false;
    }
    return true;
}

// SQLITE_ROW when the file has the table, SQLITE_DONE when it has not, else the error.
int LookUpTable(sqlite3* handle, const char* name) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(handle, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1", -1,
                                  &statement, nullptr);
    if (code == SQLITE_OK) {
        sqlite3_bind_text(statement, 1, name, -1, SQLITE_STATIC);
        code = sqlite3_step(statement);
    }
    sqlite3_finalize(statement);
    return code;
}

std::optional<int32_t> Int32Of(sqlite3_stmt* statement, int column) {
    sqlite3_int64 stored = sqlite3_column_int64(statement, column);
    if (sqlite3_column_type(statement, column) != SQLITE_INTEGER || stored < std::numeric_limits<int32_t>::min() ||
        stored > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(stored);
}

// Calls take(key, statement) for each row of the table; a table the file does not have yet has no rows.
template <typename Take>
int ReadTable(sqlite3* handle, const char* table, Take take) {
    int found = LookUpTable(handle, table);
    if (found != SQLITE_ROW) {
        return found == SQLITE_DONE ? SQLITE_OK : found;
    }
    sqlite3_stmt* statement = nullptr;
    std::string sql = std::string("SELECT key, value FROM ") + table;
    int code = sqlite3_prepare_v2(handle, sql.c_str(), -1, &statement, nullptr);
    if (code == SQLITE_OK) {
        while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
            if (const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))) {
                take(std::string(key, static_cast<size_t>(sqlite3_column_bytes(statement, 0))), statement);
            }
        }
    }
    sqlite3_finalize(statement);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

// Every value the stores would give back; a value they would not (a number out of range, a damaged list)
// is left out, and reads as missing. False, with the error, when the file cannot be read.
bool ReadAll(sqlite3* handle, StoredValues& values, std::string& error) {
    // One read transaction, so that both tables come from the same commit.
    int code = sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) {
        code = ReadTable(handle, "prefs", [&](std::string key, sqlite3_stmt* row) {
            if (sqlite3_column_type(row, 1) == SQLITE_INTEGER) {
                values.preferences.emplace(std::move(key), sqlite3_column_int64(row, 1));
            }
        });
    }
    if (code == SQLITE_OK) {
        code = ReadTable(handle, "saves", [&](std::string key, sqlite3_stmt* row) {
            if (std::optional<int32_t> value = Int32Of(row, 1)) {
                values.saves.emplace(std::move(key), *value);
            } else if (sqlite3_column_type(row, 1) == SQLITE_BLOB) {
                const auto* data = static_cast<const char*>(sqlite3_column_blob(row, 1));
                auto size = static_cast<size_t>(sqlite3_column_bytes(row, 1));
                if (auto list = SqliteSaveStore::DecodeList(data != nullptr ? std::string_view(data, size) : "")) {
                    values.saves.emplace(std::move(key), std::move(*list));
                }
            }
        });
    }
    if (code != SQLITE_OK) {
        error = Described(handle, code, sqlite3_errmsg(handle));
    }
    sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
    return code == SQLITE_OK;
}

// The file as SQLite's URI names it. An empty authority ("file://") goes before an absolute path, and a '%',
// '?' or '#' in a folder's name is escaped, so that it stays part of the path.
std::string UriOf(const std::filesystem::path& file, std::string_view query) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(file, error);
    std::string path = error ? file.string() : absolute.string();
    std::string uri = path.starts_with('/') ? "file://" : "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char HEX[] = "0123456789ABCDEF";
            auto byte = static_cast<unsigned char>(c);
            uri += {'%', HEX[byte >> 4], HEX[byte & 0xF]};
        } else {
            uri += c;
        }
    }
    return uri + "?" + std::string(query);
}

// Opens the file read-only with the given URI parameters and reads every value; nullopt and the error
// when that fails.
std::optional<StoredValues> ReadWith(const std::filesystem::path& file, std::string_view query, std::string& error) {
    sqlite3* handle = nullptr;
    int code = sqlite3_open_v2(UriOf(file, query).c_str(), &handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    std::optional<StoredValues> values;
    if (code != SQLITE_OK) {
        error = Described(handle, code, handle != nullptr ? sqlite3_errmsg(handle) : sqlite3_errstr(code));
    } else {
        sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_timeout(handle, BUSY_TIMEOUT_MS);
        values.emplace();
        if (!ReadAll(handle, *values, error)) {
            values.reset();
        }
    }
    sqlite3_close(handle);
    return values;
}

// Reads what a file that cannot be opened for writing holds, creating and writing nothing, not even the
// files beside it. Gives the end of the log line, which says how that went.
std::string ReadWithoutWriting(const std::filesystem::path& file, std::optional<StoredValues>& values) {
    std::filesystem::path log = WithSuffix(file, "-wal");
    std::string logError;
    if (ExistsAt(log) && ExistsAt(WithSuffix(file, "-shm"))) {
        // The log may hold commits the file does not have yet. With the log's index opened read-only, SQLite
        // builds the index in its own memory (or reads that of a game still running) and writes nothing.
        // Plain read-only would truncate and rebuild the index, and create both files were they missing.
        values = ReadWith(file, "mode=ro&readonly_shm=1", logError);
        if (values) {
            return " and its saved progress was loaded read-only";
        }
    } else if (ExistsAt(log)) {
        logError = "its index is missing";
    }
    // The file alone, without locks and without opening anything beside it: all there is when no log is left,
    // since closing the game copies the log into the file and removes it.
    std::string error;
    values = ReadWith(file, "immutable=1", error);
    if (!values) {
        return " and its saved progress could not be read either (" + error + "), so this run starts from defaults";
    }
    std::error_code sizeError;
    if (!logError.empty() && std::filesystem::file_size(log, sizeError) > LOG_HEADER_SIZE && !sizeError) {
        return " and its saved progress was loaded read-only, without the latest changes in its log (" + logError + ")";
    }
    return " and its saved progress was loaded read-only";
}

} // namespace

SqliteDatabase::SqliteDatabase(sqlite3* handle, std::filesystem::path file) : handle(handle), file(std::move(file)) {}

SqliteDatabase::~SqliteDatabase() {
    for (sqlite3_stmt*& statement : statements) {
        sqlite3_finalize(statement);
        statement = nullptr;
    }
    // Closing the last connection checkpoints the log into the main file.
    sqlite3_close(handle);
}

const std::filesystem::path& SqliteDatabase::File() const { return file; }

std::unique_ptr<SqliteDatabase> SqliteDatabase::Open(const std::filesystem::path& file,
                                                     std::optional<StoredValues>* savedValues) {
    Failure failure;
    if (auto database = TryOpen(file, failure)) {
        SyncDirectory(file);
        return database;
    }
    bool leftovers = ExistsAt(file) || ExistsAt(WithSuffix(file, "-wal"));
    if (!leftovers || !MeansDamagedFile(failure.code)) {
        std::string line = "store: cannot open " + file.string() + ": " + failure.message;
        if (leftovers) {
            line += "; the file is left as it is";
            if (savedValues != nullptr) {
                line += ReadWithoutWriting(file, *savedValues);
            }
        }
        Log::Error(line + "; progress of this run is kept in memory only");
        return nullptr;
    }
    std::filesystem::path moved = MoveAside(file);
    if (moved.empty()) {
        Log::Error("store: cannot read " + file.string() + " (" + failure.message + ") nor move it aside: " +
                   std::strerror(errno) + "; progress of this run is kept in memory only");
        return nullptr;
    }
    Log::Error("store: " + file.string() + " could not be read (" + failure.message + "); moved it to " +
               moved.string() + " and starting from defaults");
    auto database = TryOpen(file, failure);
    if (!database) {
        Log::Error("store: cannot create a fresh " + file.string() + ": " + failure.message +
                   "; progress of this run is kept in memory only");
        return nullptr;
    }
    SyncDirectory(file);
    return database;
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::TryOpen(const std::filesystem::path& file, Failure& failure) {
    sqlite3* handle = nullptr;
    int code = sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        failure = {code, Described(handle, code, handle != nullptr ? sqlite3_errmsg(handle) : sqlite3_errstr(code))};
        sqlite3_close(handle);
        return nullptr;
    }
    std::unique_ptr<SqliteDatabase> database(new SqliteDatabase(handle, file));
    sqlite3_busy_timeout(handle, BUSY_TIMEOUT_MS);
    // Until the file has passed every check nothing may be written to it, not even by closing it,
    // so that a file we move aside keeps exactly the bytes it had.
    sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // A file or folder that cannot be written is opened read-only without a word; every write would then fail.
    if (sqlite3_db_readonly(handle, "main") == 1) {
        failure = {SQLITE_READONLY, "it can only be read (a read-only file or folder)"};
        return nullptr;
    }
    if (!database->Check(failure)) {
        return nullptr;
    }

    sqlite3_stmt* statement = nullptr;
    code = sqlite3_prepare_v2(handle, "PRAGMA journal_mode = WAL", -1, &statement, nullptr);
    if (code == SQLITE_OK) {
        code = sqlite3_step(statement);
    }
    if (code != SQLITE_ROW) {
        failure = {code, Described(handle, code, sqlite3_errmsg(handle))};
        sqlite3_finalize(statement);
        return nullptr;
    }
    const auto* modeText = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    std::string mode = modeText != nullptr ? modeText : "";
    sqlite3_finalize(statement);
    if (mode != "wal") {
        Log::Warn("store: " + file.string() + " stays in journal mode " + mode);
    }
    // Commits reach the log file without waiting for the disk; Flush waits for it.
    std::string message;
    if (!Execute(handle, "PRAGMA synchronous = NORMAL", message, code) || !Execute(handle, SCHEMA, message, code)) {
        failure = {code, Described(handle, code, message)};
        return nullptr;
    }
    if (!database->Prepare(failure, false)) {
        return nullptr;
    }
    sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return database;
}

bool SqliteDatabase::Check(Failure& failure) {
    // The first read of the header: a file that is not a database fails here.
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(handle, "PRAGMA quick_check(1)", -1, &statement, nullptr);
    if (code == SQLITE_OK) {
        code = sqlite3_step(statement);
    }
    if (code != SQLITE_ROW) {
        failure = {code, Described(handle, code, sqlite3_errmsg(handle))};
        sqlite3_finalize(statement);
        return false;
    }
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    std::string result = verdict != nullptr ? verdict : "";
    sqlite3_finalize(statement);
    if (result != "ok") {
        // The report spans lines; the log keeps one line per event.
        std::replace(result.begin(), result.end(), '\n', ' ');
        failure = {SQLITE_CORRUPT, "integrity check failed: " + result};
        return false;
    }
    // Tables of our names but another shape make it someone else's file.
    if (!Prepare(failure, true)) {
        if ((failure.code & 0xFF) == SQLITE_ERROR) {
            failure = {SQLITE_NOTADB, "not this game's tables: " + failure.message};
        }
        return false;
    }
    return true;
}

bool SqliteDatabase::Prepare(Failure& failure, bool existingTablesOnly) {
    for (size_t i = 0; i < statements.size(); ++i) {
        if (statements[i] != nullptr || (existingTablesOnly && !HasTable(TABLE_OF_QUERY[i]))) {
            continue;
        }
        int code = sqlite3_prepare_v3(handle, QUERIES[i], -1, SQLITE_PREPARE_PERSISTENT, &statements[i], nullptr);
        if (code != SQLITE_OK) {
            failure = {code, Described(handle, code, sqlite3_errmsg(handle))};
            return false;
        }
    }
    return true;
}

bool SqliteDatabase::HasTable(const char* name) const { return LookUpTable(handle, name) == SQLITE_ROW; }

std::filesystem::path SqliteDatabase::MoveAside(const std::filesystem::path& file) {
    static constexpr const char* COMPANIONS[] = {"-wal", "-shm", "-journal"};
    auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    std::filesystem::path base = WithSuffix(file, ".corrupt-" + std::to_string(now.count()));
    std::filesystem::path target;
    for (int attempt = 0;; ++attempt) {
        target = attempt == 0 ? base : WithSuffix(base, "-" + std::to_string(attempt));
        bool companionTaken = false;
        for (const char* suffix : COMPANIONS) {
            companionTaken = companionTaken || ExistsAt(WithSuffix(target, suffix));
        }
        if (companionTaken) {
            continue;
        }
        int error = ExistsAt(file) ? RenameNoReplace(file, target) : 0;
        if (error == EEXIST) {
            continue;
        }
        if (error != 0) {
            errno = error;
            return {};
        }
        break;
    }
    // The log and its index belong to the moved file: left here they would be replayed into the fresh one.
    for (const char* suffix : COMPANIONS) {
        std::filesystem::path companion = WithSuffix(file, suffix);
        if (ExistsAt(companion)) {
            RenameNoReplace(companion, WithSuffix(target, suffix));
        }
    }
    SyncDirectory(file);
    return target;
}

sqlite3_stmt* SqliteDatabase::Statement(Query query) const {
    sqlite3_stmt* statement = statements[static_cast<size_t>(query)];
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return statement;
}

void SqliteDatabase::Release(sqlite3_stmt* statement) {
    // Ends the statement's read, which would otherwise hold back checkpoints.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

void SqliteDatabase::LogFailure(std::string_view action, std::string_view key) const {
    Log::Error("store: cannot " + std::string(action) + " \"" + std::string(key) + "\" in " + file.string() + ": " +
               sqlite3_errmsg(handle));
}

bool SqliteDatabase::Write(sqlite3_stmt* statement, Table table, std::string_view key, Written value) {
    HeldValues& held = depth > 0 ? pending[static_cast<size_t>(table)] : refused[static_cast<size_t>(table)];
    // Past a failure SQLite may have ended the transaction itself: a write now would commit on its own.
    bool saved = !(depth > 0 && failed) && sqlite3_step(statement) == SQLITE_DONE;
    if (!saved && depth > 0 && !failed) {
        failure = sqlite3_errmsg(handle);
    } else if (!saved && depth == 0) {
        bool deleting = std::holds_alternative<std::monostate>(value);
        LogRefusal(std::string(deleting ? "delete " : "write ") + (table == Table::PREFS ? "preference" : "save") +
                       " \"" + std::string(key) + "\"",
                   sqlite3_errmsg(handle));
    }
    Release(statement);
    if (!saved) {
        failed = failed || depth > 0;
    }
    if (saved && depth == 0) {
        if (auto found = held.find(key); found != held.end()) {
            held.erase(found);
        }
        NotifyCommit();
        return true;
    }
    if (auto found = held.find(key); found != held.end()) {
        found->second = std::move(value);
    } else {
        held.emplace(std::string(key), std::move(value));
    }
    return saved;
}

const SqliteDatabase::Written* SqliteDatabase::Held(Table table, std::string_view key) const {
    for (const HeldValues* held : {&pending[static_cast<size_t>(table)], &refused[static_cast<size_t>(table)]}) {
        if (auto found = held->find(key); found != held->end()) {
            return &found->second;
        }
    }
    return nullptr;
}

// A disk that refuses one save refuses the next ones too: the first says why, the others are only noted.
void SqliteDatabase::LogRefusal(const std::string& what, const std::string& why) {
    if (refusalLogged) {
        Log::Debug("store: cannot " + what + " either; kept in memory for this run");
        return;
    }
    refusalLogged = true;
    Log::Error("store: cannot " + what + " in " + file.string() + ": " + why +
               "; this and any later save the file refuses are kept in memory for this run");
}

bool SqliteDatabase::Run(const char* sql, std::string& message) {
    int code = SQLITE_OK;
    return Execute(handle, sql, message, code);
}

void SqliteDatabase::Begin() {
    if (depth++ > 0) {
        return;
    }
    failed = false;
    rolledBack = false;
    flushAfterCommit = false;
    // The write lock from the start, so that the commit cannot find another writer in the way.
    if (std::string message; !Run("BEGIN IMMEDIATE", message)) {
        failed = true;
        failure = message;
    }
}

bool SqliteDatabase::Commit() {
    if (depth == 0) {
        return false;
    }
    if (--depth > 0) {
        return !failed && !rolledBack;
    }
    bool saved = !failed && !rolledBack;
    if (std::string message; saved && !Run("COMMIT", message)) {
        saved = false;
        failure = message;
    }
    if (!saved && !rolledBack) {
        // one line for the whole save, naming its keys
        std::string keys;
        for (const HeldValues& table : pending) {
            for (const auto& entry : table) {
                keys += (keys.empty() ? "\"" : ", \"") + entry.first + "\"";
            }
        }
        LogRefusal("save " + keys + " together", failure);
    }
    EndTransaction(saved);
    if (saved) {
        NotifyCommit();
    }
    if (saved && flushAfterCommit) {
        saved = Flush();
    }
    return saved;
}

void SqliteDatabase::Rollback() {
    if (depth == 0) {
        return;
    }
    rolledBack = true;
    if (--depth == 0) {
        EndTransaction(false);
    }
}

void SqliteDatabase::EndTransaction(bool committed) {
    if (std::string ignored; !committed && sqlite3_get_autocommit(handle) == 0) {
        (void)Run("ROLLBACK", ignored);
    }
    // Dropped on purpose, the writes leave nothing; saved, what the file holds counts again; refused, they are
    // held for the rest of the run.
    for (size_t table = 0; table < pending.size(); ++table) {
        for (auto& [key, value] : pending[table]) {
            if (rolledBack) {
                break;
            }
            auto found = refused[table].find(key);
            if (committed) {
                if (found != refused[table].end()) {
                    refused[table].erase(found);
                }
            } else if (found != refused[table].end()) {
                found->second = std::move(value);
            } else {
                refused[table].emplace(key, std::move(value));
            }
        }
        pending[table].clear();
    }
    failed = false;
    rolledBack = false;
    flushAfterCommit = false;
    failure.clear();
}

bool SqliteDatabase::Flush() {
    if (depth > 0) {
        flushAfterCommit = true;
        return true;
    }
    int logFrames = 0;
    int copiedFrames = 0;
    int code = sqlite3_wal_checkpoint_v2(handle, nullptr, SQLITE_CHECKPOINT_FULL, &logFrames, &copiedFrames);
    if (code != SQLITE_OK) {
        if (refusalLogged) {
            Log::Debug("store: cannot flush either");
        } else {
            Log::Error("store: cannot flush " + file.string() + ": " + sqlite3_errmsg(handle));
        }
        return false;
    }
    return true;
}

} // namespace engine
