#include "toolchain/tool_resolve.h"

#include <gtest/gtest.h>

#include "toolchain/tests/stand_in.h"

namespace fs = std::filesystem;
using namespace glimby::toolchain;
using glimby::testing::TempFolder;
using glimby::testing::write_file;
using glimby::testing::write_script;
using glimby::testing::write_version_tool;

namespace {

TEST(ParseVersion, ReadsTheWordAfterTheMarker) {
  struct Case {
    const char* text;
    const char* marker;
    std::optional<ToolVersion> expected;
  };
  // The marker matches in any letter case and its first occurrence counts, so "vasm 1.9 vasm 2.0"
  // gives 1.9.0. The word after it must start with a digit, which rules out "v1.9" and "+1.2".
  // Trailing letters are dropped ("2.0f" gives 2.0.0), absent parts are 0 and a fourth part is
  // ignored. 4294967295 is the largest 32-bit value: one more in the first part means no version,
  // while in the second part it becomes 0 and the third is still read.
  const Case cases[] = {
      {"glimbyBASIC 1.4.2 (x64)", "glimbybasic", ToolVersion{1, 4, 2}},
      {"NASM version 2.16.01 compiled on Dec 21 2022", "version", ToolVersion{2, 16, 1}},
      {"vasm 2.0f (c) in 2002-2025", "vasm", ToolVersion{2, 0, 0}},
      {"vasm 1.9f", "vasm", ToolVersion{1, 9, 0}},
      {"vasm v1.9", "vasm", std::nullopt},
      {"vasm", "vasm", std::nullopt},
      {"no marker 1.2.3", "vasm", std::nullopt},
      {"VASM 3", "vasm", ToolVersion{3, 0, 0}},
      {"x vasm 1.x.7", "vasm", ToolVersion{1, 0, 0}},
      {"vasm 4294967295.1", "vasm", ToolVersion{4294967295u, 1, 0}},
      {"vasm 4294967296.1", "vasm", std::nullopt},
      {"vasm 1.4294967296.3", "vasm", ToolVersion{1, 0, 3}},
      {"vasm +1.2", "vasm", std::nullopt},
      {"vasm 1.9 vasm 2.0", "vasm", ToolVersion{1, 9, 0}},
      {"  \tglimbybasic\t10.2.3.4", "glimbybasic", ToolVersion{10, 2, 3}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_version(c.text, c.marker), c.expected) << c.text;
  }
  // Parts compare as numbers; as text, "10" would sort before "2".
  EXPECT_LT((ToolVersion{1, 2, 0}), (ToolVersion{1, 10, 0}));
  // Leading zeros are not kept, so a tool that prints 2.16.01 is shown as 2.16.1.
  EXPECT_EQ((ToolVersion{2, 16, 1}).text(), "2.16.1");
}

TEST(CpuBuildNames, AuthorNamesExeAndPlatformSuffixes) {
  struct Case {
    const char* name;
    bool expected;
  };
  // After the build name only ".exe", a known platform suffix, or the suffix followed by ".exe"
  // may come, in any letter case. The macOS suffix is not among the known ones, and a longer or
  // shorter name is a different build.
  const Case cases[] = {
      {"vasm6502_oldstyle", true},
      {"vasm6502_oldstyle.exe", true},
      {"VASM6502_OLDSTYLE.EXE", true},
      {"vasm6502_oldstyle_windows-x64.exe", true},
      {"vasm6502_oldstyle_linux-x64", true},
      {"vasm6502_oldstyle_macos-arm64", false},
      {"vasm6502_oldstyle.txt", false},
      {"vasm6502_oldstyle2", false},
      {"vasm6502", false},
  };
  for (const auto& c : cases) EXPECT_EQ(answers_to_cpu_build(c.name, "vasm6502_oldstyle"), c.expected) << c.name;
}

TEST(Probes, TryEachArgumentListAndSkipBlankLines) {
  TempFolder folder("probe");
  // Answers only when run without arguments, after blank lines, on standard error.
  const auto late = write_script(folder / "late", "[ $# -eq 0 ] || exit 1\necho\necho '   ' \necho '  vasm 2.0f  ' >&2");
  const auto silent = write_version_tool(folder / "silent", "");
  // The first line holds a number but does not name NASM, so the NASM probe has to read on, here
  // into standard error.
  const auto nasm_late = write_script(folder / "nasmish", "echo 'assembler 2.1'\necho 'The NASM version 2.15' >&2");
  // The probes are handed a path directly, so the lookup needs no places to search.
  ToolLookup lookup(ToolPlaces{});
  // The answer comes back without the spaces around it.
  EXPECT_EQ(lookup.probe_version(late), "vasm 2.0f");
  // Running successfully is not enough: a tool that prints nothing has no answer, just like a file
  // that does not exist.
  EXPECT_EQ(lookup.probe_version(silent), std::nullopt);
  EXPECT_EQ(lookup.probe_version(folder / "missing"), std::nullopt);
  EXPECT_EQ(lookup.probe_nasm(nasm_late), "The NASM version 2.15");
  // This tool does answer, but with no line naming NASM.
  EXPECT_EQ(lookup.probe_nasm(late), std::nullopt);
  // "NASM version " is 13 characters long. With no NASM installed, value_or turns the empty result
  // into a failed comparison instead of an exception.
  EXPECT_EQ(lookup.probe_nasm("/usr/bin/nasm").value_or("").substr(0, 13), "NASM version ");
}

TEST(Probes, LookupCachesWithinOneLifetimeOnly) {
  TempFolder folder("probe-cache");
  const auto counter = folder / "runs";
  // Each run adds one line to the counter file, which makes the number of runs visible from
  // outside.
  const auto tool = write_script(folder / "tool", "echo x >> '" + counter.string() + "'\necho 'vasm 2.1'");
  {
    ToolLookup lookup(ToolPlaces{});
    EXPECT_EQ(lookup.probe_version(tool), "vasm 2.1");
    EXPECT_EQ(lookup.probe_version(tool), "vasm 2.1");
  }
  // A single line for two probes: the second was answered from memory, and the first stopped at
  // the argument list that worked.
  EXPECT_EQ(glimby::testing::read_file(counter), "x\n");
  // Same path, new answer: only a lookup without the old result can report 2.2.
  write_version_tool(tool, "vasm 2.2");
  EXPECT_EQ(ToolLookup(ToolPlaces{}).probe_version(tool), "vasm 2.2");
}

class Resolvers : public ::testing::Test {
 protected:
  // Must stay the first member, because the paths below are built from it.
  TempFolder root_{"resolve"};
  fs::path ide_ = root_ / "ide";
  fs::path path_a_ = root_ / "path-a";
  fs::path path_b_ = root_ / "path-b";
  fs::path install_ = root_ / "Programming" / "glimbybasic-1.10";

