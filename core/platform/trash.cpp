#include "platform/trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string_view>
#include <system_error>

#include "platform/descriptor.h"
#include "platform/known_folders.h"

namespace glimby::platform {
namespace fs = std::filesystem;
namespace {

std::string system_text(int error) { return std::error_code(error, std::generic_category()).message(); }

// The device of the path, or of its nearest ancestor that exists (a trash not made yet).
dev_t device_of(fs::path path) {
  for (;;) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) return info.st_dev;
    if (!path.has_parent_path() || path.parent_path() == path) return 0;
    path = path.parent_path();
  }
}

// The top of the file system that holds `folder`: its last ancestor on the same device.
fs::path mount_top(fs::path folder, dev_t device) {
  while (folder.has_parent_path() && folder.parent_path() != folder) {
    struct stat info {};
    if (::stat(folder.parent_path().c_str(), &info) != 0 || info.st_dev != device) break;
    folder = folder.parent_path();
  }
  return folder;
}

// Makes the folder (mode 0700) unless it is there; answers 0 or the errno.
int ensure_folder(const fs::path& folder) {
  if (::mkdir(folder.c_str(), 0700) == 0) return 0;
  if (errno != EEXIST) return errno;
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0) return errno;
  return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

struct TrashFolder {
  fs::path root;      // holds files/ and info/
  fs::path top;       // the file system's top, for relative paths; empty for the home trash
};

// The trash at the top of another file system, made for this user if need be.
std::expected<TrashFolder, std::string> top_trash(const fs::path& top) {
  const std::string uid = std::to_string(::getuid());
  // $topdir/.Trash: the administrator's, sticky and no link, with a folder per user.
  struct stat shared {};
  if (::lstat((top / ".Trash").c_str(), &shared) == 0 && S_ISDIR(shared.st_mode) && (shared.st_mode & S_ISVTX)) {
    const fs::path mine = top / ".Trash" / uid;
    if (ensure_folder(mine) == 0) return TrashFolder{mine, top};
  }
  const fs::path own = top / (".Trash-" + uid);
  if (const int error = ensure_folder(own); error != 0) {
    return std::unexpected("no trash folder can be made on its file system (" + own.string() + ": " +
                           system_text(error) + ")");
  }
  struct stat info {};
  if (::lstat(own.c_str(), &info) != 0 || info.st_uid != ::getuid()) {
    return std::unexpected("the trash folder on its file system (" + own.string() + ") belongs to another user");
  }
  return TrashFolder{own, top};
}

// Path= of a .trashinfo: percent-encoded, "/" and the unreserved characters kept.
std::string encoded_path(std::string_view path) {
  static constexpr std::string_view hex = "0123456789ABCDEF";
  std::string out;
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    const bool kept = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
                      byte == '/' || byte == '-' || byte == '_' || byte == '.' || byte == '~';
    if (kept) {
      out += c;
    } else {
      out += '%';
      out += hex[byte >> 4];
      out += hex[byte & 15];
    }
  }
  return out;
}

std::string deletion_date() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  return text;
}

// A name free in the trash, reserved by creating its .trashinfo with O_EXCL (the layout's
// rule: whoever creates the info file owns the name). Answers the name, or the errno.
std::expected<std::string, int> reserve_name(const TrashFolder& trash, const std::string& base, const std::string& info) {
  for (int attempt = 1; attempt < 10000; ++attempt) {
    std::string name = base;
    if (attempt > 1) {
      // "song.sid" becomes "song.2.sid", as file managers number them.
      const auto dot = base.rfind('.');
      name = dot == std::string::npos || dot == 0 ? base + "." + std::to_string(attempt)
                                                  : base.substr(0, dot) + "." + std::to_string(attempt) + base.substr(dot);
    }
    const fs::path info_path = trash.root / "info" / (name + ".trashinfo");
    Descriptor file(::open(info_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (file.get() < 0) {
      if (errno == EEXIST) continue;
      return std::unexpected(errno);
    }
    // A name taken in files/ without its info file (left by another program) is passed over.
    struct stat taken {};
    if (::lstat((trash.root / "files" / name).c_str(), &taken) == 0) {
      file.close();
      ::unlink(info_path.c_str());
      continue;
    }
    std::string_view rest = info;
    while (!rest.empty()) {
      const ssize_t n = ::write(file.get(), rest.data(), rest.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        const int error = errno;
        file.close();
        ::unlink(info_path.c_str());
        return std::unexpected(error);
      }
      rest.remove_prefix(static_cast<std::size_t>(n));
    }
    if (const int error = file.close(); error != 0) {
      ::unlink(info_path.c_str());
      return std::unexpected(error);
    }
    return name;
  }
  return std::unexpected(EEXIST);
}

}  // namespace

std::expected<fs::path, std::string> move_to_trash(const fs::path& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error).lexically_normal();
  if (error) return std::unexpected(error.message());
  struct stat item {};
  if (::lstat(absolute.c_str(), &item) != 0) return std::unexpected(system_text(errno));
  const std::string refused = absolute.string() + " could not be moved to the Trash, so it was not deleted: ";

  const auto data = data_folder();
  const fs::path home_trash = data ? *data / "Trash" : fs::path();
  TrashFolder trash;
  if (data && device_of(home_trash) == item.st_dev) {
    trash = TrashFolder{home_trash, {}};
    fs::create_directories(home_trash, error);
    if (error) return std::unexpected(refused + home_trash.string() + ": " + error.message());
  } else {
    const fs::path top = mount_top(absolute.parent_path(), item.st_dev);
    if (absolute == top) return std::unexpected(refused + "it is the top of its file system");
    auto found = top_trash(top);
    if (!found) return std::unexpected(refused + found.error());
    trash = *found;
  }
  for (const char* part : {"files", "info"}) {
    if (const int failed = ensure_folder(trash.root / part); failed != 0) {
      return std::unexpected(refused + (trash.root / part).string() + ": " + system_text(failed));
    }
  }

  // The home trash records the absolute path; a top trash the path below its top.
  const std::string recorded = trash.top.empty() ? absolute.string() : absolute.lexically_relative(trash.top).string();
  const std::string info = "[Trash Info]\nPath=" + encoded_path(recorded) + "\nDeletionDate=" + deletion_date() + "\n";
  const auto name = reserve_name(trash, absolute.filename().string(), info);
  if (!name) return std::unexpected(refused + (trash.root / "info").string() + ": " + system_text(name.error()));
  const fs::path destination = trash.root / "files" / *name;
  if (::rename(absolute.c_str(), destination.c_str()) != 0) {
    const int failed = errno;
    ::unlink((trash.root / "info" / (*name + ".trashinfo")).c_str());
    return std::unexpected(refused + system_text(failed));
  }
  return destination;
}

}  // namespace glimby::platform
