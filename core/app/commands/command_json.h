#pragma once
// JSON at the edge of the command table: strict readers for the argument objects and
// writers for the answer records. The bodies never see JSON.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "build/build_request.h"
#include "emulators/emulator_scan.h"
#include "emulators/launch.h"
#include "files/project_files.h"
#include "files/project_search.h"
#include "toolchain/tool_settings.h"

namespace glimby::app {

// A bad argument object: the message names the command, the argument and the key.
struct ArgumentError {
  std::string message;
};

// The keys of one JSON object of a command's arguments. At the top level every key is an
// argument of its own; inside a record (`settings`, `request`) the record is the argument
// and nested keys are written with dots (`compilerOptions.debug`). Every reader throws
// ArgumentError; optional keys may be absent or null, unknown keys are ignored.
class ArgumentFields {
 public:
  // The top-level argument value of a command; anything but an object is refused.
  ArgumentFields(std::string_view command, const nlohmann::json& args);

  std::string string(std::string_view key) const;
  std::optional<std::string> optional_string(std::string_view key) const;
  bool boolean(std::string_view key) const;
  bool optional_boolean(std::string_view key) const;  // false when absent
  std::vector<std::string> optional_strings(std::string_view key) const;  // empty when absent
  std::vector<std::string> strings(std::string_view key) const;
  // A list of integers 0 to 255, or the bytes as base64 text (a third larger than the
  // bytes, where the list takes up to four characters a byte and a number each in memory).
  std::vector<std::uint8_t> bytes(std::string_view key) const;
  ArgumentFields record(std::string_view key) const;
  std::optional<ArgumentFields> optional_record(std::string_view key) const;

 private:
  ArgumentFields(std::string_view command, std::string argument, std::string prefix, const nlohmann::json& object);
  const nlohmann::json* value(std::string_view key) const;  // nullptr when absent or null
  const nlohmann::json& required(std::string_view key) const;
  [[noreturn]] void fail(std::string_view key, const std::string& problem) const;
  // `item` names a list element below the key, such as "[3]".
  [[noreturn]] void wrong_type(std::string_view key, std::string_view expected, const nlohmann::json& found,
                               std::string_view item = {}) const;

  std::string_view command_;
  std::string argument_;  // empty at the top level: the key is the argument
  std::string prefix_;
  const nlohmann::json* object_;
};

toolchain::ToolSettings read_tool_settings(const ArgumentFields& settings);
build::BuildRequest read_build_request(const ArgumentFields& request);
build::CheckRequest read_check_request(const ArgumentFields& request);
emulators::RunRequest read_run_request(const ArgumentFields& request);

// Answer strings go to the UI layer as UTF-8 whatever a body produced.
nlohmann::json text(const std::string& value);
nlohmann::json text_or_null(const std::optional<std::string>& value);

nlohmann::json to_json_value(const std::vector<std::string>& texts);
nlohmann::json to_json_value(const std::vector<std::uint8_t>& bytes);
nlohmann::json to_json_value(const std::vector<files::FileState>& states);
nlohmann::json to_json_value(const std::optional<files::PathState>& state);
nlohmann::json to_json_value(const files::SearchAnswer& answer);
nlohmann::json to_json_value(const std::vector<toolchain::ToolStatus>& statuses);
nlohmann::json to_json_value(const emulators::ScanAnswer& answer);
nlohmann::json to_json_value(const build::BuildAnswer& answer);
nlohmann::json to_json_value(const build::CheckAnswer& answer);

}  // namespace glimby::app
