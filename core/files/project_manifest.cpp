/*
 * Turns manifest text into a checked project description and picks the file a project starts from.
 * Parsing settles format and version before it looks at other fields, and fills the result only
 * once the required ones have passed. Choosing the entry point works on the listed paths alone,
 * without reading the disk: it tries weaker and weaker matches and settles several candidates by
 * one ranking.
 */
#include "files/project_manifest.h"

#include <algorithm>
#include <tuple>

#include <nlohmann/json.hpp>

#include "toolchain/tool_resolve.h"

namespace glimby::files {

namespace {

using nlohmann::json;

constexpr const char* kInvalid = "Invalid Glimby project manifest.";

using toolchain::ascii_lower;

std::string forward_slashes(std::string_view path) {
  std::string out(path);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

std::string_view file_name(std::string_view path) {
  // Only "/" separates here, so paths must go through forward_slashes first. The result is a view
  // into the argument.
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool is_string_array(const json& value) {
  // An empty array passes, since all_of holds for no items.
  return value.is_array() && std::all_of(value.begin(), value.end(), [](const json& item) { return item.is_string(); });
}

// Required asset lists must be arrays of strings; optional ones may be absent.
bool valid_assets(const json& assets) {
  if (!assets.is_object()) return false;
  for (const char* key : {"sprites", "sounds", "music"}) {
    // The contains test must come first: operator[] on a const json object requires the key to
    // exist.
    if (!assets.contains(key) || !is_string_array(assets[key])) return false;
  }
  for (const char* key : {"charsets", "tilemaps", "shapes"}) {
    if (assets.contains(key) && !is_string_array(assets[key])) return false;
  }
  return true;
}

// Ranking of candidate files: under "src/" first, then fewer segments, then text order.
auto rank(const std::string& path) {
  // false sorts before true, hence the negation below: "src/a/b.bas" (false, 2) beats "main.bas"
  // (true, 0). The tuple holds a view of path, which must outlive the comparison.
  const bool in_src = ascii_lower(path).starts_with("src/");
  const auto segments = std::count(path.begin(), path.end(), '/');
  return std::tuple(!in_src, segments, std::string_view(path));
}

// Returns the lowest-ranked file that fits, or nothing when none does.
template <class Fits>
std::optional<std::string> best(const std::vector<std::string>& files, Fits fits) {
  std::optional<std::string> chosen;
  for (const auto& file : files) {
    if (fits(file) && (!chosen || rank(file) < rank(*chosen))) chosen = file;
  }
  return chosen;
}

}  // namespace

std::expected<ProjectManifest, std::string> parse_project_manifest(std::string_view text) {
  // With exceptions off, malformed text yields a discarded value, which is no object and so fails
  // the next check.
  const json manifest = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!manifest.is_object()) return std::unexpected(kInvalid);
  const auto format = manifest.find("format");
  const auto version = manifest.find("version");
  const bool our_format = format != manifest.end() && format->is_string() && *format == manifest_format;
  // Tested before the other fields, so a newer manifest gets the update message even if its
  // remaining layout would not pass here.
  if (our_format && version != manifest.end() && version->is_number() && version->get<double>() > manifest_version) {
    return std::unexpected("This project uses manifest format " + version->dump() + ", and this build understands " +
                           std::to_string(manifest_version) + ". Update Glimby Studio to open it.");
  }
  if (!our_format || version == manifest.end() || !version->is_number() || version->get<double>() != manifest_version) {
    return std::unexpected(kInvalid);
  }
  for (const char* key : {"name", "target", "main"}) {
    if (!manifest.contains(key) || !manifest[key].is_string()) return std::unexpected(kInvalid);
  }
  if (!manifest.contains("assets") || !valid_assets(manifest["assets"])) return std::unexpected(kInvalid);
  if (manifest.contains("targets") && !is_string_array(manifest["targets"])) return std::unexpected(kInvalid);

  ProjectManifest out;
  out.name = manifest["name"].get<std::string>();
  out.target = manifest["target"].get<std::string>();
  out.main = manifest["main"].get<std::string>();
  if (manifest.contains("targets")) out.targets = manifest["targets"].get<std::vector<std::string>>();
  // Keeps the rule that targets contains target: "c64" with ["nes"] becomes ["c64", "nes"], and an
  // absent list becomes just the target. A list that already has it keeps its order.
  if (std::find(out.targets.begin(), out.targets.end(), out.target) == out.targets.end()) {
    out.targets.insert(out.targets.begin(), out.target);
  }
  // Optional: a value that is not a string is ignored instead of making the manifest invalid.
  if (const auto mirroring = manifest.find("nesMirroring"); mirroring != manifest.end() && mirroring->is_string()) {
    out.nes_mirroring = mirroring->get<std::string>();
  }
  return out;
}

bool is_source_file(std::string_view path) {
  const std::string name = ascii_lower(path);
  return name.ends_with(".cbs") || name.ends_with(".cbi") || name.ends_with(".bas");
}

std::optional<EntryPoint> resolve_entry_point(std::string_view main, const std::vector<std::string>& listed) {
  // Matching and the returned path use these "/" copies, which keep the listed letter case.
  std::vector<std::string> files;
  files.reserve(listed.size());
  for (const auto& path : listed) files.push_back(forward_slashes(path));

  const std::string key = ascii_lower(forward_slashes(main));
  const std::string base(file_name(key));

  std::optional<std::string> declared;
  if (!key.empty()) {
    declared = best(files, [&](const std::string& file) {
      const std::string path = ascii_lower(file);
      // The slash makes the match start at a path segment: "main.bas" fits "lib/main.bas" but not
      // "domain.bas". Among "lib/main.bas", "src/old/main.bas" and "src/main.bas", the ranking
      // picks the last.
      return path == key || path == "src/" + key || path.ends_with("/" + key);
    });
  }
  // Only this match reports true; the fallbacks below report false.
  if (declared) return EntryPoint{*declared, true};

  // Drops the folder part, so "game/main.bas" still finds "src/main.bas". The base is empty when
  // main is empty or ends in a slash.
  if (!base.empty()) {
    if (auto by_name = best(files, [&](const std::string& file) { return ascii_lower(file_name(file)) == base; })) {
      return EntryPoint{*by_name, false};
    }
  }
  // No file has the declared name, so the best-ranked source file stands in; a list without any
  // gives no entry point.
  auto first_source = best(files, [](const std::string& file) {
    return is_source_file(file) && ascii_lower(file).starts_with("src/");
  });
  if (!first_source) first_source = best(files, [](const std::string& file) { return is_source_file(file); });
  if (first_source) return EntryPoint{*first_source, false};
  return std::nullopt;
}

}  // namespace glimby::files
