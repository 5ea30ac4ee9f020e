#pragma once
// A sandbox for build and check tests: PATH holds only a folder of stand-in tools, the
// documents folder (and so the projects root) is empty, and a stand-in compiler records
// its arguments and working folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "toolchain/tests/stand_in.h"

namespace glimby::testing {

class BuildSandbox : public ::testing::Test {
 protected:
  TempFolder root_{"build"};
  std::filesystem::path bin_ = root_ / "bin";
  std::filesystem::path project_ = root_ / "project";
  std::filesystem::path log_ = root_ / "compiler-args";
  std::filesystem::path cwd_log_ = root_ / "compiler-cwd";
  std::filesystem::path compiler_ = bin_ / "glimbybasic";
  std::filesystem::path vasm6502_ = bin_ / "vasm6502_oldstyle";

  void SetUp() override {
    std::filesystem::create_directories(bin_);
    std::filesystem::create_directories(project_);
    std::filesystem::create_directories(root_ / "docs");
    environment_.set("PATH", bin_.string());
    documents_.emplace(root_ / "sealed", root_ / "docs");
    write_version_tool(vasm6502_, "vasm 2.0f (c) in 2002-2025");
    write_compiler("exit 0");
  }
  void TearDown() override { documents_.reset(); }

  // The compiler answers the version probe, records its arguments (one a line) and its
  // working folder, then runs `body` (shell builtins, or programs by absolute path).
  void write_compiler(const std::string& body) {
    write_script(compiler_, "if [ \"$1\" = --version ]; then echo 'glimbyBASIC 1.4.2 (x64)'; exit 0; fi\n"
                            "printf '%s\\n' \"$@\" > " + shell_quote(log_.string()) + "\n"
                            "pwd > " + shell_quote(cwd_log_.string()) + "\n" + body);
  }

  std::vector<std::string> compiler_arguments() const {
    std::vector<std::string> lines;
    std::istringstream in(read_file(log_));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // A shell command that stamps `file` with a time `seconds` from now.
  static std::string touch(const std::filesystem::path& file, long seconds) {
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch()).count();
    return "/usr/bin/touch -d @" + std::to_string(now + seconds) + " " + shell_quote(file.string()) + "\n";
  }

  static void set_age(const std::filesystem::path& file, std::chrono::seconds age) {
    std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() - age);
  }

 private:
  ScopedEnvironment environment_;
  std::optional<SealedDocuments> documents_;
};

}  // namespace glimby::testing
