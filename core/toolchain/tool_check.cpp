/*
 * Builds the status lines that tell a user which outside tools are usable. check_tools resolves
 * the compiler first and hands its path to the assembler and NASM steps, which also search the
 * tool folders beside it; the emulator step needs only the settings. One ToolLookup passes through
 * the first three steps, so an executable probed while resolving answers from the cache when its
 * line is filled in. Each step starts from a pessimistic status and changes it only as its checks
 * pass, so an early return still gives a complete line.
 */
#include "toolchain/tool_check.h"

#include <algorithm>

#include "emulators/emulator_scan.h"
#include "platform/text.h"
#include "toolchain/tool_resolve.h"

namespace fs = std::filesystem;

namespace glimby::toolchain {
namespace {

// Blank text stays a filled optional here; is_given, not has_value, decides whether the setting
// counts.
std::optional<std::string> setting(const std::string& value) { return value; }

std::string join(const std::vector<std::string>& items, std::string_view separator) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += separator;
    text += items[i];
  }
  return text;
}

ToolStatus compiler_line(ToolLookup& lookup, const ToolSettings& settings, const std::optional<fs::path>& compiler) {
  ToolStatus line{"compiler", "glimbyBASIC", std::nullopt, std::nullopt, "missing", ""};
  if (!compiler) {
    line.message = "A working glimbyBASIC compiler was not found.";
    return line;
  }
  line.path = platform::path_to_text(*compiler);
  line.version = lookup.probe_version(*compiler);
  // resolve_compiler returns the configured path unchanged when that file works, so a different
  // path means a fallback was picked. Both places use the untrimmed text; trimming only one would
  // report a false fallback for a path with outer blanks.
  if (is_given(settings.compiler_path) && fs::path(settings.compiler_path) != *compiler) {
    line.status = "warning";
    line.message = "The configured compiler did not start correctly. Using " + *line.path + " instead.";
  } else {
    line.status = "ready";
    line.message = "glimbyBASIC is ready.";
  }
  return line;
}

ToolStatus assembler_line(ToolLookup& lookup, const ToolSettings& settings, const std::optional<fs::path>& compiler) {
  ToolStatus line{"assembler", "VASM", std::nullopt, std::nullopt, "missing", ""};
  const auto vasm_setting = setting(settings.assembler_path);
  // names, paths and versions grow together, so one index means one build in all three; missing
  // takes the CPUs that were not found.
  std::vector<std::string> names, missing;
  std::vector<fs::path> paths;
  std::vector<std::optional<ToolVersion>> versions;
  for (const auto cpu : vasm_cpu_builds) {
    if (const auto path = lookup.resolve_vasm_build(cpu, vasm_setting, compiler)) {
      names.emplace_back(cpu);
      paths.push_back(*path);
      // A file without a readable version is still listed, with an empty entry that the checks
      // below must allow for.
      versions.push_back(lookup.vasm_version(*path));
    } else {
      missing.emplace_back(cpu);
    }
  }

  const auto folder = vasm_folder(vasm_setting);
  if (names.empty()) {
    // A setting that names nothing on disk gets its own message; an existing folder without builds
    // gets the general hint.
    if (is_given(vasm_setting) && !folder) {
      line.message = "VASM was not found. The VASM folder setting names " + std::string(trim(settings.assembler_path)) +
                     ", which is not a folder or a file on this machine.";
    } else {
      line.message =
          "VASM was not found. Point the VASM folder at a folder holding the vasm 2.x CPU builds, such as "
          "vasm6502_oldstyle and vasmz80_oldstyle - either as the author names them or with the platform suffix the "
          "downloads carry.";
    }
    return line;
  }

  // front() is the first build found in vasm_cpu_builds order, not the newest one.
  line.path = platform::path_to_text(paths.front());
  if (versions.front()) line.version = versions.front()->text();
  const std::string listed = join(names, ", ");
  const std::string note = folder && !missing.empty() ? " " + join(missing, ", ") + " not in this folder." : "";

  // The oldest readable version decides for the whole set: with 2.0.0 and 1.9.0, lowest is 1.9.0
  // and the line becomes a warning. Entries without a version are passed over, so lowest stays
  // empty only when no build gave one.
  std::optional<ToolVersion> lowest;
  for (const auto& version : versions) {
    if (version && (!lowest || *version < *lowest)) lowest = version;
  }
  if (!lowest) {
    line.status = "warning";
    line.message = "VASM was found (" + listed + ") but none of them would run." + note;
  } else if (lowest->major < 2) {
    line.status = "warning";
    line.message = "VASM 2.x is required; found " + listed + "." + note;
  } else {
    line.status = "ready";
    line.message = names.size() == 1
                       ? "VASM is ready (" + listed + ")." + note
                       : "VASM is ready for " + std::to_string(names.size()) + " CPUs (" + listed + ")." + note;
  }
  return line;
}

