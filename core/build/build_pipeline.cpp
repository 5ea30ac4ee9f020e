/*
 * Runs the glimbyBASIC compiler on one source and reports its output together with the file it
 * produced. build_source resolves the tools, refreshes generated assets, notes the start time,
 * runs the compiler, then sorts and searches the results. That start time ties the steps together:
 * move_fresh_outputs and find_artifact both take a file as this build's result only if it was
 * written at or after it. A compiler that runs and fails still gives an answer with its output;
 * the error side is for steps that could not be carried out.
 */
#include "build/build_pipeline.h"

#include <algorithm>
#include <array>

#include "build/artifact_post.h"
#include "build/assembler.h"
#include "build/file_io.h"
#include "platform/clock.h"
#include "platform/process.h"
#include "platform/text.h"
#include "toolchain/tool_resolve.h"

namespace fs = std::filesystem;
using glimby::toolchain::ascii_lower;
using glimby::toolchain::is_given;
using glimby::toolchain::trim;

namespace glimby::build {
namespace {

// Files with these extensions stay beside the source even when they changed during the build, so a
// note or source saved meanwhile is not carried off.
constexpr std::array<std::string_view, 7> kept_extensions = {"md", "cbs", "cbi", "txt", "toml", "json", "glimby"};
constexpr std::array<std::string_view, 30> artifact_extensions = {
    "prg", "crt", "d64", "bin", "car", "nes", "a26", "a52", "a78", "xex", "atr", "dsk", "do", "po", "ccc",
    "exe", "com", "elf", "rom", "nabu", "co", "cmd", "gb", "gg", "sms", "mame", "p", "tap", "tzx", "adf"};
constexpr std::array<std::string_view, 6> output_folders = {"build", "cart", "dist", "bin", "dsk", "out"};

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& list, std::string_view value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// The extension without its dot, lower-cased; empty when there is none.
std::string extension_of(const fs::path& path) {
  const auto extension = path.extension().string();
  return extension.empty() ? std::string() : ascii_lower(std::string_view(extension).substr(1));
}

bool is_folder_link(const fs::directory_entry& entry) {
  std::error_code error;
  return entry.is_symlink(error) && entry.is_directory(error);
}

std::optional<fs::file_time_type> write_time(const fs::path& path) {
  std::error_code error;
  const auto time = fs::last_write_time(path, error);
  if (error) return std::nullopt;
  return time;
}

// The compiler leaves its results beside the source; fresh ones go to build/{prefix}.
void move_fresh_outputs(const fs::path& source_folder, const std::string& target, fs::file_time_type build_start) {
  // The prefix ends at the first separator: "msx.rom" goes to build/msx, while "c64" has none and
  // is used whole. Slashes are separators too, so a target cannot name a deeper folder.
  std::string prefix(target.substr(0, target.find_first_of("-./\\")));
  prefix = std::string(trim(prefix));
  if (prefix.empty()) prefix = "build";
  const auto destination = source_folder / "build" / prefix;

  std::error_code error;
  // The moves wait until the listing is done, because an iterator may or may not show changes made
  // to its folder meanwhile.
  std::vector<fs::path> fresh;
  for (fs::directory_iterator it(source_folder, error), end; !error && it != end; it.increment(error)) {
    const auto name = it->path().filename().string();
    std::error_code kind_error;
    if (name.starts_with('.') || it->is_directory(kind_error) || !it->is_regular_file(kind_error)) continue;
    if (contains(kept_extensions, extension_of(it->path()))) continue;
    const auto time = write_time(it->path());
    if (time && *time >= build_start) fresh.push_back(it->path());
  }
  for (const auto& file : fresh) {
    std::error_code step_error;
    fs::create_directories(destination, step_error);
    if (step_error) return;
    const auto moved = destination / file.filename();
    std::error_code ignored;
    // An older file of the same name makes way first. The rename keeps the write time, so
    // find_artifact still sees the moved file as fresh.
    fs::remove(moved, ignored);
    fs::rename(file, moved, step_error);
    // A failed move is not reported; the remaining files stay beside the source, where the
    // artifact search also looks.
    if (step_error) return;
  }
}

// Searches for the newest runnable file whose name begins with the source's stem, so the source
// "game" also matches "Game-1.prg". best_time has a meaning only while best is set.
struct ArtifactWalk {
  std::string stem;  // the source's stem, lower-cased
  fs::file_time_type build_start;
  std::optional<fs::path> best;
  fs::file_time_type best_time;

