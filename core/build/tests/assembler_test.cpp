#include "build/assembler.h"

#include <gtest/gtest.h>

#include "toolchain/tests/stand_in.h"

namespace fs = std::filesystem;
using namespace glimby::build;
using namespace glimby::testing;
using glimby::toolchain::ToolLookup;
using glimby::toolchain::ToolPlaces;

namespace {

TEST(AssemblerChoice, FamiliesAndCpuBuilds) {
  // Spaces, letter case and whatever follows the dot drop out before the match: " MSX " is looked
  // up as msx and "coco.3" as coco. An empty target gets the 6502 build, as C64 does.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"amiga.1200", "vasmm68k_mot"}, {"C64", "vasm6502_oldstyle"},    {"snes", "vasm6502_oldstyle"},
      {" MSX ", "vasmz80_oldstyle"},  {"coco.3", "vasm6809_oldstyle"}, {"mc10", "vasm6800_oldstyle"},
      {"gba", "vasmarm_std"},         {"", "vasm6502_oldstyle"},       {"zx81", "vasmz80_oldstyle"},
  };
  for (const auto& [target, cpu] : cases) EXPECT_EQ(vasm_cpu_for(target_family(target)), cpu) << target;
  for (const auto* family : {"dos16", "h120", "pcjr", "tandy1000", "linux64", "win64"}) {
    EXPECT_TRUE(is_nasm_family(family));
  }
  EXPECT_FALSE(is_nasm_family("c64"));
  EXPECT_EQ(target_family(" Win64.Console "), "win64");
}

class Assemblers : public ::testing::Test {
 protected:
  TempFolder root_{"assembler"};
  // Each step takes a new lookup after writing its tool, so nothing an earlier lookup found can
  // affect the result.
  ToolLookup lookup(bool with_usr_bin = false) {
    ToolPlaces places;
    places.path_folders = {root_.path()};
    if (with_usr_bin) places.path_folders.push_back("/usr/bin");
    return ToolLookup(places);
  }
};

TEST_F(Assemblers, VasmMessages) {
  auto none = lookup();
  EXPECT_EQ(assembler_for_target("msx", std::nullopt, std::nullopt, std::nullopt, none).error(),
            "vasmz80_oldstyle was not found. The msx target assembles with it; install VASM 2.x or choose it in "
            "Toolchain settings.");

  const auto old = write_version_tool(root_ / "vasmm68k_mot", "vasm 1.9f");
  auto l1 = lookup();
  EXPECT_EQ(assembler_for_target("amiga.1200", std::nullopt, std::nullopt, std::nullopt, l1).error(),
            "VASM 2.x is required, but " + old.string() + " reported vasm 1.9f.");

  // A tool that prints no version text is refused too, with "an unknown version" in place of the
  // quoted text.
  const auto silent = write_version_tool(root_ / "vasmarm_std", "");
  auto l2 = lookup();
  EXPECT_EQ(assembler_for_target("gba", std::nullopt, std::nullopt, std::nullopt, l2).error(),
            "VASM 2.x is required, but " + silent.string() + " reported an unknown version.");

  const auto good = write_version_tool(root_ / "vasm6502_oldstyle", "vasm 2.0f (c) in 2002-2025");
  auto l3 = lookup();
  EXPECT_EQ(assembler_for_target("C64", std::nullopt, std::nullopt, std::nullopt, l3), good);
}

TEST_F(Assemblers, NasmMessages) {
  auto none = lookup();
  // The family decides that NASM is needed, but the message repeats the target as it was typed.
  EXPECT_EQ(assembler_for_target("DOS16.com", std::nullopt, std::nullopt, std::nullopt, none).error(),
            "NASM was not found. The DOS16.com target builds with it; install NASM or choose it in Toolchain "
            "settings.");

  auto real = lookup(true);
  // Needs a real NASM 2.x at /usr/bin/nasm on the machine running the tests.
  EXPECT_EQ(assembler_for_target("win64", std::nullopt, std::nullopt, std::nullopt, real), fs::path("/usr/bin/nasm"));

  // This tool lies outside the searched folders and is reached only through the explicit path. Its
  // version error must be returned even though the lookup could find /usr/bin/nasm.
  const auto old = write_version_tool(root_ / "old" / "nasm", "NASM version 0.98.39");
  auto l1 = lookup(true);
  EXPECT_EQ(assembler_for_target("linux64", std::nullopt, old.string(), std::nullopt, l1).error(),
            "NASM 2.x is required, but " + old.string() + " reported NASM version 0.98.39.");
  const auto odd = write_version_tool(root_ / "odd" / "nasm", "nasm development snapshot");
  auto l2 = lookup(true);
  EXPECT_EQ(assembler_for_target("pcjr", std::nullopt, odd.string(), std::nullopt, l2).error(),
            "NASM 2.x is required, but " + odd.string() + " reported nasm development snapshot.");
}

}  // namespace
