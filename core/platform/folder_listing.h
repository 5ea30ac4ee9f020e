#pragma once
// One folder's entries with the facts a project listing needs, read with one system call
// per entry at most: the walk of a 10,000-file project runs every 1500 ms while the
// workbench is open.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace glimby::platform {

// Identifies a folder whatever the path that reached it: links that lead back to a
// folder being walked are recognised by it.
struct FileId {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  friend bool operator==(const FileId&, const FileId&) = default;
};

enum class EntryKind {
  file,    // a regular file, directly or through a link
  folder,  // a folder, directly or through a link
  other,   // socket, FIFO, device
  missing  // a link to nothing, a link loop, or an entry removed while it was read
};

struct FolderEntry {
  std::string name;  // the entry's name as the file system holds it (any bytes)
  EntryKind kind = EntryKind::other;
  bool link = false;
  std::int64_t size = 0;         // files, when facts were asked for
  std::int64_t modified_ms = 0;  // files, when facts were asked for: last write, ms since 1970 (may be negative)
  FileId id;                     // folders
};

// The entries of `folder` ("." and ".." left out), in the order the system gives them.
// Links are followed. A failure to open or read the folder, or to look at one of its
// entries for a reason other than the entry being gone, answers the system's error.
std::expected<std::vector<FolderEntry>, std::error_code> read_folder(const std::filesystem::path& folder,
                                                                     bool with_file_facts);

// The id of the folder or file at `path`, following links.
std::expected<FileId, std::error_code> file_id(const std::filesystem::path& path);

}  // namespace glimby::platform
