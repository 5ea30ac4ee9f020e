#include "build/build_pipeline.h"

#include <gtest/gtest.h>

#include "build/artifact_post.h"
#include "build/tests/build_fixture.h"

namespace fs = std::filesystem;
using namespace glimby::build;
using namespace glimby::testing;
using Args = std::vector<std::string>;

namespace {

class BuildSource : public BuildSandbox {
 protected:
  // The source must exist on disk: the build compiles this file itself and takes the target from
  // its text when the request gives none.
  fs::path source_ = project_ / "game.cbs";
  void SetUp() override {
    BuildSandbox::SetUp();
    write_file(source_, "PRINT \"HI\"\n");
  }
  // Names no target, and the fixture's source text holds no target directive, so these builds fall
  // back to c64 and need only the 6502 assembler.
  BuildRequest request() const {
    BuildRequest r;
    r.source_path = source_.string();
    return r;
  }
};

TEST_F(BuildSource, MinimalRequestPassesFourArgumentsInTheSourceFolder) {
  const auto answer = build_source(request());
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(compiler_arguments(), (Args{"build", source_.string(), "--assembler", vasm6502_.string()}));
  EXPECT_EQ(read_file(cwd_log_), project_.string() + "\n");
  EXPECT_TRUE(answer->success);
  EXPECT_EQ(answer->command, compiler_.string() + " build " + source_.string() + " --assembler " + vasm6502_.string());
  // The default compiler body just exits with 0, so a successful build can still have no artifact
  // to name.
  EXPECT_EQ(answer->artifact_path, std::nullopt);
  EXPECT_EQ(answer->assembly_path, std::nullopt);
}

TEST_F(BuildSource, EveryOptionInItsPlace) {
  write_version_tool(bin_ / "vasmm68k_mot", "vasm 2.0f");
  auto r = request();
  r.target = " amiga.1200 ";
  r.output_type = "adf";
  r.keep_assembly = true;
  // The values are positional: optimization, array base and region, then the switches for debug,
  // warnings, timings and size report, in the order of the expected arguments.
  r.compiler_options = CompilerBuildOptions{"speed", "1", "REGION_PAL", true, true, true, true};
  const auto answer = build_source(r);
  ASSERT_TRUE(answer) << answer.error();
  const auto asm_path = (project_ / "assembly" / "game.asm").string();
  EXPECT_EQ(compiler_arguments(),
            (Args{"build", source_.string(), "--assembler", (bin_ / "vasmm68k_mot").string(), "--set",
                  "target=amiga.1200", "--set", "output-type=adf", "--set", "optimize=speed", "--set", "array-base=1",
                  "--set", "region=REGION_PAL", "--debug", "--show-warnings", "--timings", "--size-report", "--emit-asm",
                  asm_path}));
  EXPECT_TRUE(fs::is_directory(project_ / "assembly"));
  EXPECT_EQ(answer->assembly_path, asm_path);
}

TEST_F(BuildSource, NeutralOptionValuesAddNothing) {
  // Default, empty and absent values must all leave the command at its four basic arguments, as
  // must the blank target and empty output type set below.
  const std::vector<CompilerBuildOptions> neutral = {
      {"default", "0", "", false, false, false, false},
      {"", "", std::nullopt, false, false, false, false},
      {std::nullopt, std::nullopt, std::nullopt, false, false, false, false},
  };
  for (const auto& options : neutral) {
    auto r = request();
    r.compiler_options = options;
    r.target = "   ";
    r.output_type = "";
    ASSERT_TRUE(build_source(r));
    EXPECT_EQ(compiler_arguments().size(), 4u);
  }
}

TEST_F(BuildSource, RejectedOptionsAndTheirOrder) {
  struct Case {
    CompilerBuildOptions options;
    std::string message;
  };
  // Members left out of a case keep their defaults. The last case has three bad values and expects
  // only the first to be reported, which fixes the order: optimization, array base, region. "Size"
  // fails because the match is case-sensitive.
  const std::vector<Case> cases = {
      {{"Size"}, "Unsupported optimization option: Size"},
      {{"size", "2"}, "Unsupported array base: 2"},
      {{"size", "1", "pal"}, "Unsupported video region: pal"},
      {{"fast", "9", "x"}, "Unsupported optimization option: fast"},
  };
  for (const auto& c : cases) {
    auto r = request();
    r.compiler_options = c.options;
    // Asking for assembly makes the folder check after the loop meaningful: options must be
    // rejected before the assembly folder is created.
    r.keep_assembly = true;
    const auto answer = build_source(r);
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error(), c.message);
  }
  // The version probe exits before the compiler writes its log, so a log would mean that a real
  // compile had started.
  EXPECT_FALSE(fs::exists(log_)) << "the compiler must not run";
  EXPECT_FALSE(fs::exists(project_ / "assembly"));

