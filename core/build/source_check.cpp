#include "build/source_check.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <set>

#include "build/assembler.h"
#include "build/file_io.h"
#include "files/project_files.h"
#include "platform/process.h"
#include "platform/text.h"
#include "toolchain/tool_resolve.h"

namespace fs = std::filesystem;
using glimby::files::check_file_prefix;
using glimby::toolchain::ascii_lower;
using glimby::toolchain::is_given;
using glimby::toolchain::trim;

namespace glimby::build {
namespace {

constexpr std::array<std::string_view, 6> output_folders = {"build", "cart", "dist", "bin", "dsk", "out"};

// Every check gets names of its own ("{prefix}{pid}-{n}" for the mirror folder,
// "{prefix}{stem}-{pid}-{n}" for the fallback source), so that two checks in one folder
// never remove each other's files. The names of running checks are kept here so that a
// finishing check's sweep spares them.
std::atomic<unsigned long long> check_counter{0};
std::mutex running_mutex;
std::multiset<std::string> running_names;

class RunningName {
 public:
  explicit RunningName(std::string name) : name_(std::move(name)) {
    std::lock_guard lock(running_mutex);
    running_names.insert(name_);
  }
  ~RunningName() { release(); }
  RunningName(const RunningName&) = delete;
  RunningName& operator=(const RunningName&) = delete;
  void release() {
    if (released_) return;
    released_ = true;
    std::lock_guard lock(running_mutex);
    running_names.erase(running_names.find(name_));
  }

 private:
  std::string name_;
  bool released_ = false;
};

// A file or folder belongs to a running check when its name is that check's name, or
// that name followed by anything but a digit (the compiler's outputs for the fallback
// source take its name with another extension).
bool belongs_to_running_check(const std::string& file_name) {
  std::lock_guard lock(running_mutex);
  for (const auto& name : running_names) {
    if (!file_name.starts_with(name)) continue;
    if (file_name.size() == name.size()) return true;
    const char next = file_name[name.size()];
    if (next < '0' || next > '9') return true;
  }
  return false;
}

// True for a check folder ("{prefix}{pid}-{n}") that no running check owns: one of this
// process that has finished, or one of a process that has ended without removing it
// (closed while its check ran, or killed).
bool is_abandoned_check_folder(const std::string& name) {
  if (!name.starts_with(check_file_prefix)) return false;
  const std::string_view rest = std::string_view(name).substr(check_file_prefix.size());
  const auto dash = rest.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size()) return false;
  const auto digits = [](std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1)) || dash > 9) return false;
  const long pid = std::stol(std::string(rest.substr(0, dash)));
  if (pid == platform::current_process_id()) return !belongs_to_running_check(name);
  return !platform::process_is_running(pid);
}

// Deletes files with the check-file prefix down to four levels below `folder`, and the
// check folders left by ended processes in `folder` itself, without following links and
// sparing the files of checks still running.
void sweep(const fs::path& folder, int level) {
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const auto name = it->path().filename().string();
    std::error_code kind_error;
    const bool link = it->is_symlink(kind_error);
    if (!link && it->is_directory(kind_error)) {
      if (level == 0 && is_abandoned_check_folder(name)) {
        std::error_code ignored;
        fs::remove_all(it->path(), ignored);  // removes the links inside, never their targets
      } else if (level < 4 && !belongs_to_running_check(name)) {
        sweep(it->path(), level + 1);
      }
      continue;
    }
    if (name.starts_with(check_file_prefix) && !belongs_to_running_check(name)) {
      std::error_code ignored;
      fs::remove(it->path(), ignored);
    }
  }
}

std::string target_from_text(std::string_view content) {
  while (!content.empty()) {
    const auto end = content.find('\n');
    const auto line = ascii_lower(trim(content.substr(0, end)));
    for (const std::string_view directive : {"@option target", "@option system"}) {
      if (line.size() > directive.size() && line.starts_with(directive) &&
          std::string_view(" \t\r\f\v").find(line[directive.size()]) != std::string_view::npos) {
        const auto rest = trim(std::string_view(line).substr(directive.size()));
        return std::string(rest.substr(0, rest.find_first_of(" \t\r\f\v")));
      }
    }
    if (end == std::string_view::npos) break;
    content.remove_prefix(end + 1);
  }
  return "c64";
}

constexpr std::uintmax_t copied_file_limit = 4u << 20;

bool is_output_folder(const std::string& name) {
  return name == "assembly" ||
         std::find(output_folders.begin(), output_folders.end(), std::string_view(name)) != output_folders.end();
}

