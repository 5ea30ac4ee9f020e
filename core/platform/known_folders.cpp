#include "platform/known_folders.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

namespace glimby::platform {
namespace {

std::optional<std::string> env(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

std::optional<std::filesystem::path> home_folder() {
  if (auto home = env("HOME")) return std::filesystem::path(*home);
  return std::nullopt;
}

// A value from user-dirs.dirs: XDG_DOCUMENTS_DIR="$HOME/Dokumente". Only "$HOME/..." and
// absolute paths are valid there; anything else is ignored as xdg-user-dir does.
std::optional<std::filesystem::path> user_dirs_entry(const std::filesystem::path& config, const std::string& key,
                                                     const std::filesystem::path& home) {
  std::ifstream in(config / "user-dirs.dirs");
  std::string line;
  while (std::getline(in, line)) {
    if (!line.starts_with(key + "=")) continue;
    std::string value = line.substr(key.size() + 1);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value == "$HOME" || value.starts_with("$HOME/")) {
      const auto rest = std::filesystem::path(value.substr(5)).relative_path();
      return rest.empty() ? home : home / rest;  // "$HOME/" names the home folder itself
    }
    if (value.starts_with("/")) return std::filesystem::path(value);
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> config_folder() {
  if (auto xdg = env("XDG_CONFIG_HOME"); xdg && xdg->starts_with("/")) return std::filesystem::path(*xdg);
  if (auto home = home_folder()) return *home / ".config";
  return std::nullopt;
}

std::optional<std::filesystem::path> data_folder() {
  if (auto xdg = env("XDG_DATA_HOME"); xdg && xdg->starts_with("/")) return std::filesystem::path(*xdg);
  if (auto home = home_folder()) return *home / ".local" / "share";
  return std::nullopt;
}

// As xdg-user-dir resolves it: the user-dirs.dirs entry (read as the script sources the
// file, so it wins over the environment), else the environment variable, else a default.
std::optional<std::filesystem::path> documents_folder() {
  auto home = home_folder();
  if (home) {
    if (auto config = config_folder()) {
      if (auto entry = user_dirs_entry(*config, "XDG_DOCUMENTS_DIR", *home)) return entry;
    }
  }
  if (auto xdg = env("XDG_DOCUMENTS_DIR"); xdg && xdg->starts_with("/")) return std::filesystem::path(*xdg);
  if (!home) return std::nullopt;
  return *home / "Documents";
}

std::filesystem::path default_projects_root() {
  if (auto documents = documents_folder()) return *documents / "Programming";
  std::error_code error;
  auto current = std::filesystem::current_path(error);
  if (!error) return current / "Programming";
  return std::filesystem::path(".") / "Programming";
}

}  // namespace glimby::platform