  // A missing source is reported before an unsupported option.
  auto r = request();
  r.source_path = (project_ / "absent.cbs").string();
  r.compiler_options = CompilerBuildOptions{"Size"};
  EXPECT_EQ(build_source(r).error(), "Source file does not exist: " + r.source_path);
  // A folder given as the source gets the same message as a missing file.
  r.source_path = project_.string();
  EXPECT_EQ(build_source(r).error(), "Source file does not exist: " + project_.string());
}

TEST_F(BuildSource, ToolErrors) {
  auto r = request();
  // The sandbox holds only the 6502 assembler, so msx fails at the assembler while the compiler is
  // still present.
  r.target = "msx";
  EXPECT_EQ(build_source(r).error(),
            "vasmz80_oldstyle was not found. The msx target assembles with it; install VASM 2.x or choose it in "
            "Toolchain settings.");
  fs::remove(compiler_);
  EXPECT_EQ(build_source(request()).error(), "glimbyBASIC was not found. Configure it in Toolchain settings.");
  // A compiler that vanishes after its probe cannot be started.
  write_script(compiler_, "echo 'glimbyBASIC 1.4.2'; /bin/mv \"$0\" \"$0.gone\"");
  EXPECT_EQ(build_source(request()).error(), "Could not start " + compiler_.string() + ": No such file or directory");
}

TEST_F(BuildSource, FailedCompileKeepsOutputsAndStillNamesTheAssembly) {
  // The compiler leaves an output behind and then exits with 2. That output must stay where it is,
  // with no build folder created and no artifact named.
  write_compiler("echo 'game.cbs:3:1: error: nope' >&2\n: > " + shell_quote((project_ / "game.prg").string()) +
                 "\nexit 2");
  auto r = request();
  r.keep_assembly = true;
  const auto answer = build_source(r);
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_FALSE(answer->success);
  EXPECT_EQ(answer->stderr_text, "game.cbs:3:1: error: nope\n");
  EXPECT_EQ(answer->artifact_path, std::nullopt);
  EXPECT_EQ(answer->assembly_path, (project_ / "assembly" / "game.asm").string());
  EXPECT_TRUE(fs::exists(project_ / "game.prg"));
  EXPECT_FALSE(fs::exists(project_ / "build"));
}

TEST_F(BuildSource, FreshOutputsMoveStaleOnesStay) {
  write_file(project_ / "game.d64", "old disk");
  // The file was written a moment ago and could pass for fresh, so its time is set back an hour.
  set_age(project_ / "game.d64", std::chrono::hours(1));
  write_file(project_ / "build" / "c64" / "game.prg", "previous build");
  write_file(project_ / "notes.txt", "");
  // Creates four fresh files, then writes "new" into game.prg, so that the content shows the
  // earlier build's copy was replaced. Only game.prg and game.sym are expected to move.
  write_compiler(": > " + shell_quote((project_ / "game.prg").string()) + "\n: > " +
                 shell_quote((project_ / "game.sym").string()) + "\n: > " +
                 shell_quote((project_ / "game.json").string()) + "\n: > " +
                 shell_quote((project_ / ".hidden.prg").string()) + "\necho new > " +
                 shell_quote((project_ / "game.prg").string()));
  const auto answer = build_source(request());
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(read_file(project_ / "build" / "c64" / "game.prg"), "new\n");
  EXPECT_TRUE(fs::exists(project_ / "build" / "c64" / "game.sym"));
  EXPECT_FALSE(fs::exists(project_ / "game.prg"));
  EXPECT_TRUE(fs::exists(project_ / "game.d64")) << "stale output moved";
  EXPECT_TRUE(fs::exists(project_ / "game.json")) << "settings are never moved";
  EXPECT_TRUE(fs::exists(project_ / ".hidden.prg"));
  EXPECT_TRUE(fs::exists(project_ / "game.cbs"));
  EXPECT_EQ(answer->artifact_path, (project_ / "build" / "c64" / "game.prg").string());
}

