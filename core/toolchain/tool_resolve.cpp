/*
 * Finds tool executables by gathering candidate paths, running them to see what they print, and
 * keeping the best version. ToolPlaces supplies the folders, the resolve methods order their
 * candidates from them, and choose_best picks one through a callback that rejects a file or gives
 * its version. Probing goes through ToolLookup::probe, whose cache is shared by the methods of one
 * object, so resolving a tool and then asking for its version does not run it again. File system
 * queries take an error_code, so an absent or unreadable folder adds nothing instead of throwing.
 */
#include "toolchain/tool_resolve.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <set>

#include "platform/known_folders.h"
#include "platform/process.h"

namespace fs = std::filesystem;

namespace glimby::toolchain {
namespace {

// The kind is part of the cache key in probe and also selects the argument lists and the line
// filter, so the two kinds must stay distinct.
constexpr int probe_kind_version = 0;
constexpr int probe_kind_nasm = 1;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Follows links, and answers false for a missing or unreadable path.
bool is_file(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// Reads one version piece: decimal digits with an optional leading "+", fitting 32 bits.
std::optional<std::uint32_t> version_piece(std::string_view piece) {
  // from_chars does not accept a leading "+", so it is removed first; a lone "+" is then empty and
  // gives nothing.
  if (piece.starts_with('+')) piece.remove_prefix(1);
  if (piece.empty()) return std::nullopt;
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
  // The end check refuses a piece with trailing characters, and the error check refuses one too
  // large for 32 bits.
  if (error != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
  return value;
}

// The words are views into text, so they must not outlive it.
std::vector<std::string_view> split_words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && is_space(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !is_space(text[i])) ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

// The executable names a tool may carry here: the Linux name, and the ".exe" name.
std::array<std::string, 2> executable_names(std::string_view tool) {
  return {std::string(tool), std::string(tool) + ".exe"};
}

void add_in(std::vector<fs::path>& list, const fs::path& folder, std::string_view tool) {
  for (const auto& name : executable_names(tool)) list.push_back(folder / name);
}

// Walks candidates in order; a later accepted candidate replaces the provisional choice
// when it has a version and the choice has none, or a strictly greater one.
// `accept` answers nothing to reject a candidate, else its version (or none).
std::optional<fs::path> choose_best(
    const std::vector<fs::path>& candidates,
    const std::function<std::optional<std::optional<ToolVersion>>(const fs::path&)>& accept) {
  std::optional<fs::path> chosen;
  std::optional<ToolVersion> chosen_version;
  for (const auto& candidate : candidates) {
    const auto verdict = accept(candidate);
    if (!verdict) continue;
    const auto& version = *verdict;
    // Ties keep the earlier candidate, so list order is the priority among equals. For no version,
    // 2.0.0, 2.0.0, 1.9.0 the second entry wins: it replaces the unversioned first, and neither
    // later one is strictly greater.
    if (!chosen || (version && (!chosen_version || *version > *chosen_version))) {
      chosen = candidate;
      chosen_version = version;
    }
  }
  return chosen;
}

// "{root}/tools/assemblers/{word}" and the folders directly inside it, for the compiler's
// folder and each installation folder, without repeats.
std::vector<fs::path> assembler_tool_folders(std::string_view word, const std::optional<fs::path>& compiler,
                                             const std::vector<fs::path>& installations) {
  std::vector<fs::path> roots;
  // The compiler's own folder comes first, so its tools win a version tie against those of other
  // installations.
  if (compiler && compiler->has_parent_path()) roots.push_back(compiler->parent_path());
  for (const auto& folder : installations) {
    if (std::find(roots.begin(), roots.end(), folder) == roots.end()) roots.push_back(folder);
  }
  std::vector<fs::path> folders;
  for (const auto& root : roots) {
    const auto base = root / "tools" / "assemblers" / std::string(word);
    // The base folder is added without checking that it exists; callers test the files they build
    // from it.
    folders.push_back(base);
    std::error_code error;
    std::vector<fs::path> inside;
    for (fs::directory_iterator it(base, error), end; !error && it != end; it.increment(error)) {
      std::error_code kind_error;
      if (it->is_directory(kind_error)) inside.push_back(it->path());
    }
    // Directory iteration has no fixed order, so sorting keeps the choice between equal versions
    // repeatable.
    std::sort(inside.begin(), inside.end());
    folders.insert(folders.end(), inside.begin(), inside.end());
  }
  return folders;
}

// Files answering to a CPU build in `folder` and its subfolders down to three levels,
// in walk order (entries sorted by name within a folder). Folder links are not entered.
void find_cpu_builds(const fs::path& folder, std::string_view cpu, int level, std::vector<fs::path>& found) {
  std::error_code error;
  std::vector<fs::directory_entry> entries;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    entries.push_back(*it);
  }
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  for (const auto& entry : entries) {
    std::error_code kind_error;
    const bool link = entry.is_symlink(kind_error);
    if (entry.is_directory(kind_error)) {
      // Starting at level 0, this enters folders down to level 3. Skipping links keeps a link that
      // points back up the tree from repeating the walk.
      if (!link && level < 3) find_cpu_builds(entry.path(), cpu, level + 1, found);
      // Directories stop here, links to them included, so a folder named like a build is never
      // taken for the executable.
      continue;
    }
    if (answers_to_cpu_build(entry.path().filename().string(), cpu)) found.push_back(entry.path());
  }
}

}  // namespace

std::string ToolVersion::text() const {
  return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

// Returns a view into the caller's text, which must stay alive while the result is used.
std::string_view trim(std::string_view text) {
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text;
}

std::string ascii_lower(std::string_view text) {
  std::string lower(text);
  for (auto& c : lower) {
    // Only A to Z change; bytes of non-ASCII characters pass through, whatever the locale.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

bool is_given(const std::optional<std::string>& setting) { return setting && !trim(*setting).empty(); }

std::optional<ToolVersion> parse_version(std::string_view text, std::string_view marker) {
  const auto words = split_words(text);
  const auto lower_marker = ascii_lower(marker);
  // The marker must be a whole word, and only its first occurrence counts. With marker "vasm", the
  // text "vasm 2.0b demo" leads to the word "2.0b", whose leading run "2.0" gives 2.0.0.
  auto it = std::find_if(words.begin(), words.end(), [&](std::string_view w) { return ascii_lower(w) == lower_marker; });
  if (it == words.end() || std::next(it) == words.end()) return std::nullopt;
  std::string_view word = *std::next(it);
  std::size_t run = 0;
  while (run < word.size() && ((word[run] >= '0' && word[run] <= '9') || word[run] == '.')) ++run;
  std::string_view digits = word.substr(0, run);
  std::vector<std::string_view> pieces;
  // Pushes at least one piece, even for an empty run, so pieces[0] below exists. A word such as
  // "v2" has an empty run and yields no version.
  while (true) {
    const auto dot = digits.find('.');
    pieces.push_back(digits.substr(0, dot));
    if (dot == std::string_view::npos) break;
    digits.remove_prefix(dot + 1);
  }
  const auto major = version_piece(pieces[0]);
  if (!major) return std::nullopt;
  ToolVersion version;
  version.major = *major;
  // An empty or oversized minor or patch piece counts as 0, while a bad major piece rejects the
  // version. Pieces after the third are ignored.
  if (pieces.size() > 1) version.minor = version_piece(pieces[1]).value_or(0);
  if (pieces.size() > 2) version.patch = version_piece(pieces[2]).value_or(0);
  return version;
}

std::vector<fs::path> installation_folders(const fs::path& projects_root) {
  std::vector<fs::path> folders;
  std::error_code error;
  for (fs::directory_iterator it(projects_root, error), end; !error && it != end; it.increment(error)) {
    const auto name = it->path().filename().string();
    std::error_code kind_error;
    if (name.size() > 11 && name.starts_with("glimbybasic-") && it->is_directory(kind_error)) {
      folders.push_back(it->path());
    }
  }
  std::sort(folders.begin(), folders.end());
  return folders;
}

ToolPlaces ToolPlaces::current() {
  ToolPlaces places;
  places.ide_folder = platform::executable_folder();
  places.path_folders = platform::path_folders();
  // The namespace is spelled out because the member installation_folders would otherwise hide the
  // function of that name.
  places.installation_folders = toolchain::installation_folders(platform::default_projects_root());
  return places;
}

std::optional<fs::path> vasm_folder(const std::optional<std::string>& setting) {
  if (!is_given(setting)) return std::nullopt;
  // Outer blanks are removed here, unlike the compiler and NASM settings, which are used as
  // written.
  const fs::path path{std::string(trim(*setting))};
  std::error_code error;
  const auto status = fs::status(path, error);
  if (error || !fs::exists(status)) return std::nullopt;
  if (fs::is_directory(status)) return path;
  // A bare file name has no parent path, so its folder is the current one.
  return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// Only the file name is lowered, so cpu must already be lower case, as the entries of
// vasm_cpu_builds are. "VASMZ80_OLDSTYLE_windows-x64.exe" loses ".exe" and then matches by the
// prefix "vasmz80_oldstyle_windows-".
bool answers_to_cpu_build(std::string_view file_name, std::string_view cpu) {
  std::string name = ascii_lower(file_name);
  if (name.ends_with(".exe")) name.resize(name.size() - 4);
  if (name == cpu) return true;
  const std::string base = std::string(cpu) + "_";
  return name.starts_with(base + "windows-") || name.starts_with(base + "linux-");
}

ToolLookup::ToolLookup() : places_(ToolPlaces::current()) {}
ToolLookup::ToolLookup(ToolPlaces places) : places_(std::move(places)) {}

std::optional<std::string> ToolLookup::probe(int kind, const fs::path& executable) {
  const auto key = std::make_pair(kind, executable);
  // Empty answers are cached too, so a file that gave no usable line is not started again by this
  // object.
  if (auto cached = probes_.find(key); cached != probes_.end()) return cached->second;

  static const std::vector<std::vector<std::string>> version_runs = {{"--version"}, {"-version"}, {}};
  static const std::vector<std::vector<std::string>> nasm_runs = {{"-v"}, {"--version"}, {}};
  std::optional<std::string> answer;
  // The argument lists are tried in order until one gives a usable line; the last runs the tool
  // with no arguments.
  for (const auto& arguments : kind == probe_kind_nasm ? nasm_runs : version_runs) {
    const auto run = platform::run_process(executable, arguments);
    if (!run) continue;
    // The added newline keeps the last line of standard output from merging with the first of
    // standard error. Standard output is searched first.
    const std::string text = run->stdout_text + "\n" + run->stderr_text;
    std::size_t start = 0;
    while (start <= text.size() && !answer) {
      // find gives npos on the last line, and min turns that into the text's end; start then
      // becomes size + 1 and ends the loop.
      const auto end = std::min(text.find('\n', start), text.size());
      const auto line = trim(std::string_view(text).substr(start, end - start));
      // A version probe takes any non-blank line, even an error message, so callers must check
      // what it says. A NASM probe skips lines that do not mention nasm.
      if (!line.empty() && (kind != probe_kind_nasm || ascii_lower(line).find("nasm") != std::string::npos)) {
        // Copied because line is a view into text, which ends with this pass of the loop.
        answer = std::string(line);
      }
      start = end + 1;
    }
    if (answer) break;
  }
  probes_.emplace(key, answer);
  return answer;
}

std::optional<std::string> ToolLookup::probe_version(const fs::path& executable) {
  return probe(probe_kind_version, executable);
}

std::optional<std::string> ToolLookup::probe_nasm(const fs::path& executable) {
  return probe(probe_kind_nasm, executable);
}

// Looks for the name anywhere in the line, while parse_version wants it as a separate word, so a
// recognised compiler may still have no version.
bool ToolLookup::recognised_compiler(const fs::path& executable) {
  const auto line = probe_version(executable);
  return line && ascii_lower(*line).find("glimbybasic") != std::string::npos;
}

std::optional<fs::path> ToolLookup::resolve_compiler(const std::optional<std::string>& configured) {
  std::vector<fs::path> installed;
  for (const auto& folder : places_.installation_folders) {
    for (const auto& name : executable_names("glimbybasic")) {
      if (is_file(folder / name)) installed.push_back(folder / name);
    }
  }
  std::sort(installed.begin(), installed.end());

  // A working configured compiler wins outright, whatever its version; otherwise the search
  // continues as if none were set.
  if (is_given(configured)) {
    const fs::path path(*configured);
    if (is_file(path) && recognised_compiler(path)) return path;
  }

  // The order is IDE folder, PATH, then installations. It matters only between equal versions:
  // 1.2.0 beside the IDE loses to an installed 1.3.0.
  std::vector<fs::path> candidates;
  if (places_.ide_folder) add_in(candidates, *places_.ide_folder, "glimbybasic");
  for (const auto& folder : places_.path_folders) add_in(candidates, folder, "glimbybasic");
  candidates.insert(candidates.end(), installed.begin(), installed.end());
  return choose_best(candidates, [this](const fs::path& candidate) -> std::optional<std::optional<ToolVersion>> {
    if (!is_file(candidate) || !recognised_compiler(candidate)) return std::nullopt;
    // recognised_compiler has just required an answer for this path and the cache repeats it, so
    // the optional holds a value here.
    return parse_version(*probe_version(candidate), "glimbybasic");
  });
}

std::optional<fs::path> ToolLookup::resolve_nasm(const std::optional<std::string>& configured,
                                                 const std::optional<fs::path>& compiler) {
  std::vector<fs::path> tool_candidates;
  for (const auto& folder : assembler_tool_folders("nasm", compiler, places_.installation_folders)) {
    for (const auto& name : executable_names("nasm")) {
      const auto path = folder / name;
      std::error_code error;
      if (fs::exists(path, error) &&
          std::find(tool_candidates.begin(), tool_candidates.end(), path) == tool_candidates.end()) {
        tool_candidates.push_back(path);
      }
    }
  }

  // The configured file needs only a line mentioning nasm. Its version is not examined here, so an
  // old one is still returned and it is nasm_line that warns.
  if (is_given(configured)) {
    const fs::path path(*configured);
    if (is_file(path) && probe_nasm(path)) return path;
  }

  std::vector<fs::path> candidates;
  if (places_.ide_folder) add_in(candidates, *places_.ide_folder, "nasm");
  for (const auto& folder : places_.path_folders) add_in(candidates, folder, "nasm");
  candidates.insert(candidates.end(), tool_candidates.begin(), tool_candidates.end());
  return choose_best(candidates, [this](const fs::path& candidate) -> std::optional<std::optional<ToolVersion>> {
    if (!is_file(candidate)) return std::nullopt;
    const auto line = probe_nasm(candidate);
    // A file that never prints a nasm line is rejected, but one whose line has no readable version
    // stays as an unversioned candidate.
    if (!line) return std::nullopt;
    return parse_version(*line, "version");
  });
}

std::optional<ToolVersion> ToolLookup::vasm_version(const fs::path& executable) {
  const auto line = probe_version(executable);
  if (!line) return std::nullopt;
  return parse_version(*line, "vasm");
}

std::optional<fs::path> ToolLookup::resolve_vasm_build(std::string_view cpu, const std::optional<std::string>& setting,
                                                       const std::optional<fs::path>& compiler) {
  std::vector<fs::path> candidates;
  if (places_.ide_folder) add_in(candidates, *places_.ide_folder, cpu);
  for (const auto& folder : places_.path_folders) add_in(candidates, folder, cpu);

  std::vector<fs::path> found;
  // Unlike the other settings, the VASM folder does not win outright. Its builds join the IDE and
  // PATH candidates and compete by version, losing ties to them.
  if (const auto folder = vasm_folder(setting)) find_cpu_builds(*folder, cpu, 0, found);
  if (!found.empty()) {
    // One match in the configured folder is enough to leave out the compiler's and installations'
    // tool folders for this CPU. The choice is made per CPU, so another build may still come from
    // those folders.
    candidates.insert(candidates.end(), found.begin(), found.end());
  } else {
    std::vector<fs::path> tool_candidates;
    for (const auto& folder : assembler_tool_folders("vasm", compiler, places_.installation_folders)) {
      for (const auto& name : executable_names(cpu)) {
        const auto path = folder / name;
        if (std::find(tool_candidates.begin(), tool_candidates.end(), path) == tool_candidates.end()) {
          tool_candidates.push_back(path);
        }
      }
    }
    candidates.insert(candidates.end(), tool_candidates.begin(), tool_candidates.end());
  }
  return choose_best(candidates, [this](const fs::path& candidate) -> std::optional<std::optional<ToolVersion>> {
    if (!is_file(candidate)) return std::nullopt;
    // A file with no readable version is accepted, not rejected, so a build that fails to run can
    // still be returned when no versioned one exists.
    return vasm_version(candidate);
  });
}

// Each call builds its own lookup, which reads the places and starts with an empty cache; for
// several answers, share one ToolLookup.
std::optional<std::string> probe_version(const fs::path& executable) { return ToolLookup().probe_version(executable); }
std::optional<std::string> probe_nasm(const fs::path& executable) { return ToolLookup().probe_nasm(executable); }
std::optional<fs::path> resolve_compiler(const std::optional<std::string>& configured) {
  return ToolLookup().resolve_compiler(configured);
}

}  // namespace glimby::toolchain