  // Lists the installation folders at the moment of the call, so an installation folder created
  // later is unknown to a lookup already made. Tools added inside a listed folder can still be
  // found.
  ToolPlaces places() const {
    ToolPlaces p;
    p.ide_folder = ide_;
    p.path_folders = {path_a_, path_b_};
    p.installation_folders = installation_folders(root_ / "Programming");
    return p;
  }
  void SetUp() override {
    for (const auto& f : {ide_, path_a_, path_b_, install_}) fs::create_directories(f);
  }
};

TEST_F(Resolvers, InstallationFoldersNeedThePrefix) {
  // Three more folders join the one from SetUp, which is the 1.10 entry expected last; the one
  // with capitals must be left out.
  fs::create_directories(root_ / "Programming" / "glimbybasic-");
  fs::create_directories(root_ / "Programming" / "GlimbyBASIC-2.0");
  fs::create_directories(root_ / "Programming" / "glimbybasic-0.9");
  write_file(root_ / "Programming" / "glimbybasic-file", "");
  // Expected in name order, which is what lets the checks below use fixed positions.
  const auto found = installation_folders(root_ / "Programming");
  // "glimbybasic-" alone is 12 characters long, so it counts; case matters; files do not.
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].filename(), "glimbybasic-");
  EXPECT_EQ(found[1].filename(), "glimbybasic-0.9");
  EXPECT_EQ(found[2].filename(), "glimbybasic-1.10");
  // A missing parent folder gives an empty list, not an error.
  EXPECT_TRUE(installation_folders(root_ / "absent").empty());
}

