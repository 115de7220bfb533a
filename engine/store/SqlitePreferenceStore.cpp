/*
 * Stores integers under text keys in the preferences table of a shared SqliteDatabase. A read asks
 * the database for a value held in memory first, since that one wins over the file, and steps the
 * prepared query only when there is none. A write binds its parameters and passes the same value
 * to Write, so the database can still answer for the key if the file refuses it. Transactions and
 * flushing are forwarded, as their state lives in the database.
 */
#include "engine/store/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <limits>

#include "engine/services/Log.h"
#include "engine/store/SqliteDatabase.h"

namespace engine {

namespace {

constexpr auto PREFS = SqliteDatabase::Table::PREFS;

// SQLITE_STATIC makes SQLite keep the pointer instead of copying, so the key's text must stay
// alive until the statement has been stepped.
void BindKey(sqlite3_stmt* statement, std::string_view key) {
    // An empty view may have no data pointer, which would bind NULL.
    sqlite3_bind_text(statement, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

bool FitsInt32(int64_t value) {
    return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

} // namespace

SqlitePreferenceStore::SqlitePreferenceStore(std::shared_ptr<SqliteDatabase> database)
    : database(std::move(database)) {}

bool SqlitePreferenceStore::SetInt(std::string_view key, int32_t value) { return SetInt64(key, value); }

bool SqlitePreferenceStore::SetInt64(std::string_view key, int64_t value) {
    sqlite3_stmt* statement = database->Statement(SqliteDatabase::Query::PREF_SET);
    BindKey(statement, key);
    sqlite3_bind_int64(statement, 2, value);
    return database->Write(statement, PREFS, key, value);
}

std::optional<int64_t> SqlitePreferenceStore::Read(std::string_view key) const {
    if (const SqliteDatabase::Written* held = database->Held(PREFS, key)) {
        if (const auto* value = std::get_if<int64_t>(held)) {
            return *value;
        }
        // A held deletion reads as missing without a look at the file, which may still have the
        // old row.
        return std::nullopt;
    }
    sqlite3_stmt* statement = database->Statement(SqliteDatabase::Query::PREF_GET);
    BindKey(statement, key);
    std::optional<int64_t> result;
    int code = sqlite3_step(statement);
    if (code == SQLITE_ROW) {
        // Checked before the value is fetched, because sqlite3_column_int64 converts: a text "12"
        // would come back as 12.
        if (sqlite3_column_type(statement, 0) == SQLITE_INTEGER) {
            result = sqlite3_column_int64(statement, 0);
        } else {
            Log::Warn("preference store: \"" + std::string(key) + "\" does not hold an integer");
        }
    } else if (code != SQLITE_DONE) {
        database->LogFailure("read preference", key);
    }
    SqliteDatabase::Release(statement);
    return result;
}

int32_t SqlitePreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
    std::optional<int64_t> stored = Read(key);
    if (!stored) {
        return defaultValue;
    }
    // A key can be written by SetInt64 and read here: 3000000000 gives the default with a warning,
    // while GetInt64 still returns it.
    if (!FitsInt32(*stored)) {
        Log::Warn("preference store: \"" + std::string(key) + "\" does not hold a 32-bit integer");
        return defaultValue;
    }
    return static_cast<int32_t>(*stored);
}

int64_t SqlitePreferenceStore::GetInt64(std::string_view key, int64_t defaultValue) const {
    return Read(key).value_or(defaultValue);
}

// Looks only for a row, not at its type, so a key with a non-integer value exists although the
// getters return their default for it. A failed read is logged and gives false.
bool SqlitePreferenceStore::HasKey(std::string_view key) const {
    if (const SqliteDatabase::Written* held = database->Held(PREFS, key)) {
        return !std::holds_alternative<std::monostate>(*held);
    }
    sqlite3_stmt* statement = database->Statement(SqliteDatabase::Query::PREF_GET);
    BindKey(statement, key);
    int code = sqlite3_step(statement);
    if (code != SQLITE_ROW && code != SQLITE_DONE) {
        database->LogFailure("read preference", key);
    }
    SqliteDatabase::Release(statement);
    return code == SQLITE_ROW;
}

void SqlitePreferenceStore::DeleteKey(std::string_view key) {
    sqlite3_stmt* statement = database->Statement(SqliteDatabase::Query::PREF_DELETE);
    BindKey(statement, key);
    (void)database->Write(statement, PREFS, key, std::monostate{});
}

bool SqlitePreferenceStore::Flush() { return database->Flush(); }

void SqlitePreferenceStore::Begin() { database->Begin(); }

bool SqlitePreferenceStore::Commit() { return database->Commit(); }

void SqlitePreferenceStore::Rollback() { database->Rollback(); }

} // namespace engine