  void visit(const fs::path& folder, int level, bool in_output) {
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
      const auto& path = it->path();
      std::error_code kind_error;
      if (it->is_directory(kind_error)) {
        // Linked folders are skipped so that a link back to a parent cannot loop the walk; it ends
        // three levels below the source folder.
        if (is_folder_link(*it) || level + 1 > 3) continue;
        const auto name = path.filename().string();
        // Plain folders directly beside the source are entered, but deeper ones only if they have
        // an output name or lie inside such a folder: "tools/build" is visited, "tools/notes" is
        // not.
        if (contains(output_folders, name) || in_output) {
          visit(path, level + 1, true);
        } else if (level == 0) {
          visit(path, level + 1, false);
        }
        continue;
      }
      if (!it->is_regular_file(kind_error)) continue;
      if (!contains(artifact_extensions, extension_of(path))) continue;
      if (!ascii_lower(path.stem().string()).starts_with(stem)) continue;
      const auto time = write_time(path);
      // Of equal times the one met later wins.
      if (time && *time >= build_start && (!best || *time >= best_time)) {
        best = path;
        best_time = *time;
      }
    }
  }
};

// Looks at the source's own option lines; the request's target is not consulted. A prefix is
// enough, so "@OPTION TARGET apple2.dsk" matches as well. An unreadable source counts as no.
bool is_apple2_source(const fs::path& source) {
  const auto text = read_whole_file(source);
  if (!text) return false;
  std::string_view rest(*text);
  while (!rest.empty()) {
    const auto end = rest.find('\n');
    const auto line = ascii_lower(trim(rest.substr(0, end)));
    if (line.starts_with("@option target apple2") || line.starts_with("@option system apple2")) return true;
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return false;
}

std::optional<fs::path> find_artifact(const fs::path& source, const fs::path& source_folder,
                                      fs::file_time_type build_start) {
  ArtifactWalk walk{ascii_lower(source.stem().string()), build_start, std::nullopt, {}};
  walk.visit(source_folder, 0, false);
  // For these sources a fresh dsk/{stem}.dsk wins over whatever the walk found, even a newer file;
  // a stale or missing one falls back to the walk's best.
  if (is_apple2_source(source)) {
    const auto stem = source.stem().empty() ? std::string("main") : source.stem().string();
    const auto disk = source_folder / "dsk" / (stem + ".dsk");
    std::error_code error;
    const auto time = write_time(disk);
    if (fs::is_regular_file(disk, error) && time && *time >= build_start) return disk;
  }
  return walk.best;
}

// Appends the arguments of the compiler options, in their fixed order.
std::expected<void, std::string> add_option_arguments(const CompilerBuildOptions& options,
                                                      std::vector<std::string>& arguments) {
  // An absent option and an empty one are treated alike: no argument is added and the compiler
  // keeps its default. "default" for optimize and "0" for the array base add none either.
  const auto value = [](const std::optional<std::string>& v) { return v.value_or(""); };
  const auto optimize = value(options.optimize);
  if (optimize == "size" || optimize == "speed") {
    arguments.insert(arguments.end(), {"--set", "optimize=" + optimize});
  } else if (!optimize.empty() && optimize != "default") {
    return std::unexpected("Unsupported optimization option: " + optimize);
  }
  const auto array_base = value(options.array_base);
  if (array_base == "1") {
    arguments.insert(arguments.end(), {"--set", "array-base=1"});
  } else if (!array_base.empty() && array_base != "0") {
    return std::unexpected("Unsupported array base: " + array_base);
  }
  const auto region = value(options.region);
  if (region == "REGION_NTSC" || region == "REGION_PAL") {
    arguments.insert(arguments.end(), {"--set", "region=" + region});
  } else if (!region.empty()) {
    return std::unexpected("Unsupported video region: " + region);
  }
  if (options.debug) arguments.emplace_back("--debug");
  if (options.show_warnings) arguments.emplace_back("--show-warnings");
  if (options.timings) arguments.emplace_back("--timings");
  if (options.size_report) arguments.emplace_back("--size-report");
  return {};
}

}  // namespace

std::expected<BuildAnswer, std::string> build_source(const BuildRequest& request) {
  toolchain::ToolLookup lookup;
  const auto compiler = lookup.resolve_compiler(request.compiler_path);
  if (!compiler) return std::unexpected("glimbyBASIC was not found. Configure it in Toolchain settings.");

  // The c64 fallback chooses the assembler and the output folder here; it is not passed on to the
  // compiler, which gets a target argument only when the request names one.
  const std::string target = is_given(request.target) ? std::string(trim(*request.target)) : std::string("c64");
  const auto assembler =
      assembler_for_target(target, request.assembler_path, request.nasm_path, compiler, lookup);
  if (!assembler) return std::unexpected(assembler.error());

  const fs::path source(request.source_path);
  std::error_code error;
  if (!fs::is_regular_file(source, error)) {
    return std::unexpected("Source file does not exist: " + request.source_path);
  }
  const fs::path source_folder = source.has_parent_path() ? source.parent_path() : fs::path(".");

  if (auto refreshed = refresh_generated_assets(source); !refreshed) return std::unexpected(refreshed.error());

  // Files are stamped from the coarse clock, so the start must come from it too.
  const auto build_start = platform::coarse_file_time_now();

  std::vector<std::string> arguments = {"build", request.source_path, "--assembler",
                                        platform::path_to_text(*assembler)};
  if (is_given(request.target)) arguments.insert(arguments.end(), {"--set", "target=" + target});
  if (is_given(request.output_type)) arguments.insert(arguments.end(), {"--set", "output-type=" + *request.output_type});
  if (request.compiler_options) {
    if (auto added = add_option_arguments(*request.compiler_options, arguments); !added) {
      return std::unexpected(added.error());
    }
  }
  std::optional<fs::path> assembly_path;
  if (request.keep_assembly) {
    const auto folder = source_folder / "assembly";
    fs::create_directories(folder, error);
    if (error) {
      return std::unexpected("Could not create assembly output folder " + platform::path_to_text(folder) + ": " +
                             system_error_text(error));
    }
    const auto stem = source.stem().empty() ? std::string("program") : source.stem().string();
    // The separate folder keeps the listing away from move_fresh_outputs, which passes over
    // folders but would move a fresh .asm lying beside the source.
    assembly_path = folder / (stem + ".asm");
    arguments.emplace_back("--emit-asm");
    arguments.push_back(platform::path_to_text(*assembly_path));
  }

  const auto run = platform::run_process(*compiler, arguments, source_folder);
  if (!run) return std::unexpected("Could not start " + platform::path_to_text(*compiler) + ": " + run.error());

  BuildAnswer answer;
  answer.success = run->exit_code == 0;
  answer.command = platform::path_to_text(*compiler);
  // Joined with spaces for reading; the process itself was given the list.
  for (const auto& argument : arguments) answer.command += " " + argument;
  answer.stdout_text = run->stdout_text;
  answer.stderr_text = run->stderr_text;
  if (assembly_path) answer.assembly_path = platform::path_to_text(*assembly_path);

  if (answer.success) {
    move_fresh_outputs(source_folder, target, build_start);
    // The search follows the move so that the reported path is the final one. No match leaves
    // artifact_path empty while success stays true.
    const auto artifact = find_artifact(source, source_folder, build_start);
    if (artifact) {
      answer.artifact_path = platform::path_to_text(*artifact);
      if (target_family(target) == "nes" && is_given(request.nes_mirroring)) {
        // A failed patch discards the answer and returns an error, so a cartridge without the
        // requested mirroring is not reported as a success.
        if (auto patched = patch_nes_mirroring(*artifact, *request.nes_mirroring); !patched) {
          return std::unexpected(patched.error());
        }
      }
    }
  }
  return answer;
}

}  // namespace glimby::build
