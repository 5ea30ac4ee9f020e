#include "platform/private_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/text.h"

namespace glimby::platform {

std::expected<void, std::string> create_private_folder(const std::filesystem::path& folder) {
  const std::string fail = "Could not create " + path_to_text(folder) + ": ";
  std::error_code ec;
  if (folder.has_parent_path()) {
    std::filesystem::create_directories(folder.parent_path(), ec);
    if (ec) return std::unexpected(fail + ec.message());
  }
  // Create it 0700 ourselves, and trust an existing one only when it is a real folder of
  // ours: the shared temporary folder is writable by everyone.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::unexpected(fail + std::strerror(errno));
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0) return std::unexpected(fail + std::strerror(errno));
  if (S_ISLNK(info.st_mode)) return std::unexpected(fail + "it exists and is a symbolic link.");
  if (!S_ISDIR(info.st_mode)) return std::unexpected(fail + "it exists and is not a folder.");
  if (info.st_uid != ::geteuid()) return std::unexpected(fail + "it exists and belongs to another user.");
  if ((info.st_mode & 0077) != 0 && ::chmod(folder.c_str(), 0700) != 0)
    return std::unexpected(fail + std::strerror(errno));
  return {};
}

}  // namespace glimby::platform
