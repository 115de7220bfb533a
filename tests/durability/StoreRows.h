#pragma once
// Every row of both stores of a database file, read with SQLite directly (not through the game's stores),
// so that a test sees exactly what a killed run left on the disk.
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <string>

namespace durability {

// "prefs KEY" or "saves KEY" to the value as text (a list of texts, a blob, in hex).
using StoreRows = std::map<std::string, std::string>;

inline std::string ValueText(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            return std::to_string(sqlite3_column_int64(statement, column));
        case SQLITE_BLOB: {
            static const char* DIGITS = "0123456789abcdef";
            const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, column));
            std::string hex = "x'";
            for (int i = 0; i < sqlite3_column_bytes(statement, column); ++i) {
                hex += DIGITS[bytes[i] >> 4];
                hex += DIGITS[bytes[i] & 15];
            }
            return hex + "'";
        }
        case SQLITE_NULL:
            return "NULL";
        default: {
            const unsigned char* text = sqlite3_column_text(statement, column);
            return "'" + std::string(text != nullptr ? reinterpret_cast<const char*>(text) : "") + "'";
        }
    }
}

// False when the file cannot be read; a file not there yet, or one without the tables yet, holds no rows.
// readOnly: for reading beside a running game without taking part in its writes.
inline bool ReadStoreRows(const std::filesystem::path& file, StoreRows& rows, std::string& error,
                          bool readOnly = false) {
    rows.clear();
    std::error_code missing;
    if (!std::filesystem::exists(file, missing)) return true;
    sqlite3* handle = nullptr;
    int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (sqlite3_open_v2(file.c_str(), &handle, flags, nullptr) != SQLITE_OK) {
        error = "cannot open " + file.string() + ": " + sqlite3_errmsg(handle);
        sqlite3_close(handle);
        return false;
    }
    sqlite3_busy_timeout(handle, 2000);
    // both tables from one commit, as the game reads them
    bool ok = sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) error = std::string("cannot read ") + file.string() + ": " + sqlite3_errmsg(handle);
    for (const char* table : {"prefs", "saves"}) {
        if (!ok) break;
        sqlite3_stmt* statement = nullptr;
        std::string sql = std::string("SELECT key, value FROM ") + table;
        if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            // a database the game has not yet made its tables in
            if (std::string(sqlite3_errmsg(handle)).find("no such table") != std::string::npos) continue;
            error = std::string("cannot read ") + table + ": " + sqlite3_errmsg(handle);
            ok = false;
            break;
        }
        int code;
        while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
            const unsigned char* key = sqlite3_column_text(statement, 0);
            rows[std::string(table) + " " + (key != nullptr ? reinterpret_cast<const char*>(key) : "")] =
                ValueText(statement, 1);
        }
        if (code != SQLITE_DONE) {
            error = std::string("cannot read ") + table + ": " + sqlite3_errmsg(handle);
            ok = false;
        }
        sqlite3_finalize(statement);
    }
    sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(handle);
    return ok;
}

} // namespace durability
