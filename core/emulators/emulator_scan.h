#pragma once
// Finding the catalogue's emulators on this machine, family by family.
#include <atomic>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "emulators/emulator_catalogue.h"
#include "toolchain/tool_settings.h"

namespace glimby::emulators {

struct FoundEmulator {
  std::string id;
  std::string label;
  std::string path;
};

struct FamilyScan {
  std::string family;
  std::vector<FoundEmulator> emulators;
};

struct ScanAnswer {
  std::vector<FamilyScan> scans;
  bool cancelled = false;
};

// Never fails: unreadable folders and missing paths are skipped. A cancel stops the walk
// within one directory entry, and the families found so far are still answered.
std::expected<ScanAnswer, std::string> scan_emulators(const toolchain::ToolSettings& settings);

// Sets the process-wide cancel flag that a running scan polls.
void cancel_emulator_scan();

// Every catalogue match in the configured emulator folders or executables (or the
// default roots when none is configured), in the order found, ignoring the cancel flag:
// one entry per match, so one MAME executable gives twelve. `label` is the catalogue
// label ("VICE C64", "MAME", ...), which is what the tool check's emulator line sorts
// by and names; `id` and `path` are the executable's path as text.
std::vector<FoundEmulator> find_emulator_matches(const std::vector<std::string>& emulator_paths);

// The folders (or single files) a search starts from. With nothing configured, the
// usual program folders of this machine that exist. Repeats are dropped.
std::vector<std::filesystem::path> search_roots(const std::vector<std::string>& configured);

// Collects the catalogue matches in `folder` and up to four folder levels below it
// (the root is depth 0). Links to folders are never followed; a link to a file counts
// as the file. A null `cancel` never stops.
void walk_for_emulators(const std::filesystem::path& folder, int depth, std::vector<CatalogueMatch>& matches,
                        const std::atomic<bool>* cancel = nullptr);

// The label a scan shows for an executable found for a family ("VICE", "Stella",
// "MAME", or the file name as it is on disk).
std::string scan_label(std::string_view family, const std::filesystem::path& path);

// Path identity component by component: "/opt/x/" and "/opt//x" are the same folder.
bool same_path(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace glimby::emulators
