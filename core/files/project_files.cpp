#include "files/project_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/folder_listing.h"
#include "platform/known_folders.h"
#include "platform/path_text.h"
#include "platform/text.h"
#include "platform/trash.h"
#include "platform/whole_file.h"

namespace glimby::files {
namespace fs = std::filesystem;
namespace {

std::string system_message(int error) { return std::error_code(error, std::generic_category()).message(); }

std::string path_error(const std::string& path, const std::string& message) { return path + ": " + message; }

// The command's error text for a failed read: "{path}: {system error}", or a sentence for
// what is no regular file or too large to answer.
std::string read_failure_text(const std::string& path, const platform::ReadFailure& failure) {
  switch (failure.kind) {
    case platform::ReadFailure::Kind::not_regular:
      return path + " is not a regular file";
    case platform::ReadFailure::Kind::too_large:
      return path + " is too large to open (" + std::to_string(failure.size) + " bytes; the limit is 256 MiB)";
    case platform::ReadFailure::Kind::system:
      break;
  }
  return path_error(path, failure.message);
}

// The whole file, or the command's error text.
std::expected<std::string, std::string> read_all(const std::string& path) {
  const auto where = platform::path_from_text(path);
  if (!where) return std::unexpected(where.error());
  auto bytes = platform::read_regular_file(*where);
  if (!bytes) return std::unexpected(read_failure_text(path, bytes.error()));
  return std::move(*bytes);
}

// The recursive walk shared by both listings. Folder links are followed; a folder that
// is already being walked further up (reached again through a link) is a cycle and is
// not entered again.
class ProjectWalk {
 public:
  explicit ProjectWalk(bool with_states) : with_states_(with_states) {}

  // The project folder itself must be readable; a folder below it that is not is named
  // in `unreadable` and the walk goes on with the rest.
  std::expected<ProjectListing, std::string> run(const fs::path& root) {
    auto root_id = platform::file_id(root);
    if (!root_id) return std::unexpected(platform::path_to_text(root) + ": " + root_id.error().message());
    ancestors_.push_back(*root_id);
    if (auto walked = walk(root, ""); !walked) return std::unexpected(walked.error());
    std::sort(listing_.files.begin(), listing_.files.end(),
              [](const FileState& a, const FileState& b) { return a.path < b.path; });  // byte order
    return std::move(listing_);
  }

 private:
  std::expected<void, std::string> walk(const fs::path& folder, const std::string& prefix) {
    auto entries = platform::read_folder(folder, with_states_);
    if (!entries) {
      if (prefix.empty()) return std::unexpected(platform::path_to_text(folder) + ": " + entries.error().message());
      listing_.unreadable.push_back(prefix.substr(0, prefix.size() - 1) + ": " + entries.error().message());
      return {};
    }
    for (platform::FolderEntry& entry : *entries) {
      switch (entry.kind) {
        case platform::EntryKind::folder: {
          if (entry.name.starts_with('.')) break;
          if (std::find(ancestors_.begin(), ancestors_.end(), entry.id) != ancestors_.end()) break;  // a cycle
          ancestors_.push_back(entry.id);
          auto walked = walk(folder / entry.name, prefix + platform::lossy_utf8(entry.name) + "/");
          ancestors_.pop_back();
          if (!walked) return walked;
          break;
        }
        case platform::EntryKind::file:
          if (entry.name.starts_with(check_file_prefix) || entry.name.starts_with(platform::save_file_prefix)) break;
          listing_.files.push_back({prefix + platform::lossy_utf8(entry.name), std::max<std::int64_t>(0, entry.modified_ms),
                            entry.size});
          break;
        case platform::EntryKind::other:    // sockets, FIFOs and devices are no project files
        case platform::EntryKind::missing:  // dangling links, link loops, files gone meanwhile
          break;
      }
    }
    return {};
  }

