#pragma once
#include <expected>
#include <string>
#include <vector>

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

std::expected<ScanAnswer, std::string> scan_emulators(const toolchain::ToolSettings& settings);

// Sets the process-wide cancel flag that a running scan polls.
void cancel_emulator_scan();

// Every catalogue match in the configured emulator folders or executables (or the
// default roots when none is configured), in the order found, ignoring the cancel flag.
// The tool check's emulator line is built from this.
std::vector<FoundEmulator> find_emulator_matches(const std::vector<std::string>& emulator_paths);

}  // namespace glimby::emulators
