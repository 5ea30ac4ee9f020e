#include "build/source_check.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "build/tests/build_fixture.h"
#include "platform/process.h"

namespace fs = std::filesystem;
using namespace glimby::build;
using namespace glimby::testing;
using Args = std::vector<std::string>;

namespace {

const std::string prefix = ".glimbystudio-check-";

// Everything under `folder` (not following links) whose name has the check-file prefix.
std::vector<std::string> leftovers(const fs::path& folder) {
  std::vector<std::string> found;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
    if (it->path().filename().string().starts_with(prefix)) found.push_back(fs::relative(it->path(), folder).string());
  }
  return found;
}

class CheckSource : public BuildSandbox {
 protected:
  fs::path source_ = project_ / "game.cbs";
  fs::path listing_ = root_ / "listing";

  void SetUp() override {
    BuildSandbox::SetUp();
    write_file(source_, "saved text\n");
  }
  CheckRequest request(const std::string& content = "PRINT 1\n") const {
    CheckRequest r;
    r.source_path = source_.string();
    r.content = content;
    return r;
  }
  // A compiler that lists the temporary source's folder (kind and name of each entry)
  // and copies the temporary source's text into the listing.
  void write_listing_compiler(const std::string& extra = "") {
    write_compiler("dir=${2%/*}\n"
                   "for f in \"$dir\"/* \"$dir\"/.[!.]*; do [ -e \"$f\" ] || [ -L \"$f\" ] || continue;"
                   " n=${f##*/}; if [ -L \"$f\" ] && [ -d \"$f\" ]; then echo \"folder-link $n\";"
                   " elif [ -L \"$f\" ]; then echo \"file-link $n\"; elif [ -d \"$f\" ]; then echo \"folder $n\";"
                   " else echo \"file $n\"; fi; done > " + shell_quote(listing_.string()) + "\n"
                   "while IFS= read -r line; do echo \"text: $line\"; done < \"$2\" >> " +
                   shell_quote(listing_.string()) + "\n" + extra);
  }
};

TEST_F(CheckSource, MirrorsTheFolderAndCleansUp) {
  write_file(project_ / "data.bin", "DATA");
  write_file(project_ / "inc" / "lib.cbi", "INC");
  write_file(project_ / "build" / "c64" / "old.prg", "OLD");
  write_file(project_ / "game.glimby", "{}");
  write_listing_compiler(": > \"${2%.cbs}.prg\"\n: > \"$dir/build/game.prg\"\necho compiled; echo warned >&2");
  const auto answer = check_source(request("PRINT 1\nPRINT 2\n"));
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_TRUE(answer->success);
  EXPECT_EQ(answer->stdout_text, "compiled\n");
  EXPECT_EQ(answer->stderr_text, "warned\n");
  EXPECT_EQ(read_file(listing_),
            "folder build\nfile-link data.bin\nfile game.cbs\nfile game.glimby\nfolder-link inc\n"
            "text: PRINT 1\ntext: PRINT 2\n");

  // The temporary source sat in a check folder of its own, which is gone with everything in it.
  ASSERT_TRUE(answer->temporary_source_path);
  const fs::path temporary(*answer->temporary_source_path);
  EXPECT_EQ(temporary.filename(), "game.cbs");
  EXPECT_EQ(temporary.parent_path().parent_path(), fs::canonical(project_));
  EXPECT_TRUE(temporary.parent_path().filename().string().starts_with(
      prefix + std::to_string(glimby::platform::current_process_id()) + "-"));
  EXPECT_FALSE(fs::exists(temporary.parent_path()));
  EXPECT_TRUE(leftovers(project_).empty());

  // Arguments, working folder, and the project untouched.
  EXPECT_EQ(compiler_arguments(), (Args{"build", temporary.string(), "--assembler", vasm6502_.string(), "--set",
                                        "target=c64", "--show-warnings"}));
  EXPECT_EQ(read_file(cwd_log_), project_.string() + "\n");
  EXPECT_EQ(read_file(project_ / "data.bin"), "DATA");
  EXPECT_EQ(read_file(project_ / "inc" / "lib.cbi"), "INC");
  EXPECT_EQ(read_file(project_ / "build" / "c64" / "old.prg"), "OLD");
  EXPECT_FALSE(fs::exists(project_ / "build" / "game.prg"));
  EXPECT_EQ(read_file(source_), "saved text\n");
}

