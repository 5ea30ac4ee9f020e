#pragma once
// Runs a test body without root's rights, so that permission rules apply to it even when
// the tests run as root.
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

namespace glimby::testing {

// The user the body runs as when the tests run as root.
inline std::optional<std::pair<uid_t, gid_t>> unprivileged_user() {
  if (::geteuid() != 0) return std::pair{::geteuid(), ::getegid()};
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) return std::nullopt;
  return std::pair{nobody->pw_uid, nobody->pw_gid};
}

// Runs `body` in a child process as the unprivileged user and answers what it returned;
// nothing when there is no such user (root, and no "nobody" in the user database).
inline std::optional<std::string> run_unprivileged(const std::function<std::string()>& body) {
  const auto user = unprivileged_user();
  if (!user) return std::nullopt;
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return "pipe failed";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_ends[0]);
    const bool dropped = ::geteuid() != 0 || (::setgid(user->second) == 0 && ::setuid(user->first) == 0);
    const std::string out = dropped ? body() : "could not drop privileges";
    [[maybe_unused]] auto written = ::write(pipe_ends[1], out.data(), out.size());
    ::_exit(0);
  }
  ::close(pipe_ends[1]);
  std::string out;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
  ::close(pipe_ends[0]);
  ::waitpid(child, nullptr, 0);
  return out;
}

}  // namespace glimby::testing