// True for the names the compiler may write for a source with this stem: the stem
// alone or followed by any extension ("game", "game.prg", "game.sym.txt"), in any case.
bool named_after_stem(const std::string& name, const std::string& stem) {
  if (name.size() < stem.size() || ascii_lower(std::string_view(name).substr(0, stem.size())) != ascii_lower(stem)) {
    return false;
  }
  return name.size() == stem.size() || name[stem.size()] == '.';
}

// Fills the check folder so that includes and data files resolve beside the mirrored
// source as beside the real one, while nothing the compiler writes for it can reach the
// project: other entries are linked, but output folders become empty folders, and files
// named after the source's stem (the names of its outputs) are copied, never linked, so
// that an output written over one of them lands in the check folder.
bool mirror(const fs::path& source_folder, const fs::path& check_folder, const std::string& mirrored_name,
            const std::string& stem) {
  std::error_code error;
  for (fs::directory_iterator it(source_folder, error), end; it != end; it.increment(error)) {
    if (error) return false;
    const auto name = it->path().filename().string();
    if (name == mirrored_name || name.starts_with(check_file_prefix)) continue;
    const auto link = check_folder / it->path().filename();
    std::error_code kind_error;
    const bool folder = it->is_directory(kind_error);
    if (folder && is_output_folder(name)) {
      fs::create_directory(link, error);
    } else if (folder) {
      fs::create_directory_symlink(it->path(), link, error);
    } else if (named_after_stem(name, stem)) {
      // A large file of that name is an earlier output, not something to include.
      if (it->is_regular_file(kind_error) && it->file_size(kind_error) <= copied_file_limit && !kind_error) {
        fs::copy_file(it->path(), link, error);
      }
    } else {
      fs::create_symlink(it->path(), link, error);
    }
    if (error) return false;
  }
  return !error;
}

}  // namespace

std::expected<CheckAnswer, std::string> check_source(const CheckRequest& request) {
  toolchain::ToolLookup lookup;
  const auto compiler = lookup.resolve_compiler(request.compiler_path);
  if (!compiler) return std::unexpected("glimbyBASIC was not found. Configure it in Toolchain settings.");

  const std::string target =
      is_given(request.target) ? std::string(trim(*request.target)) : target_from_text(request.content);
  const auto assembler = assembler_for_target(target, request.assembler_path, request.nasm_path, compiler, lookup);
  if (!assembler) return std::unexpected(assembler.error());

  const fs::path source(request.source_path);
  const fs::path source_folder = source.has_parent_path() ? source.parent_path() : fs::path(".");
  const std::string stem = source.stem().empty() ? std::string("source") : source.stem().string();
  const std::string pid = std::to_string(platform::current_process_id());
  const std::string serial = std::to_string(++check_counter);
  const std::string mirrored_name = stem + ".cbs";
  const std::string check_name = std::string(check_file_prefix) + pid + "-" + serial;
  const std::string fallback_name = std::string(check_file_prefix) + stem + "-" + pid + "-" + serial;

  RunningName running_check(check_name);
  RunningName running_fallback(fallback_name);

  std::optional<fs::path> check_folder;
  fs::path temporary;
  std::error_code error;
  const auto canonical = fs::canonical(source_folder, error);
  if (!error) {
    const auto folder = canonical / check_name;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    if (fs::create_directory(folder, error) && !error) {
      if (mirror(canonical, folder, mirrored_name, stem) && write_whole_file(folder / mirrored_name, request.content)) {
        check_folder = folder;
        temporary = folder / mirrored_name;
      } else {
        fs::remove_all(folder, ignored);
      }
    }
  }
  if (!check_folder) {
    temporary = source_folder / (fallback_name + ".cbs");
    if (auto written = write_whole_file(temporary, request.content); !written) {
      return std::unexpected("could not prepare compiler check: " + written.error());
    }
  }

  const auto run = platform::run_process(*compiler,
                                         {"build", platform::path_to_text(temporary), "--assembler",
                                          platform::path_to_text(*assembler), "--set", "target=" + target,
                                          "--show-warnings"},
                                         source_folder);

  std::error_code ignored;
  if (check_folder) fs::remove_all(*check_folder, ignored);  // removes links, never their targets
  else fs::remove(temporary, ignored);
  running_check.release();
  running_fallback.release();
  sweep(source_folder, 0);

  if (!run) return std::unexpected("Could not start " + platform::path_to_text(*compiler) + ": " + run.error());
  CheckAnswer answer;
  answer.success = run->exit_code == 0;
  answer.stdout_text = run->stdout_text;
  answer.stderr_text = run->stderr_text;
  answer.temporary_source_path = platform::path_to_text(temporary);
  return answer;
}

}  // namespace glimby::build
