/*
 * Runs small shell scripts through run_process and checks arguments, output, exit codes and start
 * failures, then covers the coarse clock and the process facts. The fixture's script helper writes
 * an executable file into a folder of its own and returns the path, which run_process starts
 * directly. A program that cannot start must give an error, while one that starts and then fails
 * must still give a result.
 */
#include "platform/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/clock.h"

namespace fs = std::filesystem;
using glimby::platform::run_process;

namespace {

class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("glimby-process-test-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path script(const std::string& name, const std::string& body) {
    const auto path = folder_ / name;
    // The stream closes at the end of this statement; the system refuses to execute a file that is
    // still open for writing.
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    // Without the execute bit the start would fail with "Permission denied".
    fs::permissions(path, fs::perms::owner_all);
    return path;
  }

  fs::path folder_;
};

TEST_F(ProcessTest, PassesArgumentsVerbatimWithoutShell) {
  // The brackets make an empty argument visible as [] and show where each one ends.
  const auto tool = script("args", "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done");
  auto result = run_process(tool, {"two words", "$HOME", "*", "", ";echo x"});
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(result->stdout_text, "[two words]\n[$HOME]\n[*]\n[]\n[;echo x]\n");
  EXPECT_EQ(result->exit_code, 0);
}

TEST_F(ProcessTest, ReportsExitCodeWorkingFolderAndEmptyInput) {
  fs::create_directories(folder_ / "work");
  // `read` must see end of input at once: stdin is empty, not the terminal.
  const auto tool = script("where", "pwd; read line && echo \"got $line\"; echo oops >&2; exit 7");
  auto result = run_process(tool, {}, folder_ / "work");
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(result->exit_code, 7);
  // A "got" line here would mean that read had found input.
  EXPECT_EQ(result->stdout_text, fs::canonical(folder_ / "work").string() + "\n");
  EXPECT_EQ(result->stderr_text, "oops\n");
}

TEST_F(ProcessTest, DrainsMegabytesOnBothPipesWithoutDeadlock) {
  // Each stream gets 4 MiB, far beyond a pipe's buffer, interleaved in large blocks.
  const auto tool = script("flood",
                           "i=0; while [ $i -lt 64 ]; do"
                           " head -c 65536 /dev/zero | tr '\\0' o; head -c 65536 /dev/zero | tr '\\0' e >&2;"
                           " i=$((i+1)); done");
  auto result = run_process(tool, {});
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(result->stdout_text.size(), 64u * 65536u);
  EXPECT_EQ(result->stderr_text.size(), 64u * 65536u);
  // A single 'e' in this text would mean the streams were mixed.
  EXPECT_EQ(result->stdout_text.find_first_not_of('o'), std::string::npos);
  EXPECT_EQ(result->stderr_text.find_first_not_of('e'), std::string::npos);
}

TEST_F(ProcessTest, ConvertsInvalidBytesLossily) {
  const auto tool = script("bytes", "printf 'a\\377b'; printf '\\303' >&2");
  auto result = run_process(tool, {});
  ASSERT_TRUE(result) << result.error();
  // Octal 377 is the byte FF, never valid in UTF-8. Octal 303 is C3, which opens a two-byte
  // character that the end of output cuts off. The "b" is a separate literal because \xBDb would
  // be read as one longer hex escape.
  EXPECT_EQ(result->stdout_text, "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(result->stderr_text, "\xEF\xBF\xBD");
}

TEST_F(ProcessTest, FailureToStartIsAnErrorText) {
  auto missing = run_process(folder_ / "nothing-here", {});
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "No such file or directory");

  const auto plain = folder_ / "not-executable";
  std::ofstream(plain) << "#!/bin/sh\necho hi\n";
  // Readable and writable but not executable, so the file is found and the exec is denied.
  fs::permissions(plain, fs::perms::owner_read | fs::perms::owner_write);
  auto denied = run_process(plain, {});
  ASSERT_FALSE(denied);
  EXPECT_EQ(denied.error(), "Permission denied");

  auto folder = run_process(folder_, {});
  EXPECT_FALSE(folder);
}

TEST_F(ProcessTest, ChildKilledBySignalIsNotSuccess) {
  const auto tool = script("killed", "kill -9 $$");
  auto result = run_process(tool, {});
  // Death by a signal is a result, not a failure to run, so only the code of 137 tells it from
  // success.
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(result->exit_code, 128 + 9);
}

TEST(ClockTest, CoarseClockNeverRunsAheadOfFileStamps) {
  const auto file = fs::temp_directory_path() / ("glimby-clock-test-" + std::to_string(::getpid()));
  // Many rounds make it likely to hit different moments between two steps of the coarse clock.
  for (int round = 0; round < 200; ++round) {
    // Taken before the write. File stamps can come from a clock that moves in steps, so a finer
    // reading here could be later than the stamp.
    const auto start = glimby::platform::coarse_file_time_now();
    std::ofstream(file) << round;
    ASSERT_GE(fs::last_write_time(file), start) << "round " << round;
  }
  fs::remove(file);
  const auto fine = std::chrono::file_clock::now();
  const auto coarse = glimby::platform::coarse_file_time_now();
  // A clock lagging far behind would pass the loop above, so this bounds the gap.
  EXPECT_LT(std::chrono::abs(fine - coarse), std::chrono::seconds(1));
}

TEST(ProcessFacts, PathFoldersAndExecutableFolder) {
  // Copied into a string, since the pointer from getenv may not outlive the setenv below.
  const std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", "/one::/two:", 1);
  const auto folders = glimby::platform::path_folders();
  ::setenv("PATH", saved.c_str(), 1);
  // The double colon and the trailing one each make an empty entry, and both are dropped.
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_EQ(folders[0], fs::path("/one"));
  EXPECT_EQ(folders[1], fs::path("/two"));
  const auto exe_folder = glimby::platform::executable_folder();
  ASSERT_TRUE(exe_folder);
  EXPECT_TRUE(fs::is_directory(*exe_folder));
  EXPECT_GT(glimby::platform::current_process_id(), 0);
}

}  // namespace
