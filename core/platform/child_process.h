#pragma once
// A child process that runs alongside the IDE (an emulator, a test's X server) and may
// outlive it. Its standard output and standard error go to two private, already
// unlinked temporary files rather than pipes: a child that logs a lot can never fill a
// pipe nobody reads and freeze, and it can never die of SIGPIPE once the IDE is gone.
// The files vanish when the last of the child and this object lets go of them. While
// this object holds them, only the last `kept_output_bytes` of each stay on disk and are
// read back: an emulator that logs for hours must not fill the disk or the memory.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace glimby::platform {

class ChildProcess {
 public:
  static constexpr std::uint64_t kept_output_bytes = 1u << 20;

  // Starts `program` (no PATH search, no shell) with `arguments` as separate argv
  // entries, in `working_folder` when given, with /dev/null as standard input and no
  // other inherited descriptors. The child gets default signal dispositions and its own
  // process group, so terminating it also ends helpers it started. The error is the
  // system's text, such as "No such file or directory".
  static std::expected<ChildProcess, std::string> start(const std::filesystem::path& program,
                                                        const std::vector<std::string>& arguments,
                                                        const std::optional<std::filesystem::path>& working_folder =
                                                            std::nullopt);

  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&& other) noexcept;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  // Lets go of the log files and reaps the child when it has already exited. A child
  // that is still running is left running: emulators outlive the IDE.
  ~ChildProcess();

  pid_t id() const { return pid_; }

  // The exit status when the child has exited (reaping it), nothing while it runs.
  // A child ended by a signal reports 128 plus the signal number.
  std::expected<std::optional<int>, std::string> try_wait();

  // Waits for the child to exit and reaps it.
  std::expected<int, std::string> wait();

  // Asks the child (and its process group) to end with SIGTERM, waits up to `grace`,
  // then sends SIGKILL, and reaps it either way. A child that has already exited is
  // simply reaped. Errors are the system's text.
  std::expected<void, std::string> terminate(std::chrono::milliseconds grace = std::chrono::milliseconds(2000));

  // The last `kept_output_bytes` (or fewer) the child has written so far to each
  // stream, as raw bytes.
  std::string standard_output() const;
  std::string standard_error() const;

  // Bytes of the two log files still stored on disk.
  std::uint64_t stored_output_bytes() const;

 private:
  ChildProcess() = default;
  void release() noexcept;

  pid_t pid_ = -1;
  bool reaped_ = false;
  int exit_code_ = 0;
  int stdout_fd_ = -1;
  int stderr_fd_ = -1;
};

}  // namespace glimby::platform