// Every file under `folder` (links not followed) with its bytes, or what a link points to.
std::string snapshot(const fs::path& folder) {
  std::string out;
  std::vector<fs::path> paths;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
    paths.push_back(it->path());
  }
  std::sort(paths.begin(), paths.end());
  for (const auto& path : paths) {
    out += fs::relative(path, folder).string();
    if (fs::is_symlink(path)) out += " -> " + fs::read_symlink(path).string();
    else if (fs::is_regular_file(path)) out += " = " + read_file(path);
    out += "\n";
  }
  return out;
}

// The check runs by itself while the user types: whatever the compiler writes for the
// checked source must never land in the project, even over files of the same names.
TEST_F(CheckSource, CompilerOutputsNeverReachTheProject) {
  for (const std::string name : {"game.prg", "game.bin", "game.asm", "GAME.D64", "game", "game.cbi"}) {
    write_file(project_ / name, "user's " + name);
  }
  write_file(project_ / "build" / "c64" / "game.prg", "earlier build");
  write_file(project_ / "assembly" / "game.asm", "kept assembly");
  write_file(project_ / "inc" / "lib.cbi", "INC");
  const std::string before = snapshot(project_);

  // It reads an include named after the source and a linked one, then writes its outputs.
  write_compiler("dir=${2%/*}; base=${2%.cbs}\n"
                 "/bin/cat \"$dir/game.cbi\" \"$dir/inc/lib.cbi\"\n"
                 "for e in prg bin asm D64 cbi; do echo output > \"$base.$e\"; done\n"
                 "echo output > \"$base\"; echo output > \"$dir/GAME.D64\"\n"
                 "/bin/mkdir -p \"$dir/build/c64\" \"$dir/assembly\"\n"
                 "echo output > \"$dir/build/c64/game.prg\"; echo output > \"$dir/assembly/game.asm\"");
  const auto answer = check_source(request());
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(answer->stdout_text, "user's game.cbiINC");
  EXPECT_EQ(snapshot(project_), before);
}

TEST_F(CheckSource, TargetFromRequestOrText) {
  write_version_tool(bin_ / "vasmz80_oldstyle", "vasm 2.0f");
  write_version_tool(bin_ / "vasmm68k_mot", "vasm 2.0f");
  struct Case {
    std::optional<std::string> target;
    std::string content;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {std::nullopt, "' game\n  @OPTION TARGET MSX  \n@option target c64\n", "msx"},
      {"   ", "@option system Amiga.1200 extra\n", "amiga.1200"},
      {" c64 ", "@option target msx\n", "c64"},
      {std::nullopt, "@option targetmsx\n@option target\n", "c64"},
      {std::nullopt, "@option target\tzxspectrum\n", "zxspectrum"},
  };
  for (const auto& c : cases) {
    auto r = request(c.content);
    r.target = c.target;
    ASSERT_TRUE(check_source(r)) << c.content;
    const auto args = compiler_arguments();
    ASSERT_EQ(args.size(), 7u);
    EXPECT_EQ(args[5], "target=" + c.expected) << c.content;
    const auto cpu = c.expected == "c64" ? "vasm6502_oldstyle" : c.expected == "amiga.1200" ? "vasmm68k_mot"
                                                                                             : "vasmz80_oldstyle";
    EXPECT_EQ(args[3], (bin_ / cpu).string()) << c.content;
  }
}

TEST_F(CheckSource, FailuresAndCompilerErrors) {
  write_compiler("echo 'game.cbs:1:1: error: bad' ; exit 1");
  auto answer = check_source(request());
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_FALSE(answer->success);
  EXPECT_EQ(answer->stdout_text, "game.cbs:1:1: error: bad\n");

  auto r = request();
  r.target = "mc10";
  EXPECT_EQ(check_source(r).error(),
            "vasm6800_oldstyle was not found. The mc10 target assembles with it; install VASM 2.x or choose it in "
            "Toolchain settings.");

  r = request();
  r.source_path = (root_ / "absent" / "game.cbs").string();
  EXPECT_EQ(check_source(r).error(), "could not prepare compiler check: No such file or directory");

  write_script(compiler_, "echo 'glimbyBASIC 1.4.2'; /bin/mv \"$0\" \"$0.gone\"");
  EXPECT_EQ(check_source(request()).error(), "Could not start " + compiler_.string() + ": No such file or directory");
  EXPECT_TRUE(leftovers(project_).empty());

  fs::remove(compiler_.string() + ".gone");
  EXPECT_EQ(check_source(request()).error(), "glimbyBASIC was not found. Configure it in Toolchain settings.");
}

