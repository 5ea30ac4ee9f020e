#pragma once
// Finding and recognising the outside tools: the glimbyBASIC compiler, NASM and the VASM
// CPU builds. Every command resolves afresh; a ToolLookup lives for one command only, so
// its probe answers are never reused after the user may have changed a tool.
#include <array>
#include <compare>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace glimby::toolchain {

struct ToolVersion {
  std::uint32_t major = 0;
  std::uint32_t minor = 0;
  std::uint32_t patch = 0;
  auto operator<=>(const ToolVersion&) const = default;
  std::string text() const;  // "major.minor.patch"
};

// The VASM CPU builds, in the order the tool check reports them.
inline constexpr std::array<std::string_view, 6> vasm_cpu_builds = {
    "vasm6502_oldstyle", "vasmz80_oldstyle", "vasm6809_oldstyle",
    "vasm6800_oldstyle", "vasmm68k_mot",     "vasmarm_std"};

// Text helpers shared by the toolchain and build modules.
std::string_view trim(std::string_view text);
std::string ascii_lower(std::string_view text);
// A setting is given when it is not blank after trimming.
bool is_given(const std::optional<std::string>& setting);

// The version after the first word equal to `marker` (ASCII case ignored): its leading
// digits and dots, read as major.minor.patch; missing minor or patch pieces count as 0.
std::optional<ToolVersion> parse_version(std::string_view text, std::string_view marker);

// Where tools are looked for, read once per command.
struct ToolPlaces {
  std::optional<std::filesystem::path> ide_folder;
  std::vector<std::filesystem::path> path_folders;
  // Folders "glimbybasic-*" directly inside the default projects root, sorted by path.
  std::vector<std::filesystem::path> installation_folders;

  // The running executable's folder, PATH, and the installations under the default
  // projects root.
  static ToolPlaces current();
};

// The folders "glimbybasic-*" directly inside `projects_root`, sorted by path.
std::vector<std::filesystem::path> installation_folders(const std::filesystem::path& projects_root);

// The VASM folder of a setting: the folder it names, or the folder of the file it names.
std::optional<std::filesystem::path> vasm_folder(const std::optional<std::string>& setting);

// True when a file name is CPU build `cpu`: "vasm6502_oldstyle", "VASM6502_OLDSTYLE.EXE",
// or a download's platform-suffixed name such as "vasm6502_oldstyle_linux-x64".
bool answers_to_cpu_build(std::string_view file_name, std::string_view cpu);

// The look-ups of one command. Probe answers are cached for the lifetime of the object.
class ToolLookup {
 public:
  ToolLookup();
  explicit ToolLookup(ToolPlaces places);

  const ToolPlaces& places() const { return places_; }

  // First non-blank output line of the tool run with "--version", "-version", nothing.
  std::optional<std::string> probe_version(const std::filesystem::path& executable);
  // First non-blank line containing "nasm" of the tool run with "-v", "--version", nothing.
  std::optional<std::string> probe_nasm(const std::filesystem::path& executable);

  std::optional<std::filesystem::path> resolve_compiler(const std::optional<std::string>& configured);
  std::optional<std::filesystem::path> resolve_nasm(const std::optional<std::string>& configured,
                                                    const std::optional<std::filesystem::path>& compiler);
  std::optional<std::filesystem::path> resolve_vasm_build(std::string_view cpu,
                                                          const std::optional<std::string>& setting,
                                                          const std::optional<std::filesystem::path>& compiler);

  // The version of a VASM build as the tool check and the assembler choice read it.
  std::optional<ToolVersion> vasm_version(const std::filesystem::path& executable);

 private:
  std::optional<std::string> probe(int kind, const std::filesystem::path& executable);
  bool recognised_compiler(const std::filesystem::path& executable);

  ToolPlaces places_;
  std::map<std::pair<int, std::filesystem::path>, std::optional<std::string>> probes_;
};

// Single-use forms for callers that need one answer.
std::optional<std::string> probe_version(const std::filesystem::path& executable);
std::optional<std::string> probe_nasm(const std::filesystem::path& executable);
std::optional<std::filesystem::path> resolve_compiler(const std::optional<std::string>& configured);

}  // namespace glimby::toolchain
