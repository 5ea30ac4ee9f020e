#include "toolchain/tool_check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "emulators/emulator_scan.h"
#include "toolchain/tests/stand_in.h"

namespace fs = std::filesystem;
using namespace glimby::toolchain;
using glimby::testing::ScopedEnvironment;
using glimby::testing::SealedDocuments;
using glimby::testing::TempFolder;
using glimby::testing::write_file;
using glimby::testing::write_version_tool;

namespace {

// Compared as a whole string, both for no setting at all and for a folder that holds no builds, so
// any change of wording has to be made here too.
const std::string vasm_generic_message =
    "VASM was not found. Point the VASM folder at a folder holding the vasm 2.x CPU builds, such as "
    "vasm6502_oldstyle and vasmz80_oldstyle - either as the author names them or with the platform suffix the "
    "downloads carry.";

class CheckTools : public ::testing::Test {
 protected:
  // Declared before bin_, whose initializer reads it; members are initialized in declaration
  // order.
  TempFolder root_{"check-tools"};
  fs::path bin_ = root_ / "bin";

  void SetUp() override { fs::create_directories(bin_); }

  // Builds a new ToolLookup for each call, because a lookup remembers what a tool answered and
  // would miss a script added or rewritten since. /usr/bin goes after bin_, and only on request,
  // so that the machine's own tools stay out of the other tests.
  std::vector<ToolStatus> check(const ToolSettings& settings, bool with_real_nasm = false) {
    ToolPlaces places;
    places.path_folders = {bin_};
    if (with_real_nasm) places.path_folders.push_back("/usr/bin");
    ToolLookup lookup(places);
    auto lines = check_tools(settings, lookup);
    // EXPECT and not ASSERT, since gtest's fatal assertions need a function returning void. A
    // caller that must not index a short list asserts the size itself.
    EXPECT_EQ(lines.size(), 4u);
    return lines;
  }
};

TEST_F(CheckTools, NothingInstalled) {
  const auto lines = check({});
  // Stops here on a wrong count, before the fixed positions below are read.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].id, "compiler");
  EXPECT_EQ(lines[0].label, "glimbyBASIC");
  EXPECT_EQ(lines[0].status, "missing");
  EXPECT_EQ(lines[0].path, std::nullopt);
  EXPECT_EQ(lines[0].message, "A working glimbyBASIC compiler was not found.");
  EXPECT_EQ(lines[1].id, "assembler");
  EXPECT_EQ(lines[1].label, "VASM");
  EXPECT_EQ(lines[1].status, "missing");
  EXPECT_EQ(lines[1].message, vasm_generic_message);
  EXPECT_EQ(lines[2].id, "nasm");
  EXPECT_EQ(lines[2].label, "NASM");
  // A missing NASM is only a warning, unlike the compiler and VASM: just the targets named in the
  // message need it.
  EXPECT_EQ(lines[2].status, "warning");
  EXPECT_EQ(lines[2].version, std::nullopt);
  EXPECT_EQ(lines[2].message,
            "NASM was not found. The DOS, PC and x86-64 targets need it; install NASM or choose it in Toolchain "
            "settings.");
  EXPECT_EQ(lines[3].id, "emulator");
  EXPECT_EQ(lines[3].label, "Emulators");
}

TEST_F(CheckTools, CompilerLine) {
  const auto found = write_version_tool(bin_ / "glimbybasic", "glimbyBASIC 1.4.2 (x64)");
  // Placed outside bin_, so only a setting can lead to it.
  const auto wrong = write_version_tool(root_ / "wrong", "vasm 2.0f");

  ToolSettings none;
  auto line = check(none)[0];
  EXPECT_EQ(line.status, "ready");
  EXPECT_EQ(line.path, found.string());
  EXPECT_EQ(line.version, "glimbyBASIC 1.4.2 (x64)");
  EXPECT_EQ(line.message, "glimbyBASIC is ready.");

  // The doubled slash names the very file found on PATH. Comparing the two as plain text would
  // report a fallback and turn this line into a warning.
  ToolSettings same;
  same.compiler_path = root_.path().string() + "/bin//glimbybasic";  // same path, other spelling
  EXPECT_EQ(check(same)[0].status, "ready");

  // This program starts and answers, but with a vasm line, so it is not accepted as the compiler.
  // The line names the replacement instead of failing.
  ToolSettings configured_wrong;
  configured_wrong.compiler_path = wrong.string();
  line = check(configured_wrong)[0];
  EXPECT_EQ(line.status, "warning");
  EXPECT_EQ(line.message, "The configured compiler did not start correctly. Using " + found.string() + " instead.");

  // A path with nothing behind it gets the same warning as a program of the wrong kind.
  ToolSettings cannot_start;
  cannot_start.compiler_path = (root_ / "nothing").string();
  EXPECT_EQ(check(cannot_start)[0].status, "warning");
}

TEST_F(CheckTools, AssemblerLineMessages) {
  const auto vasm = root_ / "vasm";
  fs::create_directories(vasm);
  // The five builds other than vasm6502_oldstyle, in the order the message lists them; shared by
  // the cases that install only that one.
  const std::string others = "vasmz80_oldstyle, vasm6809_oldstyle, vasm6800_oldstyle, vasmm68k_mot, vasmarm_std";
  struct Case {
    std::string name;
    // The first entry has to be the build whose path the line reports, as the loop compares
    // line.path with it.
    std::vector<std::pair<std::string, std::string>> builds;  // file in the VASM folder, version line
    std::string status;
    std::string message;
    std::optional<std::string> version;
  };
  // The version shown is that of the first build, even when it has none: a silent 6502 build
  // beside a Z80 build with 2.0 is ready for 2 CPUs, yet carries no version. One old build is
  // enough for a warning, so 2.0 together with 1.9 warns while still showing 2.0.0. Names in the
  // message are the plain build names, whatever suffix or letter case the file has.
  const std::vector<Case> cases = {
      {"suffixed download",
       {{"vasm6502_oldstyle_windows-x64.exe", "vasm 2.0f (c) in 2002-2025"}},
       "ready",
       "VASM is ready (vasm6502_oldstyle). " + others + " not in this folder.",
       "2.0.0"},
      {"two builds",
       {{"vasm6502_oldstyle", "vasm 2.0f"}, {"VASMZ80_OLDSTYLE.EXE", "vasm 2.1"}},
       "ready",
       "VASM is ready for 2 CPUs (vasm6502_oldstyle, vasmz80_oldstyle). vasm6809_oldstyle, vasm6800_oldstyle, "
       "vasmm68k_mot, vasmarm_std not in this folder.",
       "2.0.0"},
      {"old builds",
       {{"vasm6502_oldstyle", "vasm 1.9f"}, {"vasmz80_oldstyle", "vasm 1.9f"}},
       "warning",
       "VASM 2.x is required; found vasm6502_oldstyle, vasmz80_oldstyle. vasm6809_oldstyle, vasm6800_oldstyle, "
       "vasmm68k_mot, vasmarm_std not in this folder.",
       "1.9.0"},
      {"one old among new",
       {{"vasm6502_oldstyle", "vasm 2.0"}, {"vasmarm_std", "vasm 1.9"}},
       "warning",
       "VASM 2.x is required; found vasm6502_oldstyle, vasmarm_std. vasmz80_oldstyle, vasm6809_oldstyle, "
       "vasm6800_oldstyle, vasmm68k_mot not in this folder.",
       "2.0.0"},
      {"silent builds",
       {{"vasm6502_oldstyle", ""}},
       "warning",
       "VASM was found (vasm6502_oldstyle) but none of them would run. " + others + " not in this folder.",
       std::nullopt},
      {"first silent, second versioned",
       {{"vasm6502_oldstyle", ""}, {"vasmz80_oldstyle", "vasm 2.0"}},
       "ready",
       "VASM is ready for 2 CPUs (vasm6502_oldstyle, vasmz80_oldstyle). vasm6809_oldstyle, vasm6800_oldstyle, "
       "vasmm68k_mot, vasmarm_std not in this folder.",
       std::nullopt},
  };
  for (const auto& c : cases) {
    // Emptied on every round, or builds of the previous case would be counted in this one.
    fs::remove_all(vasm);
    fs::create_directories(vasm);
    // An empty version line makes a script that exits with success and prints nothing.
    for (const auto& [file, version] : c.builds) write_version_tool(vasm / file, version);
    ToolSettings settings;
    settings.assembler_path = vasm.string();
    const auto line = check(settings)[1];
    EXPECT_EQ(line.status, c.status) << c.name;
    EXPECT_EQ(line.message, c.message) << c.name;
    EXPECT_EQ(line.version, c.version) << c.name;
    // The path keeps the file's own spelling, such as vasm6502_oldstyle_windows-x64.exe, unlike
    // the message.
    EXPECT_EQ(line.path, (vasm / c.builds.front().first).string()) << c.name;
  }

  // All six in the folder: no note.
  fs::remove_all(vasm);
  // Written from the list the checker exports, while the expected message spells out all six
  // names, so a build added to that list makes this comparison fail.
  for (const auto cpu : vasm_cpu_builds) write_version_tool(vasm / std::string(cpu), "vasm 2.0f");
  ToolSettings all;
  all.assembler_path = vasm.string();
  EXPECT_EQ(check(all)[1].message,
            "VASM is ready for 6 CPUs (vasm6502_oldstyle, vasmz80_oldstyle, vasm6809_oldstyle, vasm6800_oldstyle, "
            "vasmm68k_mot, vasmarm_std).");

  // Builds found on PATH without a VASM folder: no note either.
  fs::remove_all(vasm);
  write_version_tool(bin_ / "vasm6502_oldstyle", "vasm 2.0f");
  EXPECT_EQ(check({})[1].message, "VASM is ready (vasm6502_oldstyle).");
}

TEST_F(CheckTools, AssemblerSettingThatNamesNothing) {
  ToolSettings settings;
  // The spaces around the path must be gone from the message below, which shows that this setting
  // is trimmed.
  settings.assembler_path = "  " + (root_ / "no-such-folder").string() + " ";
  auto line = check(settings)[1];
  EXPECT_EQ(line.status, "missing");
  EXPECT_EQ(line.message, "VASM was not found. The VASM folder setting names " + (root_ / "no-such-folder").string() +
                              ", which is not a folder or a file on this machine.");
  // An existing but empty folder gets the generic message.
  settings.assembler_path = root_.path().string();
  EXPECT_EQ(check(settings)[1].message, vasm_generic_message);
  // Checking a setting must not create the folder it names.
  EXPECT_FALSE(fs::exists(root_ / "no-such-folder"));
}

TEST_F(CheckTools, NasmLine) {
  // Needs a real NASM 2.x at /usr/bin/nasm on the machine running the test.
  auto line = check({}, true)[2];
  EXPECT_EQ(line.status, "ready");
  EXPECT_EQ(line.path, "/usr/bin/nasm");
  // The version is the tool's whole answer, which differs between machines, so only its start is
  // compared.
  EXPECT_TRUE(line.version && line.version->starts_with("NASM version 2.")) << line.version.value_or("null");
  EXPECT_EQ(line.message, "NASM is ready.");

  // The configured NASM is kept although a newer one is within reach in /usr/bin; the line warns
  // about it and does not fall back as the compiler line does.
  const auto old = write_version_tool(root_ / "old" / "nasm", "NASM version 0.98.39");
  ToolSettings settings;
  settings.nasm_path = old.string();
  line = check(settings, true)[2];
  EXPECT_EQ(line.status, "warning");
  EXPECT_EQ(line.path, old.string());
  EXPECT_EQ(line.message, "NASM 2.x is required; found NASM version 0.98.39.");

  // An answer without a readable version counts as not being 2.x, and the message quotes it as it
  // came.
  const auto odd = write_version_tool(root_ / "odd" / "nasm", "nasm, build from source");
  settings.nasm_path = odd.string();
  line = check(settings)[2];
  EXPECT_EQ(line.status, "warning");
  EXPECT_EQ(line.message, "NASM 2.x is required; found nasm, build from source.");
}

TEST_F(CheckTools, EmulatorLineWithoutMatches) {
  ToolSettings settings;
  // The blank entry is skipped, so the reported path is "emus", the first entry with text, even
  // though neither folder exists.
  settings.emulator_paths = {"  ", (root_ / "emus").string(), (root_ / "more").string()};
  const auto line = check(settings)[3];
  EXPECT_EQ(line.status, "missing");
  EXPECT_EQ(line.path, (root_ / "emus").string());
  EXPECT_EQ(line.version, std::nullopt);
  EXPECT_EQ(line.message, "No supported emulator executables were found in these folders.");
}

TEST_F(CheckTools, EmulatorLineSortsAndKeepsOneMatchPerLabel) {
  const auto vice_a = root_ / "vice-a";
  const auto vice_b = root_ / "vice-b";
  // These scripts print nothing, so the matches must come from the file names.
  write_version_tool(vice_a / "x64sc", "");
  write_version_tool(vice_b / "x64sc", "");
  write_version_tool(vice_b / "x128", "");
  ToolSettings settings;
  settings.emulator_paths = {vice_a.string(), vice_b.string()};
  // The scan itself still gives both x64sc files. Dropping the second one is the work of the
  // status line, which counts two labels out of these three matches.
  ASSERT_EQ(glimby::emulators::find_emulator_matches(settings.emulator_paths).size(), 3u);
  const auto line = check(settings)[3];
  EXPECT_EQ(line.status, "ready");
  EXPECT_EQ(line.version, "2 found");
  EXPECT_EQ(line.message, "Found VICE C128, VICE C64.");
  // The path follows the sorted labels, not the order of the folders: "VICE C128" sorts before
  // "VICE C64", since '1' is below '6', so x128 from the second folder is reported.
  EXPECT_EQ(line.path, (vice_b / "x128").string());
}

TEST(CheckToolsPlaces, FindsInstallationsUnderTheProjectsRootAndPath) {
  TempFolder root("check-tools-env");
  const auto compiler =
      write_version_tool(root / "docs" / "Programming" / "glimbybasic-1.4" / "glimbybasic", "glimbyBASIC 1.4.2 (x64)");
  write_version_tool(root / "docs" / "Programming" / "glimbybasic-1.4" / "tools" / "assemblers" / "vasm" /
                         "vasm6502_oldstyle_linux-x64",
                     "vasm 2.0f");
  write_version_tool(root / "bin" / "nasm", "NASM version 2.16.01 compiled on Dec 21 2022");
  // Held in optionals so that the real environment is back before the assertions run.
  std::optional<SealedDocuments> documents(std::in_place, root / "sealed", root / "docs");
  std::optional<ScopedEnvironment> path(std::in_place);
  // PATH is narrowed to this one folder, which keeps a NASM of the machine from being found
  // instead.
  path->set("PATH", (root / "bin").string());
  const auto lines = check_tools(ToolSettings{});
  path.reset();
  documents.reset();

  // The result is tested before it is dereferenced, and a failure ends the test.
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 4u);
  EXPECT_EQ((*lines)[0].path, compiler.string());
  // The downloads' own names are not the bundled tool folder's names: only the author's are.
  EXPECT_EQ((*lines)[1].status, "missing");
  EXPECT_EQ((*lines)[2].path, (root / "bin" / "nasm").string());
  EXPECT_EQ((*lines)[2].status, "ready");
}

