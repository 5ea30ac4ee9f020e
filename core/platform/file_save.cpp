// Saves that replace a file's content whole or not at all.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <string>
#include <system_error>

#include "platform/descriptor.h"
#include "platform/extended_attributes.h"
#include "platform/process.h"
#include "platform/whole_file.h"

namespace glimby::platform {
namespace fs = std::filesystem;
namespace {

std::string system_text(int error) { return std::error_code(error, std::generic_category()).message(); }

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

// Rewrites the file where it is. The new size is reserved before the first byte is
// written: on a full disk the reservation fails and the old content is still all there
// (the file is cut back to its old length, in case the reservation grew it). Once the
// blocks are held, the writes cannot run out of space; the file is then cut to the new
// length.
std::expected<void, std::string> write_in_place(const fs::path& path, std::string_view bytes) {
  Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
  if (file.get() < 0) return std::unexpected(system_text(errno));
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return std::unexpected(system_text(errno));
  const auto new_size = static_cast<off_t>(bytes.size());
  if (new_size > info.st_size) {
    if (const int error = ::posix_fallocate(file.get(), 0, new_size); error != 0) {
      if (::ftruncate(file.get(), info.st_size) != 0) {
        // Nothing more can be done; the old bytes themselves were not touched.
      }
      return std::unexpected(system_text(error));
    }
  }
  if (const int error = write_all(file.get(), bytes); error != 0) return std::unexpected(system_text(error));
  if (::ftruncate(file.get(), new_size) != 0) return std::unexpected(system_text(errno));
  if (::fsync(file.get()) != 0 && errno != EINVAL) return std::unexpected(system_text(errno));
  if (const int error = file.close(); error != 0) return std::unexpected(system_text(error));
  return {};
}

// Errors of creating or renaming a file in the folder that say the folder allows no new
// name there, while the file itself may still be writable.
bool folder_refuses_new_names(int error) {
  return error == EACCES || error == EPERM || error == EBUSY || error == EXDEV;
}

std::atomic<unsigned long long> save_counter{0};

fs::path fresh_save_name(const fs::path& folder) {
  return folder /
         (std::string(save_file_prefix) + std::to_string(::getpid()) + "-" + std::to_string(++save_counter));
}

// Tries fresh names until one is free: a leftover of an earlier process that had the
// same id may hold the first.
constexpr int name_attempts = 100;

struct NewFile {
  Descriptor handle;
  fs::path name;  // empty while the file has none
};

std::expected<NewFile, int> create_named_file(const fs::path& folder) {
  for (int attempt = 0; attempt < name_attempts; ++attempt) {
    fs::path name = fresh_save_name(folder);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return NewFile{Descriptor(fd), std::move(name)};
    if (errno != EEXIST) return std::unexpected(errno);
  }
  return std::unexpected(EEXIST);
}

// An unnamed file in the folder where the file system offers them (the system frees it
// if the process dies before it is named), else a named one.
std::expected<NewFile, int> create_new_file(const fs::path& folder, bool unnamed) {
  if (unnamed) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0) return NewFile{Descriptor(fd), {}};
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return std::unexpected(errno);
  }
  return create_named_file(folder);
}

