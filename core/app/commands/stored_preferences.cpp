#include "app/commands/stored_preferences.h"

#include <sqlite3.h>
#include <unicode/ustring.h>

#include <cstring>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/known_folders.h"
#include "platform/text.h"

namespace glimby::app {

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr const char* kToolsKey = "glimbystudio.tools";
constexpr const char* kCompilerOptionsKey = "glimbystudio.compilerBuildOptions";

// Local storage keeps each value as UTF-16 in the machine's byte order (little-endian
// here); unpaired surrogates become U+FFFD.
std::string utf16_to_utf8(const void* bytes, int size) {
  std::vector<UChar> units(static_cast<std::size_t>(size) / 2);
  if (!units.empty()) std::memcpy(units.data(), bytes, units.size() * sizeof(UChar));
  std::string out(units.size() * 3, '\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, units.data(),
                     static_cast<int32_t>(units.size()), 0xFFFD, nullptr, &status);
  if (U_FAILURE(status)) return {};
  out.resize(static_cast<std::size_t>(length));
  return out;
}

std::string string_or_empty(const json& record, const char* key) {
  const auto it = record.find(key);
  return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The stored value when it is one of `allowed`, else the default.
std::optional<std::string> pick(const json& record, const char* key, std::initializer_list<const char*> allowed,
                                std::optional<std::string> fallback) {
  const auto it = record.find(key);
  if (it == record.end() || !it->is_string()) return fallback;
  for (const char* value : allowed) {
    if (*it == value) return std::string(value);
  }
  return fallback;
}

bool flag(const json& record, const char* key) {
  const auto it = record.find(key);
  return it != record.end() && it->is_boolean() && it->get<bool>();
}

json parse_object(const std::optional<std::string>& text) {
  if (!text) return json::object();
  json value = json::parse(*text, nullptr, /*allow_exceptions=*/false);
  return value.is_object() ? value : json::object();
}

struct CloseDatabase {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct FinishStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

}  // namespace

std::optional<fs::path> local_storage_file() {
  const auto data = platform::data_folder();
  if (!data) return std::nullopt;
  return *data / "GlimbyStudio" / "localstorage" / "app_localhost_0.localstorage";
}

StoredBuildSettings stored_build_settings(const std::optional<std::string>& tools_json,
                                          const std::optional<std::string>& compiler_options_json) {
  StoredBuildSettings settings;
  const json tools = parse_object(tools_json);
  settings.compiler_path = string_or_empty(tools, "compilerPath");
  settings.assembler_path = string_or_empty(tools, "assemblerPath");
  settings.nasm_path = string_or_empty(tools, "nasmPath");
  settings.keep_assembly = flag(tools, "keepAssembly");

  const json options = parse_object(compiler_options_json);
  auto& out = settings.compiler_options;
  out.optimize = pick(options, "optimize", {"default", "speed", "size"}, "default");
  out.array_base = pick(options, "arrayBase", {"0", "1"}, "0");
  out.region = pick(options, "region", {"", "REGION_NTSC", "REGION_PAL"}, "");
  out.debug = flag(options, "debug");
  out.show_warnings = flag(options, "showWarnings");
  out.timings = flag(options, "timings");
  out.size_report = flag(options, "sizeReport");
  return settings;
}

std::expected<StoredBuildSettings, std::string> read_stored_build_settings(const fs::path& file) {
  std::error_code error;
  if (!fs::exists(file, error)) return stored_build_settings(std::nullopt, std::nullopt);

  const std::string name = platform::path_to_text(file);
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  std::unique_ptr<sqlite3, CloseDatabase> db(raw);
  if (opened != SQLITE_OK) return std::unexpected(name + ": " + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(opened)));
  // The window may be writing at the same moment.
  sqlite3_busy_timeout(db.get(), 2000);

  sqlite3_stmt* raw_statement = nullptr;
  if (sqlite3_prepare_v2(db.get(), "SELECT key, value FROM ItemTable WHERE key IN (?1, ?2)", -1, &raw_statement,
                         nullptr) != SQLITE_OK) {
    return std::unexpected(name + ": " + sqlite3_errmsg(db.get()));
  }
  std::unique_ptr<sqlite3_stmt, FinishStatement> statement(raw_statement);
  sqlite3_bind_text(statement.get(), 1, kToolsKey, -1, SQLITE_STATIC);
  sqlite3_bind_text(statement.get(), 2, kCompilerOptionsKey, -1, SQLITE_STATIC);

  std::optional<std::string> tools;
  std::optional<std::string> compiler_options;
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(statement.get())) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
    const void* value = sqlite3_column_blob(statement.get(), 1);
    const std::string text = utf16_to_utf8(value, sqlite3_column_bytes(statement.get(), 1));
    if (key && std::string_view(key) == kToolsKey) tools = text;
    if (key && std::string_view(key) == kCompilerOptionsKey) compiler_options = text;
  }
  if (step != SQLITE_DONE) return std::unexpected(name + ": " + sqlite3_errmsg(db.get()));
  return stored_build_settings(tools, compiler_options);
}

}  // namespace glimby::app
