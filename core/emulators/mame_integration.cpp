/*
 * Gets a MAME run ready in two separate steps. The ROM step picks a folder, runs MAME itself with
 * -verifyroms and turns its exit code and text into silence, a warning or an error, remembering
 * sets that passed in a process-wide list behind a mutex. The injection step parses the artifact
 * and, for a tape code block or a ZX81 image, writes the raw bytes and a generated Lua script that
 * copies them into the emulated memory and moves the program counter there. Failures travel as
 * std::expected errors; an empty optional inside a success means there is nothing to say or to
 * inject.
 */
#include "emulators/mame_integration.h"


#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/child_process.h"
#include "platform/private_folder.h"
#include "platform/process.h"
#include "platform/text.h"

namespace glimby::emulators {
namespace fs = std::filesystem;

namespace {

// Held for the lookup and for the insert, not while MAME runs, so two threads may verify the same
// set at once; a key stored twice does no harm to the lookup.
std::mutex verified_mutex;
// Holds sets whose -verifyroms run exited with 0. A failing or doubtful set is left out, so it is
// verified again on the next run and a repair is noticed.
std::vector<std::string> verified_sets;  // "{emulator}\x1f{machine}\x1f{ROM folder}"

// The answer is a view into the caller's text and is valid no longer than that text.
std::string_view trim(std::string_view text) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

// A bare name such as "mame" has an empty parent path; the answer is then nothing rather than an
// empty folder.
std::optional<fs::path> working_folder_of(const fs::path& emulator) {
  fs::path folder = emulator.parent_path();
  std::error_code ec;
  // With the error_code overload a folder that cannot be examined counts as missing instead of
  // throwing.
  if (!folder.empty() && fs::is_directory(folder, ec)) return folder;
  return std::nullopt;
}

struct Finished {
  int code;
  std::string output;
};

// MAME run to completion. Debian's MAME writes "romset ... not found!" to standard
// error, so both streams are read.
std::expected<Finished, std::string> run_mame(const fs::path& emulator, const std::vector<std::string>& arguments) {
  auto child = platform::ChildProcess::start(emulator, arguments, working_folder_of(emulator));
  if (!child) return std::unexpected(child.error());
  auto code = child->wait();
  if (!code) return std::unexpected(code.error());
  std::string out = child->standard_output();
  std::string err = child->standard_error();
  // Standard output comes first. Without this newline its last line would fuse with the first line
  // of standard error, and first_listed_rom works line by line.
  if (!out.empty() && !err.empty() && out.back() != '\n') out += '\n';
  return Finished{*code, platform::lossy_utf8(out + err)};
}

bool present(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

std::expected<std::vector<uint8_t>, std::string> read_file(const fs::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return std::unexpected(std::string(std::strerror(errno)));
  std::vector<uint8_t> bytes;
  uint8_t buffer[65536];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  bool failed = std::ferror(file);
  // Saved before fclose, which may overwrite errno.
  int error = errno;
  std::fclose(file);
  if (failed) return std::unexpected(std::string(std::strerror(error)));
  return bytes;
}

std::expected<void, std::string> write_file(const fs::path& path, const void* data, size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return std::unexpected(std::string(std::strerror(errno)));
  bool ok = std::fwrite(data, 1, size, file) == size;
  int error = errno;
  // fclose flushes what is still buffered, so a full disk may show up only here. If fwrite had
  // already failed, its own error is kept.
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) return std::unexpected(std::string(std::strerror(error)));
  return {};
}

// Low byte first: 00 80 gives 0x8000, or 32768. The indexing is unchecked, so the caller must make
// sure that at + 1 lies inside the span.
uint32_t le16(std::span<const uint8_t> bytes, size_t at) { return bytes[at] | (uint32_t(bytes[at + 1]) << 8); }

}  // namespace

std::optional<fs::path> mame_rom_folder(const std::optional<std::string>& mame_roms_path, const fs::path& emulator) {
  if (mame_roms_path) {
    std::string_view trimmed = trim(*mame_roms_path);
    // A setting of blanks alone falls through to the folder beside the emulator, but a real one is
    // answered even if it does not exist, so check_mame_roms can name it in its error.
    if (!trimmed.empty()) return fs::path(std::string(trimmed));
  }
  fs::path beside = emulator.parent_path() / "roms";
  std::error_code ec;
  if (fs::is_directory(beside, ec)) return beside;
  return std::nullopt;
}

std::optional<std::string> first_listed_rom(std::string_view listing) {
  bool after_header = false;
  size_t start = 0;
  // With <=, text ending in a newline gets one more pass over an empty line; the break below ends
  // the loop there.
  while (start <= listing.size()) {
    size_t end = listing.find('\n', start);
    std::string_view line = listing.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (after_header) {
      std::string_view rest = trim(line);
      if (!rest.empty()) {
        size_t space = rest.find_first_of(" \t\r\f\v");
        // Without a blank after the name, find_first_of answers npos and substr takes the whole
        // line. "48.rom 16384 CRC" gives "48.rom".
        return std::string(rest.substr(0, space));
      }
    } else if (line.starts_with("Name")) {
      after_header = true;
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return std::nullopt;
}

// Consults the remembered sets, then runs MAME. A non-zero exit is sorted in a fixed order:
// nothing found without a folder, no set in the given folder, a checksum mismatch, and last
// anything else, which passes without a note.
std::expected<std::optional<std::string>, std::string> check_mame_roms(const fs::path& emulator, std::string_view machine,
                                                                       const std::optional<fs::path>& rom_folder) {
  // Without a folder the third key field stays empty, so a set verified through MAME's own rompath
  // does not vouch for a configured folder.
  const std::string folder_text = rom_folder ? platform::path_to_text(*rom_folder) : std::string();
  const std::string key =
      platform::path_to_text(emulator) + '\x1f' + std::string(machine) + '\x1f' + folder_text;
  {
    std::lock_guard lock(verified_mutex);
    if (std::find(verified_sets.begin(), verified_sets.end(), key) != verified_sets.end()) return std::nullopt;
  }

  std::vector<std::string> arguments;
  if (rom_folder) arguments = {"-rompath", rom_folder->native()};
  arguments.push_back("-verifyroms");
  arguments.push_back(std::string(machine));
  auto verified = run_mame(emulator, arguments);
  if (!verified) return std::unexpected("Could not run " + platform::path_to_text(emulator) + ": " + verified.error());
  if (verified->code == 0) {
    std::lock_guard lock(verified_mutex);
    verified_sets.push_back(key);
    return std::nullopt;
  }

  const std::string& text = verified->output;
  const std::string m(machine);
  // Asked only when no folder was given; with one, the files on disk decide below and the message
  // can name the folder.
  if (!rom_folder && text.find("not found!") != std::string::npos) {
    return std::unexpected("MAME cannot find a " + m +
                           " ROM set anywhere it looks, so it would exit without opening a window. Set the MAME ROM "
                           "folder in Toolchain settings, or point MAME's own rompath at the ROMs.");
  }
  // For machine coco in /roms this looks for /roms/coco, /roms/coco.zip and /roms/coco.7z. One of
  // them is enough to get past this error, even though verification failed.
  if (rom_folder && !present(*rom_folder / m) && !present(*rom_folder / (m + ".zip")) &&
      !present(*rom_folder / (m + ".7z"))) {
    std::string hint;
    // The hint is a bonus: if this second run fails or lists no ROM, the error goes out without
    // it.
    if (auto listed = run_mame(emulator, {"-listroms", m})) {
      if (auto rom = first_listed_rom(listed->output)) {
        hint = " The first ROM MAME lists for this machine is " + *rom + "; the rest of `mame " + m +
               " -listroms` are alternative ROMs for other variants of the same machine, which are not needed and "
               "are chosen with -bios.";
      }
    }
    return std::unexpected("MAME has no " + m + " ROM set, so it would exit without opening a window. Put one in " +
                           folder_text + " as " + m + ".zip." + hint);
  }
  // A mismatch is a warning, not an error. The key is not stored, so the note comes back on each
  // run until the set verifies.
  if (text.find("CHECKSUM") != std::string::npos) {
    std::string where = rom_folder ? " The set is in " + folder_text + "." : std::string();
    return "MAME found a file in the " + m +
           " ROM set that does not match what it expects, which can mean a wrong or damaged ROM. The machine may "
           "still run." +
           where;
  }
  return std::nullopt;
}

// A tape is a chain of blocks: a two-byte length, then a flag, the payload and a checksum byte.
// pending carries a CODE header forward until a data block claims it.
std::optional<TapCode> first_tap_code_block(std::span<const uint8_t> tape) {
  struct Header {
    uint32_t load;
    uint32_t length;
  };
  std::optional<Header> pending;
  size_t at = 0;
  // at never passes tape.size(), because the check below rejects a length greater than what is
  // left; otherwise this unsigned subtraction would wrap. Rejecting zero also makes block[0]
  // valid.
  while (tape.size() - at >= 2) {
    size_t length = le16(tape, at);
    if (length == 0 || length > tape.size() - at - 2) break;
    std::span<const uint8_t> block = tape.subspan(at + 2, length);
    at += 2 + length;
    uint8_t flag = block[0];
    // Bytes 12 and 13 hold the code length, 14 and 15 the load address. A length of 18 is enough
    // because the checksum byte is not read.
    if (flag == 0x00 && length >= 18 && block[1] == 3) {
      pending = Header{le16(block, 14), le16(block, 12)};
    } else if (flag == 0xFF) {
      // Data without a CODE header before it, such as a BASIC loader's, is passed over.
      if (!pending) continue;
      TapCode code{pending->load, {}};
      if (length >= 2) {
        // length counts the flag and the checksum, hence the - 2. A six-byte block under a header
        // announcing 4 gives min(4, 4) = 4 bytes; the smaller value wins if they disagree.
        size_t take = std::min<size_t>(length - 2, pending->length);
        code.bytes.assign(block.begin() + 1, block.begin() + 1 + take);
      }
      return code;
    } else {
      // Another kind of block breaks the pair, so its data is not loaded at the earlier header's
      // address.
      pending.reset();
    }
  }
  return std::nullopt;
}

std::optional<uint32_t> spectrum_trampoline(uint32_t load_address, size_t length) {
  // 32768 with 4 bytes gives 33027, rounded down to 33024. Code ending exactly on a boundary gets
  // that boundary, the first free address. The 64-bit sum cannot wrap for tape-sized input.
  uint64_t trampoline = (uint64_t(load_address) + length + 255) & ~uint64_t(0xFF);
  if (trampoline >= 0x10000) return std::nullopt;
  return static_cast<uint32_t>(trampoline);
}

// 930 is zx81_entry - zx81_image_base, 17323 - 16393. The size test must come first, as it guards
// the index.
bool is_injectable_zx81_image(std::span<const uint8_t> image) { return image.size() > 930 && image[930] == 0xCD; }

// Both loader scripts wait for the machine to boot, then read the program file once;
// they differ only in where the bytes go and how the program is entered.
constexpr std::string_view boot_and_read_program_lua =
    "\n"
    "local frames, done = 0, false\n"
    "emu.register_frame_done(function()\n"
    "  frames = frames + 1\n"
    "  if done or frames < boot_frames then return end\n"
    "  done = true\n"
    "\n"
    "  local cpu = manager.machine.devices[\":maincpu\"]\n"
    "  local mem = cpu.spaces[\"program\"]\n"
    "  local file = io.open(path, \"rb\")\n"
    "  if file == nil then\n"
    "    print(\"Glimby Studio: cannot read \" .. path)\n"
    "    return\n"
    "  end\n"
    "  local data = file:read(\"*a\")\n"
    "  file:close()\n"
    "\n";

// The locals come first because the shared fragment uses path and boot_frames. That fragment
// leaves its function open with cpu, mem and data in scope, and the lines after it finish the
// function.
std::string spectrum_inject_script(std::string_view program_path, uint32_t load_address, uint32_t trampoline,
                                   int boot_frames) {
  std::string s;
  s += "-- Written by Glimby Studio for one run.\n";
  s += "--\n";
  s += "-- The tape this build produces cannot be started by typing at the machine,\n";
  s += "-- which MAME cannot do for a ZX Spectrum, so the code is put where the tape's\n";
  s += "-- BASIC loader would have put it and entered the way RANDOMIZE USR enters it.\n";
  s += "local path        = [[" + std::string(program_path) + "]]\n";
  s += "local load_addr   = " + std::to_string(load_address) + "\n";
  s += "local trampoline  = " + std::to_string(trampoline) + "\n";
  s += "local boot_frames = " + std::to_string(boot_frames) + "\n";
  s += boot_and_read_program_lua;
  // Lua counts string bytes from 1, so the - 1 puts the first byte at load_addr itself.
  s += "  for i = 1, #data do mem:write_u8(load_addr + i - 1, string.byte(data, i)) end\n";
  s += "\n";
  s += "  -- jr $, so a program that returns stops somewhere harmless rather than\n";
  s += "  -- running on into whatever the stack happened to hold.\n";
  // The displacement 0xFE is -2, counted from the byte after this two-byte instruction, so the
  // jump lands on itself.
  s += "  mem:write_u8(trampoline, 0x18)\n";
  s += "  mem:write_u8(trampoline + 1, 0xFE)\n";
  s += "\n";
  s += "  -- RAMTOP first, as the loader's CLEAR sets it. Without it BASIC treats the\n";
  s += "  -- program's own bytes as free memory and writes variables over them.\n";
  // For load_addr 32768, RAMTOP becomes 32767 and SP 32766, where the trampoline address is
  // stored. A final RET pops it and ends in the loop.
  s += "  local sp = load_addr - 2\n";
  s += "  mem:write_u16(0x5CB2, load_addr - 1)\n";
  s += "  mem:write_u16(sp, trampoline)\n";
  s += "  cpu.state[\"SP\"].value = sp\n";
  s += "  cpu.state[\"PC\"].value = load_addr\n";
  s += "end, \"glimbystudio\")\n";
  return s;
}

std::string zx81_inject_script(std::string_view program_path, uint32_t image_base, uint32_t entry, int boot_frames) {
  std::string s;
  s += "-- Written by Glimby Studio for one run.\n";
  s += "--\n";
  s += "-- A ZX-81 cannot be typed into any more than a Spectrum can, so the .p - which\n";
  s += "-- is the machine's RAM rather than a tape - is written back where it came from\n";
  s += "-- and entered at the entry its target documents.\n";
  s += "local path        = [[" + std::string(program_path) + "]]\n";
  s += "local image_base  = " + std::to_string(image_base) + "\n";
  s += "local entry       = " + std::to_string(entry) + "\n";
  s += "local boot_frames = " + std::to_string(boot_frames) + "\n";
  s += boot_and_read_program_lua;
  // Byte 931 in Lua's counting goes to 16393 + 930 = 17323, the entry set below.
  s += "  for i = 1, #data do mem:write_u8(image_base + i - 1, string.byte(data, i)) end\n";
  s += "\n";
  s += "  -- The stack is left where the ROM put it. The image's own STKEND is below the\n";
  s += "  -- display file and would give the program almost no room.\n";
  s += "  cpu.state[\"PC\"].value = entry\n";
  s += "end, \"glimbystudio\")\n";
  return s;
}

// The process id keeps two running copies apart. Later runs in one process reuse the folder and
// overwrite its files.
fs::path mame_injection_folder() {
  std::error_code ec;
  fs::path temporary = fs::temp_directory_path(ec);
  if (ec) temporary = "/tmp";
  return temporary / ("glimbystudio-mame-" + std::to_string(platform::current_process_id()));
}

// Settles what to inject before touching the disk, so an unsuitable artifact creates no folder.
std::expected<std::optional<fs::path>, std::string> prepare_mame_injection(const fs::path& artifact,
                                                                           const fs::path& folder) {
  auto bytes = read_file(artifact);
  if (!bytes) return std::unexpected("Could not read " + platform::path_to_text(artifact) + ": " + bytes.error());

  // extension() includes the dot. Dropping it and lowering ASCII letters makes GAME.TAP and
  // game.tap equal.
  std::string ext = artifact.extension().native();
  if (!ext.empty()) ext.erase(0, 1);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');

  // Only a view into bytes or code->bytes, both of which must stay unchanged until program.bin is
  // written.
  std::span<const uint8_t> program;
  std::optional<TapCode> code;
  std::optional<uint32_t> trampoline;
  bool zx81 = false;
  if (ext == "p" && is_injectable_zx81_image(*bytes)) {
    zx81 = true;
    program = *bytes;
  } else if (ext == "tap") {
    code = first_tap_code_block(*bytes);
    if (code && !code->bytes.empty()) trampoline = spectrum_trampoline(code->load_address, code->bytes.size());
    // One test covers three cases: no CODE block, an empty one, and code that leaves no room above
    // it for the loop.
    if (!trampoline) return std::nullopt;
    program = code->bytes;
  } else {
    return std::nullopt;
  }

  // The name is predictable, so the folder must be ours alone: nobody else may plant
  // the script MAME runs.
  if (auto created = platform::create_private_folder(folder); !created) return std::unexpected(created.error());
  fs::path program_path = folder / "program.bin";
  if (auto written = write_file(program_path, program.data(), program.size()); !written)
    return std::unexpected("Could not write " + platform::path_to_text(program_path) + ": " + written.error());

  std::string lua_path = platform::path_to_text(program_path);
  std::replace(lua_path.begin(), lua_path.end(), '\\', '/');
  // When zx81 is false, code and trampoline are both set, since the other branches have returned.
  std::string script = zx81 ? zx81_inject_script(lua_path, zx81_image_base, zx81_entry, mame_boot_frames)
                            : spectrum_inject_script(lua_path, code->load_address, *trampoline, mame_boot_frames);
  // Written after the program it reads, so an answered path means that both files are complete.
  fs::path script_path = folder / "inject.lua";
  if (auto written = write_file(script_path, script.data(), script.size()); !written)
    return std::unexpected("Could not write " + platform::path_to_text(script_path) + ": " + written.error());
  return script_path;
}

}  // namespace glimby::emulators
