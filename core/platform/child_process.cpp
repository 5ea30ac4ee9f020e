#include "platform/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

extern char** environ;

namespace glimby::platform {
namespace {

std::string system_text(int error) { return std::strerror(error); }

// A private log file with no name: O_TMPFILE where the file system has it, else a
// mkstemp file unlinked at once. Either way only this process and the child see it.
std::expected<int, std::string> open_private_log() {
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
  if (ec) folder = "/tmp";
#ifdef O_TMPFILE
  int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
#endif
  std::string name = (folder / "glimbystudio-log-XXXXXX").string();
  fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return std::unexpected(system_text(errno));
  ::unlink(name.c_str());
  return fd;
}

int decode_status(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Reads the whole file with pread: the child shares the file offset of this descriptor,
// so moving it would make the child write over its own output.
std::string read_all(int fd) {
  std::string text;
  if (fd < 0) return text;
  char buffer[65536];
  off_t offset = 0;
  for (;;) {
    ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
    offset += n;
  }
  return text;
}

struct SpawnGuard {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  bool actions_ready = false;
  bool attributes_ready = false;
  ~SpawnGuard() {
    if (actions_ready) posix_spawn_file_actions_destroy(&actions);
    if (attributes_ready) posix_spawnattr_destroy(&attributes);
  }
};

}  // namespace

std::expected<ChildProcess, std::string> ChildProcess::start(const std::filesystem::path& program,
                                                             const std::vector<std::string>& arguments,
                                                             const std::optional<std::filesystem::path>& working_folder) {
  ChildProcess child;
  auto out = open_private_log();
  if (!out) return std::unexpected(out.error());
  child.stdout_fd_ = *out;
  auto err = open_private_log();
  if (!err) return std::unexpected(err.error());
  child.stderr_fd_ = *err;

  SpawnGuard guard;
  int rc = posix_spawn_file_actions_init(&guard.actions);
  if (rc != 0) return std::unexpected(system_text(rc));
  guard.actions_ready = true;
  rc = posix_spawnattr_init(&guard.attributes);
  if (rc != 0) return std::unexpected(system_text(rc));
  guard.attributes_ready = true;

  posix_spawn_file_actions_addopen(&guard.actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&guard.actions, child.stdout_fd_, 1);
  posix_spawn_file_actions_adddup2(&guard.actions, child.stderr_fd_, 2);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  // Descriptors the IDE (or a test runner) holds without close-on-exec stay out.
  posix_spawn_file_actions_addclosefrom_np(&guard.actions, 3);
#endif
  if (working_folder) {
    rc = posix_spawn_file_actions_addchdir_np(&guard.actions, working_folder->c_str());
    if (rc != 0) return std::unexpected(system_text(rc));
  }

  // Default dispositions and an empty mask: the IDE may ignore SIGPIPE or block signals
  // for its own threads, and the child must not inherit that. Its own process group
  // keeps a terminal's Ctrl-C on the IDE away from it.
  sigset_t all_signals;
  sigfillset(&all_signals);
  sigset_t no_signals;
  sigemptyset(&no_signals);
  posix_spawnattr_setsigdefault(&guard.attributes, &all_signals);
  posix_spawnattr_setsigmask(&guard.attributes, &no_signals);
  posix_spawnattr_setpgroup(&guard.attributes, 0);
  posix_spawnattr_setflags(&guard.attributes,
                           POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

  std::vector<std::string> storage;
  storage.reserve(arguments.size() + 1);
  storage.push_back(program.string());
  for (const auto& argument : arguments) storage.push_back(argument);
  std::vector<char*> argv;
  for (auto& text : storage) argv.push_back(text.data());
  argv.push_back(nullptr);

  pid_t pid = -1;
  rc = posix_spawn(&pid, program.c_str(), &guard.actions, &guard.attributes, argv.data(), environ);
  if (rc != 0) return std::unexpected(system_text(rc));
  child.pid_ = pid;
  return child;
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      reaped_(std::exchange(other.reaped_, false)),
      exit_code_(other.exit_code_),
      stdout_fd_(std::exchange(other.stdout_fd_, -1)),
      stderr_fd_(std::exchange(other.stderr_fd_, -1)) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
  if (this != &other) {
    release();
    pid_ = std::exchange(other.pid_, -1);
    reaped_ = std::exchange(other.reaped_, false);
    exit_code_ = other.exit_code_;
    stdout_fd_ = std::exchange(other.stdout_fd_, -1);
    stderr_fd_ = std::exchange(other.stderr_fd_, -1);
  }
  return *this;
}

ChildProcess::~ChildProcess() { release(); }

void ChildProcess::release() noexcept {
  if (pid_ > 0 && !reaped_) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) reaped_ = true;
  }
  if (stdout_fd_ >= 0) ::close(stdout_fd_);
  if (stderr_fd_ >= 0) ::close(stderr_fd_);
  stdout_fd_ = stderr_fd_ = -1;
  pid_ = -1;
}

std::expected<std::optional<int>, std::string> ChildProcess::try_wait() {
  if (pid_ <= 0) return std::unexpected(std::string("no child process"));
  if (reaped_) return exit_code_;
  int status = 0;
  for (;;) {
    pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == 0) return std::optional<int>();
    if (r == pid_) {
      reaped_ = true;
      exit_code_ = decode_status(status);
      return exit_code_;
    }
    if (errno == EINTR) continue;
    return std::unexpected(system_text(errno));
  }
}

std::expected<int, std::string> ChildProcess::wait() {
  if (pid_ <= 0) return std::unexpected(std::string("no child process"));
  if (reaped_) return exit_code_;
  int status = 0;
  for (;;) {
    pid_t r = ::waitpid(pid_, &status, 0);
    if (r == pid_) {
      reaped_ = true;
      exit_code_ = decode_status(status);
      return exit_code_;
    }
    if (r < 0 && errno == EINTR) continue;
    return std::unexpected(system_text(errno));
  }
}

std::expected<void, std::string> ChildProcess::terminate(std::chrono::milliseconds grace) {
  if (pid_ <= 0) return std::unexpected(std::string("no child process"));
  if (reaped_) return {};
  auto state = try_wait();
  if (!state) return std::unexpected(state.error());
  if (*state) return {};

  // The group first (helpers the child started), the child alone if the group is gone.
  // Signalling an exited but unreaped child succeeds, so "already exited" is no error.
  auto signal_child = [this](int signal) -> std::expected<void, std::string> {
    if (::kill(-pid_, signal) == 0) return {};
    if (::kill(pid_, signal) == 0) return {};
    return std::unexpected(system_text(errno));
  };
  if (auto sent = signal_child(SIGTERM); !sent) return sent;

  auto deadline = std::chrono::steady_clock::now() + grace;
  for (;;) {
    auto polled = try_wait();
    if (!polled) return std::unexpected(polled.error());
    if (*polled) break;
    if (std::chrono::steady_clock::now() >= deadline) {
      // It ignored SIGTERM: nothing can ignore SIGKILL.
      if (auto sent = signal_child(SIGKILL); !sent) return sent;
      auto waited = wait();
      if (!waited) return std::unexpected(waited.error());
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Helpers left in the group would keep the emulator's window or sound alive.
  ::kill(-pid_, SIGKILL);
  return {};
}

std::string ChildProcess::standard_output() const { return read_all(stdout_fd_); }

std::string ChildProcess::standard_error() const { return read_all(stderr_fd_); }

}  // namespace glimby::platform
