/*
 * Picks an assembler from the part of the target id before its first dot and refuses one older
 * than major version 2. assembler_for_target asks is_nasm_family first and only then vasm_cpu_for,
 * resolves that tool through the caller's lookup and probes its version. Each failure comes back
 * as a message that names the tool concerned.
 */
#include "build/assembler.h"

#include <algorithm>
#include <array>

#include "platform/text.h"

namespace fs = std::filesystem;

namespace glimby::build {
namespace {

constexpr std::array<std::string_view, 6> nasm_families = {"dos16", "h120", "pcjr", "tandy1000", "linux64", "win64"};

struct CpuFamilies {
  std::string_view cpu;
  std::array<std::string_view, 16> families;
};

// Rows with fewer than 16 names are padded with empty views, which vasm_cpu_for has to keep from
// matching.
constexpr std::array<CpuFamilies, 5> vasm_families = {{
    {"vasmz80_oldstyle",
     {"msx", "sms", "gamegear", "gameboy", "colecovision", "colecoadam", "zx81", "zxspectrum", "amstradcpc", "nabu",
      "trs80", "pacman", "aquarius", "tandy100", "sorcerer", "astrocade"}},
    {"vasm6809_oldstyle", {"coco", "dragon", "vectrex"}},
    {"vasm6800_oldstyle", {"mc10"}},
    {"vasmm68k_mot", {"amiga", "atarist", "genesis", "jaguar", "mac", "ql"}},
    {"vasmarm_std", {"gba", "archimedes"}},
}};

}  // namespace

std::string target_family(std::string_view target) {
  const auto lower = toolchain::ascii_lower(toolchain::trim(target));
  // Without a dot, find returns npos and substr keeps the whole id.
  return lower.substr(0, lower.find('.'));
}

bool is_nasm_family(std::string_view family) {
  return std::find(nasm_families.begin(), nasm_families.end(), family) != nasm_families.end();
}

std::string_view vasm_cpu_for(std::string_view family) {
  // An empty family would equal the padding of the vasm6809_oldstyle row and pick that CPU; the
  // guard sends it to the 6502 default.
  if (!family.empty()) {
    for (const auto& entry : vasm_families) {
      if (std::find(entry.families.begin(), entry.families.end(), family) != entry.families.end()) return entry.cpu;
    }
  }
  return "vasm6502_oldstyle";
}

std::expected<fs::path, std::string> assembler_for_target(std::string_view target,
                                                          const std::optional<std::string>& vasm_setting,
                                                          const std::optional<std::string>& nasm_setting,
                                                          const std::optional<fs::path>& compiler,
                                                          toolchain::ToolLookup& lookup) {
  const auto family = target_family(target);
  if (is_nasm_family(family)) {
    const auto nasm = lookup.resolve_nasm(nasm_setting, compiler);
    if (!nasm) {
      return std::unexpected("NASM was not found. The " + std::string(target) +
                             " target builds with it; install NASM or choose it in Toolchain settings.");
    }
    const auto line = lookup.probe_nasm(*nasm);
    const auto version = line ? toolchain::parse_version(*line, "version") : std::nullopt;
    // A probe without an answer, or a line without a readable version, is refused like an old one;
    // the message quotes the line if there was one.
    if (version && version->major >= 2) return *nasm;
    return std::unexpected("NASM 2.x is required, but " + platform::path_to_text(*nasm) + " reported " +
                           line.value_or("an unknown version") + ".");
  }

  // No target is rejected here: c64 is in neither table and so takes vasm6502_oldstyle, and a
  // misspelt id does the same.
  const auto cpu = vasm_cpu_for(family);
  const auto vasm = lookup.resolve_vasm_build(cpu, vasm_setting, compiler);
  if (!vasm) {
    return std::unexpected(std::string(cpu) + " was not found. The " + std::string(target) +
                           " target assembles with it; install VASM 2.x or choose it in Toolchain settings.");
  }
  const auto line = lookup.probe_version(*vasm);
  const auto version = line ? toolchain::parse_version(*line, "vasm") : std::nullopt;
  if (version && version->major >= 2) return *vasm;
  return std::unexpected("VASM 2.x is required, but " + platform::path_to_text(*vasm) + " reported " +
                         line.value_or("an unknown version") + ".");
}

}  // namespace glimby::build
