#include "emulators/emulator_scan.h"

namespace glimby::emulators {

std::expected<ScanAnswer, std::string> scan_emulators(const toolchain::ToolSettings&) {
  return std::unexpected("scan_emulators is not available in this build yet.");
}

void cancel_emulator_scan() {}

std::vector<FoundEmulator> find_emulator_matches(const std::vector<std::string>&) { return {}; }

}  // namespace glimby::emulators