TEST_F(Resolvers, CompilerBestVersionAndOrder) {
  write_version_tool(path_a_ / "glimbybasic", "glimbyBASIC 1.2.0");
  // 1.10.0 beats the 1.2.0 on PATH although PATH is searched first: the version decides before the
  // place does.
  write_version_tool(install_ / "glimbybasic.exe", "glimbyBASIC 1.10.0 (x64)");
  EXPECT_EQ(ToolLookup(places()).resolve_compiler(std::nullopt), install_ / "glimbybasic.exe");

  // Equal versions: the earlier place wins (IDE folder before PATH before installations).
  write_version_tool(ide_ / "glimbybasic", "glimbyBASIC 1.10.0");
  EXPECT_EQ(ToolLookup(places()).resolve_compiler(std::nullopt), ide_ / "glimbybasic");

  // A recognised compiler without a version gives way to a later one with a version.
  write_version_tool(ide_ / "glimbybasic", "glimbyBASIC dev build");
  // Now the IDE folder has no version, PATH offers 1.2.0 and 0.1, and the installation's 1.10.0
  // wins.
  write_version_tool(path_b_ / "glimbybasic", "glimbyBASIC 0.1");
  EXPECT_EQ(ToolLookup(places()).resolve_compiler(std::nullopt), install_ / "glimbybasic.exe");

  // Unrecognised tools and folders named like the compiler are never chosen.
  fs::remove_all(install_);
  // A high version number does not help a tool that does not name itself as the compiler.
  write_version_tool(path_a_ / "glimbybasic", "some other tool 9.9");
  fs::create_directories(path_b_ / "glimbybasic.exe");
  fs::remove(path_b_ / "glimbybasic");
  // Only the build without a version is left as a real candidate, so it is good enough here.
  EXPECT_EQ(ToolLookup(places()).resolve_compiler(std::nullopt), ide_ / "glimbybasic");
  fs::remove(ide_ / "glimbybasic");
  EXPECT_EQ(ToolLookup(places()).resolve_compiler(std::nullopt), std::nullopt);
}

TEST_F(Resolvers, ConfiguredCompilerWinsWhenRecognised) {
  write_version_tool(install_ / "glimbybasic", "glimbyBASIC 2.0.0");
  // Older than the installed 2.0.0 on purpose: a configured compiler is not weighed against the
  // others by version.
  const auto mine = write_version_tool(root_ / "mine" / "my-compiler", "glimbyBASIC 1.0.0");
  const auto other = write_version_tool(root_ / "mine" / "other", "otherBASIC 3.0.0");
  ToolLookup lookup(places());
  EXPECT_EQ(lookup.resolve_compiler(mine.string()), mine);
  // The configured file runs and shows a higher version, but under another name, so the search
  // goes on as if nothing were set.
  EXPECT_EQ(lookup.resolve_compiler(other.string()), install_ / "glimbybasic");
  EXPECT_EQ(lookup.resolve_compiler((root_ / "absent").string()), install_ / "glimbybasic");
  // A blank setting counts as no setting.
  EXPECT_EQ(lookup.resolve_compiler("   "), install_ / "glimbybasic");
  // Used as typed: surrounding spaces make another path.
  EXPECT_EQ(lookup.resolve_compiler(" " + mine.string()), install_ / "glimbybasic");
}

TEST_F(Resolvers, NasmFromToolFoldersAndPath) {
  ToolLookup none(places());
  EXPECT_EQ(none.resolve_nasm(std::nullopt, std::nullopt), std::nullopt);

  // The "cc" folder is in none of the places, so its NASM can be reached only through the compiler
  // passed to resolve_nasm. The call without a compiler confirms this by finding nothing.
  const auto compiler = write_version_tool(root_ / "cc" / "glimbybasic", "glimbyBASIC 1.0.0");
  // The extra "2.16" level checks that the search goes below the nasm folder itself.
  const auto bundled = write_version_tool(root_ / "cc" / "tools" / "assemblers" / "nasm" / "2.16" / "nasm",
                                          "NASM version 2.16.03");
  EXPECT_EQ(ToolLookup(places()).resolve_nasm(std::nullopt, compiler), bundled);
  EXPECT_EQ(ToolLookup(places()).resolve_nasm(std::nullopt, std::nullopt), std::nullopt);

  // The real NASM on PATH is older than the bundled one here.
  auto with_usr = places();
  with_usr.path_folders.push_back("/usr/bin");
  // Holds only while the machine's NASM is older than 2.16.03.
  EXPECT_EQ(ToolLookup(with_usr).resolve_nasm(std::nullopt, compiler), bundled);
  EXPECT_EQ(ToolLookup(with_usr).resolve_nasm(std::nullopt, std::nullopt), fs::path("/usr/bin/nasm"));

  // A configured NASM that answers with a NASM line wins at once, whatever its version.
  const auto old = write_version_tool(root_ / "old-nasm", "NASM version 0.98");
  const auto fake = write_version_tool(root_ / "fake-nasm", "yasm 1.3");
  EXPECT_EQ(ToolLookup(with_usr).resolve_nasm(old.string(), compiler), old);
  // The yasm answer is not a NASM line, so this setting is passed over and the best version found
  // elsewhere wins.
  EXPECT_EQ(ToolLookup(with_usr).resolve_nasm(fake.string(), compiler), bundled);
}

