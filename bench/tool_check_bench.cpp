// check_tools with 20 folders on PATH: stand-in compiler and VASM builds in some of them,
// Debian's NASM in /usr/bin at the end, the rest filled with unrelated files. Reports the
// median time of one call (each call probes every tool afresh).
// Usage: tool_check_bench [rounds]   (default 15)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "toolchain/tool_check.h"

namespace fs = std::filesystem;

namespace {

// Takes the values by copy, so the sort leaves the caller's order alone. An even count averages
// the two middle values: with 4 values, those at indices 1 and 2. The list must not be empty,
// which main ensures by running at least one round.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Writes a shell script that prints the given line whatever arguments it receives. The line sits
// between single quotes in the script, so it must not contain one itself. Without the execute
// permission set at the end, the script could not be started.
void tool(const fs::path& path, const std::string& line) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "#!/bin/sh\necho '" << line << "'\n";
  fs::permissions(path, fs::perms::owner_all);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  // The process id keeps two benchmarks running at once out of each other's folders.
  const auto root = fs::temp_directory_path() / ("glimby-tool-check-bench-" + std::to_string(::getpid()));
  fs::remove_all(root);
  std::string path;
  // Nineteen folders here and /usr/bin after them make the 20. Each entry ends in a colon, so the
  // last folder can be appended directly.
  for (int i = 0; i < 19; ++i) {
    const auto folder = root / ("path" + std::to_string(i));
    fs::create_directories(folder);
    for (int f = 0; f < 50; ++f) std::ofstream(folder / ("other-tool-" + std::to_string(f))) << "x";
    path += folder.string() + ":";
  }
  path += "/usr/bin";
  // The same name appears in two folders with different versions; path3 comes before path11 on
  // PATH, so 1.4.2 is the first match in search order.
  tool(root / "path3" / "glimbybasic", "glimbyBASIC 1.4.2 (x64)");
  tool(root / "path11" / "glimbybasic", "glimbyBASIC 1.3.0 (x64)");
  tool(root / "path5" / "vasm6502_oldstyle", "vasm 2.0f (c) in 2002-2025");
  tool(root / "path7" / "vasmz80_oldstyle", "vasm 2.0f (c) in 2002-2025");
  tool(root / "path9" / "vasmm68k_mot", "vasm 1.9f");
  ::setenv("PATH", path.c_str(), 1);
  ::setenv("XDG_DOCUMENTS_DIR", (root / "docs").c_str(), 1);  // no installations

  glimby::toolchain::ToolSettings settings;
  // This folder is never created, so it holds no emulators.
  settings.emulator_paths = {(root / "emulators").string()};
  std::vector<double> ms;
  std::vector<glimby::toolchain::ToolStatus> lines;
  for (int i = 0; i < rounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    auto answer = glimby::toolchain::check_tools(settings);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    // Keeps the answer of the last successful round for the table below.
    if (answer) lines = *answer;
  }
  for (const auto& line : lines) std::printf("%-10s %-8s %s\n", line.id.c_str(), line.status.c_str(), line.message.c_str());
  std::printf("check_tools with 20 PATH folders: median %.2f ms, min %.2f ms over %d rounds\n", median(ms),
              *std::min_element(ms.begin(), ms.end()), rounds);
  fs::remove_all(root);
  return 0;
}
