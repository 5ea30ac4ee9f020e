#pragma once
// Temporary folders and stand-in emulators for the emulator tests.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace glimby::emulators::testing {

namespace fs = std::filesystem;

// A fresh folder under the temporary folder, removed when the object goes.
class TempFolder {
 public:
  explicit TempFolder(const std::string& name) {
    static int counter = 0;
    path_ = fs::temp_directory_path() /
            ("glimby-emu-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

inline void write_bytes(const fs::path& path, const std::vector<unsigned char>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void write_text(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
}

inline std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// An executable shell script.
inline fs::path write_script(const fs::path& path, const std::string& body) {
  write_text(path, "#!/bin/sh\n" + body);
  fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
  return path;
}

// Records its arguments one per line into {path}.args, then keeps running.
inline fs::path running_stand_in(const fs::path& path) {
  return write_script(path, "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\nexec sleep 30\n");
}

// Records its arguments, prints `lines` to standard output and exits with `code`.
inline fs::path exiting_stand_in(const fs::path& path, const std::string& lines, int code) {
  return write_script(path, "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\nprintf '%s' '" + lines +
                                "'\nexit " + std::to_string(code) + "\n");
}

inline std::vector<std::string> recorded_arguments(const fs::path& stand_in) {
  std::vector<std::string> arguments;
  std::ifstream in(stand_in.string() + ".args");
  for (std::string line; std::getline(in, line);) arguments.push_back(line);
  return arguments;
}

}  // namespace glimby::emulators::testing
