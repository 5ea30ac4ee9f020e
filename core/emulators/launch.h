#pragma once
// Running a build in its emulator, and the one emulator the IDE keeps running.
#include <chrono>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "emulators/emulator_catalogue.h"
#include "emulators/emulator_process.h"

namespace glimby::emulators {

struct RunRequest {
  std::string target;
  std::string artifact_path;
  std::optional<std::string> emulator_path;
  std::optional<std::string> mame_roms_path;
  std::vector<std::string> emulator_paths;  // optional on the wire, empty when absent
};

// How long a new emulator is watched for an early exit, how often it is polled, and how
// long a terminated emulator gets before it is killed.
struct Supervision {
  std::chrono::milliseconds watch{1200};
  std::chrono::milliseconds poll{40};
  std::chrono::milliseconds grace{2000};
};

// Starts the artifact in the emulator for its target, replacing the running one.
// Answers a note for the user, or nothing.
std::expected<std::optional<std::string>, std::string> run_artifact(EmulatorProcess& state, const RunRequest& request);
std::expected<std::optional<std::string>, std::string> run_artifact(EmulatorProcess& state, const RunRequest& request,
                                                                    const Supervision& supervision);

std::expected<void, std::string> stop_emulator(EmulatorProcess& state);
std::expected<void, std::string> stop_emulator(EmulatorProcess& state, const Supervision& supervision);

struct ResolvedEmulator {
  std::filesystem::path path;
  EmulatorAdapter adapter;
};

// The user's chosen emulator when it belongs to the family, else the first hit of the
// family's rows (in table order) over the search roots.
std::optional<ResolvedEmulator> resolve_emulator(const std::vector<const CatalogueEntry*>& entries,
                                                 const std::optional<std::string>& emulator_path,
                                                 const std::vector<std::string>& emulator_paths);

// The first executable answering to `names` at `path` or up to four folders below it.
std::optional<std::filesystem::path> find_executable(const std::filesystem::path& path,
                                                     std::span<const std::string_view> names, int depth = 0);

// Watches a freshly started emulator; when it exits within the watch, the sentence that
// explains why, with its last output lines. Nothing while it keeps running.
std::optional<std::string> diagnose_early_exit(platform::ChildProcess& child, const std::filesystem::path& emulator,
                                               EmulatorAdapter adapter, const Supervision& supervision = {});

// The explanation for an emulator that exited with `code` and printed these streams.
std::string explain_early_exit(const std::filesystem::path& emulator, EmulatorAdapter adapter, int code,
                               std::string_view standard_error, std::string_view standard_output);

}  // namespace glimby::emulators