// The id of a process that has just ended.
long ended_process_id() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// A folder whose path is so long that a link to its longest entry would exceed the
// system's path limit: the mirror fails there, as on systems without symbolic links.
fs::path folder_without_links(const fs::path& base) {
  fs::path folder = base;
  while (folder.string().size() < 3600) folder /= std::string(200, 'd');
  folder /= std::string(3830 - folder.string().size() - 1, 'f');
  const auto entry = folder / std::string(4080 - folder.string().size() - 1, 'e');
  write_file(entry, "long");
  EXPECT_TRUE(fs::is_regular_file(entry));
  return folder;
}

TEST_F(CheckSource, FallbackSourceBesideTheRealOne) {
  const auto folder = folder_without_links(root_ / "long");
  source_ = folder / "game.cbs";
  write_file(source_, "saved");
  write_file(folder / "sub" / (prefix + "old-1-1.prg"), "left over");
  write_file(folder / "a" / "b" / "c" / "d" / "e" / (prefix + "too-deep.prg"), "left over");
  // Check folders of another running process stay; those of an ended one go.
  fs::create_directories(folder / (prefix + "1-1"));
  fs::create_directories(folder / (prefix + std::to_string(ended_process_id()) + "-3") / "inc");
  write_listing_compiler(": > \"${2%.cbs}.prg\"");
  const auto answer = check_source(request());
  ASSERT_TRUE(answer) << answer.error();
  const fs::path temporary(*answer->temporary_source_path);
  EXPECT_EQ(temporary.parent_path(), folder);
  EXPECT_TRUE(temporary.filename().string().starts_with(prefix + "game-" +
                                                        std::to_string(glimby::platform::current_process_id()) + "-"));
  EXPECT_EQ(temporary.extension(), ".cbs");
  EXPECT_NE(read_file(listing_).find("text: PRINT 1\n"), std::string::npos);
  // The fallback, its output and the shallow left-over are gone; folders and deep files stay.
  EXPECT_EQ(leftovers(folder), (std::vector<std::string>{prefix + "1-1", "a/b/c/d/e/" + prefix + "too-deep.prg"}));
  EXPECT_EQ(read_file(source_), "saved");
}

// Two checks of sources in one folder while both compilers run: each must find its own
// temporary source intact until its compiler ends.
TEST_F(CheckSource, ConcurrentChecksInOneFolderKeepTheirOwnFiles) {
  write_compiler("dir=${2%/*}\n"
                 "case \"$2\" in *slow*) /bin/sleep 0.6;; *) /bin/sleep 0.05;; esac\n"
                 "if [ -f \"$2\" ] && [ -e \"$dir\" ]; then echo intact; else echo lost; exit 1; fi");
  for (const bool long_folder : {false, true}) {
    const auto folder = long_folder ? folder_without_links(root_ / "long") : project_;
    CheckRequest slow, quick;
    slow.source_path = (folder / "slow.cbs").string();
    slow.content = "PRINT 1\n";
    quick.source_path = (folder / "quick.cbs").string();
    quick.content = "PRINT 2\n";
    std::expected<CheckAnswer, std::string> slow_answer, quick_answer;
    std::thread slow_thread([&] { slow_answer = check_source(slow); });
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    for (int i = 0; i < 3; ++i) {
      quick_answer = check_source(quick);
      ASSERT_TRUE(quick_answer) << quick_answer.error();
      EXPECT_EQ(quick_answer->stdout_text, "intact\n");
    }
    slow_thread.join();
    ASSERT_TRUE(slow_answer) << slow_answer.error();
    EXPECT_EQ(slow_answer->stdout_text, "intact\n") << (long_folder ? "fallback" : "mirror");
    EXPECT_TRUE(slow_answer->success);
    EXPECT_NE(slow_answer->temporary_source_path, quick_answer->temporary_source_path);
    EXPECT_TRUE(leftovers(folder).empty());
  }
}

}  // namespace
