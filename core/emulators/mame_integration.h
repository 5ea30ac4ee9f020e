#pragma once
// What a MAME run needs before MAME starts: the ROM folder, a ROM check that turns a
// missing set into a clear message, and, for Spectrum tapes and ZX81 memory images,
// a loader script that puts the program into memory (MAME cannot type LOAD "").
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace glimby::emulators {

// The configured ROM folder (trimmed, unchecked), else roms beside the executable when
// that is a folder, else none.
std::optional<std::filesystem::path> mame_rom_folder(const std::optional<std::string>& mame_roms_path,
                                                     const std::filesystem::path& emulator);

// Verifies the machine's ROM set once per emulator, machine and ROM folder for the
// life of the process. Answers a warning for the run note, nothing, or the error that
// ends the run.
std::expected<std::optional<std::string>, std::string> check_mame_roms(const std::filesystem::path& emulator,
                                                                       std::string_view machine,
                                                                       const std::optional<std::filesystem::path>& rom_folder);

// The first ROM named after the "Name" header line of `mame {machine} -listroms`.
std::optional<std::string> first_listed_rom(std::string_view listing);

struct TapCode {
  uint32_t load_address = 0;
  std::vector<uint8_t> bytes;
};

// The first CODE block of a ZX Spectrum tape (a CODE header followed by a data block).
// Stops quietly at a zero-length block or one that runs past the end.
std::optional<TapCode> first_tap_code_block(std::span<const uint8_t> tape);

// Where the loop a returning program falls into goes: the next 256-byte boundary after
// the code. Nothing when that is beyond the 64K address space.
std::optional<uint32_t> spectrum_trampoline(uint32_t load_address, size_t length);

// A ZX81 .p whose entry (offset 930) holds a Z80 CALL.
bool is_injectable_zx81_image(std::span<const uint8_t> image);

constexpr uint32_t zx81_image_base = 16393;
constexpr uint32_t zx81_entry = 17323;
constexpr int mame_boot_frames = 150;

std::string spectrum_inject_script(std::string_view program_path, uint32_t load_address, uint32_t trampoline,
                                   int boot_frames);
std::string zx81_inject_script(std::string_view program_path, uint32_t image_base, uint32_t entry, int boot_frames);

// {temporary folder}/glimbystudio-mame-{process id}.
std::filesystem::path mame_injection_folder();


// For a .tap or .p that can be injected, writes program.bin and inject.lua into
// `folder` and answers the script's path; nothing for any other artifact.
std::expected<std::optional<std::filesystem::path>, std::string> prepare_mame_injection(
    const std::filesystem::path& artifact, const std::filesystem::path& folder);

}  // namespace glimby::emulators
