#pragma once
// The file commands of a project folder: thin, stateless wrappers over the file system.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "platform/whole_file.h"

namespace glimby::files {

// Name prefix of the source check's temporary files and folders; listings hide them.
inline constexpr std::string_view check_file_prefix = ".glimbystudio-check-";

struct FileState {
  std::string path;           // relative to the project folder, "/" separators
  std::int64_t modified = 0;  // last write, ms since 1970 (0 before 1970)
  std::int64_t size = 0;      // bytes
};

// The files of a project, and the folders below it that could not be read (each as
// "{relative path}: {system error}"), which the listing passes over.
struct ProjectListing {
  std::vector<FileState> files;
  std::vector<std::string> unreadable;
};

// Every command takes paths as the listings spell them (platform/path_text.h) and refuses
// a path holding a NUL.
std::string default_projects_root();
std::expected<std::string, std::string> read_source_file(const std::string& path);
std::expected<std::vector<std::uint8_t>, std::string> read_binary_file(const std::string& path);
// The file opened for the page's binary reads, which stream it (app_scheme.cpp); refused
// and worded as read_binary_file would.
std::expected<platform::OpenedFile, std::string> open_file_bytes(const std::string& path);

// What is at a path, without reading it: whether a name is taken, say.
struct PathState {
  std::string kind;           // "file", "folder" or "other" (a link answers for its target)
  std::int64_t size = 0;      // bytes, for a file
  std::int64_t modified = 0;  // last write, ms since 1970 (0 before 1970)
};
// Nothing when nothing is at the path (a dangling link included).
std::expected<std::optional<PathState>, std::string> file_state(const std::string& path);
std::expected<void, std::string> save_source_file(const std::string& path, const std::string& content);
std::expected<void, std::string> save_binary_file(const std::string& path, const std::vector<std::uint8_t>& bytes);
// Moves the file or folder to the desktop Trash (platform/trash.h) and answers where it went.
std::expected<std::string, std::string> delete_project_file(const std::string& path);
std::expected<void, std::string> rename_project_file(const std::string& path, const std::string& next_path);
std::expected<void, std::string> copy_project_file(const std::string& path, const std::string& next_path);
std::expected<std::vector<std::string>, std::string> list_project_files(const std::string& project_path);
std::expected<ProjectListing, std::string> list_project_file_states(const std::string& project_path);

}  // namespace glimby::files
