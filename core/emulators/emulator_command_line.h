#pragma once
// The command line each emulator needs to run a build, and the start itself.
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "emulators/emulator_catalogue.h"
#include "platform/child_process.h"

namespace glimby::emulators {

struct MameLaunch {
  std::optional<std::filesystem::path> rom_folder;
  std::optional<std::filesystem::path> autoboot_script;
};

struct EmulatorCommand {
  std::vector<std::string> arguments;
  std::optional<std::filesystem::path> working_folder;  // MAME runs in its own folder
};

// The arguments for `emulator` (chosen with `adapter`) to run `artifact` for `target`
// (the run request's target, not reduced). Name rules (a7800, EMU7800, microM8,
// linapple*) come before the adapter.
EmulatorCommand emulator_command(const std::filesystem::path& emulator, EmulatorAdapter adapter,
                                 std::string_view target, const std::filesystem::path& artifact,
                                 const MameLaunch& mame = {});

// The Amiga disk image for a build: the .adf itself, or an .adf beside the executable.
std::optional<std::filesystem::path> amiga_disk_image_for(const std::filesystem::path& artifact);

// The artifact's extension without the dot, ASCII-lowercased; empty when it has none.
std::string artifact_extension(const std::filesystem::path& artifact);

// Starts the emulator with its output captured. The error reads
// "Could not start {emulator path}: {system error text}".
std::expected<platform::ChildProcess, std::string> spawn_emulator(const std::filesystem::path& emulator,
                                                                  EmulatorAdapter adapter, std::string_view target,
                                                                  const std::filesystem::path& artifact,
                                                                  const MameLaunch& mame = {});

}  // namespace glimby::emulators
