#include "files/project_files.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/folder_listing.h"
#include "platform/known_folders.h"
#include "platform/text.h"
#include "platform/whole_file.h"

namespace glimby::files {
namespace fs = std::filesystem;
namespace {

std::string system_message(int error) { return std::error_code(error, std::generic_category()).message(); }

std::string path_error(const std::string& path, const std::string& message) { return path + ": " + message; }

// The whole file, or the command's error text: "{path}: {system error}", or a sentence
// for what is no regular file or too large to answer.
std::expected<std::string, std::string> read_all(const std::string& path) {
  auto bytes = platform::read_regular_file(path);
  if (bytes) return std::move(*bytes);
  switch (bytes.error().kind) {
    case platform::ReadFailure::Kind::not_regular:
      return std::unexpected(path + " is not a regular file");
    case platform::ReadFailure::Kind::too_large:
      return std::unexpected(path + " is too large to open (" + std::to_string(bytes.error().size) +
                             " bytes; the limit is 256 MiB)");
    case platform::ReadFailure::Kind::system:
      break;
  }
  return std::unexpected(path_error(path, bytes.error().message));
}

// The recursive walk shared by both listings. Folder links are followed; a folder that
// is already being walked further up (reached again through a link) is a cycle and is
// not entered again.
class ProjectWalk {
 public:
  explicit ProjectWalk(bool with_states) : with_states_(with_states) {}

  std::expected<std::vector<FileState>, std::string> run(const fs::path& root) {
    auto root_id = platform::file_id(root);
    if (!root_id) return std::unexpected(root_id.error().message());
    ancestors_.push_back(*root_id);
    if (auto walked = walk(root, ""); !walked) return std::unexpected(walked.error());
    std::sort(files_.begin(), files_.end(),
              [](const FileState& a, const FileState& b) { return a.path < b.path; });  // byte order
    return std::move(files_);
  }

 private:
  std::expected<void, std::string> walk(const fs::path& folder, const std::string& prefix) {
    auto entries = platform::read_folder(folder, with_states_);
    if (!entries) return std::unexpected(entries.error().message());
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
          files_.push_back({prefix + platform::lossy_utf8(entry.name), std::max<std::int64_t>(0, entry.modified_ms),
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
  std::vector<FileState> files_;
};

std::expected<std::vector<FileState>, std::string> list_project(const std::string& project_path, bool with_states) {
  const fs::path project(project_path);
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

std::expected<void, std::string> save_source_file(const std::string& path, const std::string& content) {
  return platform::replace_file_contents(path, content);
}

std::expected<void, std::string> save_binary_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  return platform::replace_file_contents(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::expected<void, std::string> delete_project_file(const std::string& path) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  if (error) return std::unexpected(path_error(path, error.message()));
  // fs::remove would also take an empty folder; this command removes files only.
  if (status.type() == fs::file_type::directory) return std::unexpected(path_error(path, system_message(EISDIR)));
  if (!fs::remove(path, error) && !error) error = std::make_error_code(std::errc::no_such_file_or_directory);
  if (error) return std::unexpected(path_error(path, error.message()));
  return {};
}

std::expected<void, std::string> rename_project_file(const std::string& path, const std::string& next_path) {
  const fs::path next(next_path);
  if (is_present(next)) return std::unexpected("Cannot rename " + path + ": " + next_path + " already exists");
  // A missing source would fail the move anyway; fail before creating any folder.
  if (is_absent(path)) return std::unexpected(missing_source(path, next_path));
  std::error_code error;
  if (next.has_parent_path()) {
    fs::create_directories(next.parent_path(), error);
    if (error) return std::unexpected("Could not create rename destination: " + error.message());
  }
  fs::rename(path, next, error);
  if (error) return std::unexpected(path + " -> " + next_path + ": " + error.message());
  return {};
}

std::expected<void, std::string> copy_project_file(const std::string& path, const std::string& next_path) {
  const fs::path next(next_path);
  if (is_absent(path)) return std::unexpected(missing_source(path, next_path));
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
  if (error) return std::unexpected(path + " -> " + next_path + ": " + error.message());
  return {};
}

std::expected<std::vector<std::string>, std::string> list_project_files(const std::string& project_path) {
  auto states = list_project(project_path, false);
  if (!states) return std::unexpected(states.error());
  std::vector<std::string> paths;
  paths.reserve(states->size());
  for (auto& state : *states) paths.push_back(std::move(state.path));
  return paths;
}

std::expected<std::vector<FileState>, std::string> list_project_file_states(const std::string& project_path) {
  return list_project(project_path, true);
}

}  // namespace glimby::files
