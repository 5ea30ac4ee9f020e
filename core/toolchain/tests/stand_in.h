#pragma once
// Stand-in programs for tests: small shell scripts in a temporary folder that play the
// compiler and the assemblers, which are not installed on build machines.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace glimby::testing {

// A fresh temporary folder, removed with everything in it when the object goes.
class TempFolder {
 public:
  explicit TempFolder(const std::string& tag) {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("glimby-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline void write_file(const std::filesystem::path& path, const std::string& content) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// An executable shell script; `body` runs under /bin/sh with shell builtins only, so
// the tests may empty PATH.
// The names in a folder, sorted: what a save left beside the file it wrote.
inline std::vector<std::string> names_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

inline std::filesystem::path write_script(const std::filesystem::path& path, const std::string& body) {
  write_file(path, "#!/bin/sh\n" + body + "\n");
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path;
}

// A tool that prints `line` for any arguments (nothing when `line` is empty).
inline std::filesystem::path write_version_tool(const std::filesystem::path& path, const std::string& line) {
  return write_script(path, line.empty() ? "exit 0" : "echo '" + line + "'");
}

// Single-quotes a value for the body of a stand-in script.
inline std::string shell_quote(const std::string& value) {
  std::string quoted = "'";
  for (char c : value) {
    if (c == '\'') quoted += "'\\''";
    else quoted += c;
  }
  return quoted + "'";
}

// Sets environment variables for the object's life and puts the old values back after.
class ScopedEnvironment {
 public:
  ScopedEnvironment() = default;
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
  ~ScopedEnvironment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else ::unsetenv(it->first.c_str());
    }
  }
  void set(const std::string& name, const std::string& value) {
    remember(name);
    ::setenv(name.c_str(), value.c_str(), 1);
  }
  void unset(const std::string& name) {
    remember(name);
    ::unsetenv(name.c_str());
  }

 private:
  void remember(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Makes `documents` the documents folder with nothing of the machine's own in the way:
// HOME and XDG_CONFIG_HOME move to empty folders under `root`, so that neither the
// developer's user-dirs.dirs (which wins over XDG_DOCUMENTS_DIR) nor ~/Documents can
// reach the test.
class SealedDocuments {
 public:
  SealedDocuments(const std::filesystem::path& root, const std::filesystem::path& documents) {
    std::filesystem::create_directories(root / "home");
    std::filesystem::create_directories(root / "config");
    environment_.set("HOME", (root / "home").string());
    environment_.set("XDG_CONFIG_HOME", (root / "config").string());
    environment_.set("XDG_DOCUMENTS_DIR", documents.string());
  }

 private:
  ScopedEnvironment environment_;
};

}  // namespace glimby::testing
