/*
 * Stores saves under text keys in one table of a shared SqliteDatabase, each either a 32-bit
 * integer or a list of texts. Both kinds go through the same put query, and the column type tells
 * them apart on reading: an integer, or a blob made by EncodeList and taken apart by DecodeList.
 * Reads prefer a value the database holds in memory and otherwise share one prepared query, which
 * each of them releases before returning. Transactions are counted in the database, so they nest
 * with those of any other store on it.
 */
#include "engine/store/SqliteSaveStore.h"

#include <sqlite3.h>

#include <limits>

#include "engine/services/Log.h"
#include "engine/store/SqliteDatabase.h"

namespace engine {

namespace {

// The key is bound without a copy, so its text must outlive the step of the statement.
void BindKey(sqlite3_stmt* statement, std::string_view key) {
    // An empty view may have no data pointer, which would bind NULL.
    sqlite3_bind_text(statement, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

constexpr auto SAVES = SqliteDatabase::Table::SAVES;

} // namespace

SqliteSaveStore::SqliteSaveStore(std::shared_ptr<SqliteDatabase> database) : database(std::move(database)) {}

// Lengths come first, so a text may contain any byte, zero included, and needs no separator.
// {"ab", ""} becomes 02 00 00 00 61 62 00 00 00 00, and an empty list becomes no bytes at all.
std::string SqliteSaveStore::EncodeList(const std::vector<std::string>& values) {
    std::string bytes;
    for (const std::string& value : values) {
        auto length = static_cast<uint32_t>(value.size());
        for (int shift = 0; shift < 32; shift += 8) {
            // Lowest byte first, whatever the machine's own byte order: a length of 300 gives 2C
            // 01 00 00.
            bytes.push_back(static_cast<char>((length >> shift) & 0xFFu));
        }
        bytes.append(value);
    }
    return bytes;
}

// Accepts only input that ends exactly after a text; one cut off anywhere else gives nullopt,
// never a partial list. For the ten bytes 02 00 00 00 61 62 00 00 00 00, at goes 0, 4, 6, 10 and
// the result is "ab" and "". Empty input is a valid empty list.
std::optional<std::vector<std::string>> SqliteSaveStore::DecodeList(std::string_view bytes) {
    std::vector<std::string> values;
    size_t at = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < 4) {
            return std::nullopt;
        }
        uint32_t length = 0;
        for (int i = 0; i < 4; ++i) {
            // Without the cast to unsigned char, a byte from 80 up could be sign-extended where
            // char is signed and set all the higher bits of the length.
            length |= uint32_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
        }
        at += 4;
        // Compares with the bytes that are left instead of adding length to at, so a huge damaged
        // length cannot overflow the sum. at never exceeds the size, so the subtraction cannot
        // wrap either.
        if (bytes.size() - at < length) {
            return std::nullopt;
        }
        values.emplace_back(bytes.substr(at, length));
        at += length;
    }
    return values;
}

// True for either kind of value, and for a list too damaged to load, since only the presence of a
// row counts.
bool SqliteSaveStore::Exists(std::string_view key) const {
    if (const SqliteDatabase::Written* held = database->Held(SAVES, key)) {
        return !std::holds_alternative<std::monostate>(*held);
    }
    sqlite3_stmt* statement = database->Statement(SqliteDatabase::Query::SAVE_GET);
    BindKey(statement, key);
    int code = sqlite3_step(statement);
    if (code != SQLITE_ROW && code != SQLITE_DONE) {
        database->LogFailure("read save", key);
    }
    SqliteDatabase::Release(statement);
    return code == SQLITE_ROW;
}

bool SqliteSaveStore::SaveInt(std::string_view key, int32_t value) {
    sqlite3_stmt* statement = database->Statement(SqliteDatabase::Query::SAVE_PUT);
    BindKey(statement, key);
    sqlite3_bind_int(statement, 2, value);
    // Widened to the one integer type Written has, which LoadInt looks for when the value is held.
    return database->Write(statement, SAVES, key, int64_t{value});
}

bool SqliteSaveStore::SaveList(std::string_view key, const std::vector<std::string>& values) {
    // The blob is bound without a copy, so this buffer has to live until Write has stepped the
    // statement.
    std::string bytes = EncodeList(values);
    sqlite3_stmt* statement = database->Statement(SqliteDatabase::Query::SAVE_PUT);
    BindKey(statement, key);
    // Never a null pointer: that would bind NULL instead of an empty list.
    sqlite3_bind_blob64(statement, 2, bytes.data(), bytes.size(), SQLITE_STATIC);
    // Passes the list itself rather than its encoding, so LoadList can return a held one without
    // decoding.
    return database->Write(statement, SAVES, key, values);
}

std::optional<int32_t> SqliteSaveStore::LoadInt(std::string_view key) const {
    if (const SqliteDatabase::Written* held = database->Held(SAVES, key)) {
        if (const auto* value = std::get_if<int64_t>(held)) {
            // SaveInt widened the value from an int32_t, so narrowing it again loses nothing.
            return static_cast<int32_t>(*value);
        }
        Log::Warn("save store: " + (std::holds_alternative<std::monostate>(*held)
                                        ? "no value under " + Quoted(key)
                                        : Quoted(key) + " holds a list, not an integer"));
        return std::nullopt;
    }
    sqlite3_stmt* statement = database->Statement(SqliteDatabase::Query::SAVE_GET);
    BindKey(statement, key);
    std::optional<int32_t> result;
    int code = sqlite3_step(statement);
    if (code == SQLITE_ROW) {
        // The type is read before the value, because SQLite leaves the reported type undefined
        // once a column has been converted.
        int type = sqlite3_column_type(statement, 0);
        sqlite3_int64 stored = sqlite3_column_int64(statement, 0);
        if (type == SQLITE_BLOB) {
            Log::Warn("save store: " + Quoted(key) + " holds a list, not an integer");
        } else if (type != SQLITE_INTEGER || stored < std::numeric_limits<int32_t>::min() ||
                   stored > std::numeric_limits<int32_t>::max()) {
            Log::Warn("save store: " + Quoted(key) + " does not hold a 32-bit integer");
        } else {
            result = static_cast<int32_t>(stored);
        }
    } else if (code == SQLITE_DONE) {
        Log::Warn("save store: no value under " + Quoted(key));
    } else {
        database->LogFailure("read save", key);
    }
    SqliteDatabase::Release(statement);
    return result;
}

// Tells the kinds apart without decoding or logging, so a caller can choose between LoadInt and
// LoadList. A missing key, an integer and a failed read all give false.
bool SqliteSaveStore::HoldsList(std::string_view key) const {
    if (const SqliteDatabase::Written* held = database->Held(SAVES, key)) {
        return std::holds_alternative<std::vector<std::string>>(*held);
    }
    sqlite3_stmt* statement = database->Statement(SqliteDatabase::Query::SAVE_GET);
    BindKey(statement, key);
    bool list = sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_type(statement, 0) == SQLITE_BLOB;
    SqliteDatabase::Release(statement);
    return list;
}

std::optional<std::vector<std::string>> SqliteSaveStore::LoadList(std::string_view key) const {
    if (const SqliteDatabase::Written* held = database->Held(SAVES, key)) {
        if (const auto* values = std::get_if<std::vector<std::string>>(held)) {
            return *values;
        }
        Log::Warn("save store: " + (std::holds_alternative<std::monostate>(*held)
                                        ? "no value under " + Quoted(key)
                                        : Quoted(key) + " holds an integer, not a list"));
        return std::nullopt;
    }
    sqlite3_stmt* statement = database->Statement(SqliteDatabase::Query::SAVE_GET);
    BindKey(statement, key);
    std::optional<std::vector<std::string>> result;
    int code = sqlite3_step(statement);
    if (code == SQLITE_ROW) {
        int type = sqlite3_column_type(statement, 0);
        if (type == SQLITE_INTEGER) {
            Log::Warn("save store: " + Quoted(key) + " holds an integer, not a list");
        } else if (type == SQLITE_BLOB) {
            // The pointer belongs to the statement and is good only until it is stepped or reset,
            // so DecodeList copies the texts out before Release below. The size is asked for after
            // the blob, the order SQLite recommends.
            const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, 0));
            auto size = static_cast<size_t>(sqlite3_column_bytes(statement, 0));
            // SQLite returns a null pointer for a blob of length zero, which is how an empty list
            // is stored; it loads as an empty list, not as a missing one.
            result = DecodeList(data != nullptr ? std::string_view(data, size) : std::string_view());
            if (!result) {
                Log::Warn("save store: the list under " + Quoted(key) + " is damaged");
            }
        } else {
            Log::Warn("save store: " + Quoted(key) + " holds neither an integer nor a list");
        }
    } else if (code == SQLITE_DONE) {
        Log::Warn("save store: no value under " + Quoted(key));
    } else {
        database->LogFailure("read save", key);
    }
    SqliteDatabase::Release(statement);
    return result;
}

// The deletion is passed on as monostate; while the database holds it, the reads above treat the
// key as missing, whatever the file contains.
void SqliteSaveStore::Delete(std::string_view key) {
    sqlite3_stmt* statement = database->Statement(SqliteDatabase::Query::SAVE_DELETE);
    BindKey(statement, key);
    (void)database->Write(statement, SAVES, key, std::monostate{});
}

bool SqliteSaveStore::Flush() { return database->Flush(); }

void SqliteSaveStore::Begin() { database->Begin(); }

bool SqliteSaveStore::Commit() { return database->Commit(); }

void SqliteSaveStore::Rollback() { database->Rollback(); }

} // namespace engine
