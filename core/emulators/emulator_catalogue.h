#pragma once
// The fixed table of emulators the IDE knows: which family each serves, the executable
// names it answers to, and how it is launched. Row order matters: it is the order in
// which a run tries emulators for a family and the order of families in a scan.
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace glimby::emulators {

enum class EmulatorAdapter { Vice, Atari800, RetroVirtualMachine, Mame, XRoar, Ares, BizHawk, Direct, WinUae, FsUae, Amiberry };

struct CatalogueEntry {
  std::string_view target;  // the family served
  // The catalogue label ("VICE C64", "MAME", ...). The tool check's emulator line names
  // emulators by this label; the scan's own labels ("VICE", "Stella", ...) differ.
  std::string_view label;
  std::span<const std::string_view> executable_names;  // a trailing '*' makes a prefix
  EmulatorAdapter adapter;
};

struct CatalogueMatch {
  const CatalogueEntry* entry;
  std::filesystem::path path;
};

// All 47 rows, in order.
std::span<const CatalogueEntry> emulator_catalogue();

// The rows serving a family, in table order.
std::vector<const CatalogueEntry*> catalogue_entries_for(std::string_view family);

// The distinct families in order of first appearance (24 of them).
const std::vector<std::string>& catalogue_families();

// Trimmed, ASCII-lowercased, cut before the first '.': " C64.demo " gives "c64".
std::string target_family(std::string_view target);

// Trimmed and ASCII-lowercased, not cut: what the Amiga model lookups read.
std::string normalized_target(std::string_view target);

// Whether the path's file name (ASCII case ignored, one trailing ".exe" dropped) equals
// one of the names, or begins with a name that ends in '*'.
bool executable_name_matches(const std::filesystem::path& path, std::span<const std::string_view> names);

// One match per catalogue row whose names the file answers to, in table order; nothing
// unless the path is an existing regular file (a link to one counts).
std::vector<CatalogueMatch> match_catalogue_file(const std::filesystem::path& path);

struct MameMedia {
  std::string_view slot;
  std::optional<std::string_view> typed_command;
};

std::string_view mame_machine_for(std::string_view family);
MameMedia mame_media_for(std::string_view family);
std::string_view rvm_machine_for(std::string_view family);
std::string_view rvm_machine_description(std::string_view family);
std::string_view ares_system_for(std::string_view family);
// These two take the whole target, so they can tell amiga.1200 from amiga.
std::string_view fsuae_model_for(std::string_view target);
std::string_view amiberry_model_for(std::string_view target);

}  // namespace glimby::emulators
