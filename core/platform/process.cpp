/*
 * Starts a child with posix_spawn, collects its output through two pipes and turns its wait status
 * into a ProcessResult; the other functions look up facts about processes and the environment. In
 * run_process the order matters: make the pipes, spawn, close the parent's write ends, drain to
 * end of file, then wait. Waiting before draining could hang both sides, with the child blocked on
 * a full pipe. A failed start gives an error text, while a child that ran and failed still gives a
 * result.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/text.h"

extern char** environ;

namespace glimby::platform {
namespace {

std::string system_error_text(int error) { return std::error_code(error, std::generic_category()).message(); }

// Closes a descriptor once, on every path out of run_process.
struct Fd {
  int fd = -1;
  Fd() = default;
  // Two copies would close the same number twice, and by then it may belong to another file.
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { reset(); }
  void reset() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

// Close-on-exec keeps these descriptors out of the new program, which gets only the duplicates
// placed at 1 and 2.
bool make_pipe(Fd& read_end, Fd& write_end) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return false;
  read_end.fd = ends[0];
  write_end.fd = ends[1];
  return true;
}

struct SpawnActions {
  posix_spawn_file_actions_t actions;
  SpawnActions() { posix_spawn_file_actions_init(&actions); }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions); }
};

struct SpawnAttributes {
  posix_spawnattr_t attributes;
  SpawnAttributes() { posix_spawnattr_init(&attributes); }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes); }
};

// Reads both pipes until both reach end of file, whichever has data first.
void drain(Fd& out, Fd& err, std::string& out_bytes, std::string& err_bytes) {
  std::array<char, 65536> buffer;
  while (out.fd >= 0 || err.fd >= 0) {
    pollfd fds[2];
    nfds_t count = 0;
    Fd* owners[2];
    std::string* sinks[2];
    // A closed pipe drops out of the set, so the other may move to slot 0; owners and sinks record
    // which pipe each slot stands for.
    if (out.fd >= 0) {
      fds[count] = {out.fd, POLLIN, 0};
      owners[count] = &out;
      sinks[count++] = &out_bytes;
    }
    if (err.fd >= 0) {
      fds[count] = {err.fd, POLLIN, 0};
      owners[count] = &err;
      sinks[count++] = &err_bytes;
    }
    if (::poll(fds, count, -1) < 0) {
      if (errno == EINTR) continue;
      // With the read ends closed, a child still writing gets SIGPIPE or EPIPE rather than
      // blocking, so the wait that follows is not held up by a full pipe.
      out.reset();
      err.reset();
      return;
    }
    for (nfds_t i = 0; i < count; ++i) {
      // A hang-up also sets revents, and the read then returns any bytes left before it returns 0.
      if (fds[i].revents == 0) continue;
      const ssize_t n = ::read(fds[i].fd, buffer.data(), buffer.size());
      if (n > 0) {
        sinks[i]->append(buffer.data(), static_cast<std::size_t>(n));
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        owners[i]->reset();
      }
    }
  }
}

}  // namespace

std::expected<ProcessResult, std::string> run_process(const std::filesystem::path& program,
                                                      const std::vector<std::string>& arguments,
                                                      const std::optional<std::filesystem::path>& working_folder) {
  Fd out_read, out_write, err_read, err_write;
  if (!make_pipe(out_read, out_write) || !make_pipe(err_read, err_write)) return std::unexpected(system_error_text(errno));

  SpawnActions actions;
  posix_spawn_file_actions_addopen(&actions.actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions.actions, out_write.fd, 1);
  posix_spawn_file_actions_adddup2(&actions.actions, err_write.fd, 2);
  if (working_folder && !working_folder->empty()) {
    // Changes folder in the child only. A relative `program` is looked up from there, since exec
    // follows the file actions.
    posix_spawn_file_actions_addchdir_np(&actions.actions, working_folder->c_str());
  }

  // The child starts with default signal handling and an empty mask, whatever this
  // process (or a test harness) has set up.
  SpawnAttributes attributes;
  sigset_t defaults, empty;
  sigemptyset(&empty);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  posix_spawnattr_setsigdefault(&attributes.attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes.attributes, &empty);
  // The signal set and the mask have no effect unless these flags are set.
  posix_spawnattr_setflags(&attributes.attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::vector<std::string> owned;
  owned.reserve(arguments.size() + 1);
  owned.push_back(program.native());
  owned.insert(owned.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // argv points into the strings of `owned`, which must therefore be complete here and stay
  // unchanged until the spawn.
  for (auto& argument : owned) argv.push_back(argument.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, program.c_str(), &actions.actions, &attributes.attributes, argv.data(), environ);
  // posix_spawn returns the error number instead of setting errno.
  if (spawned != 0) return std::unexpected(system_error_text(spawned));
  // While this process holds a write end, its pipe never reaches end of file and drain would not
  // return.
  out_write.reset();
  err_write.reset();

  std::string out_bytes, err_bytes;
  drain(out_read, err_read, out_bytes, err_bytes);

  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return std::unexpected(system_error_text(errno));
  }
  ProcessResult result;
  if (WIFEXITED(status)) {
    result.exit_code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    // A child killed by SIGKILL (9) gives 137, the same as one that exits with 137 itself.
    result.exit_code = 128 + WTERMSIG(status);
  } else {
    result.exit_code = -1;
  }
  result.stdout_text = lossy_utf8(out_bytes);
  result.stderr_text = lossy_utf8(err_bytes);
  return result;
}

long current_process_id() { return static_cast<long>(::getpid()); }

bool process_is_running(long pid) {
  if (pid <= 0) return false;
  // Signal 0 delivers nothing and only checks the target; EPERM means it exists under another
  // user. Ids of 0 and below are refused above because kill takes them as process groups.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

std::optional<std::int64_t> process_start_time_ms(long pid) {
  if (pid <= 0) return std::nullopt;
  // /proc/{pid}/stat: field 22 is the start in clock ticks after boot; the name in field
  // 2 may hold spaces and parentheses, so fields are counted from its last ')'.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  const std::string line((std::istreambuf_iterator<char>(stat)), {});
  const auto name_end = line.rfind(')');
  if (name_end == std::string::npos) return std::nullopt;
  std::istringstream fields(line.substr(name_end + 1));
  std::string field;
  // The first field after the name is number 3, so the loop ends with field 22 in `field`.
  for (int number = 3; number <= 22; ++number) {
    if (!(fields >> field)) return std::nullopt;
  }
  long long ticks = 0;
  if (std::from_chars(field.data(), field.data() + field.size(), ticks).ec != std::errc{}) return std::nullopt;

  std::ifstream system_stat("/proc/stat");
  long long boot_seconds = -1;
  for (std::string key; system_stat >> key;) {
    if (key == "btime") {
      system_stat >> boot_seconds;
      break;
    }
  }
  const long ticks_per_second = ::sysconf(_SC_CLK_TCK);
  if (boot_seconds < 0 || ticks_per_second <= 0) return std::nullopt;
  // Multiplying before dividing keeps the part of a second: boot at 1700000000 s and 12345 ticks
  // at 100 per second give 1700000123450.
  return boot_seconds * 1000 + ticks * 1000 / ticks_per_second;
}

std::optional<std::filesystem::path> executable_folder() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || !exe.has_parent_path()) return std::nullopt;
  return exe.parent_path();
}

std::vector<std::filesystem::path> path_folders() {
  std::vector<std::filesystem::path> folders;
  const char* value = std::getenv("PATH");
  if (value == nullptr) return folders;
  std::string_view rest(value);
  while (true) {
    const auto colon = rest.find(':');
    // For the last entry `colon` is npos, so substr takes all that remains. "/bin::/usr/bin" gives
    // /bin and /usr/bin.
    const auto entry = rest.substr(0, colon);
    if (!entry.empty()) folders.emplace_back(std::string(entry));
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return folders;
}

}  // namespace glimby::platform
