#pragma once
// The window's stored build settings, read without a window: the page keeps its
// preferences in the web view's local storage, a SQLite file in the application's data
// folder (key TEXT, value BLOB of UTF-16 text), and the command line reads the tool
// paths and compiler options from there so that a build matches the window's.
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "build/build_request.h"

namespace glimby::app {

struct StoredBuildSettings {
  std::string compiler_path;   // blank when none is stored
  std::string assembler_path;  // the VASM setting
  std::string nasm_path;
  bool keep_assembly = false;
  build::CompilerBuildOptions compiler_options;  // the window's defaults when none are stored
};

// $XDG_DATA_HOME/GlimbyStudio/localstorage/app_localhost_0.localstorage (the page's
// origin is app://localhost); nothing when no data folder is known.
std::optional<std::filesystem::path> local_storage_file();

// The settings stored in `file`, read like the page reads them: a missing file or key,
// or a value of the wrong type, gives the default. A file that exists but cannot be
// read as local storage is an error naming it.
std::expected<StoredBuildSettings, std::string> read_stored_build_settings(const std::filesystem::path& file);

// The two stored texts (JSON, as the page writes them) turned into settings.
StoredBuildSettings stored_build_settings(const std::optional<std::string>& tools_json,
                                          const std::optional<std::string>& compiler_options_json);

}  // namespace glimby::app
