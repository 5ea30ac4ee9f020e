#include "platform/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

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

// Holds the log files of every ChildProcess and, a few times a second while there are
// any, frees the disk space of all but their last `kept_output_bytes`. Punching holes
// leaves the file's size and the shared write offset alone, so the child never notices.
class LogTrimmer {
 public:
  static LogTrimmer& instance() {
    // Never destroyed: its thread sleeps on it until the process ends.
    static LogTrimmer* trimmer = new LogTrimmer;
    return *trimmer;
  }

  void add(int fd) {
    std::lock_guard lock(mutex_);
    logs_.push_back({fd, 0});
    if (!started_) {
      started_ = true;
      std::thread([this] { run(); }).detach();
    }
    wake_.notify_one();
  }

  // Before the descriptor is closed, so that its number is never trimmed once reused.
  void remove(int fd) {
    std::lock_guard lock(mutex_);
    std::erase_if(logs_, [fd](const Log& log) { return log.fd == fd; });
  }

  // The last kept bytes, read with pread: the child shares the file offset of this
  // descriptor, so moving it would make the child write over its own output. The lock
  // keeps a trim from freeing what is being read.
  std::string read_tail(int fd) {
    std::string text;
    if (fd < 0) return text;
    std::lock_guard lock(mutex_);
    struct stat info {};
    if (::fstat(fd, &info) != 0) return text;
    const auto size = static_cast<std::uint64_t>(info.st_size);
    auto offset = static_cast<off_t>(size > ChildProcess::kept_output_bytes ? size - ChildProcess::kept_output_bytes : 0);
    const auto end = static_cast<off_t>(size);
    char buffer[65536];
    while (offset < end) {
      const auto wanted = std::min<std::size_t>(sizeof buffer, static_cast<std::size_t>(end - offset));
      const ssize_t n = ::pread(fd, buffer, wanted, offset);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
      offset += n;
    }
    return text;
  }

 private:
  struct Log {
    int fd;
    off_t freed;  // bytes from the start already punched out
  };

  void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return !logs_.empty(); });
      for (Log& log : logs_) trim(log);
      wake_.wait_for(lock, std::chrono::milliseconds(250));
    }
  }

  static void trim(Log& log) {
    struct stat info {};
    if (::fstat(log.fd, &info) != 0) return;
    constexpr off_t block = 1 << 16;
    const off_t kept = static_cast<off_t>(ChildProcess::kept_output_bytes);
    if (info.st_size <= kept + block) return;
    const off_t keep_from = (info.st_size - kept) / block * block;
    if (keep_from <= log.freed) return;
    if (::fallocate(log.fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, log.freed, keep_from - log.freed) == 0) {
      log.freed = keep_from;
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Log> logs_;
  bool started_ = false;
};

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
  LogTrimmer::instance().add(child.stdout_fd_);
  LogTrimmer::instance().add(child.stderr_fd_);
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
  for (const int fd : {stdout_fd_, stderr_fd_}) {
    if (fd < 0) continue;
    LogTrimmer::instance().remove(fd);
    ::close(fd);
  }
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

std::string ChildProcess::standard_output() const { return LogTrimmer::instance().read_tail(stdout_fd_); }

std::string ChildProcess::standard_error() const { return LogTrimmer::instance().read_tail(stderr_fd_); }

std::uint64_t ChildProcess::stored_output_bytes() const {
  std::uint64_t total = 0;
  for (const int fd : {stdout_fd_, stderr_fd_}) {
    struct stat info {};
    if (fd >= 0 && ::fstat(fd, &info) == 0) total += static_cast<std::uint64_t>(info.st_blocks) * 512;
  }
  return total;
}

}  // namespace glimby::platform
