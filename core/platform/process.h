#pragma once
// Running outside programs (compiler, assemblers, probes) and facts about this process.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace glimby::platform {

struct ProcessResult {
  // The exit status; a child ended by a signal reports 128 plus the signal number.
  int exit_code = 0;
  std::string stdout_text;  // converted lossily to UTF-8
  std::string stderr_text;  // converted lossily to UTF-8
};

// Runs `program` (no PATH search, no shell) with `arguments` as separate argv entries,
// in `working_folder` when given, with empty standard input, and waits for it to exit.
// Both output pipes are drained together, so a child writing megabytes on either one
// never blocks. A program that cannot be started gives the system's error text.
std::expected<ProcessResult, std::string> run_process(const std::filesystem::path& program,
                                                      const std::vector<std::string>& arguments,
                                                      const std::optional<std::filesystem::path>& working_folder =
                                                          std::nullopt);

// The decimal id of this process.
long current_process_id();

// True while a process with this id exists (it may belong to another user).
bool process_is_running(long pid);

// When the process with this id started, in ms since 1970, when the system tells it. Told
// apart from the file times it is compared with by more than a clock tick only.
std::optional<std::int64_t> process_start_time_ms(long pid);

// The folder of the running executable, when the system tells it.
std::optional<std::filesystem::path> executable_folder();

// The entries of the PATH environment variable, in order (empty entries dropped).
std::vector<std::filesystem::path> path_folders();

}  // namespace glimby::platform
