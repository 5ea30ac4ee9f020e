/*
 * Checks how an emulator, adapter, target and artifact become an argument list and a working
 * folder. A table covers the adapters and the rules that go by executable name, then separate
 * tests cover MAME's extra launch settings, the extension helper and a failed start. No emulator
 * runs: commands are compared as data, and the one spawn uses a path that cannot be started. The
 * files on disk matter because some adapters look for a disk image beside the artifact.
 */
#include <gtest/gtest.h>

#include "emulators/emulator_command_line.h"
#include "test_support.h"

namespace glimby::emulators {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using V = std::vector<std::string>;
using A = EmulatorAdapter;

// Most artifacts in the table are never created, so their paths are passed on without a check. The
// Amiga rows are different: demo.exe is replaced by the demo.adf beside it, while other.exe has no
// such image and is passed on by WinUAE but left out by FS-UAE and Amiberry. FS-UAE also leaves
// out gone.adf, which does not exist.
TEST(EmulatorCommand, ArgumentsOfEveryAdapterAndNameRule) {
  TempFolder folder("cmdline");
  const fs::path d = folder.path();
  testing::write_text(d / "demo.exe", "");
  testing::write_text(d / "demo.adf", "");
  testing::write_text(d / "disk.adf", "");
  // Ends in a slash so that adding a file name gives the same text as joining the path.
  const std::string s = d.string() + "/";
  struct Case {
    const char* emulator;
    A adapter;
    const char* target;
    const char* artifact;
    // Compared element by element, so order counts and an option and its value must stay separate
    // strings where the table splits them.
    V expected;
  } cases[] = {
      {"x128", A::Vice, "c128", "game.prg", {"-drive8type", "1571", "-autostart", s + "game.prg"}},
      {"x64sc", A::Vice, "c64", "game.CRT", {"-cartcrt", s + "game.CRT"}},
      {"x64sc", A::Vice, "c64.demo", "game", {"-autostart", s + "game"}},
      {"atari800", A::Atari800, "atari5200", "game.a52", {"-5200", "-cart", s + "game.a52"}},
      {"atari800", A::Atari800, "atari800", "game.xex", {s + "game.xex"}},
      {"atari800", A::Atari800, "atari800", "game.CAR", {"-cart", s + "game.CAR"}},
      {"Retro Virtual Machine 2.1", A::RetroVirtualMachine, "amstradcpc", "game.bin", {"-b", "cpc6128"}},
      {"Retro Virtual Machine", A::RetroVirtualMachine, "zxspectrum.128", "game.tap", {"-b", "zx48k"}},
      {"mame", A::Mame, "zx81", "game.p",
       {"zx81", "-cass", s + "game.p", "-window", "-skip_gameinfo", "-bios", "2nd"}},
      {"mame", A::Mame, "coco", "game.rom", {"coco", "-cart", s + "game.rom", "-window", "-skip_gameinfo"}},
      {"mame", A::Mame, "aquarius", "game.bin", {"aquarius", "-cart1", s + "game.bin", "-window", "-skip_gameinfo"}},
      {"mame", A::Mame, "amstradcpc", "game.dsk",
       {"cpc6128", "-flop1", s + "game.dsk", "-window", "-skip_gameinfo"}},
      {"xroar", A::XRoar, "coco", "game.bin", {"-default-machine", "cocous", s + "game.bin"}},
      {"ares", A::Ares, "nes", "game.nes", {"--system", "Famicom", "--no-file-prompt", s + "game.nes"}},
      {"ares", A::Ares, "gameboy", "game.gb", {"--system", "Game Boy", "--no-file-prompt", s + "game.gb"}},
      {"EmuHawk", A::BizHawk, "snes", "game.sfc", {s + "game.sfc"}},
      {"stella", A::Direct, "atari2600", "game.a26", {s + "game.a26"}},
      {"winuae", A::WinUae, "amiga", "demo.exe", {s + "demo.adf"}},
      {"winuae", A::WinUae, "amiga", "other.exe", {s + "other.exe"}},
      {"fs-uae", A::FsUae, "amiga.1200", "demo.exe", {"--amiga-model=A1200", "--floppy-drive-0=" + s + "demo.adf"}},
      {"fs-uae", A::FsUae, "amiga.1200", "other.exe", {"--amiga-model=A1200"}},
      {"fs-uae", A::FsUae, "amiga", "disk.adf", {"--amiga-model=A500", "--floppy-drive-0=" + s + "disk.adf"}},
      {"fs-uae", A::FsUae, "amiga", "gone.adf", {"--amiga-model=A500"}},
      {"amiberry", A::Amiberry, "amiga", "other.exe", {"--model", "A500"}},
      {"amiberry", A::Amiberry, "amiga.4000", "demo", {"--model", "A4000", "-0", s + "demo.adf", "-G"}},
      // Name rules come first, whatever the adapter.
      {"linapple-sdl3.exe", A::Direct, "apple2", "game.dsk", {"--autoboot", "--d1", s + "game.dsk"}},
      {"microM8", A::Direct, "apple2", "game.dsk",
       {"-profile", "apple2e-en", "-fps", "60", "-launch", s + "game.dsk"}},
      {"A7800.exe", A::Direct, "atari7800", "game.a78", {"a7800", "-cart", s + "game.a78"}},
      {"emu7800", A::Direct, "atari7800", "game.a78", {"-r", s + "game.a78"}},
  };
  for (const auto& c : cases) {
    auto command = emulator_command(d / "emu" / c.emulator, c.adapter, c.target, d / c.artifact);
    // The message names the row, because all rows share this one check.
    EXPECT_EQ(command.arguments, c.expected) << c.emulator << " " << c.target << " " << c.artifact;
    EXPECT_EQ(command.working_folder.has_value(), false) << "the emulator folder does not exist";
  }
}

TEST(EmulatorCommand, MameScriptRomFolderAndWorkingFolder) {
  TempFolder folder("mamecmd");
  testing::write_text(folder / "bin" / "mame", "");
  // The ROM folder comes first and the script second. With a script, the command carries no -cass
  // and no tape path, since the script puts the program into memory itself.
  MameLaunch launch{folder / "roms dir", folder / "inject.lua"};
  auto command = emulator_command(folder / "bin" / "mame", A::Mame, "zxspectrum", folder / "game.tap", launch);
  // The folder name holds a space and must still arrive as one argument, without added quotes.
  EXPECT_EQ(command.arguments, (V{"spectrum", "-autoboot_script", (folder / "inject.lua").string(), "-window",
                                  "-skip_gameinfo", "-rompath", (folder / "roms dir").string()}));
  EXPECT_EQ(command.working_folder, folder / "bin");
  // An empty second member means no script, so the -cass argument is back. The folder r is never
  // created, yet it still reaches -rompath.
  auto zx81 = emulator_command(folder / "bin" / "mame", A::Mame, "zx81", folder / "game.p", {folder / "r", {}});
  EXPECT_EQ(zx81.arguments, (V{"zx81", "-cass", (folder / "game.p").string(), "-window", "-skip_gameinfo", "-bios",
                               "2nd", "-rompath", (folder / "r").string()}));
}

// Only a dot in the last path component counts, and the last one there wins: the dot in /a.b is
// ignored, and game.tar.GZ gives gz.
TEST(EmulatorCommand, ArtifactExtension) {
  EXPECT_EQ(artifact_extension("/a/game.CRT"), "crt");
  EXPECT_EQ(artifact_extension("/a.b/game"), "");
  EXPECT_EQ(artifact_extension("/a/game.tar.GZ"), "gz");
}

TEST(SpawnEmulator, StartFailureNamesTheEmulator) {
  auto child = spawn_emulator("/nonexistent/x64sc", A::Vice, "c64", "/tmp/game.prg");
  // Must stop the test if a child was returned, because error() may only be read when there is no
  // value.
  ASSERT_FALSE(child);
  EXPECT_EQ(child.error(), "Could not start /nonexistent/x64sc: No such file or directory");
}

}  // namespace
}  // namespace glimby::emulators