TEST_F(BuildSource, BuildFolderPrefix) {
  write_version_tool(bin_ / "vasmm68k_mot", "vasm 2.0f");
  write_version_tool(bin_ / "vasmz80_oldstyle", "vasm 2.0f");
  // The folder is named after the target's leading part, up to the dot, dash or slash. For ".c64"
  // that part is empty and "build" is used instead, while an empty target becomes c64 first.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"amiga.1200", "amiga"}, {"zxspectrum-128", "zxspectrum"}, {"c64/x", "c64"}, {".c64", "build"}, {"", "c64"}};
  for (const auto& [target, prefix] : cases) {
    write_compiler(": > " + shell_quote((project_ / "game.bin").string()));
    auto r = request();
    r.target = target;
    const auto answer = build_source(r);
    ASSERT_TRUE(answer) << answer.error();
    EXPECT_EQ(answer->artifact_path, (project_ / "build" / prefix / "game.bin").string()) << target;
  }
}

TEST_F(BuildSource, ArtifactWalkRulesAndLatestWins) {
  struct Case {
    std::string name;
    // The times are counted from when the script is written, before the build starts, so a
    // positive offset has to outlast that gap to count as fresh. Explicit offsets also make
    // "latest" certain without any sleeping.
    std::vector<std::pair<std::string, long>> files;  // written by the compiler, seconds from now
    std::optional<std::string> expected;
  };
  // Artifacts in subfolders are reported where they lie, not moved to build/c64. In "latest of
  // several" the offsets are 5, 50 and 20, so sub/game.d64 wins whatever its folder or extension.
  const std::vector<Case> cases = {
      {"stem prefix", {{"sub/gamepad.prg", 5}}, "sub/gamepad.prg"},
      {"other stem", {{"sub/other.prg", 5}}, std::nullopt},
      {"not an artifact extension", {{"sub/game.sym", 5}}, std::nullopt},
      {"case of stem and extension", {{"sub/GAME.PRG", 5}}, "sub/GAME.PRG"},
      {"latest of several", {{"out/game.prg", 5}, {"sub/game.d64", 50}, {"dist/game.crt", 20}}, "sub/game.d64"},
      {"ordinary folder is entered one level only", {{"sub/deeper/game.prg", 5}}, std::nullopt},
      {"output folders down to level three", {{"cart/a/b/game.prg", 5}}, "cart/a/b/game.prg"},
      {"nothing below level three", {{"cart/a/b/c/game.prg", 5}}, std::nullopt},
      {"output folder inside an ordinary one", {{"sub/bin/game.prg", 5}}, "sub/bin/game.prg"},
      {"stale only", {{"out/game.prg", -3600}}, std::nullopt},
  };
  for (const auto& c : cases) {
    // Wiping the project keeps one case's files from being found in the next; the source goes with
    // it and must be written again.
    fs::remove_all(project_);
    write_file(source_, "PRINT 1\n");
    std::string body;
    for (const auto& [file, offset] : c.files) {
      fs::create_directories((project_ / file).parent_path());
      body += touch(project_ / file, offset);
    }
    write_compiler(body);
    const auto answer = build_source(request());
    ASSERT_TRUE(answer) << answer.error();
    EXPECT_EQ(answer->artifact_path,
              c.expected ? std::optional<std::string>((project_ / *c.expected).string()) : std::nullopt)
        << c.name;
  }
}

TEST_F(BuildSource, AppleTwoDiskImageOverridesTheWalk) {
  // The target comes from the source text, in spite of the capitals and leading spaces, since the
  // request leaves it out.
  write_file(source_, "  @OPTION TARGET APPLE2E  \nPRINT 1\n");
  fs::create_directories(project_ / "dsk");
  fs::create_directories(project_ / "out");
  // The disk image is 29 seconds older than out/game.prg and would lose on time alone, so naming
  // it proves the override.
  write_compiler(touch(project_ / "dsk" / "game.dsk", 1) + touch(project_ / "out" / "game.prg", 30));
  auto answer = build_source(request());
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(answer->artifact_path, (project_ / "dsk" / "game.dsk").string());

  // A stale disk image does not override.
  write_compiler(touch(project_ / "dsk" / "game.dsk", -3600) + touch(project_ / "out" / "game.prg", 30));
  answer = build_source(request());
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(answer->artifact_path, (project_ / "out" / "game.prg").string());
}