  bool with_states_;
  std::vector<platform::FileId> ancestors_;  // the folders from the root down to the one being read
  ProjectListing listing_;
};

std::expected<ProjectListing, std::string> list_project(const std::string& project_path, bool with_states) {
  const auto resolved = platform::path_from_text(project_path);
  if (!resolved) return std::unexpected(resolved.error());
  const fs::path& project = *resolved;
  if (project.empty() || !project.has_relative_path()) return std::unexpected("Project has no parent folder");
  fs::path folder = project.parent_path();
  if (folder.empty()) folder = ".";  // a bare file name lies in the current folder
  return ProjectWalk(with_states).run(folder);
}

fs::file_type entry_type(const fs::path& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type();  // none when the system cannot tell
}

// True when nothing, not even a dangling link, is at the path.
bool is_absent(const fs::path& path) { return entry_type(path) == fs::file_type::not_found; }

// True when something, a dangling link included, is known to be at the path. When the
// system cannot tell (no permission), the move itself reports why it fails.
bool is_present(const fs::path& path) {
  const fs::file_type type = entry_type(path);
  return type != fs::file_type::not_found && type != fs::file_type::none;
}

std::string missing_source(const std::string& path, const std::string& next_path) {
  return path + " -> " + next_path + ": " + system_message(ENOENT);
}

}  // namespace

std::string default_projects_root() { return platform::path_to_text(platform::default_projects_root()); }

std::expected<std::string, std::string> read_source_file(const std::string& path) {
  auto bytes = read_all(path);
  if (!bytes) return std::unexpected(bytes.error());
  if (!platform::is_valid_utf8(*bytes)) return std::unexpected(path_error(path, "stream did not contain valid UTF-8"));
  return std::move(*bytes);
}

std::expected<std::vector<std::uint8_t>, std::string> read_binary_file(const std::string& path) {
  auto bytes = read_all(path);
  if (!bytes) return std::unexpected(bytes.error());
  return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

std::expected<platform::OpenedFile, std::string> open_file_bytes(const std::string& path) {
  const auto where = platform::path_from_text(path);
  if (!where) return std::unexpected(where.error());
  auto opened = platform::open_regular_file(*where);
  if (!opened) return std::unexpected(read_failure_text(path, opened.error()));
  return std::move(*opened);
}

std::expected<std::optional<PathState>, std::string> file_state(const std::string& path) {
  const auto where = platform::path_from_text(path);
  if (!where) return std::unexpected(where.error());
  struct stat info {};
  if (::stat(where->c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    return std::unexpected(path_error(path, system_message(errno)));
  }
  PathState state;
  state.kind = S_ISREG(info.st_mode) ? "file" : S_ISDIR(info.st_mode) ? "folder" : "other";
  if (S_ISREG(info.st_mode)) state.size = static_cast<std::int64_t>(info.st_size);
  const std::int64_t modified =
      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
  state.modified = std::max<std::int64_t>(0, modified);
  return state;
}

std::expected<void, std::string> save_source_file(const std::string& path, const std::string& content) {
  const auto where = platform::path_from_text(path);
  if (!where) return std::unexpected(where.error());
  return platform::replace_file_contents(*where, content);
}

std::expected<void, std::string> save_binary_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const auto where = platform::path_from_text(path);
  if (!where) return std::unexpected(where.error());
  return platform::replace_file_contents(
      *where, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::expected<std::string, std::string> delete_project_file(const std::string& path_text) {
  const auto where = platform::path_from_text(path_text);
  if (!where) return std::unexpected(where.error());
  struct stat info {};
  if (::lstat(where->c_str(), &info) != 0) return std::unexpected(path_error(path_text, system_message(errno)));
  auto trashed = platform::move_to_trash(*where);
  if (!trashed) return std::unexpected(trashed.error());
  return platform::path_to_text(*trashed);
}

std::expected<void, std::string> rename_project_file(const std::string& path, const std::string& next_path) {
  const auto source = platform::path_from_text(path);
  if (!source) return std::unexpected(source.error());
  const auto destination = platform::path_from_text(next_path);
  if (!destination) return std::unexpected(destination.error());
  const fs::path& next = *destination;
  if (is_present(next)) return std::unexpected("Cannot rename " + path + ": " + next_path + " already exists");
  // A missing source would fail the move anyway; fail before creating any folder.
  if (is_absent(*source)) return std::unexpected(missing_source(path, next_path));
  std::error_code error;
  if (next.has_parent_path()) {
    fs::create_directories(next.parent_path(), error);
    if (error) return std::unexpected("Could not create rename destination: " + error.message());
  }
  fs::rename(*source, next, error);
  if (error) return std::unexpected(path + " -> " + next_path + ": " + error.message());
  return {};
}

std::expected<void, std::string> copy_project_file(const std::string& path_text, const std::string& next_path) {
  const auto source = platform::path_from_text(path_text);
  if (!source) return std::unexpected(source.error());
  const auto destination = platform::path_from_text(next_path);
  if (!destination) return std::unexpected(destination.error());
  const fs::path& next = *destination;
  const fs::path& path = *source;
  if (is_absent(path)) return std::unexpected(missing_source(path_text, next_path));
  std::error_code error;
  if (next.has_parent_path()) {
    fs::create_directories(next.parent_path(), error);
    if (error) return std::unexpected(error.message());
  }
  // The library answers a bare "Invalid argument" for a folder on either side; say what is wrong.
  if (fs::is_directory(path, error) || fs::is_directory(next, error)) error = std::make_error_code(std::errc::is_a_directory);
  else fs::copy_file(path, next, fs::copy_options::overwrite_existing, error);
  if (!error) {
    // The system copy leaves the destination's time at now; a copy keeps the source's.
    const fs::file_time_type written = fs::last_write_time(path, error);
    if (!error) fs::last_write_time(next, written, error);
  }
  if (error) return std::unexpected(path_text + " -> " + next_path + ": " + error.message());
  return {};
}

std::expected<std::vector<std::string>, std::string> list_project_files(const std::string& project_path) {
  auto listing = list_project(project_path, false);
  if (!listing) return std::unexpected(listing.error());
  std::vector<std::string> paths;
  paths.reserve(listing->files.size());
  for (auto& state : listing->files) paths.push_back(std::move(state.path));
  return paths;
}

std::expected<ProjectListing, std::string> list_project_file_states(const std::string& project_path) {
  return list_project(project_path, true);
}

}  // namespace glimby::files
