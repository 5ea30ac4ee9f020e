#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/descriptor.h"

namespace glimby::platform {
namespace fs = std::filesystem;
namespace {

std::string system_text(int error) { return std::error_code(error, std::generic_category()).message(); }

}  // namespace

std::expected<OpenedFile, ReadFailure> open_regular_file(const fs::path& path, std::uint64_t limit) {
  // A socket cannot even be opened; say what it is, as for a FIFO or a device.
  struct stat named {};
  if (::stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode) && !S_ISDIR(named.st_mode)) {
    return std::unexpected(ReadFailure{ReadFailure::Kind::not_regular, {}, 0});
  }
  // Non-blocking, so that opening a FIFO that appeared meanwhile returns at once.
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (file.get() < 0) return std::unexpected(ReadFailure{ReadFailure::Kind::system, system_text(errno), 0});
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) {
    return std::unexpected(ReadFailure{ReadFailure::Kind::system, system_text(errno), 0});
  }
  if (S_ISDIR(info.st_mode)) return std::unexpected(ReadFailure{ReadFailure::Kind::system, system_text(EISDIR), 0});
  if (!S_ISREG(info.st_mode)) return std::unexpected(ReadFailure{ReadFailure::Kind::not_regular, {}, 0});
  const auto size = static_cast<std::uint64_t>(info.st_size);
  if (size > limit) return std::unexpected(ReadFailure{ReadFailure::Kind::too_large, {}, size});
  return OpenedFile{std::move(file), size};
}

std::expected<std::string, ReadFailure> read_regular_file(const fs::path& path, std::uint64_t limit) {
  auto opened = open_regular_file(path, limit);
  if (!opened) return std::unexpected(opened.error());
  const Descriptor& file = opened->handle;
  const std::uint64_t size = opened->size;
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(ReadFailure{ReadFailure::Kind::system, system_text(errno), 0});
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    // A file that grows while it is read is held to the same limit.
    if (bytes.size() > limit) return std::unexpected(ReadFailure{ReadFailure::Kind::too_large, {}, bytes.size()});
  }
  return bytes;
}

}  // namespace glimby::platform
