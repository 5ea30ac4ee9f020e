#include "emulators/launch.h"

namespace glimby::emulators {

std::expected<std::optional<std::string>, std::string> run_artifact(EmulatorProcess&, const RunRequest&) {
  return std::unexpected("run_artifact is not available in this build yet.");
}

std::expected<void, std::string> stop_emulator(EmulatorProcess&) {
  return std::unexpected("stop_emulator is not available in this build yet.");
}

}  // namespace glimby::emulators
