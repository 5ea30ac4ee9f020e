/*
 * Exercises how a tape or memory image becomes a program file plus a Lua script for MAME, and how
 * MAME's ROM sets are judged before a run. Small builders assemble tapes block by block in memory;
 * the parsing tests use these bytes directly, while the injection tests write them to temporary
 * folders and compare the files that come out. The ROM tests run a shell script posing as MAME,
 * which appends its arguments to a log, so they can check both the message returned and how many
 * times the program was started.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "emulators/mame_integration.h"
#include "test_support.h"

namespace glimby::emulators {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using Bytes = std::vector<unsigned char>;

// Appends one block behind its two-byte length, low byte first. The 19 bytes of a header block get
// the prefix 0x13 0x00. The length must fit in 16 bits, since higher bits would be lost.
void put_block(Bytes& tape, const Bytes& block) {
  tape.push_back(static_cast<unsigned char>(block.size() & 0xFF));
  tape.push_back(static_cast<unsigned char>(block.size() >> 8));
  tape.insert(tape.end(), block.begin(), block.end());
}

// A 19-byte header block: flag, type, ten-byte name, length, param 1, param 2, checksum.
Bytes header(unsigned char type, unsigned length, unsigned param1) {
  // Lengths and parameters are split low byte first, so length 1000 is stored as 0xE8 0x03 and
  // address 32768 as 0x00 0x80. For a type 3 block, param1 is the load address the tests expect
  // back.
  Bytes block{0x00, type};
  for (int i = 0; i < 10; ++i) block.push_back('x');
  block.push_back(length & 0xFF);
  block.push_back(length >> 8);
  block.push_back(param1 & 0xFF);
  block.push_back(param1 >> 8);
  block.push_back(0x00);
  block.push_back(0x80);
  block.push_back(0x00);  // checksum
  return block;
}

// A data block: flag 0xFF, `count` payload bytes counting up from `first`, checksum.
Bytes data(size_t count, unsigned char first = 1) {
  Bytes block{0xFF};
  // The cast wraps after 255, so long payloads repeat every 256 bytes and a value at any index can
  // still be predicted.
  for (size_t i = 0; i < count; ++i) block.push_back(static_cast<unsigned char>(first + i));
  // The checksum stays zero instead of being computed. The cases below still expect such blocks to
  // be accepted, so parsing must not depend on it.
  block.push_back(0x00);
  return block;
}

Bytes tape(std::initializer_list<Bytes> blocks) {
  Bytes out;
  for (const auto& block : blocks) put_block(out, block);
  return out;
}

TEST(TapParsing, FirstCodeBlockAndHostileTapes) {
  Bytes basic_then_code = tape({header(0, 20, 10), data(20), header(3, 1000, 32768), data(1000, 7)});
  Bytes truncated = basic_then_code;
  // The last block still declares 1002 bytes (flag, 1000 payload bytes, checksum), but only 1001
  // remain. The expected result is no code at all, not a shortened program.
  truncated.resize(truncated.size() - 1);  // the CODE data block runs past the end
  Bytes zero_first = {0x00, 0x00};
  // A valid code block follows the zero length, which shows that parsing gives up there instead of
  // stepping over the empty block.
  Bytes zero_first_then_code = zero_first;
  for (unsigned char b : tape({header(3, 4, 40000), data(4)})) zero_first_then_code.push_back(b);
  struct Case {
    const char* name;
    Bytes tape;
    std::optional<std::pair<uint32_t, size_t>> code;  // load address, length
    // Compared only when the returned block has bytes, so the flag-only case can leave it at zero.
    unsigned char first_byte = 0;
  } cases[] = {
      {"basic loader then code", basic_then_code, std::pair<uint32_t, size_t>{32768, 1000}, 7},
      {"data block past the end", truncated, std::nullopt},
      {"zero-length block first", zero_first_then_code, std::nullopt},
      {"empty file", {}, std::nullopt},
      {"one byte", {0x13}, std::nullopt},
      {"length larger than the file", {0xFF, 0xFF, 0x00, 0x03}, std::nullopt},
      {"data without header is skipped", tape({data(5), header(3, 3, 30000), data(3, 9)}),
       std::pair<uint32_t, size_t>{30000, 3}, 9},
      {"declared length shorter than the block", tape({header(3, 10, 30000), data(20)}),
       std::pair<uint32_t, size_t>{30000, 10}, 1},
      {"declared length longer than the block", tape({header(3, 100, 30000), data(20)}),
       std::pair<uint32_t, size_t>{30000, 20}, 1},
      {"another header clears the pending one", tape({header(3, 3, 30000), header(0, 3, 0), data(3)}), std::nullopt},
      {"a short header is no header", tape({Bytes{0x00, 0x03, 1, 2, 3}, data(3)}), std::nullopt},
      {"a flag-only data block gives an empty block", tape({header(3, 3, 30000), Bytes{0xFF}, header(3, 2, 1), data(2)}),
       std::pair<uint32_t, size_t>{30000, 0}},
  };
  for (const auto& c : cases) {
    auto code = first_tap_code_block(c.tape);
    // Stops the test on a mismatch, because the lines below read both optionals and need them to
    // agree. Where both are empty there is nothing more to compare.
    ASSERT_EQ(code.has_value(), c.code.has_value()) << c.name;
    if (!code) continue;
    EXPECT_EQ(code->load_address, c.code->first) << c.name;
    EXPECT_EQ(code->bytes.size(), c.code->second) << c.name;
    if (!code->bytes.empty()) {
      EXPECT_EQ(code->bytes[0], c.first_byte) << c.name;
    }
  }
}

TEST(TapParsing, TrampolineIsTheNextPageBoundaryBelowSixtyFourK) {
  EXPECT_EQ(spectrum_trampoline(32768, 1000), 33792u);  // 33768 + 255 = 34023, low byte cleared
  // The program ends exactly on a page boundary, 32768 + 256 = 33024, and that address is used as
  // it is, not the page after it.
  EXPECT_EQ(spectrum_trampoline(32768, 256), 33024u);
  EXPECT_EQ(spectrum_trampoline(32768, 1), 33024u);
  EXPECT_EQ(spectrum_trampoline(0xFE00, 0xFF), 0xFF00u);
  // The program ends at 0xFF01, so the next boundary would be 0x10000, which no longer fits in 16
  // bits. One page lower, at 0xFF00, is still accepted above.
  EXPECT_EQ(spectrum_trampoline(0xFE00, 0x101), std::nullopt);
  EXPECT_EQ(spectrum_trampoline(0xFFFF, 0xFFFF), std::nullopt);
}

TEST(MameInjection, SpectrumTapeWritesProgramAndScript) {
  TempFolder folder("inject-tap");
  // The upper-case suffix checks that the file type is recognised whatever its case.
  fs::path artifact = folder / "game.TAP";
  testing::write_bytes(artifact, tape({header(0, 20, 10), data(20), header(3, 1000, 32768), data(1000, 7)}));
  fs::path injection = folder / "glimbystudio-mame-1";
  auto script = prepare_mame_injection(artifact, injection);
  // The result has two layers: the outer one fails on an error, and the inner one is empty when
  // the artifact has nothing to inject. Both must be checked before the path is read.
  ASSERT_TRUE(script) << script.error();
  ASSERT_TRUE(*script);
  EXPECT_EQ(**script, injection / "inject.lua");
  std::string program = testing::read_text(injection / "program.bin");
  // Only the payload is written: the flag and checksum bytes are gone, so the size is 1000 and not
  // 1002.
  ASSERT_EQ(program.size(), 1000u);
  EXPECT_EQ(static_cast<unsigned char>(program[0]), 7);
  EXPECT_EQ(static_cast<unsigned char>(program[999]), static_cast<unsigned char>(7 + 999));
  EXPECT_EQ(testing::read_text(**script),
            spectrum_inject_script((injection / "program.bin").string(), 32768, 33792, 150));
  // The folder must be open to its owner alone. The mask leaves just the read, write and execute
  // bits for the comparison.
  EXPECT_EQ(fs::status(injection).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST(MameInjection, ZX81ImageNeedsACallAtItsEntry) {
  TempFolder folder("inject-p");
  // An image of 931 bytes is the shortest that contains offset 930. Loaded at 16393, that offset
  // is address 17323, the entry passed to the script below.
  Bytes image(931, 0);
  image[930] = 0xCD;
  testing::write_bytes(folder / "game.p", image);
  auto script = prepare_mame_injection(folder / "game.p", folder / "inj");
  ASSERT_TRUE(script && *script);
  EXPECT_EQ(testing::read_text(folder / "inj" / "program.bin").size(), 931u);
  EXPECT_EQ(testing::read_text(**script), zx81_inject_script((folder / "inj" / "program.bin").string(), 16393, 17323, 150));

  // The same image with a byte other than 0xCD, the Z80 CALL opcode, at the entry must be turned
  // down.
  image[930] = 0xC9;
  testing::write_bytes(folder / "other.p", image);
  // Every byte here is 0xCD, so only the missing offset 930 can be the reason for refusal.
  Bytes short_image(930, 0xCD);
  testing::write_bytes(folder / "short.p", short_image);
  // This program fills memory from 0xFE00 up to the very top, which leaves no page above it for
  // the trampoline.
  Bytes high = tape({header(3, 0x200, 0xFE00), data(0x200)});
  testing::write_bytes(folder / "high.tap", high);
  testing::write_bytes(folder / "game.rom", image);
  for (const char* name : {"other.p", "short.p", "high.tap", "game.rom"}) {
    // Having nothing to inject counts as success with an empty inner value, and no folder may be
    // created for it. An unreadable artifact, checked last, is an error instead.
    auto none = prepare_mame_injection(folder / name, folder / "none");
    ASSERT_TRUE(none) << name;
    EXPECT_FALSE(*none) << name;
  }
  EXPECT_FALSE(fs::exists(folder / "none"));

  auto missing = prepare_mame_injection(folder / "gone.tap", folder / "inj");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "Could not read " + (folder / "gone.tap").string() + ": No such file or directory");
}

TEST(MameInjection, ScriptsAreExactAndUseForwardSlashes) {
  std::string spectrum = spectrum_inject_script("C:/Temp/glimbystudio-mame-7/program.bin", 32768, 33792, 150);
  EXPECT_TRUE(spectrum.starts_with("-- Written by Glimby Studio for one run.\n--\n"));
  EXPECT_NE(spectrum.find("\nlocal path        = [[C:/Temp/glimbystudio-mame-7/program.bin]]\n"
                          "local load_addr   = 32768\nlocal trampoline  = 33792\nlocal boot_frames = 150\n\n"),
            std::string::npos);
  EXPECT_NE(spectrum.find("\n  mem:write_u16(0x5CB2, load_addr - 1)\n  mem:write_u16(sp, trampoline)\n"
                          "  cpu.state[\"SP\"].value = sp\n  cpu.state[\"PC\"].value = load_addr\nend, \"glimbystudio\")\n"),
            std::string::npos);
  EXPECT_TRUE(spectrum.ends_with("end, \"glimbystudio\")\n"));
  // Counting newlines catches lines added to or lost from the parts of the script that the
  // searches above do not cover.
  EXPECT_EQ(std::count(spectrum.begin(), spectrum.end(), '\n'), 41);
  std::string zx81 = zx81_inject_script("/tmp/p.bin", 16393, 17323, 150);
  EXPECT_NE(zx81.find("local image_base  = 16393\nlocal entry       = 17323\n"), std::string::npos);
  EXPECT_NE(zx81.find("\n    print(\"Glimby Studio: cannot read \" .. path)\n    return\n"), std::string::npos);
  EXPECT_EQ(std::count(zx81.begin(), zx81.end(), '\n'), 32);

  TempFolder folder("inject-slash");
  // On POSIX systems a backslash is an ordinary file name character, so this is one folder name,
  // and the conversion to forward slashes can be seen without Windows.
  fs::path odd = folder / "back\\slash";
  Bytes image(931, 0);
  image[930] = 0xCD;
  testing::write_bytes(folder / "game.p", image);
  auto script = prepare_mame_injection(folder / "game.p", odd);
  ASSERT_TRUE(script && *script) << (script ? "" : script.error());
  std::string text = testing::read_text(**script);
  EXPECT_NE(text.find("[[" + folder.path().string() + "/back/slash/program.bin]]"), std::string::npos);
}

TEST(MameInjection, InjectionFolderIsNamedForThisProcess) {
  // The process id keeps two instances running at the same time from sharing a folder.
  EXPECT_EQ(mame_injection_folder(), fs::temp_directory_path() / ("glimbystudio-mame-" + std::to_string(::getpid())));
}

// A stand-in MAME that logs each call and answers -verifyroms and -listroms as told.
fs::path fake_mame(const fs::path& folder, int verify_code, const std::string& verify_out,
                   const std::string& verify_err = "") {
  // Logging comes first, so -listroms calls are counted too. The texts are pasted between single
  // quotes in the shell script and therefore must not contain one.
  return testing::write_script(folder / "mame",
                               "echo \"$*\" >> \"$0.calls\"\n"
                               "case \"$*\" in\n"
                               "  *-listroms*) printf 'ROMs required for driver \"spectrum\".\\nName   Size Checksum\\n"
                               "spectrum.rom   16384 CRC(ddee531f)\\n48e.rom 16384 CRC(1)\\n'; exit 0;;\n"
                               "esac\n"
                               "printf '%s' '" + verify_out + "'\nprintf '%s' '" + verify_err + "' >&2\nexit " +
                                   std::to_string(verify_code) + "\n");
}

// Each run logs one line, so lines equal runs. A log that was never created gives 0, because the
// first read fails.
int calls(const fs::path& mame) {
  std::ifstream in(mame.string() + ".calls");
  int n = 0;
  for (std::string line; std::getline(in, line);) ++n;
  return n;
}

TEST(MameRomCheck, MessagesForEachVerdict) {
  TempFolder folder("romcheck");
  // No ROM folder; Debian's MAME says "not found!" on standard error only.
  fs::path lost = fake_mame(folder / "lost", 2, "", "romset \"spectrum\" not found!\n");
  auto missing = check_mame_roms(lost, "spectrum", std::nullopt);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(),
            "MAME cannot find a spectrum ROM set anywhere it looks, so it would exit without opening a window. Set the "
            "MAME ROM folder in Toolchain settings, or point MAME's own rompath at the ROMs.");
  // Without a ROM folder there is no -rompath argument, and no -listroms call follows to look for
  // a hint.
  EXPECT_EQ(testing::read_text(lost.string() + ".calls"), "-verifyroms spectrum\n");

  // A ROM folder without the set: the first ROM of -listroms becomes the hint.
  fs::path roms = folder / "roms";
  fs::create_directories(roms);
  fs::path empty = fake_mame(folder / "empty", 2, "romset spectrum not found!\n");
  auto no_set = check_mame_roms(empty, "spectrum", roms);
  ASSERT_FALSE(no_set);
  EXPECT_EQ(no_set.error(),
            "MAME has no spectrum ROM set, so it would exit without opening a window. Put one in " + roms.string() +
                " as spectrum.zip. The first ROM MAME lists for this machine is spectrum.rom; the rest of `mame "
                "spectrum -listroms` are alternative ROMs for other variants of the same machine, which are not "
                "needed and are chosen with -bios.");
  EXPECT_EQ(testing::read_text(empty.string() + ".calls"),
            "-rompath " + roms.string() + " -verifyroms spectrum\n-listroms spectrum\n");

  // A set that is present but damaged: the run goes on with a warning, every time.
  testing::write_text(roms / "spectrum.7z", "");
  fs::path damaged = fake_mame(folder / "damaged", 1, "spectrum.rom WRONG CHECKSUMS:\n");
  auto warned = check_mame_roms(damaged, "spectrum", roms);
  ASSERT_TRUE(warned);
  EXPECT_EQ(*warned,
            "MAME found a file in the spectrum ROM set that does not match what it expects, which can mean a wrong or "
            "damaged ROM. The machine may still run. The set is in " +
                roms.string() + ".");
  EXPECT_TRUE(check_mame_roms(damaged, "spectrum", roms));
  // Two checks made two calls, so a damaged set is not remembered as verified, and the listing was
  // not requested either.
  EXPECT_EQ(calls(damaged), 2);

  // Another failure with no recognised text: silent, and checked again next time.
  fs::path odd = fake_mame(folder / "odd", 3, "something else\n");
  EXPECT_EQ(check_mame_roms(odd, "spectrum", std::nullopt).value(), std::nullopt);
  EXPECT_EQ(check_mame_roms(odd, "spectrum", std::nullopt).value(), std::nullopt);
  EXPECT_EQ(calls(odd), 2);
}

TEST(MameRomCheck, AVerifiedSetIsNotCheckedAgain) {
  TempFolder folder("romok");
  fs::path good = fake_mame(folder.path(), 0, "romset spectrum is good\n");
  EXPECT_EQ(check_mame_roms(good, "spectrum", std::nullopt).value(), std::nullopt);
  EXPECT_EQ(check_mame_roms(good, "spectrum", std::nullopt).value(), std::nullopt);
  // The second check was answered from the remembered success without starting the program.
  EXPECT_EQ(calls(good), 1);
  // Another machine or folder is another key.
  EXPECT_TRUE(check_mame_roms(good, "zx81", std::nullopt));
  EXPECT_TRUE(check_mame_roms(good, "zx81", folder / "roms"));
  EXPECT_EQ(calls(good), 3);

  // The earlier success for this machine belonged to another program path and must not hide that
  // this one cannot be started.
  auto unstartable = check_mame_roms(folder / "nothing" / "mame", "spectrum", std::nullopt);
  ASSERT_FALSE(unstartable);
  EXPECT_EQ(unstartable.error(), "Could not run " + (folder / "nothing" / "mame").string() + ": No such file or directory");
}

TEST(MameRomCheck, RomFolderAndListing) {
  TempFolder folder("romfolder");
  testing::write_text(folder / "mame", "");
  EXPECT_EQ(mame_rom_folder(std::string("  /my/roms \t"), folder / "mame"), fs::path("/my/roms"));
  // No roms folder exists beside the program yet, so a setting of nothing but spaces yields no
  // folder. The order matters, as the next step creates one.
  EXPECT_EQ(mame_rom_folder(std::string("   "), folder / "mame"), std::nullopt);
  fs::create_directories(folder / "roms");
  EXPECT_EQ(mame_rom_folder(std::nullopt, folder / "mame"), folder / "roms");
  // Text before the line starting with Name is ignored, blank lines are skipped, and the first
  // word of the next row is taken without its indentation. Without that heading, as in the last
  // check, even a plausible ROM name is not accepted.
  EXPECT_EQ(first_listed_rom("x\nName Size\n\n   48e.rom  16384\n"), "48e.rom");
  EXPECT_EQ(first_listed_rom("Name Size\n"), std::nullopt);
  EXPECT_EQ(first_listed_rom("no header\nspectrum.rom\n"), std::nullopt);
}

}  // namespace
}  // namespace glimby::emulators
