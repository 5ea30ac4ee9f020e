#pragma once
// Stand-in programs for tests: small shell scripts in a temporary folder that play the
// compiler and the assemblers, which are not installed on build machines.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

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

}  // namespace glimby::testing
