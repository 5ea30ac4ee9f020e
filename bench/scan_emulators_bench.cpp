// scan_emulators over the default roots against `find` over the same roots and depth
// (entries up to five levels below a root, links not followed), as a ratio of medians.
// Usage: scan_emulators_bench [rounds]   (default 15; each round runs both once)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "emulators/emulator_scan.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// find ROOTS -maxdepth 5 > /dev/null; milliseconds, or a negative value on failure.
double time_find(const std::vector<std::string>& roots) {
  std::vector<std::string> args{"find"};
  args.insert(args.end(), roots.begin(), roots.end());
  args.insert(args.end(), {"-maxdepth", "5"});
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  auto start = Clock::now();
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, "find", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  std::vector<std::string> roots;
  for (const auto& root : glimby::emulators::search_roots({})) roots.push_back(root.string());
  std::printf("roots:");
  for (const auto& root : roots) std::printf(" %s", root.c_str());
  std::printf("\n");

  glimby::toolchain::ToolSettings settings;  // no emulator folders: the default roots
  std::vector<double> scan_ms;
  std::vector<double> find_ms;
  size_t families = 0;
  // One untimed round of each warms the directory cache for both alike.
  (void)glimby::emulators::scan_emulators(settings);
  (void)time_find(roots);
  for (int i = 0; i < rounds; ++i) {
    auto start = Clock::now();
    auto answer = glimby::emulators::scan_emulators(settings);
    scan_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    families = answer ? answer->scans.size() : 0;
    double f = time_find(roots);
    if (f < 0) {
      std::fprintf(stderr, "find could not be started\n");
      return 1;
    }
    find_ms.push_back(f);
  }
  double scan = median(scan_ms);
  double find = median(find_ms);
  std::printf("rounds: %d, families found: %zu\n", rounds, families);
  std::printf("scan_emulators median: %.2f ms\n", scan);
  std::printf("find -maxdepth 5 median: %.2f ms\n", find);
  std::printf("ratio scan/find: %.2f (target: at most 1.00)\n", scan / find);
  return 0;
}
