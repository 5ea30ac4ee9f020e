/*
 * Runs ChildProcess against real /bin/sh scripts: argument passing, exit codes, capped output, a
 * child outliving its owner, and termination. Most tests start a script through the shell helper,
 * get the exit code from wait or try_wait, and read the captured streams from the same handle.
 * Where the script must first reach some state, tests poll with a limit for output or for a file
 * the script writes. Folders from fresh_folder carry the process id, so parallel runs stay apart.
 */
#include "platform/child_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;
using glimby::platform::ChildProcess;
using namespace std::chrono_literals;

namespace {

fs::path fresh_folder(const std::string& name) {
  fs::path folder = fs::temp_directory_path() / ("glimby-child-" + name + "-" + std::to_string(::getpid()));
  // A leftover from an earlier run with the same process id could hold a marker file and let a
  // test pass too early.
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

std::expected<ChildProcess, std::string> shell(const std::string& script, std::vector<std::string> extra = {}) {
  // With -c, sh takes the word after the script as $0, so "sh" fills that place and the extras
  // start at $1.
  std::vector<std::string> arguments{"-c", script, "sh"};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  return ChildProcess::start("/bin/sh", arguments);
}

// Gone, or a zombie whose reaping is someone else's business (an orphan's new parent).
bool running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return false;
  // The line reads like "123 (sleep) S 1 ...", with the state two characters after the closing
  // parenthesis. The name may contain parentheses itself, so the last one counts.
  auto close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

// Signal 0 still succeeds on a zombie, so ESRCH shows that the process has ended and was reaped as
// well.
bool process_gone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

TEST(ChildProcess, PassesArgumentsUnchangedAndCapturesBothStreamsApart) {
  // Quotes, a semicolon and substitutions that would change or run if the text were ever parsed by
  // a shell.
  const std::string odd = "a b 'c' \"d\"; rm -rf nothing $(echo e) `f`";
  auto child = shell("printf '%s|' \"$@\"; echo oops >&2; exit 3", {odd, "", "*"});
  ASSERT_TRUE(child) << child.error();
  auto code = child->wait();
  ASSERT_TRUE(code);
  EXPECT_EQ(*code, 3);
  // printf repeats its format for each argument: the odd text, an empty one and a star give odd|,
  // | and *|.
  EXPECT_EQ(child->standard_output(), odd + "||*|");
  EXPECT_EQ(child->standard_error(), "oops\n");
}

TEST(ChildProcess, StandardInputIsEmptyAndWorkingFolderApplies) {
  fs::path folder = fresh_folder("cwd");
  auto child = ChildProcess::start("/bin/sh", {"-c", "cat; pwd"}, folder);
  ASSERT_TRUE(child) << child.error();
  ASSERT_EQ(child->wait().value_or(-1), 0);
  // cat would print any inherited input ahead of the path. The expected path is canonical because
  // the temp folder may be reached through a link.
  EXPECT_EQ(child->standard_output(), fs::canonical(folder).string() + "\n");
  fs::remove_all(folder);
}

TEST(ChildProcess, StartFailureGivesTheSystemText) {
  auto child = ChildProcess::start("/nonexistent/emulator", {});
  ASSERT_FALSE(child);
  EXPECT_EQ(child.error(), "No such file or directory");
}

TEST(ChildProcess, SignalDeathReportsOneHundredTwentyEightPlusTheSignal) {
  auto child = shell("kill -KILL $$");
  ASSERT_TRUE(child);
  // 128 plus 9 for SIGKILL; an error from wait would show as -1 instead.
  EXPECT_EQ(child->wait().value_or(-1), 137);
}

TEST(ChildProcess, HeavyOutputWithNobodyReadingNeverBlocksTheChild) {
  // Far more than any pipe buffer, on both streams.
  auto child = shell("head -c 8000000 /dev/zero; head -c 8000000 /dev/zero >&2; exit 0");
  ASSERT_TRUE(child);
  auto deadline = std::chrono::steady_clock::now() + 20s;
  std::optional<int> code;
  while (!code && std::chrono::steady_clock::now() < deadline) {
    // Two layers: the outer one tells whether the query worked, the inner one is empty while the
    // child still runs.
    auto polled = child->try_wait();
    ASSERT_TRUE(polled);
    code = *polled;
    if (!code) std::this_thread::sleep_for(20ms);
  }
  ASSERT_TRUE(code) << "the child blocked on its own output";
  EXPECT_EQ(*code, 0);
  EXPECT_EQ(child->standard_output(), std::string(ChildProcess::kept_output_bytes, '\0'));
  EXPECT_EQ(child->standard_error(), std::string(ChildProcess::kept_output_bytes, '\0'));
}

// An emulator that logs for hours: only the last mebibyte of each stream stays, on disk
// and in what is read back, while it keeps running.
TEST(ChildProcess, KeepsOnlyTheLastMebibyteOfEachStream) {
  // Each stream gets 50 million letters, a newline and a closing line. The final exec turns the
  // shell into a sleep, so the child is still alive during the checks.
  auto child = shell("head -c 50000000 /dev/zero | tr '\\0' o; echo; echo last out;"
                     "head -c 50000000 /dev/zero | tr '\\0' e >&2; echo >&2; echo last err >&2; exec sleep 30");
  ASSERT_TRUE(child) << child.error();
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  // stderr is written last, so its closing line means that stdout has been written in full too.
  while (!child->standard_error().ends_with("last err\n") && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(50ms);
  }
  // What is stored may shrink a little after the writing ends, so the bound gets time to be met.
  while (child->stored_output_bytes() > 3 * ChildProcess::kept_output_bytes &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_LE(child->stored_output_bytes(), 3 * ChildProcess::kept_output_bytes);
  EXPECT_EQ(child->try_wait().value(), std::nullopt);  // still running
  const auto out = child->standard_output();
  const auto err = child->standard_error();
  const auto kept = static_cast<std::size_t>(ChildProcess::kept_output_bytes);
  // The newline and "last out" with its own newline make 10 bytes, so letters fill the other kept
  // - 10.
  EXPECT_EQ(out, std::string(kept - 10, 'o') + "\nlast out\n");
  EXPECT_EQ(err, std::string(kept - 10, 'e') + "\nlast err\n");
  ASSERT_TRUE(child->terminate());
}

TEST(ChildProcess, ChildKeepsWritingAfterTheOwnerLetsGo) {
  fs::path folder = fresh_folder("outlive");
  fs::path marker = folder / "marker";
  pid_t pid = -1;
  {
    // The first sleep lets the handle go out of scope before the script writes its 2000 lines to
    // each stream.
    auto child = shell("sleep 0.3; i=0; while [ $i -lt 2000 ]; do echo line $i; echo err $i >&2; i=$((i+1)); done; "
                       "touch \"$1\"",
                       {marker.string()});
    ASSERT_TRUE(child);
    pid = child->id();
  }
  // With a pipe the first write after the reader closed would have killed it.
  int status = 0;
  // Reaping by hand works only because destroying the handle left the child alone.
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(fs::exists(marker));
  fs::remove_all(folder);
}

TEST(ChildProcess, TerminateEndsAndReapsAChildThatIgnoresSigterm) {
  fs::path folder = fresh_folder("stubborn");
  fs::path ready = folder / "ready";
  // The ready file appears after the trap is set, so SIGTERM cannot arrive while it would still
  // kill the shell.
  auto child = shell("trap '' TERM; touch \"$1\"; while :; do sleep 0.05; done", {ready.string()});
  ASSERT_TRUE(child);
  for (int i = 0; i < 200 && !fs::exists(ready); ++i) std::this_thread::sleep_for(10ms);
  ASSERT_TRUE(fs::exists(ready));
  pid_t pid = child->id();
  auto started = std::chrono::steady_clock::now();
  auto ended = child->terminate(300ms);
  auto took = std::chrono::steady_clock::now() - started;
  ASSERT_TRUE(ended) << ended.error();
  // The whole grace period has to pass before force is used; the upper bound shows that terminate
  // does not wait for the endless loop.
  EXPECT_GE(took, 300ms);
  EXPECT_LT(took, 5s);
  EXPECT_TRUE(process_gone(pid)) << "terminated child left a zombie or kept running";
  // The exit code stays readable after terminate: 128 plus 9.
  EXPECT_EQ(child->try_wait().value_or(std::nullopt), 137);
  fs::remove_all(folder);
}

TEST(ChildProcess, TerminateAlsoEndsHelpersTheChildStarted) {
  fs::path folder = fresh_folder("group");
  fs::path pid_file = folder / "helper.pid";
  auto child = shell("sleep 30 & echo $! > \"$1\"; wait", {pid_file.string()});
  ASSERT_TRUE(child);
  auto written = [&] {
    std::error_code ec;
    // The redirection creates the file before echo fills it, so existence alone is not enough.
    auto size = fs::file_size(pid_file, ec);
    return !ec && size > 0;
  };
  for (int i = 0; i < 200 && !written(); ++i) std::this_thread::sleep_for(10ms);
  std::this_thread::sleep_for(20ms);
  std::ifstream in(pid_file);
  pid_t helper = 0;
  in >> helper;
  // An unread id stays 0, and running(0) is false, which would pass the check below for the wrong
  // reason.
  ASSERT_GT(helper, 0);
  ASSERT_TRUE(child->terminate(1000ms));
  bool gone = false;
  for (int i = 0; i < 200 && !gone; ++i) {
    // The helper is the shell's child, reaped by init once orphaned.
    gone = !running(helper);
    if (!gone) std::this_thread::sleep_for(10ms);
  }
  EXPECT_TRUE(gone);
  fs::remove_all(folder);
}

TEST(ChildProcess, TerminatingAnExitedChildIsNoError) {
  auto child = shell("exit 5");
  ASSERT_TRUE(child);
  // Gives the shell time to exit, so terminate meets a child that has already ended.
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(child->terminate(100ms));
  // The child's own code survives, not one made from a signal.
  EXPECT_EQ(child->wait().value_or(-1), 5);
}
