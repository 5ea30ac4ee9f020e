#pragma once
// Reading a project manifest (`{name}.glimby`) and choosing the source file a build
// compiles, by the same rules as the workbench, for builds started without a window.
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glimby::files {

inline constexpr std::string_view manifest_format = "glimby-project";
inline constexpr int manifest_version = 1;

struct ProjectManifest {
  std::string name;
  std::string target;
  // The effective target list: `targets`, with `target` in front when it is missing.
  std::vector<std::string> targets;
  std::string main;  // relative path with "/", empty when none is recorded
  // Passed through to the build when the manifest holds a string.
  std::optional<std::string> nes_mirroring;
};

// The manifest in `text`, validated; the error is the workbench's sentence
// ("Invalid Glimby project manifest." or the newer-format message).
std::expected<ProjectManifest, std::string> parse_project_manifest(std::string_view text);

// ".cbs", ".cbi" or ".bas", in any letter case.
bool is_source_file(std::string_view path);

struct EntryPoint {
  std::string relative_path;  // as listed, with "/" separators
  bool declared = false;      // the file `main` names (rather than one found by name or the first source)
};

// The file a build compiles, among the project's files (relative paths): the one `main`
// declares, else the best file with `main`'s file name, else the best source file
// (files under "src/" first, then shallower, then in text order). Nothing when none fits.
std::optional<EntryPoint> resolve_entry_point(std::string_view main, const std::vector<std::string>& files);

}  // namespace glimby::files
