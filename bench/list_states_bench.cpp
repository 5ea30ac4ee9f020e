// The project file states that the workbench polls every 1500 ms, on a generated project.
//
//   list_states_bench generate <folder> [files]   writes a project of <files> files (10000)
//   list_states_bench list <project file>         one listing, printed like find -printf
//   list_states_bench time <project file> [runs]  the listing body alone, median of runs
//
// Compare with hyperfine against find over the same tree:
//   hyperfine -N --warmup 5 'list_states_bench list <folder>/bench.glimby'
//             "find <folder> -printf '%P %T@ %s\n'"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "files/project_files.h"

namespace fs = std::filesystem;

namespace {

int usage() {
  std::cerr << "Usage: list_states_bench generate <folder> [files] | list <project file> | time <project file> [runs]\n";
  return 2;
}

// A project shaped like a large real one: sources, assets and generated includes in a few
// levels of folders, plus the folders a listing must skip (.git and a check folder).
int generate(const fs::path& folder, int files) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::ofstream(folder / "bench.glimby") << "{\"format\":\"glimby-project\",\"version\":1}\n";
  const char* kinds[] = {"src", "sprites", "charsets", "tilemaps", "sounds", "music", "include", "data"};
  int written = 1;
  for (int i = 0; written < files; ++i) {
    // 8 kinds x 10 groups x 5 parts: 400 folders of about 25 files each.
    const int bucket = i / 8;
    const fs::path dir = folder / kinds[i % 8] / ("group" + std::to_string(bucket / 125)) /
                         ("part" + std::to_string(bucket / 25 % 5));
    fs::create_directories(dir);
    std::ofstream(dir / ("file" + std::to_string(i) + (i % 3 == 0 ? ".cbs" : ".json")))
        << std::string(64 + i % 512, 'x');
    ++written;
  }
  for (int i = 0; i < 200; ++i) {
    fs::create_directories(folder / ".git" / "objects" / std::to_string(i % 16));
    std::ofstream(folder / ".git" / "objects" / std::to_string(i % 16) / std::to_string(i)) << "x";
  }
  std::cout << "generated " << written << " project files under " << folder.string() << "\n";
  return 0;
}

int list(const std::string& project) {
  auto states = glimby::files::list_project_file_states(project);
  if (!states) {
    std::cerr << states.error() << "\n";
    return 1;
  }
  std::string out;
  out.reserve(states->size() * 64);
  char line[64];
  for (const auto& state : *states) {
    out += state.path;
    std::snprintf(line, sizeof line, " %lld.%03lld %lld\n", static_cast<long long>(state.modified / 1000),
                  static_cast<long long>(state.modified % 1000), static_cast<long long>(state.size));
    out += line;
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}

int time_body(const std::string& project, int runs) {
  std::vector<double> ms;
  std::size_t count = 0;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    auto states = glimby::files::list_project_file_states(project);
    const auto end = std::chrono::steady_clock::now();
    if (!states) {
      std::cerr << states.error() << "\n";
      return 1;
    }
    count = states->size();
    ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  std::sort(ms.begin(), ms.end());
  std::cout << count << " files, " << runs << " runs: median " << ms[ms.size() / 2] << " ms, min " << ms.front()
            << " ms, max " << ms.back() << " ms\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string mode = argv[1];
  if (mode == "generate") return generate(argv[2], argc > 3 ? std::atoi(argv[3]) : 10000);
  if (mode == "list") return list(argv[2]);
  if (mode == "time") return time_body(argv[2], argc > 3 ? std::max(1, std::atoi(argv[3])) : 50);
  return usage();
}
