#pragma once
// Writes a local-storage file as the web view keeps it: one SQLite table of keys and
// UTF-16 values.
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <string>

namespace glimby::testing {

inline std::string utf16le(const std::u16string& text) {
  std::string bytes;
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xff);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

// ASCII text as UTF-16LE bytes.
inline std::string utf16le(const std::string& ascii) { return utf16le(std::u16string(ascii.begin(), ascii.end())); }

// `items` map keys to values already encoded as UTF-16LE bytes.
inline void write_local_storage(const std::filesystem::path& file, const std::map<std::string, std::string>& items) {
  std::filesystem::create_directories(file.parent_path());
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db,
               "CREATE TABLE ItemTable (key TEXT UNIQUE ON CONFLICT REPLACE, value BLOB NOT NULL ON CONFLICT FAIL)",
               nullptr, nullptr, nullptr);
  for (const auto& [key, value] : items) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO ItemTable VALUES (?1, ?2)", -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_blob(statement, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    sqlite3_step(statement);
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
}

}  // namespace glimby::testing
