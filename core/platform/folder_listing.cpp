#include "platform/folder_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace glimby::platform {
namespace {

std::error_code last_error() { return {errno, std::generic_category()}; }

bool is_gone(int error) { return error == ENOENT || error == ENOTDIR || error == ELOOP; }

void take_facts(FolderEntry& entry, const struct stat& st) {
  if (S_ISREG(st.st_mode)) entry.kind = EntryKind::file;
  else if (S_ISDIR(st.st_mode)) entry.kind = EntryKind::folder;
  else entry.kind = EntryKind::other;
  entry.size = static_cast<std::int64_t>(st.st_size);
  // tv_nsec is never negative, so this floors times before 1970 as well.
  entry.modified_ms = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1'000'000;
  entry.id = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

}  // namespace

std::expected<std::vector<FolderEntry>, std::error_code> read_folder(const std::filesystem::path& folder,
                                                                     bool with_file_facts) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir) return std::unexpected(last_error());
  const int fd = ::dirfd(dir.get());
  // Names can be read from a folder without search permission, but none of its entries
  // can be reached: that folder is unreadable, whether or not a stat would notice.
  if (::faccessat(fd, ".", X_OK, AT_EACCESS) != 0) return std::unexpected(last_error());
  std::vector<FolderEntry> entries;
  for (;;) {
    errno = 0;
    const dirent* d = ::readdir(dir.get());
    if (d == nullptr) {
      if (errno != 0) return std::unexpected(last_error());
      break;
    }
    if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0) continue;
    FolderEntry& entry = entries.emplace_back();
    entry.name = d->d_name;

    // The type from the folder read saves a stat for files when their facts are not
    // wanted; folders are always looked at for their id.
    bool look = true;
    switch (d->d_type) {
      case DT_REG: entry.kind = EntryKind::file; look = with_file_facts; break;
      case DT_DIR: entry.kind = EntryKind::folder; break;
      case DT_LNK: entry.link = true; break;
      case DT_UNKNOWN: break;
      default: entry.kind = EntryKind::other; look = false; break;
    }
    if (!look) continue;

    struct stat st;
    if (d->d_type == DT_UNKNOWN) {
      if (::fstatat(fd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (!is_gone(errno)) return std::unexpected(last_error());
        entry.kind = EntryKind::missing;
        continue;
      }
      entry.link = S_ISLNK(st.st_mode);
      if (!entry.link) {
        take_facts(entry, st);
        continue;
      }
    }
    if (::fstatat(fd, d->d_name, &st, 0) != 0) {
      if (!is_gone(errno)) return std::unexpected(last_error());
      entry.kind = EntryKind::missing;
      continue;
    }
    take_facts(entry, st);
  }
  return entries;
}

std::expected<FileId, std::error_code> file_id(const std::filesystem::path& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::unexpected(last_error());
  return FileId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

}  // namespace glimby::platform
