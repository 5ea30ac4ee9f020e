#include "app/commands/build_cli.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/commands/tests/local_storage_fixture.h"
#include "build/tests/build_fixture.h"

namespace fs = std::filesystem;
using namespace glimby::testing;
using Args = std::vector<std::string>;

namespace {

struct CliRun {
  int code;
  std::string out;
  std::string err;
};

std::string manifest_text(const std::string& main, const std::string& extra = "") {
  return R"({"format":"glimby-project","version":1,"name":"Space Race","target":"c64","targets":["c64","nes"],)"
         R"("main":")" + main + R"(","assets":{"sprites":[],"sounds":[],"music":[]})" + extra + "}\n";
}

// Every file under `folder` with its content, to show that nothing was written.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    files[entry.path().string()] = entry.is_regular_file() ? read_file(entry.path()) : "<folder>";
  }
  return files;
}

class BuildCli : public BuildSandbox {
 protected:
  fs::path manifest_ = project_ / "space-race.glimby";
  fs::path source_ = project_ / "src" / "main.cbs";
  fs::path storage_ = root_ / "data" / "GlimbyStudio" / "localstorage" / "app_localhost_0.localstorage";

  void SetUp() override {
    BuildSandbox::SetUp();
    const char* data = std::getenv("XDG_DATA_HOME");
    saved_data_ = data ? std::optional<std::string>(data) : std::nullopt;
    // The window's stored settings are read from here, never from the real home.
    ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    write_file(manifest_, manifest_text("src/main.cbs"));
    write_file(source_, "PRINT \"HI\"\n");
    // A compiler that succeeds writes its program beside the source.
    write_compiler("echo 'glimbyBASIC: 1 procedure compiled'\necho program > main.prg\nexit 0");
  }
  void TearDown() override {
    if (saved_data_) ::setenv("XDG_DATA_HOME", saved_data_->c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    BuildSandbox::TearDown();
  }

  static CliRun build(Args words) {
    words.insert(words.begin(), {"glimbystudio", "build"});
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::ostringstream out, err;
    const int code = glimby::app::run_build_cli(static_cast<int>(words.size()), argv.data(), out, err);
    return {code, out.str(), err.str()};
  }

 private:
  std::optional<std::string> saved_data_;
};

TEST_F(BuildCli, BuildsTheEntryPointAndPrintsCommandOutputAndArtifact) {
  const auto run = build({manifest_.string()});
  ASSERT_EQ(run.code, 0) << run.err;
  const auto artifact = project_ / "src" / "build" / "c64" / "main.prg";
  EXPECT_EQ(run.out, "Building " + source_.string() + "\n" + compiler_.string() + " build " + source_.string() +
                         " --assembler " + vasm6502_.string() + " --set target=c64\n" +
                         "glimbyBASIC: 1 procedure compiled\n" + "Built " + artifact.string() + "\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(read_file(artifact), "program\n");
  EXPECT_EQ(read_file(cwd_log_), (project_ / "src").string() + "\n");
}

TEST_F(BuildCli, ACompileErrorExitsOneWithTheCompilersMessage) {
  write_compiler("echo 'main.cbs(1,7): error: Unknown word HI' >&2\nexit 3");
  const auto run = build({manifest_.string()});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "main.cbs(1,7): error: Unknown word HI\nBuild failed.\n");
  EXPECT_EQ(run.out.find("Built"), std::string::npos) << run.out;
}

TEST_F(BuildCli, TargetAndKeepAssemblyOptionsReachTheCompiler) {
  const auto run = build({"--keep-assembly", manifest_.string(), "--target=nes"});
  ASSERT_EQ(run.code, 0) << run.err;
  const auto assembly = (project_ / "src" / "assembly" / "main.asm").string();
  EXPECT_EQ(compiler_arguments(), (Args{"build", source_.string(), "--assembler", vasm6502_.string(), "--set",
                                        "target=nes", "--emit-asm", assembly}));
  EXPECT_NE(run.out.find("Built " + (project_ / "src" / "build" / "nes" / "main.prg").string() + "\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("Assembly saved to " + assembly + "\n"), std::string::npos) << run.out;
}

TEST_F(BuildCli, UsesTheWindowsStoredToolsAndOptionsUnlessFlagsGiveOthers) {
  // The stored compiler is not on PATH; only the stored setting finds it.
  const auto stored_compiler = root_ / "tools" / "glimbybasic";
  write_script(stored_compiler, "if [ \"$1\" = --version ]; then echo 'glimbyBASIC 1.4.2 (x64)'; exit 0; fi\n"
                                "echo stored >> " + shell_quote(log_.string()) + "\nexit 0");
  fs::remove(compiler_);
  write_local_storage(storage_, {{"glimbystudio.tools", utf16le(R"({"compilerPath":")" + stored_compiler.string() +
                                                                   R"("})")},
                                 {"glimbystudio.compilerBuildOptions", utf16le(R"({"optimize":"size","debug":true})")}});
  const auto stored = build({manifest_.string()});
  ASSERT_EQ(stored.code, 0) << stored.err;
  EXPECT_NE(stored.out.find(stored_compiler.string() + " build " + source_.string() + " --assembler " +
                            vasm6502_.string() + " --set target=c64 --set optimize=size --debug\n"),
            std::string::npos)
      << stored.out;

  write_compiler("exit 0");
  const auto flagged = build({manifest_.string(), "--compiler", compiler_.string()});
  ASSERT_EQ(flagged.code, 0) << flagged.err;
  EXPECT_TRUE(flagged.out.find(compiler_.string() + " build ") != std::string::npos) << flagged.out;
}

TEST_F(BuildCli, AMissingDeclaredEntryPointFallsBackToTheFirstSource) {
  write_file(manifest_, manifest_text("src/game.cbs"));
  write_file(project_ / "src" / "a.cbs", "PRINT 1\n");
  const auto run = build({manifest_.string()});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(run.out.starts_with(
      "The project's entry point src/game.cbs is not in this project, so building src/a.cbs.\n"
      "Building " + (project_ / "src" / "a.cbs").string() + "\n"))
      << run.out;
  EXPECT_EQ(read_file(manifest_), manifest_text("src/game.cbs"));  // not rewritten
}

TEST_F(BuildCli, BadInputIsOneLineNamingTheFileAndWritesNothing) {
  const auto m = manifest_.string();
  const auto other = project_ / "other.glimby";
  const auto empty = project_ / "empty" / "empty.glimby";
  write_file(other, "{ this is not json");
  write_file(empty, manifest_text("src/main.cbs"));
  write_file(project_ / "empty" / "notes.txt", "no sources here\n");
  write_file(project_ / "texty.glimby", manifest_text("notes.md"));
  write_file(project_ / "notes.md", "# notes\n");
  write_file(project_ / "newer.glimby", R"({"format":"glimby-project","version":2})");
  const auto before = snapshot(root_.path());

  const std::vector<std::pair<Args, std::string>> cases = {
      {{(project_ / "missing.glimby").string()}, (project_ / "missing.glimby").string() + ": No such file or directory\n"},
      {{source_.string()}, source_.string() + ": not a project; give the project's .glimby file.\n"},
      {{other.string()}, other.string() + ": Invalid Glimby project manifest.\n"},
      {{(project_ / "newer.glimby").string()},
       (project_ / "newer.glimby").string() +
           ": This project uses manifest format 2, and this build understands 1. Update Glimby Studio to open it.\n"},
      {{empty.string()},
       empty.string() + ": This project has no source file to build. Create a .cbs file under src/.\n"},
      {{(project_ / "texty.glimby").string()},
       (project_ / "texty.glimby").string() + ": notes.md is a text file and cannot be built.\n"},
      {{m, "--target", "amiga"}, m + ": the project has no target amiga; it builds for c64, nes.\n"},
  };
  for (const auto& [words, message] : cases) {
    const auto run = build(words);
    EXPECT_EQ(run.code, 1) << words[0];
    EXPECT_EQ(run.err, message);
    EXPECT_EQ(run.out, "");
  }
  EXPECT_EQ(snapshot(root_.path()), before);
}

TEST_F(BuildCli, UsageErrorsShowTheUsage) {
  const std::vector<std::pair<Args, std::string>> cases = {
      {{}, "No project given.\n"},
      {{manifest_.string(), "--fast"}, "Unknown option --fast.\n"},
      {{manifest_.string(), "--target"}, "--target needs a value.\n"},
      {{manifest_.string(), "--compiler="}, "--compiler needs a value.\n"},
      {{manifest_.string(), "b.glimby"}, "Give one project file, not b.glimby as well.\n"},
  };
  for (const auto& [words, first_line] : cases) {
    const auto run = build(words);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, first_line + glimby::app::build_usage);
  }
  EXPECT_FALSE(fs::exists(log_));

  const auto help = build({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_EQ(help.out, glimby::app::build_usage);
}

}  // namespace
