/*
 * Checks the emulator catalogue against fixed expectations: its row order, the lookups from a
 * target to a family, model or machine, and the matching of file names to rows. The lookup tests
 * compare plain return values, while the last test builds a temporary folder because matching
 * there also depends on what kind of file a path leads to. Row numbers in that test are one-based
 * positions in the catalogue, so inserting or moving a row changes them along with the indexes in
 * the first test.
 */
#include <gtest/gtest.h>

#include <set>

#include "emulators/emulator_catalogue.h"
#include "test_support.h"

namespace glimby::emulators {
namespace {

using testing::TempFolder;

// Turns each match into its row number by subtracting the catalogue's first element from the entry
// pointer, so the entries must point into the same array that emulator_catalogue() returns. The
// entry at index 31 gives row 32.
std::vector<int> matching_rows(const std::filesystem::path& path) {
  std::vector<int> rows;
  auto all = emulator_catalogue();
  for (const auto& match : match_catalogue_file(path)) rows.push_back(static_cast<int>(match.entry - all.data()) + 1);
  return rows;
}

TEST(Catalogue, HoldsFortySevenRowsAndTwentyFourFamiliesInOrder) {
  auto rows = emulator_catalogue();
  // Stops the test here on a wrong size, since the checks below index up to rows[46].
  ASSERT_EQ(rows.size(), 47u);
  EXPECT_EQ(rows[0].label, "VICE C64");
  EXPECT_EQ(rows[11].label, "Atari 7800 (A7800 / EMU7800)");
  EXPECT_EQ(rows[25].label, "Retro Virtual Machine");
  EXPECT_EQ(rows[25].adapter, EmulatorAdapter::RetroVirtualMachine);
  EXPECT_EQ(rows[46].target, "atari2600");
  EXPECT_EQ(rows[46].adapter, EmulatorAdapter::BizHawk);
  std::vector<std::string> expected{"c64",  "c128",     "plus4",      "vic20",        "amiga",    "atari800",
                                    "atari5200", "atarist", "atari2600", "atari7800", "apple2",   "coco",
                                    "zxspectrum", "amstradcpc", "msx",   "colecovision", "sms",      "gamegear",
                                    "gameboy", "zx81",     "aquarius",   "astrocade",    "nes",      "snes"};
  // Vector equality compares order as well as content, so swapping two families fails this check.
  EXPECT_EQ(catalogue_families(), expected);
  std::vector<std::string> nes_labels;
  for (const auto* entry : catalogue_entries_for("nes")) nes_labels.emplace_back(entry->label);
  EXPECT_EQ(nes_labels, (std::vector<std::string>{"NES", "ares", "BizHawk"}));
  EXPECT_TRUE(catalogue_entries_for("dos").empty());
}

// The family is the text before the first dot, trimmed and in lower case: " Amiga.1200 " and
// "Amiga.1200.x" share the family amiga. The models need the whole target to fit, so
// "amiga.1200.x" falls back to A500. The two emulators differ in range: 600 is known to FS-UAE
// alone here, and 4000 to Amiberry alone.
TEST(Catalogue, TargetFamilyAndModels) {
  EXPECT_EQ(target_family("c64.demo"), "c64");
  EXPECT_EQ(target_family("  C64 \t"), "c64");
  EXPECT_EQ(target_family("zxspectrum.128"), "zxspectrum");
  EXPECT_EQ(target_family("Amiga.1200.x"), "amiga");
  EXPECT_EQ(target_family(""), "");
  struct Case {
    const char* target;
    const char* fsuae;
    const char* amiberry;
  } cases[] = {{"amiga.1200", "A1200", "A1200"}, {" Amiga.1200 ", "A1200", "A1200"}, {"amiga.600", "A600", "A500"},
               {"amiga.4000", "A500", "A4000"},  {"amiga.1200.x", "A500", "A500"},  {"amiga", "A500", "A500"}};
  for (const auto& c : cases) {
    EXPECT_EQ(fsuae_model_for(c.target), c.fsuae) << c.target;
    EXPECT_EQ(amiberry_model_for(c.target), c.amiberry) << c.target;
  }
}

TEST(Catalogue, FamilyLookups) {
  EXPECT_EQ(mame_machine_for("zxspectrum"), "spectrum");
  // The nes rows hold no MAME entry, yet the lookup still answers a machine, the same one as for
  // zxspectrum. A caller cannot use the answer to tell whether MAME serves a family.
  EXPECT_EQ(mame_machine_for("nes"), "spectrum");
  EXPECT_EQ(mame_machine_for("msx"), "hx10");
  EXPECT_EQ(mame_machine_for("astrocade"), "astrocde");
  EXPECT_EQ(mame_machine_for("amstradcpc"), "cpc6128");
  EXPECT_EQ(mame_machine_for("colecovision"), "coleco");
  EXPECT_EQ(mame_media_for("zx81").slot, "cass");
  EXPECT_EQ(mame_media_for("zxspectrum").typed_command, "LOAD \"\"");
  EXPECT_EQ(mame_media_for("amstradcpc").slot, "flop1");
  EXPECT_EQ(mame_media_for("amstradcpc").typed_command, "RUN\"DISC");
  EXPECT_EQ(mame_media_for("aquarius").slot, "cart1");
  EXPECT_FALSE(mame_media_for("aquarius").typed_command);
  EXPECT_EQ(mame_media_for("coco").slot, "cart");
  EXPECT_EQ(rvm_machine_for("sms"), "smsntsc");
  EXPECT_EQ(rvm_machine_for("zxspectrum"), "zx48k");
  EXPECT_EQ(rvm_machine_description("amstradcpc"), "an Amstrad CPC 6128");
  EXPECT_EQ(rvm_machine_description("msx"), "a Toshiba HX-10 (MSX-1)");
  EXPECT_EQ(ares_system_for("snes"), "Super Famicom");
  EXPECT_EQ(ares_system_for("nes"), "Famicom");
  EXPECT_EQ(ares_system_for("atari2600"), "Atari 2600");
}

TEST(Catalogue, ExecutableNameMatching) {
  using namespace std::string_view_literals;
  const std::array apple{"linapple*"sv, "applewin"sv, "microM8"sv};
  const std::array hawk{"EmuHawk"sv};
  const std::array rvm{"Retro Virtual Machine*"sv};
  const std::array vice{"x64sc"sv, "x64"sv};
  // A trailing star accepts any ending, even an empty one; without it the name must fit whole,
  // ignoring case, after one .exe is dropped. So AppleWin2 fails against applewin, and
  // EmuHawk.exe.exe fails because EmuHawk.exe is left over.
  struct Case {
    const char* path;
    // A view of the arrays above, which must outlive the table.
    std::span<const std::string_view> names;
    bool matches;
  } cases[] = {
      {"/e/linapple-sdl3.exe", apple, true},
      {"/e/applewin.exe", apple, true},
      {"/e/AppleWin2.exe", apple, false},
      {"/e/linapple", apple, true},
      {"/e/linappl", apple, false},
      {"/e/EmuHawk.exe", hawk, true},
      {"/e/emuhawk.EXE", hawk, true},
      {"/e/EMUHAWK", hawk, true},
      {"/e/EmuHawk.exe.exe", hawk, false},
      {"/e/Retro Virtual Machine 2.1.exe", rvm, true},
      {"/e/x64sc.bat", vice, false},
      {"/e/x64sc.sh", vice, false},
      {"/e/.exe", vice, false},
      {"/e/x64", vice, true},
      {"/e/mame/x64sc/", vice, true},
      {"/", vice, false},
      {"/e/x64\xff", vice, false},
  };
  for (const auto& c : cases) EXPECT_EQ(executable_name_matches(c.path, c.names), c.matches) << c.path;
}

TEST(Catalogue, MatchingAFileAgainstTheWholeCatalogue) {
  TempFolder folder("catalogue");
  for (const char* name : {"mame.exe", "ares.exe", "atari800.exe", "linapple-sdl3.exe", "stella", "x64"})
    testing::write_text(folder / name, "");
  // The folder and the dangling link below carry names the catalogue knows, so an empty answer for
  // them comes from the file kind and not from the name.
  std::filesystem::create_directories(folder / "x64sc");
  std::filesystem::create_symlink(folder / "stella", folder / "stella-link");
  std::filesystem::create_symlink(folder / "stella", folder / "Stella.exe");
  std::filesystem::create_symlink(folder / "missing", folder / "hatari");

  // One executable can serve many rows, and the answer keeps them in catalogue order.
  EXPECT_EQ(matching_rows(folder / "mame.exe"), (std::vector<int>{14, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}));
  EXPECT_EQ(matching_rows(folder / "ares.exe"), (std::vector<int>{32, 33, 34, 35, 36, 37, 38, 39}));
  EXPECT_EQ(matching_rows(folder / "atari800.exe"), (std::vector<int>{8, 9}));
  EXPECT_EQ(matching_rows(folder / "linapple-sdl3.exe"), (std::vector<int>{13}));
  EXPECT_EQ(matching_rows(folder / "x64"), (std::vector<int>{1}));
  EXPECT_EQ(matching_rows(folder / "Stella.exe"), (std::vector<int>{11}));  // a link to a file is the file
  EXPECT_TRUE(matching_rows(folder / "x64sc").empty());                     // a folder is no executable
  EXPECT_TRUE(matching_rows(folder / "hatari").empty());                    // dangling link
  EXPECT_TRUE(matching_rows(folder / "fceux").empty());                     // does not exist
  auto match = match_catalogue_file(folder / "x64");
  ASSERT_EQ(match.size(), 1u);
  EXPECT_EQ(match[0].path, folder / "x64");
}

}  // namespace
}  // namespace glimby::emulators