ToolStatus nasm_line(ToolLookup& lookup, const ToolSettings& settings, const std::optional<fs::path>& compiler) {
  ToolStatus line{"nasm", "NASM", std::nullopt, std::nullopt, "warning", ""};
  const auto nasm = lookup.resolve_nasm(setting(settings.nasm_path), compiler);
  if (!nasm) {
    // Only the x86 targets need NASM, so its absence is a warning, not "missing".
    line.message =
        "NASM was not found. The DOS, PC and x86-64 targets need it; install NASM or choose it in Toolchain settings.";
    return line;
  }
  line.path = platform::path_to_text(*nasm);
  line.version = lookup.probe_nasm(*nasm);
  // line.version holds the whole probed line. "NASM version 2.16.01" gives 2.16.1 here, while a
  // line without the word "version" leaves this empty and ends in the warning.
  const auto version = line.version ? parse_version(*line.version, "version") : std::nullopt;
  if (!version || version->major < 2) {
    line.message = "NASM 2.x is required; found " + line.version.value_or("an unknown version") + ".";
  } else {
    line.status = "ready";
    line.message = "NASM is ready.";
  }
  return line;
}

ToolStatus emulator_line(const ToolSettings& settings) {
  ToolStatus line{"emulator", "Emulators", std::nullopt, std::nullopt, "missing", ""};
  auto matches = emulators::find_emulator_matches(settings.emulator_paths);
  // Byte order of the labels, found order among equals, then one match per label.
  std::stable_sort(matches.begin(), matches.end(), [](const auto& a, const auto& b) { return a.label < b.label; });
  matches.erase(std::unique(matches.begin(), matches.end(), [](const auto& a, const auto& b) { return a.label == b.label; }),
                matches.end());
  if (matches.empty()) {
    // The path falls back to the first non-blank folder, and stays empty when the settings hold
    // none.
    for (const auto& folder : settings.emulator_paths) {
      if (!trim(folder).empty()) {
        line.path = folder;
        break;
      }
    }
    line.message = "No supported emulator executables were found in these folders.";
    return line;
  }
  std::vector<std::string> labels;
  for (const auto& match : matches) labels.push_back(match.label);
  line.path = matches.front().path;
  line.version = std::to_string(matches.size()) + " found";
  line.status = "ready";
  line.message = "Found " + join(labels, ", ") + ".";
  return line;
}

}  // namespace

std::vector<ToolStatus> check_tools(const ToolSettings& settings, ToolLookup& lookup) {
  const auto compiler = lookup.resolve_compiler(setting(settings.compiler_path));
  std::vector<ToolStatus> lines;
  lines.push_back(compiler_line(lookup, settings, compiler));
  lines.push_back(assembler_line(lookup, settings, compiler));
  lines.push_back(nasm_line(lookup, settings, compiler));
  lines.push_back(emulator_line(settings));
  return lines;
}

std::expected<std::vector<ToolStatus>, std::string> check_tools(const ToolSettings& settings) {
  // A new lookup per call starts with an empty probe cache and rereads the places, so a tool
  // changed since the last check is noticed.
  ToolLookup lookup;
  return check_tools(settings, lookup);
}

}  // namespace glimby::toolchain