// A developer's own user-dirs.dirs wins over XDG_DOCUMENTS_DIR, so a test that moved only
// that variable would find the compilers in the developer's documents folder.
TEST(CheckToolsPlaces, TheMachinesOwnDocumentsFolderNeverReachesATest) {
  TempFolder root("check-tools-sealed");
  // The bait: if the developer's documents folder were searched, this compiler would be found and
  // the path below would not be empty.
  write_version_tool(root / "developer-docs" / "Programming" / "glimbybasic-9" / "glimbybasic", "glimbyBASIC 9.0.0");
  write_file(root / "developer" / ".config" / "user-dirs.dirs",
             "XDG_DOCUMENTS_DIR=\"" + (root / "developer-docs").string() + "\"\n");
  ScopedEnvironment developer;
  developer.set("HOME", (root / "developer").string());
  // Without this variable the configuration folder defaults to .config under HOME, where the
  // user-dirs.dirs file was just written.
  developer.unset("XDG_CONFIG_HOME");
  developer.set("PATH", (root / "no-tools").string());

  // Created after `developer` and reset before it goes. It saves the made-up HOME and puts that
  // back, and `developer` then restores the real one; the other way round, the made-up HOME would
  // outlive the test.
  std::optional<SealedDocuments> documents(std::in_place, root / "sealed", root / "docs");
  const auto lines = check_tools(ToolSettings{});
  documents.reset();
  ASSERT_TRUE(lines);
  EXPECT_EQ((*lines)[0].path, std::nullopt);
  EXPECT_EQ((*lines)[0].status, "missing");
}

}  // namespace