TEST_F(Resolvers, VasmFolderSearchAndFallbacks) {
  const auto vasm = root_ / "vasm";
  // Three folders below the setting, the deepest level that is still searched.
  write_version_tool(vasm / "a" / "b" / "c" / "vasmz80_oldstyle", "vasm 2.0f");
  write_version_tool(vasm / "a" / "b" / "c" / "d" / "vasm6809_oldstyle", "vasm 2.0f");  // four levels: too deep
  write_version_tool(vasm / "vasm6502_oldstyle_windows-x64.exe", "vasm 1.9f");
  write_version_tool(vasm / "sub" / "VASM6502_OLDSTYLE.EXE", "vasm 2.0a");
  ToolLookup lookup(places());
  // The 1.9 build lies nearer, but the 2.0 build in the subfolder is newer and wins. The result
  // keeps the file's spelling on disk.
  EXPECT_EQ(lookup.resolve_vasm_build("vasm6502_oldstyle", vasm.string(), std::nullopt),
            vasm / "sub" / "VASM6502_OLDSTYLE.EXE");
  // Spaces around this setting are trimmed, whereas the compiler setting is used exactly as typed.
  EXPECT_EQ(lookup.resolve_vasm_build("vasmz80_oldstyle", " " + vasm.string() + " ", std::nullopt),
            vasm / "a" / "b" / "c" / "vasmz80_oldstyle");
  EXPECT_EQ(lookup.resolve_vasm_build("vasm6809_oldstyle", vasm.string(), std::nullopt), std::nullopt);
  // A setting naming one build searches that build's folder.
  EXPECT_EQ(lookup.resolve_vasm_build("vasmz80_oldstyle", (vasm / "vasm6502_oldstyle_windows-x64.exe").string(),
                                      std::nullopt),
            vasm / "a" / "b" / "c" / "vasmz80_oldstyle");

  // Folder links are not followed.
  fs::create_directory_symlink(vasm / "a" / "b" / "c" / "d", root_ / "linked");
  fs::create_directories(root_ / "other");
  // Through this link the build would be just one level down, so depth cannot be what hides it.
  fs::create_directory_symlink(vasm / "a" / "b" / "c" / "d", root_ / "other" / "link");
  EXPECT_EQ(lookup.resolve_vasm_build("vasm6809_oldstyle", (root_ / "other").string(), std::nullopt), std::nullopt);

  // Nothing in the VASM folder: PATH, then the tool folders of the compiler and installations.
  write_version_tool(install_ / "tools" / "assemblers" / "vasm" / "vasmm68k_mot", "vasm 2.0f");
  EXPECT_EQ(lookup.resolve_vasm_build("vasmm68k_mot", vasm.string(), std::nullopt),
            install_ / "tools" / "assemblers" / "vasm" / "vasmm68k_mot");
  // Has the same version as the installation's copy, so the earlier place, PATH, decides.
  write_version_tool(path_b_ / "vasmm68k_mot.exe", "vasm 2.0f");
  EXPECT_EQ(lookup.resolve_vasm_build("vasmm68k_mot", std::nullopt, std::nullopt), path_b_ / "vasmm68k_mot.exe");
  // A file that will not run is still a candidate, but loses to one with a version.
  write_file(ide_ / "vasmarm_std", "not a program");
  EXPECT_EQ(lookup.resolve_vasm_build("vasmarm_std", std::nullopt, std::nullopt), ide_ / "vasmarm_std");
  // Even version 1.0 from a later place beats the IDE folder's file, which gives no version at
  // all.
  write_version_tool(path_a_ / "vasmarm_std", "vasm 1.0");
  EXPECT_EQ(ToolLookup(places()).resolve_vasm_build("vasmarm_std", std::nullopt, std::nullopt),
            path_a_ / "vasmarm_std");
}

}  // namespace
