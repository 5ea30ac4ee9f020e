#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace glimby::platform {
namespace fs = std::filesystem;
namespace {

std::string system_text(int error) { return std::error_code(error, std::generic_category()).message(); }

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now and answers the error close reports (a full disk may show only here).
  int close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

int write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

// Follows a chain of links to the path a write must reach; a dangling link gives the
// path it points to, which the save then creates.
std::expected<fs::path, int> link_target(fs::path path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::error_code error;
    const fs::path next = fs::read_symlink(path, error);
    if (error) return std::unexpected(error.value());
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return std::unexpected(ELOOP);
}

std::expected<void, std::string> write_in_place(const fs::path& path, std::string_view bytes) {
  Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (file.get() < 0) return std::unexpected(system_text(errno));
  if (const int error = write_all(file.get(), bytes); error != 0) return std::unexpected(system_text(error));
  if (const int error = file.close(); error != 0) return std::unexpected(system_text(error));
  return {};
}

// Errors of creating or renaming a file in the folder that say the folder allows no new
// name there, while the file itself may still be writable.
bool folder_refuses_new_names(int error) {
  return error == EACCES || error == EPERM || error == EBUSY || error == EXDEV;
}

std::atomic<unsigned long long> save_counter{0};

}  // namespace

std::expected<std::string, ReadFailure> read_regular_file(const fs::path& path, std::uint64_t limit) {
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

std::expected<void, std::string> replace_file_contents(const fs::path& path, std::string_view bytes) {
  const auto target = link_target(path);
  if (!target) return std::unexpected(system_text(target.error()));
  const fs::path folder = target->has_parent_path() ? target->parent_path() : fs::path(".");
  if (target->has_parent_path()) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return std::unexpected(error.message());
  }

  struct stat existing {};
  const bool exists = ::stat(target->c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) return std::unexpected(system_text(EISDIR));
  // A FIFO or device has no content to replace; writing one could block for ever.
  if (exists && !S_ISREG(existing.st_mode)) return std::unexpected(path.string() + " is not a regular file");

  const fs::path temporary = folder / (std::string(save_file_prefix) + std::to_string(::getpid()) + "-" +
                                       std::to_string(++save_counter));
  Descriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (file.get() < 0) {
    const int error = errno;
    if (folder_refuses_new_names(error)) return write_in_place(*target, bytes);
    return std::unexpected(system_text(error));
  }
  const auto discard = [&](int error) -> std::expected<void, std::string> {
    ::unlink(temporary.c_str());
    return std::unexpected(system_text(error));
  };
  if (exists) {
    // The new file takes the old one's place, so it takes its permission bits and owner.
    if (::fchmod(file.get(), existing.st_mode & 07777) != 0) return discard(errno);
    struct stat created {};
    if (::fstat(file.get(), &created) != 0) return discard(errno);
    if ((created.st_uid != existing.st_uid || created.st_gid != existing.st_gid) &&
        ::fchown(file.get(), existing.st_uid, existing.st_gid) != 0) {
      // Replacing would hand another user's file to us: rewrite it where it is instead.
      file.close();
      ::unlink(temporary.c_str());
      return write_in_place(*target, bytes);
    }
  }
  if (const int error = write_all(file.get(), bytes); error != 0) return discard(error);
  if (::fsync(file.get()) != 0 && errno != EINVAL) return discard(errno);
  if (const int error = file.close(); error != 0) return discard(error);

  if (::rename(temporary.c_str(), target->c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    if (folder_refuses_new_names(error)) return write_in_place(*target, bytes);
    return std::unexpected(system_text(error));
  }
  // The rename itself reaches the disk with the folder.
  Descriptor folder_handle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder_handle.get() >= 0) ::fsync(folder_handle.get());
  return {};
}

}  // namespace glimby::platform
