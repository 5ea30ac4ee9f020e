/*
 * Reads and writes whole files as raw bytes and turns each failure into the system's message text.
 * errno is cleared first and has to be read before a later call can change it.
 */
#include "build/file_io.h"

#include <cerrno>
#include <cstdio>

namespace glimby::build {
namespace {

std::string errno_text(int error) { return std::error_code(error, std::generic_category()).message(); }

struct File {
  std::FILE* handle;
  ~File() {
    if (handle != nullptr) std::fclose(handle);
  }
};

}  // namespace

std::string system_error_text(const std::error_code& error) { return error.message(); }

std::expected<std::string, std::string> read_whole_file(const std::filesystem::path& path) {
  errno = 0;
  File file{std::fopen(path.c_str(), "rb")};
  if (file.handle == nullptr) return std::unexpected(errno_text(errno));
  std::string bytes;
  char buffer[65536];
  while (true) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, file.handle);
    bytes.append(buffer, n);
    // A short read means end of file or an error, and ferror tells which; a file of exactly 65536
    // bytes ends on a second read of 0.
    if (n < sizeof buffer) {
      if (std::ferror(file.handle)) return std::unexpected(errno_text(errno));
      break;
    }
  }
  return bytes;
}

std::expected<void, std::string> write_whole_file(const std::filesystem::path& path, std::string_view bytes) {
  errno = 0;
  std::FILE* handle = std::fopen(path.c_str(), "wb");
  if (handle == nullptr) return std::unexpected(errno_text(errno));
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), handle) == bytes.size();
  // fclose may overwrite errno, so the write's own code is kept.
  const int write_error = errno;
  // Buffered bytes may leave the process only here, so a full disk can first show as a failed
  // close.
  const bool closed = std::fclose(handle) == 0;
  if (!written) return std::unexpected(errno_text(write_error));
  if (!closed) return std::unexpected(errno_text(errno));
  return {};
}

}  // namespace glimby::build
