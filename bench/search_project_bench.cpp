// search_project_files on a generated 50 MB tree of sources against `grep -rnF` (and
// `grep -rniF` without match case) on the same tree, as a ratio of medians; ripgrep's
// figures are printed beside them when `rg` is installed. grep and rg run with
// LC_ALL=C.UTF-8 so that their case-insensitive matching is Unicode-aware too.
// Usage: search_project_bench [rounds] [tree folder]   (default 9 rounds; the tree is
// generated once in the temporary folder and kept for later runs)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "files/project_search.h"

extern char** environ;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

constexpr int folders = 50;
constexpr int files_per_folder = 50;
constexpr size_t file_bytes = 20 * 1024;  // 2500 files of 20 KiB: 50 MB

// Source-like lines; one file in ten also holds accented text. The needle appears in
// about one line in 2000 per spelling, so no search stops early at its limits.
void generate(const fs::path& root) {
  std::mt19937 random(42);
  const char* words[] = {"PRINT", "GOTO", "score", "DIM", "AS", "U8", "FOR", "NEXT", "player", "x", "y",
                         "POKE", "53280", "IF", "THEN", "sprite", "=", "+", "1", "RETURN", "GOSUB", "loop"};
  const char* accents[] = {"\xC3\xA4rger", "caf\xC3\xA9", "\xC3\x9F" "tra\xC3\x9F" "e", "na\xC3\xAFve",
                           "\xC3\x84PFEL"};
  const char* needles[] = {"PlayerScoreTotal", "playerscoretotal", "PLAYERSCORETOTAL"};
  for (int f = 0; f < folders; ++f) {
    const auto folder = root / ("part" + std::to_string(f / 10)) / ("module" + std::to_string(f));
    fs::create_directories(folder);
    for (int n = 0; n < files_per_folder; ++n) {
      const bool accented = (f * files_per_folder + n) % 10 == 0;
      std::string text;
      int line = 0;
      while (text.size() < file_bytes) {
        text += std::to_string(10 * ++line) + " ";
        const int count = 3 + static_cast<int>(random() % 10);
        for (int w = 0; w < count; ++w) {
          text += words[random() % std::size(words)];
          text += ' ';
          if (accented && random() % 256 == 0) text += std::string(accents[random() % std::size(accents)]) + " ";
        }
        if (random() % 2000 == 0) text += needles[random() % std::size(needles)];
        text += "\n";
      }
      std::ofstream(folder / ("file" + std::to_string(n) + ".cbs"), std::ios::binary) << text;
    }
  }
  std::ofstream(root / "bench.glimby") << "{}\n";
}

// Runs a program with output to /dev/null; milliseconds, or a negative value on failure.
double time_program(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_text;
  for (char** e = environ; *e; ++e) {
    if (std::string(*e).starts_with("LC_ALL=")) continue;
    env_text.emplace_back(*e);
  }
  env_text.emplace_back("LC_ALL=C.UTF-8");
  std::vector<char*> envp;
  for (auto& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = Clock::now();
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) return -1;  // 1 is "no match"
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Row {
  std::string name;
  std::vector<double> ms;
};

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  const fs::path root = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / "glimby-search-bench-tree";
  if (!fs::exists(root / "bench.glimby")) {
    std::printf("generating %s ...\n", root.c_str());
    fs::remove_all(root);
    generate(root);
  }
  std::uintmax_t bytes = 0, files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file() && entry.path().extension() == ".cbs") {
      bytes += entry.file_size();
      ++files;
    }
  }
  std::printf("tree: %s, %ju .cbs files, %.1f MB\n", root.c_str(), files, bytes / 1e6);

  const std::string project = (root / "bench.glimby").string();
  const std::string tree = root.string();
  const bool have_rg = time_program({"rg", "--version"}) >= 0;
  struct Query {
    std::string label, text;
    bool match_case;
  };
  const Query queries[] = {
      {"match case, ASCII", "PlayerScoreTotal", true},
      {"ignore case, ASCII", "playerscoretotal", false},
      {"ignore case, non-ASCII", "\xC3\x84rger", false},
  };
  for (const auto& query : queries) {
    Row body{"search_project_files", {}};
    Row grep{query.match_case ? "grep -rnF" : "grep -rniF", {}};
    Row rg{query.match_case ? "rg -nF" : "rg -niF", {}};
    Row rg1{query.match_case ? "rg -nF -j1" : "rg -niF -j1", {}};
    std::vector<std::string> grep_args = {"grep", query.match_case ? "-rnF" : "-rniF", "--include=*.cbs", "--",
                                          query.text, tree};
    std::vector<std::string> rg_args = {"rg", query.match_case ? "-nF" : "-niF", "--no-ignore", "--hidden", "-g",
                                        "*.cbs", "--", query.text, tree};
    auto rg1_args = rg_args;
    rg1_args.insert(rg1_args.begin() + 1, "-j1");
    long long lines = 0;
    bool truncated = false;
    // One untimed round of each warms the page cache for all alike.
    (void)glimby::files::search_project_files(project, query.text, query.match_case, {"cbs"});
    (void)time_program(grep_args);
    for (int i = 0; i < rounds; ++i) {
      const auto start = Clock::now();
      const auto answer = glimby::files::search_project_files(project, query.text, query.match_case, {"cbs"});
      body.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      if (!answer) {
        std::fprintf(stderr, "search failed: %s\n", answer.error().c_str());
        return 1;
      }
      lines = answer->total;
      truncated = answer->truncated;
      grep.ms.push_back(time_program(grep_args));
      if (have_rg) {
        rg.ms.push_back(time_program(rg_args));
        rg1.ms.push_back(time_program(rg1_args));
      }
    }
    std::printf("\n[%s] query \"%s\": %lld matching lines%s\n", query.label.c_str(), query.text.c_str(), lines,
                truncated ? " (truncated)" : "");
    const double own = median(body.ms);
    for (const auto* row : {&body, &grep, &rg, &rg1}) {
      if (row->ms.empty()) continue;
      const double m = median(row->ms);
      std::printf("  %-22s median %8.2f ms   ratio search/this %.2f\n", row->name.c_str(), m, own / m);
    }
  }
  std::printf("\nrounds: %d (target: search_project_files no slower than grep, ratio at most 1.00)\n", rounds);
  return 0;
}