TEST_F(BuildSource, CompilerWritingAtOnceIsStillFresh) {
  // No sleeps: the output is written within the same clock tick as the build start.
  write_compiler(": > " + shell_quote((project_ / "game.prg").string()));
  // A file's time may come from a coarser clock than the build's start time and appear slightly
  // earlier. Twenty rounds give that narrow case a chance to occur.
  for (int round = 0; round < 20; ++round) {
    const auto answer = build_source(request());
    ASSERT_TRUE(answer) << answer.error();
    ASSERT_EQ(answer->artifact_path, (project_ / "build" / "c64" / "game.prg").string()) << "round " << round;
  }
}

// Builds a 16-byte header, made of six fixed bytes, the flags byte and nine zeros, followed by
// "PRG" as content that a patch must leave alone.
std::string ines(unsigned char flags6) {
  std::string header("NES\x1A\x02\x01", 6);
  header += static_cast<char>(flags6);
  header += std::string(9, '\0');
  return header + "PRG";
}

TEST_F(BuildSource, NesMirroringPatch) {
  auto r = request();
  r.target = "NES.pal";
  r.nes_mirroring = "four-screen";
  // The same cartridge as ines(0x13), written in octal for the shell: \023 is 0x13. Four-screen
  // clears bit 0, giving 0x12, and sets bit 3, giving 0x1A.
  write_compiler("printf 'NES\\032\\002\\001\\023\\000\\000\\000\\000\\000\\000\\000\\000\\000PRG' > " +
                 shell_quote((project_ / "game.nes").string()));
  const auto answer = build_source(r);
  ASSERT_TRUE(answer) << answer.error();
  const auto artifact = project_ / "build" / "NES" / "game.nes";
  EXPECT_EQ(answer->artifact_path, artifact.string());
  EXPECT_EQ(read_file(artifact), ines(0x1A));

  // A compile that succeeds with an artifact that is not a cartridge fails the command.
  write_compiler(": > " + shell_quote((project_ / "game.nes").string()));
  r.nes_mirroring = "vertical";
  // The path in the message is already the one in the build folder, so the patch runs after the
  // outputs are moved.
  EXPECT_EQ(build_source(r).error(), "Built artifact is not a valid iNES cartridge: " + artifact.string());
  // Other families are never patched.
  r.target = "c64";
  // The request still asks for vertical mirroring and the compiler still writes an empty game.nes,
  // so only the changed target lets this build succeed.
  EXPECT_TRUE(build_source(r));
}

TEST(NesMirroring, PatchesOnlyTheMirroringBits) {
  TempFolder folder("nes");
  struct Case {
    unsigned char before;
    std::string mode;
    unsigned char after;
  };
  // Only bits 0 and 3 may change. Horizontal clears both (0xFF becomes 0xF6), vertical leaves just
  // bit 0 of the two (0x09 becomes 0x01), and four-screen leaves just bit 3.
  const Case cases[] = {{0x13, "horizontal", 0x12}, {0x13, "four-screen", 0x1A}, {0x13, "vertical", 0x13},
                        {0x00, "vertical", 0x01},   {0xFF, "horizontal", 0xF6}, {0x09, "vertical", 0x01}};
  const auto cart = folder / "game.nes";
  for (const auto& c : cases) {
    write_file(cart, ines(c.before));
    ASSERT_TRUE(patch_nes_mirroring(cart, c.mode));
    EXPECT_EQ(read_file(cart), ines(c.after)) << c.mode;
  }
  write_file(cart, ines(0x13));
  // Modes are case-sensitive, and a rejected one must leave the file's bytes as they were.
  EXPECT_EQ(patch_nes_mirroring(cart, "Vertical").error(), "Unsupported NES mirroring mode: Vertical");
  EXPECT_EQ(read_file(cart), ines(0x13));
  // The signature is right, but the nine bytes are fewer than the 16 of a header, so the file is
  // refused.
  write_file(cart, std::string("NES\x1A", 4) + "short");
  EXPECT_EQ(patch_nes_mirroring(cart, "vertical").error(), "Built artifact is not a valid iNES cartridge: " + cart.string());
  EXPECT_EQ(patch_nes_mirroring(folder / "none.nes", "vertical").error(),
            "Could not read NES cartridge " + (folder / "none.nes").string() + ": No such file or directory");
}

}  // namespace
