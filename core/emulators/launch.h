#pragma once
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "emulators/emulator_process.h"

namespace glimby::emulators {

struct RunRequest {
  std::string target;
  std::string artifact_path;
  std::optional<std::string> emulator_path;
  std::optional<std::string> mame_roms_path;
  std::vector<std::string> emulator_paths;  // optional on the wire, empty when absent
};

// Starts the artifact in the emulator for its target, replacing the running one.
// Answers a note for the user, or nothing.
std::expected<std::optional<std::string>, std::string> run_artifact(EmulatorProcess& state, const RunRequest& request);

std::expected<void, std::string> stop_emulator(EmulatorProcess& state);

}  // namespace glimby::emulators