// Gives an unnamed file a name in its folder. Linking the descriptor itself
// (AT_EMPTY_PATH) needs a privilege; its /proc entry does not.
int name_new_file(NewFile& file, const fs::path& folder) {
  if (!file.name.empty()) return 0;
  const std::string self = "/proc/self/fd/" + std::to_string(file.handle.get());
  for (int attempt = 0; attempt < name_attempts; ++attempt) {
    fs::path name = fresh_save_name(folder);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      file.name = std::move(name);
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

enum class Saved { done, needs_in_place };

// Writes the bytes to a new file beside the target, gives it the old file's owner,
// attributes and mode, and renames it over the target. Answers needs_in_place where the
// folder takes no new file or the old file's owner or attributes cannot be given to one.
std::expected<Saved, int> save_through_new_file(const fs::path& target, const fs::path& folder,
                                                const struct stat* existing, std::string_view bytes,
                                                bool unnamed = true) {
  auto created = create_new_file(folder, unnamed);
  if (!created) {
    if (folder_refuses_new_names(created.error())) return Saved::needs_in_place;
    return std::unexpected(created.error());
  }
  NewFile& file = *created;
  const auto remove_new_file = [&] {
    if (!file.name.empty()) ::unlink(file.name.c_str());
  };
  const auto discard = [&](int error) -> std::expected<Saved, int> {
    remove_new_file();
    return std::unexpected(error);
  };
  if (existing != nullptr) {
    // Owner first: a change of owner clears some attributes and the set-id bits.
    struct stat created_info {};
    if (::fstat(file.handle.get(), &created_info) != 0) return discard(errno);
    const bool other_owner = created_info.st_uid != existing->st_uid || created_info.st_gid != existing->st_gid;
    if ((other_owner && ::fchown(file.handle.get(), existing->st_uid, existing->st_gid) != 0) ||
        copy_extended_attributes(target, file.handle.get()) != 0) {
      // Replacing would hand another user's file to us, or drop its ACL or label.
      remove_new_file();
      return Saved::needs_in_place;
    }
    // Last, as setting an ACL changes the group bits.
    if (::fchmod(file.handle.get(), existing->st_mode & 07777) != 0) return discard(errno);
  }
  if (const int error = write_all(file.handle.get(), bytes); error != 0) return discard(error);
  if (::fsync(file.handle.get()) != 0 && errno != EINVAL) return discard(errno);
  if (const int error = name_new_file(file, folder); error != 0) {
    // No /proc to name it through: the same save with a named file.
    if (error == ENOENT && unnamed) return save_through_new_file(target, folder, existing, bytes, false);
    return discard(error);
  }
  if (const int error = file.handle.close(); error != 0) return discard(error);
  if (::rename(file.name.c_str(), target.c_str()) != 0) {
    const int error = errno;
    remove_new_file();
    if (folder_refuses_new_names(error)) return Saved::needs_in_place;
    return std::unexpected(error);
  }
  // The rename itself reaches the disk with the folder.
  Descriptor folder_handle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder_handle.get() >= 0) ::fsync(folder_handle.get());
  return Saved::done;
}

// The process id in a save file's name ("{prefix}{pid}-{n}"), or 0.
long save_file_owner(std::string_view name) {
  if (!name.starts_with(save_file_prefix)) return 0;
  name.remove_prefix(save_file_prefix.size());
  long pid = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
  if (error != std::errc{} || end == name.data() + name.size() || *end != '-') return 0;
  return pid;
}

// A process's start is known to the second only; a start this much later than the
// file's last write surely belongs to a later process that was given the same id.
constexpr std::int64_t start_time_slack_ms = 2000;

}  // namespace

void sweep_abandoned_save_files(const fs::path& folder) {
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    const long pid = save_file_owner(name);
    if (pid <= 0) continue;
    struct stat info {};
    if (::lstat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    // A file of this process's id written before it started is an earlier process's.
    bool abandoned = pid != current_process_id() && !process_is_running(pid);
    if (!abandoned) {
      const std::int64_t written_ms = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
      const auto started_ms = process_start_time_ms(pid);
      abandoned = started_ms && *started_ms > written_ms + start_time_slack_ms;
    }
    if (abandoned) ::unlink(it->path().c_str());
  }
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
  // A rename would replace a file that its mode (or a read-only mount) forbids writing.
  if (exists && ::faccessat(AT_FDCWD, target->c_str(), W_OK, AT_EACCESS) != 0 &&
      (errno == EACCES || errno == EPERM || errno == EROFS)) {
    return std::unexpected(path.string() + " is read-only");
  }

  sweep_abandoned_save_files(folder);
  const auto saved = save_through_new_file(*target, folder, exists ? &existing : nullptr, bytes);
  if (!saved) return std::unexpected(system_text(saved.error()));
  if (*saved == Saved::needs_in_place) return write_in_place(*target, bytes);
  return {};
}

}  // namespace glimby::platform
