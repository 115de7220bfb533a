/*
 * Keeps integer preferences in the prefs table through the prepared statements of a
 * SqliteDatabase. Each keyed call takes its statement already reset, binds the key as parameter 1,
 * steps once, logs a failure and hands the statement back with Release. GetInt and HasKey share
 * one query, so anything needed from the row is copied out before Release ends it.
 */
#include "engine/store/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <limits>

#include "engine/services/Log.h"
#include "engine/store/SqliteDatabase.h"

namespace engine {

namespace {

// SQLITE_STATIC makes SQLite keep the caller's pointer instead of a copy, so the key must stay
// alive until Release clears the bindings.
void BindKey(sqlite3_stmt* statement, std::string_view key) {
    // An empty view may have no data pointer, which would bind NULL.
    sqlite3_bind_text(statement, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

} // namespace

SqlitePreferenceStore::SqlitePreferenceStore(std::shared_ptr<SqliteDatabase> database)
    : database(std::move(database)) {}

bool SqlitePreferenceStore::SetInt(std::string_view key, int32_t value) {
    sqlite3_stmt* statement = database->Statement(SqliteDatabase::Query::PREF_SET);
    BindKey(statement, key);
    sqlite3_bind_int(statement, 2, value);
    bool saved = sqlite3_step(statement) == SQLITE_DONE;
    // Logged before Release, because LogFailure reads the connection's last error and later SQLite
    // calls can replace it.
    if (!saved) {
        database->LogFailure("write preference", key);
    }
    SqliteDatabase::Release(statement);
    return saved;
}

int32_t SqlitePreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
    sqlite3_stmt* statement = database->Statement(SqliteDatabase::Query::PREF_GET);
    BindKey(statement, key);
    // Stays the answer for a missing key, an unusable value and a failed read alike.
    int32_t result = defaultValue;
    int code = sqlite3_step(statement);
    if (code == SQLITE_ROW) {
        sqlite3_int64 stored = sqlite3_column_int64(statement, 0);
        // A stored 2147483648 is one above the int32_t range, so it takes the warning branch
        // instead of being cut down by the cast.
        if (sqlite3_column_type(statement, 0) == SQLITE_INTEGER && stored >= std::numeric_limits<int32_t>::min() &&
            stored <= std::numeric_limits<int32_t>::max()) {
            result = static_cast<int32_t>(stored);
        } else {
            Log::Warn("preference store: \"" + std::string(key) + "\" does not hold a 32-bit integer");
        }
    } else if (code != SQLITE_DONE) {
        database->LogFailure("read preference", key);
    }
    SqliteDatabase::Release(statement);
    return result;
}

bool SqlitePreferenceStore::HasKey(std::string_view key) const {
    sqlite3_stmt* statement = database->Statement(SqliteDatabase::Query::PREF_GET);
    BindKey(statement, key);
    int code = sqlite3_step(statement);
    if (code != SQLITE_ROW && code != SQLITE_DONE) {
        database->LogFailure("read preference", key);
    }
    SqliteDatabase::Release(statement);
    // Any stored row counts, even one whose value GetInt turns down.
    return code == SQLITE_ROW;
}

void SqlitePreferenceStore::DeleteKey(std::string_view key) {
    sqlite3_stmt* statement = database->Statement(SqliteDatabase::Query::PREF_DELETE);
    BindKey(statement, key);
    // Deleting a missing key also ends in SQLITE_DONE, so it logs nothing.
    if (sqlite3_step(statement) != SQLITE_DONE) {
        database->LogFailure("delete preference", key);
    }
    SqliteDatabase::Release(statement);
}

bool SqlitePreferenceStore::Flush() { return database->Flush(); }

} // namespace engine
