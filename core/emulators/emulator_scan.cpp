/*
 * Searches folders for files that answer to the catalogue's names and reports them in two shapes.
 * search_roots turns the configured text into a list of roots without repeats, and collect_root
 * matches a root that is a file or walks one that is a folder, adding to a shared list of matches.
 * scan_emulators groups that list by family, sorts it and keeps one path for each label;
 * find_emulator_matches returns the matches as found, under the catalogue's labels. An atomic flag
 * lets another thread stop scan_emulators, while find_emulator_matches runs to its end.
 */
#include "emulators/emulator_scan.h"

#include <algorithm>
#include <cstdlib>

#include "platform/text.h"

namespace glimby::emulators {
namespace fs = std::filesystem;

namespace {

// One flag serves the whole process and scan_emulators clears it on entry, so the rule is one scan
// at a time.
std::atomic<bool> scan_cancel_flag{false};

// A null pointer means the walk cannot be cancelled.
bool cancelled(const std::atomic<bool>* cancel) { return cancel && cancel->load(); }

std::string lower_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string_view trim(std::string_view text) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

// Follows links, so a link to a regular file counts. Errors give false.
bool is_file(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool is_folder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// The parts that name something: "a//b/./c/" is a, b, c.
std::vector<std::string> components(const fs::path& path) {
  std::vector<std::string> parts;
  for (const auto& part : path) {
    const std::string& text = part.native();
    // Iterating a path yields an empty last part after a trailing slash. A ".." is kept, so
    // "a/../b" and "b" stay different.
    if (text.empty() || text == ".") continue;
    parts.push_back(text);
  }
  return parts;
}

// Inside a macOS application bundle: {name}.app/Contents/MacOS/{executable}.
bool in_app_bundle(const fs::path& path) {
  // Climbs three levels from the executable: for /Applications/ares.app/Contents/MacOS/ares these
  // are MacOS, Contents and ares.app.
  fs::path macos = path.parent_path();
  fs::path contents = macos.parent_path();
  fs::path app = contents.parent_path();
  return lower_ascii(macos.filename().native()) == "macos" && lower_ascii(contents.filename().native()) == "contents" &&
         lower_ascii(app.extension().native()) == ".app";
}

void collect_root(const fs::path& root, std::vector<CatalogueMatch>& matches, const std::atomic<bool>* cancel) {
  // A file has to be handled here, since the walk can only open folders and would find nothing.
  if (is_file(root)) {
    auto found = match_catalogue_file(root);
    matches.insert(matches.end(), found.begin(), found.end());
  } else {
    walk_for_emulators(root, 0, matches, cancel);
  }
}

}  // namespace

// Compares the text of the parts without asking the disk, so a link and its target count as two
// paths.
bool same_path(const fs::path& a, const fs::path& b) {
  if (a.is_absolute() != b.is_absolute()) return false;
  return components(a) == components(b);
}

std::vector<fs::path> search_roots(const std::vector<std::string>& configured) {
  std::vector<fs::path> roots;
  bool any = false;
  for (const auto& text : configured) {
    std::string_view trimmed = trim(text);
    if (trimmed.empty()) continue;
    // Set before the path is looked at: one entry that is not blank turns the default folders off,
    // even if it does not exist.
    any = true;
    fs::path p{std::string(trimmed)};
    if (is_file(p)) {
      roots.push_back(p);
      // The folder is searched too, so other emulators beside the named file are found. The file
      // itself comes up twice this way, and scan_emulators drops the repeat.
      if (p.has_parent_path()) roots.push_back(p.parent_path());
    } else if (is_folder(p)) {
      roots.push_back(p);
    } else if (p.has_parent_path() && is_folder(p.parent_path())) {
      // For a missing /opt/mame/gone the existing folder /opt/mame is searched instead.
      roots.push_back(p.parent_path());
    } else {
      roots.push_back(p);
    }
  }
  if (!any) {
    // A list of blank entries counts as nothing configured, as a blank path does.
    // Where Debian and hand installs put emulators, in this order, when they exist.
    std::vector<fs::path> defaults{"/usr/games", "/usr/local/games", "/usr/bin", "/usr/local/bin", "/opt"};
    // An empty HOME is treated like an unset one; joining onto it would give the relative path
    // .local/bin.
    if (const char* home = std::getenv("HOME"); home && *home) {
      defaults.push_back(fs::path(home) / ".local" / "bin");
      defaults.push_back(fs::path(home) / "Applications");
    }
    for (auto& folder : defaults)
      if (is_folder(folder)) roots.push_back(folder);
  }
  std::vector<fs::path> unique;
  for (auto& root : roots) {
    // The first spelling is kept and the order holds, so "/opt" followed by "/opt/" leaves one
    // root.
    bool seen = std::any_of(unique.begin(), unique.end(), [&](const fs::path& kept) { return same_path(kept, root); });
    if (!seen) unique.push_back(std::move(root));
  }
  return unique;
}

void walk_for_emulators(const fs::path& folder, int depth, std::vector<CatalogueMatch>& matches,
                        const std::atomic<bool>* cancel) {
  // The root has depth 0, so files up to four folders below it are seen: root/a/b/c/d/mame is
  // found, root/a/b/c/d/e/mame is not.
  if (depth > 4) return;
  if (cancelled(cancel)) return;
  std::error_code ec;
  fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  // A folder that cannot be opened ends only its own branch; matches gathered so far stay in the
  // list.
  if (ec) return;
  // If increment fails, the iterator becomes the end iterator, so the loop stops without throwing.
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (cancelled(cancel)) return;
    const fs::directory_entry& entry = *it;
    // The type comes from the listing itself, so plain files and folders cost no stat.
    std::error_code type_ec;
    // Must be tested before is_directory, which looks through links and would send the walk into a
    // linked folder.
    if (entry.is_symlink(type_ec)) {
      // A link to a file counts as the file; a link to a folder is never followed, so a
      // loop of links cannot trap the walk. match_catalogue_file looks at the target
      // only when the name matches.
      auto found = match_catalogue_file(entry.path());
      matches.insert(matches.end(), found.begin(), found.end());
    } else if (entry.is_directory(type_ec)) {
      walk_for_emulators(entry.path(), depth + 1, matches, cancel);
    } else {
      auto found = match_catalogue_file(entry.path());
      matches.insert(matches.end(), found.begin(), found.end());
    }
  }
}

std::string scan_label(std::string_view family, const fs::path& path) {
  // One label for both x64 and x64sc means that scan_emulators keeps just one of them for c64.
  if (family == "c64" || family == "c128" || family == "plus4" || family == "vic20") return "VICE";
  if (family == "atari2600") return "Stella";
  std::string on_disk = path.filename().native();
  // Keeps a label from carrying bytes that are not valid UTF-8.
  if (on_disk.empty() || !platform::is_valid_utf8(on_disk)) return "emulator";
  std::string name = lower_ascii(on_disk);
  if (name.ends_with(".exe")) name.resize(name.size() - 4);
  else if (name.ends_with(".sh")) name.resize(name.size() - 3);
  // The keys are compared after lowering and after one ending is cut, so they must be lower case
  // and bare: "Mesen.exe" becomes "mesen" and yields "MesenCE".
  static const std::pair<std::string_view, std::string_view> known[] = {
      {"ares", "ares"},       {"mame", "MAME"},         {"mame64", "MAME"},       {"mesen", "MesenCE"},
      {"fceux", "FCEUX"},     {"fsuae", "FS-UAE"},      {"fs-uae", "FS-UAE"},     {"winuae", "WinUAE"},
      {"winuae64", "WinUAE"}, {"hatari", "Hatari"},     {"tetanes", "TetaNES"},   {"emuhawk", "BizHawk"},
      {"emuhawkmono", "BizHawk"}, {"microm8", "MicroM8"}, {"nestopia", "Nestopia UE"}, {"amiberry", "Amiberry"},
  };
  for (const auto& [normalised, label] : known)
    if (name == normalised) return std::string(label);
  // An unknown name keeps its spelling and its ending, so "xroar.exe" stays as it is.
  return on_disk;
}

std::expected<ScanAnswer, std::string> scan_emulators(const toolchain::ToolSettings& settings) {
  // Clears a cancel left from before; a request that arrives ahead of this line has no effect on
  // this scan.
  scan_cancel_flag.store(false);
  std::vector<CatalogueMatch> matches;
  for (const auto& root : search_roots(settings.emulator_paths)) {
    collect_root(root, matches, &scan_cancel_flag);
    // Matches found before a cancel are still sorted and returned, with the answer marked as
    // cancelled.
    if (scan_cancel_flag.load()) break;
  }

  ScanAnswer answer;
  for (const auto& family : catalogue_families()) {
    std::vector<fs::path> paths;
    for (const auto& match : matches)
      if (match.entry->target == family) paths.push_back(match.path);
    // The order decides which path a label keeps: application bundles first, then byte order, so
    // /usr/bin/fs-uae wins over /usr/local/bin/fs-uae.
    std::stable_sort(paths.begin(), paths.end(), [](const fs::path& a, const fs::path& b) {
      bool a_bundle = in_app_bundle(a);
      bool b_bundle = in_app_bundle(b);
      if (a_bundle != b_bundle) return a_bundle;
      return a.native() < b.native();
    });
    FamilyScan scan{family, {}};
    const fs::path* previous = nullptr;
    for (const auto& path : paths) {
      // Checking just the neighbour relies on the sort, which puts identical paths side by side.
      if (previous && same_path(*previous, path)) continue;
      previous = &path;
      std::string label = scan_label(family, path);
      bool taken = std::any_of(scan.emulators.begin(), scan.emulators.end(),
                               [&](const FoundEmulator& kept) { return kept.label == label; });
      if (taken) continue;
      std::string text = platform::path_to_text(path);
      scan.emulators.push_back({text, std::move(label), text});
    }
    // Families without a find are left out, so the answer may hold fewer entries than the
    // catalogue has families.
    if (!scan.emulators.empty()) answer.scans.push_back(std::move(scan));
  }
  answer.cancelled = scan_cancel_flag.load();
  return answer;
}

// Returns at once without waiting; the walk notices the flag at its next entry or folder.
void cancel_emulator_scan() { scan_cancel_flag.exchange(true); }

// Nothing is merged here: a file gives one result for each row it matches, and again for each root
// that reaches it.
std::vector<FoundEmulator> find_emulator_matches(const std::vector<std::string>& emulator_paths) {
  std::vector<CatalogueMatch> matches;
  for (const auto& root : search_roots(emulator_paths)) collect_root(root, matches, nullptr);
  std::vector<FoundEmulator> found;
  found.reserve(matches.size());
  for (const auto& match : matches) {
    std::string text = platform::path_to_text(match.path);
    found.push_back({text, std::string(match.entry->label), text});
  }
  return found;
}

}  // namespace glimby::emulators
