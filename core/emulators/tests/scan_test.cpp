/*
 * Tests the search for installed emulators: how a file gets its label, which folders are searched,
 * how deep the walk goes and how it is cancelled. The trees hold empty files, which is enough
 * because recognition goes by file name. A scan groups its finds by family in catalogue order and
 * keeps one path per label, while find_emulator_matches returns a flat list with the catalogue's
 * own labels. Cancelling a scan goes through one flag shared by the whole process, which a
 * starting scan clears, so the order of cancel and start matters.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "emulators/emulator_scan.h"
#include "test_support.h"

namespace glimby::emulators {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::write_text;

// Passes the paths as the configured emulator paths; an empty list would search the default
// program folders instead. A failed scan is recorded as a test failure and replaced by an empty
// answer, so callers can go on reading.
ScanAnswer scan(const std::vector<std::string>& paths) {
  toolchain::ToolSettings settings;
  settings.emulator_paths = paths;
  auto answer = scan_emulators(settings);
  EXPECT_TRUE(answer);
  return answer.value_or(ScanAnswer{});
}

// The pointer refers into the answer, so the answer must be kept in a variable for as long as the
// result is used. Null means the family has no entry, which is how a family without finds appears.
const FamilyScan* family(const ScanAnswer& answer, const std::string& name) {
  for (const auto& scan : answer.scans)
    if (scan.family == name) return &scan;
  return nullptr;
}

std::vector<std::string> families(const ScanAnswer& answer) {
  std::vector<std::string> out;
  // Order is kept, so comparing with a list checks catalogue order as well as content.
  for (const auto& scan : answer.scans) out.push_back(scan.family);
  return out;
}

// The family can decide before the file name does: ares is labelled Stella for atari2600 but ares
// for nes. Known names match in any letter case and with a .exe or .sh ending. Unknown names are
// shown whole, extension included, and a name that is not valid UTF-8, such as the lone 0xFF byte,
// becomes "emulator".
TEST(ScanLabel, ByFamilyThenByFileName) {
  struct Case {
    const char* family;
    const char* path;
    const char* label;
  } cases[] = {
      {"c64", "/e/x64sc", "VICE"},          {"vic20", "/e/xvic.exe", "VICE"},
      {"atari2600", "/e/ares", "Stella"},    {"nes", "/e/ares.exe", "ares"},
      {"zx81", "/e/MAME64.EXE", "MAME"},     {"nes", "/e/Mesen", "MesenCE"},
      {"nes", "/e/fceux", "FCEUX"},          {"amiga", "/e/fs-uae.sh", "FS-UAE"},
      {"amiga", "/e/winuae64.exe", "WinUAE"}, {"atarist", "/e/hatari", "Hatari"},
      {"nes", "/e/tetanes", "TetaNES"},      {"nes", "/e/EmuHawkMono.sh", "BizHawk"},
      {"apple2", "/e/microM8.exe", "MicroM8"}, {"nes", "/e/nestopia", "Nestopia UE"},
      {"amiga", "/e/amiberry", "Amiberry"},  {"msx", "/e/Retro Virtual Machine 2.1.exe", "Retro Virtual Machine 2.1.exe"},
      {"apple2", "/e/LinApple-SDL3", "LinApple-SDL3"}, {"coco", "/e/xroar.sh.exe", "xroar.sh.exe"},
      {"coco", "/e/\xff", "emulator"},
  };
  for (const auto& c : cases) EXPECT_EQ(scan_label(c.family, c.path), c.label) << c.family << " " << c.path;
}

TEST(SearchRoots, ConfiguredStringsAndRepeats) {
  TempFolder folder("roots");
  write_text(folder / "emu" / "mame", "");
  fs::create_directories(folder / "vice");
  std::string emu = (folder / "emu").string();
  auto roots = search_roots({"  " + (folder / "emu" / "mame").string() + "  ", "", "   ", emu + "/", emu + "//.",
                             (folder / "vice").string(), (folder / "vice" / "x64sc").string(),
                             (folder / "nowhere" / "x").string()});
  // Eight strings give four roots. The two blank ones vanish, and emu/ and emu//. are the same
  // folder. The missing vice/x64sc adds nothing beyond vice, while nowhere/x, whose parent is
  // missing too, stays as given.
  ASSERT_EQ(roots.size(), 4u);
  EXPECT_EQ(roots[0], folder / "emu" / "mame");
  EXPECT_EQ(roots[1], folder / "emu");
  EXPECT_EQ(roots[2], folder / "vice");
  EXPECT_EQ(roots[3], folder / "nowhere" / "x");
}

TEST(SearchRoots, DefaultsAreTheExistingProgramFolders) {
  TempFolder home("home");
  fs::create_directories(home / ".local" / "bin");
  std::string saved = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("HOME", home.path().c_str(), 1);
  // Both calls must run while HOME points at the temporary folder, because the last default lies
  // under it. HOME belongs to the whole process, so it is put back before the results are
  // compared.
  auto roots = search_roots({});
  // Strings that are all blank count as nothing configured.
  auto blank = search_roots({" ", ""});
  ::setenv("HOME", saved.c_str(), 1);

  // Which system folders exist depends on the machine, so the expected list is built with the same
  // order and the same existence test.
  std::vector<fs::path> expected;
  for (fs::path p : {"/usr/games", "/usr/local/games", "/usr/bin", "/usr/local/bin", "/opt"})
    if (fs::is_directory(p)) expected.push_back(p);
  expected.push_back(home / ".local" / "bin");  // ~/Applications does not exist here
  EXPECT_EQ(roots, expected);
  EXPECT_EQ(blank, expected);
}

TEST(ScanEmulators, OneEntryPerLabelShortestPathFirst) {
  TempFolder folder("vice");
  for (const char* name : {"x64sc.exe", "x64.exe", "stella.exe", "ares.exe"}) write_text(folder / name, "");
  auto answer = scan({folder.path().string()});
  const auto* c64 = family(answer, "c64");
  ASSERT_NE(c64, nullptr);
  // x64sc.exe and x64.exe both carry the label VICE here, so they collapse into one entry.
  ASSERT_EQ(c64->emulators.size(), 1u);
  EXPECT_EQ(c64->emulators[0].label, "VICE");
  EXPECT_EQ(c64->emulators[0].path, (folder / "x64.exe").string());  // the byte-wise smaller text
  EXPECT_EQ(c64->emulators[0].id, c64->emulators[0].path);
  // One VICE program does not stand for the whole suite: no file here matches c128, so that family
  // is absent, not present and empty.
  EXPECT_EQ(family(answer, "c128"), nullptr);
  const auto* atari = family(answer, "atari2600");
  ASSERT_NE(atari, nullptr);
  ASSERT_EQ(atari->emulators.size(), 1u);
  EXPECT_EQ(atari->emulators[0].label, "Stella");
  // Both stella.exe and ares.exe are labelled Stella in this family, so the single entry can hold
  // the path of ares.
  EXPECT_EQ(atari->emulators[0].path, (folder / "ares.exe").string());
  const auto* nes = family(answer, "nes");
  ASSERT_NE(nes, nullptr);
  ASSERT_EQ(nes->emulators.size(), 1u);
  EXPECT_EQ(nes->emulators[0].label, "ares");
  // Families come in catalogue order.
  EXPECT_EQ(families(answer), (std::vector<std::string>{"c64", "atari2600", "msx", "colecovision", "sms", "gamegear",
                                                          "gameboy", "nes", "snes"}));
  EXPECT_FALSE(answer.cancelled);
}

TEST(ScanEmulators, AnExecutableGivenDirectlyIsListedOncePerFamily) {
  TempFolder folder("mame");
  write_text(folder / "mame.exe", "");
  // The root is the file itself, not a folder to walk. This one file serves eleven families and
  // must appear once in each.
  auto answer = scan({(folder / "mame.exe").string()});
  EXPECT_EQ(families(answer), (std::vector<std::string>{"coco", "zxspectrum", "amstradcpc", "msx", "colecovision", "sms",
                                                          "gamegear", "gameboy", "zx81", "aquarius", "astrocade"}));
  for (const auto& scan : answer.scans) {
    ASSERT_EQ(scan.emulators.size(), 1u) << scan.family;
    EXPECT_EQ(scan.emulators[0].label, "MAME");
    EXPECT_EQ(scan.emulators[0].path, (folder / "mame.exe").string());
  }
}

TEST(ScanEmulators, RetroVirtualMachineKeepsItsFileNameAsLabel) {
  TempFolder folder("rvm");
  write_text(folder / "Retro Virtual Machine 2.1.exe", "");
  auto answer = scan({folder.path().string()});
  EXPECT_EQ(families(answer), (std::vector<std::string>{"zxspectrum", "amstradcpc", "msx", "colecovision", "sms"}));
  // No fixed label exists for this name, so the list shows the file name, extension included.
  for (const auto& scan : answer.scans) EXPECT_EQ(scan.emulators[0].label, "Retro Virtual Machine 2.1.exe");
}

TEST(ScanEmulators, DepthLinksAndUnreadableFolders) {
  TempFolder folder("depth");
  write_text(folder / "a" / "b" / "c" / "d" / "hatari", "");       // four folders down: found
  write_text(folder / "a" / "b" / "c" / "d" / "e" / "fceux", "");  // five: not
  write_text(folder / "real" / "xvic", "");
  fs::create_directory_symlink(folder / "real", folder / "linked");    // never followed
  fs::create_directory_symlink(folder.path(), folder / "a" / "loop");  // cannot trap the walk
  write_text(folder / "bin" / "actual-stella", "");
  // The target's name matches nothing, so stella can only be found through the link. Links to
  // files count, unlike links to folders.
  fs::create_symlink(folder / "bin" / "actual-stella", folder / "stella");
  fs::create_directories(folder / "locked");
  write_text(folder / "locked" / "xplus4", "");
  fs::permissions(folder / "locked", fs::perms::none);

  // The missing second path must not turn the scan into an error.
  auto answer = scan({folder.path().string(), (folder / "missing").string()});
  auto found = families(answer);
  std::vector<std::string> expected{"vic20", "atarist", "atari2600"};
  // Permission bits do not stop root, so the expected list depends on who runs the test. plus4
  // goes to the front because results follow catalogue order, not the order in which files are
  // met.
  if (::geteuid() != 0) {
    EXPECT_EQ(found, expected);  // plus4 sits in a folder that cannot be listed
  } else {
    expected.insert(expected.begin(), "plus4");  // root lists every folder
    EXPECT_EQ(found, expected);
  }
  const auto* vic = family(answer, "vic20");
  ASSERT_NE(vic, nullptr);
  EXPECT_EQ(vic->emulators.size(), 1u);
  EXPECT_EQ(vic->emulators[0].path, (folder / "real" / "xvic").string());
  // The reported path is the link itself, not the file it points to.
  EXPECT_EQ(family(answer, "atari2600")->emulators[0].path, (folder / "stella").string());
}

TEST(ScanEmulators, CancelStopsTheWalkAndIsReported) {
  TempFolder big("cancel");
  // 50 times 10 nested folders give the walk enough work for a cancel to land in the middle.
  for (int i = 0; i < 50; ++i)
    for (int j = 0; j < 10; ++j) fs::create_directories(big / ("d" + std::to_string(i)) / ("e" + std::to_string(j)));
  TempFolder later("later");
  write_text(later / "fceux", "");

  // The cancel races the walk, so a loaded machine may let a scan finish first; one
  // cancelled scan out of a few settles it, and every cancelled one must stop early.
  bool seen_cancelled = false;
  for (int attempt = 0; attempt < 5 && !seen_cancelled; ++attempt) {
    std::atomic<bool> done{false};
    // The cancel is repeated every 100 microseconds because a single one could come before the
    // scan clears the flag and be lost.
    std::thread canceller([&] {
      while (!done.load()) {
        cancel_emulator_scan();
        std::this_thread::sleep_for(std::chrono::microseconds(100));
      }
    });
    auto answer = scan({big.path().string(), later.path().string()});
    // The flag must be set before the join, or the loop would not end. The join must come before
    // the thread object is destroyed, because destroying a joinable std::thread terminates the
    // program.
    done = true;
    canceller.join();
    if (answer.cancelled) {
      seen_cancelled = true;
      EXPECT_EQ(family(answer, "nes"), nullptr);  // the second root was never taken
    }
  }
  EXPECT_TRUE(seen_cancelled);

  // A cancel that arrives before a scan starts is lost: the scan clears the flag.
  cancel_emulator_scan();
  // Each canceller thread has been joined by now, so nothing can raise the flag while this scan
  // runs.
  auto fresh = scan({later.path().string()});
  EXPECT_FALSE(fresh.cancelled);
  EXPECT_NE(family(fresh, "nes"), nullptr);
}

TEST(WalkForEmulators, CancelFlagStopsAtOnce) {
  TempFolder folder("walk");
  write_text(folder / "fceux", "");
  std::vector<CatalogueMatch> matches;
  std::atomic<bool> cancel{true};
  // The flag is already set on entry, so even the files directly in the root are not collected.
  walk_for_emulators(folder.path(), 0, matches, &cancel);
  EXPECT_TRUE(matches.empty());
  cancel = false;
  walk_for_emulators(folder.path(), 0, matches, &cancel);
  EXPECT_EQ(matches.size(), 1u);
  // Cleared so that the empty checks below speak only for the walks that follow.
  matches.clear();
  // The second argument is the depth already reached. A root starts at 0 and 5 is past the limit,
  // so the fceux file that was just found is now ignored.
  walk_for_emulators(folder.path(), 5, matches, &cancel);
  EXPECT_TRUE(matches.empty());
  // Roots that cannot be listed are skipped silently.
  walk_for_emulators(folder / "fceux", 0, matches, &cancel);
  walk_for_emulators(folder / "missing", 0, matches, &cancel);
  walk_for_emulators("", 0, matches, &cancel);
  EXPECT_TRUE(matches.empty());
}

TEST(FindEmulatorMatches, OneMatchPerCatalogueRowWithTheCatalogueLabel) {
  TempFolder one("matches1");
  TempFolder two("matches2");
  write_text(one / "x64sc", "");
  write_text(one / "x128", "");
  write_text(two / "x64sc.exe", "");
  auto found = find_emulator_matches({one.path().string(), two.path().string()});
  // A multiset, because VICE C64 must appear twice, once from each root. Unlike a scan, this
  // search does not merge equal labels, and the labels name the machine as well as the program.
  std::multiset<std::string> labels;
  for (const auto& match : found) {
    labels.insert(match.label);
    EXPECT_EQ(match.id, match.path);
  }
  EXPECT_EQ(labels, (std::multiset<std::string>{"VICE C128", "VICE C64", "VICE C64"}));
  // Only the order between roots is checked; the multiset leaves the order inside the first root
  // open.
  EXPECT_EQ(found.back().path, (two / "x64sc.exe").string());  // roots in order
}

}  // namespace
}  // namespace glimby::emulators
