/*
 * Answers lookups on a constant table whose rows tie a family to a label, a list of executable
 * names and an adapter. Path lookups reduce a file name to a lower-cased stem and compare it with
 * the names of the rows; only match_catalogue_file goes to the disk, and only once a name fits.
 * The machine, media and system lookups compare the family exactly and end in a fallback, so they
 * expect text already reduced by target_family, while the two Amiga model lookups normalise the
 * whole target themselves. Entries are handed out as pointers or spans into static storage and
 * stay valid while the program runs.
 */
#include "emulators/emulator_catalogue.h"

#include <array>

#include "platform/text.h"

namespace glimby::emulators {
namespace {

using namespace std::string_view_literals;
using A = EmulatorAdapter;

// The rows below hold only spans over these arrays, so the arrays need static storage. Upper case
// is fine in a name, since stem_matches lowers it, but ".exe" is left off because matching_stem
// drops it from the file's side.
constexpr std::array vice_c64{"x64sc"sv, "x64"sv};
constexpr std::array vice_c128{"x128"sv};
constexpr std::array vice_plus4{"xplus4"sv};
constexpr std::array vice_vic20{"xvic"sv};
constexpr std::array winuae{"winuae"sv, "winuae64"sv};
constexpr std::array fsuae{"fs-uae"sv, "fsuae"sv};
constexpr std::array amiberry{"amiberry"sv};
constexpr std::array atari800{"atari800"sv, "Fujisan"sv};
constexpr std::array hatari{"hatari"sv};
constexpr std::array stella{"stella"sv};
constexpr std::array a7800{"a7800"sv, "EMU7800"sv};
// Thanks to the star, "linapple-pie" matches as well as "linapple"; the other two names here must
// match in full.
constexpr std::array apple2{"linapple*"sv, "applewin"sv, "microM8"sv};
constexpr std::array mame{"mame"sv, "mame64"sv};
constexpr std::array xroar{"xroar"sv};
constexpr std::array rvm{"Retro Virtual Machine*"sv};
constexpr std::array nes{"mesen"sv, "fceux"sv, "nestopia"sv, "tetanes"sv};
constexpr std::array ares{"ares"sv};
constexpr std::array bizhawk{"EmuHawk"sv};

// The row count is part of the type: raise it with each new row. A count larger than the list
// would leave rows with an empty family, which catalogue_families would then report. One name list
// may serve several rows, so a single mame file matches 11 of them. For msx the order works out as
// MAME, Retro Virtual Machine, ares, BizHawk.
const std::array<CatalogueEntry, 47> catalogue{{
    {"c64", "VICE C64", vice_c64, A::Vice},
    {"c128", "VICE C128", vice_c128, A::Vice},
    {"plus4", "VICE Plus/4", vice_plus4, A::Vice},
    {"vic20", "VICE VIC-20", vice_vic20, A::Vice},
    {"amiga", "WinUAE", winuae, A::WinUae},
    {"amiga", "FS-UAE", fsuae, A::FsUae},
    {"amiga", "Amiberry", amiberry, A::Amiberry},
    {"atari800", "Atari 8-bit", atari800, A::Atari800},
    {"atari5200", "Atari 5200", atari800, A::Atari800},
    {"atarist", "Hatari", hatari, A::Direct},
    {"atari2600", "Atari 2600", stella, A::Direct},
    {"atari7800", "Atari 7800 (A7800 / EMU7800)", a7800, A::Direct},
    {"apple2", "Apple II (LinApple / AppleWin / microM8)", apple2, A::Direct},
    {"coco", "MAME", mame, A::Mame},
    {"coco", "XRoar", xroar, A::XRoar},
    {"zxspectrum", "MAME", mame, A::Mame},
    {"amstradcpc", "MAME", mame, A::Mame},
    {"msx", "MAME", mame, A::Mame},
    {"colecovision", "MAME", mame, A::Mame},
    {"sms", "MAME", mame, A::Mame},
    {"gamegear", "MAME", mame, A::Mame},
    {"gameboy", "MAME", mame, A::Mame},
    {"zx81", "MAME", mame, A::Mame},
    {"aquarius", "MAME", mame, A::Mame},
    {"astrocade", "MAME", mame, A::Mame},
    {"zxspectrum", "Retro Virtual Machine", rvm, A::RetroVirtualMachine},
    {"amstradcpc", "Retro Virtual Machine", rvm, A::RetroVirtualMachine},
    {"msx", "Retro Virtual Machine", rvm, A::RetroVirtualMachine},
    {"colecovision", "Retro Virtual Machine", rvm, A::RetroVirtualMachine},
    {"sms", "Retro Virtual Machine", rvm, A::RetroVirtualMachine},
    {"nes", "NES", nes, A::Direct},
    {"nes", "ares", ares, A::Ares},
    {"snes", "ares", ares, A::Ares},
    {"gameboy", "ares", ares, A::Ares},
    {"gamegear", "ares", ares, A::Ares},
    {"sms", "ares", ares, A::Ares},
    {"colecovision", "ares", ares, A::Ares},
    {"msx", "ares", ares, A::Ares},
    {"atari2600", "ares", ares, A::Ares},
    {"nes", "BizHawk", bizhawk, A::BizHawk},
    {"snes", "BizHawk", bizhawk, A::BizHawk},
    {"gameboy", "BizHawk", bizhawk, A::BizHawk},
    {"gamegear", "BizHawk", bizhawk, A::BizHawk},
    {"sms", "BizHawk", bizhawk, A::BizHawk},
    {"colecovision", "BizHawk", bizhawk, A::BizHawk},
    {"msx", "BizHawk", bizhawk, A::BizHawk},
    {"atari2600", "BizHawk", bizhawk, A::BizHawk},
}};

// Bytes outside A to Z pass through unchanged, so multi-byte UTF-8 characters survive and the
// locale plays no part.
char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lower_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = lower_ascii(c);
  return out;
}

// Takes a plain char of any value; std::isspace would need a cast first, since negative values are
// undefined there.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Returns a view into the caller's text, which must outlive it. Text made only of blanks gives an
// empty view.
std::string_view trim(std::string_view text) {
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text;
}

// The lower-cased stem the names are compared with, or nothing when the path has no
// usable file name.
std::optional<std::string> matching_stem(const std::filesystem::path& path) {
  // Borrows the path's own string without a copy, which works where native paths are made of char.
  std::string_view native = path.native();
  // "emulators/mame/" and "emulators/mame/." still name the folder mame.
  for (;;) {
    // A loop is needed because the two endings can follow each other: "mame/./" becomes "mame/."
    // and then "mame". The size tests keep "/" and "/." from being cut down to nothing.
    if (native.size() > 1 && native.ends_with('/')) native.remove_suffix(1);
    else if (native.size() > 2 && native.ends_with("/.")) native.remove_suffix(2);
    else break;
  }
  auto slash = native.find_last_of('/');
  std::string_view name = slash == std::string_view::npos ? native : native.substr(slash + 1);
  // The root "/" leaves an empty name here, and the dot names stand for folders, so none of them
  // can match.
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  if (!platform::is_valid_utf8(name)) return std::nullopt;
  std::string stem = lower_ascii(name);
  // Runs after lowering so that ".EXE" is caught too: "WinUAE64.EXE" becomes "winuae64.exe" and
  // then "winuae64".
  if (stem.size() >= 4 && stem.ends_with(".exe")) stem.resize(stem.size() - 4);
  return stem;
}

// `stem` is already lower case; the names are lowered on the fly, without allocating,
// since a scan tests every directory entry against every row.
bool stem_matches(std::string_view stem, std::span<const std::string_view> names) {
  for (std::string_view name : names) {
    bool prefix = name.ends_with('*');
    if (prefix) name.remove_suffix(1);
    // This length test also keeps stem[i] in range below. "x64sc" against "x64" is skipped as 5 is
    // not 3, while "linapple-pie" against "linapple*" passes with 12 against 8, and only the first
    // 8 characters are compared.
    if (prefix ? stem.size() < name.size() : stem.size() != name.size()) continue;
    bool same = true;
    for (size_t i = 0; same && i < name.size(); ++i) same = lower_ascii(name[i]) == stem[i];
    if (same) return true;
  }
  return false;
}

}  // namespace

std::span<const CatalogueEntry> emulator_catalogue() { return catalogue; }

// The family is compared exactly, so it must already be trimmed and lower case. An unknown family
// gives an empty list.
std::vector<const CatalogueEntry*> catalogue_entries_for(std::string_view family) {
  std::vector<const CatalogueEntry*> entries;
  for (const auto& entry : catalogue)
    if (entry.target == family) entries.push_back(&entry);
  return entries;
}

// Built on the first call, which C++ makes thread-safe, and kept, so the reference stays valid.
// "amiga" has three rows but enters once, between "vic20" and "atari800", where its first row
// stands.
const std::vector<std::string>& catalogue_families() {
  static const std::vector<std::string> families = [] {
    std::vector<std::string> out;
    for (const auto& entry : catalogue) {
      bool seen = false;
      for (const auto& family : out) seen = seen || family == entry.target;
      if (!seen) out.emplace_back(entry.target);
    }
    return out;
  }();
  return families;
}

std::string normalized_target(std::string_view target) { return lower_ascii(trim(target)); }

// Without a dot the whole normalised target comes back. "Amiga.1200" gives "amiga", which loses
// the model; that is why the Amiga lookups start from normalized_target.
std::string target_family(std::string_view target) {
  std::string family = normalized_target(target);
  if (auto dot = family.find('.'); dot != std::string::npos) family.resize(dot);
  return family;
}

// Looks at the name alone, so the path need not exist.
bool executable_name_matches(const std::filesystem::path& path, std::span<const std::string_view> names) {
  auto stem = matching_stem(path);
  return stem && stem_matches(*stem, names);
}

std::vector<CatalogueMatch> match_catalogue_file(const std::filesystem::path& path) {
  std::vector<CatalogueMatch> matches;
  auto stem = matching_stem(path);
  if (!stem) return matches;
  std::optional<bool> regular;  // the file type is read once, and only after a name matched
  for (const auto& entry : catalogue) {
    if (!stem_matches(*stem, entry.executable_names)) continue;
    if (!regular) {
      std::error_code ec;
      // With the error code overload a missing or unreadable path gives false instead of throwing.
      regular = std::filesystem::is_regular_file(path, ec);
    }
    // A folder named mame passes the name test and is turned away here, at its first matching row.
    if (!*regular) return {};
    matches.push_back({&entry, path});
  }
  return matches;
}

// The results are MAME's own short names, so "astrocde" is spelled as MAME has it. The fallback
// serves zxspectrum, and would also answer for a family that is not listed.
std::string_view mame_machine_for(std::string_view family) {
  if (family == "msx") return "hx10";
  if (family == "sms") return "sms";
  if (family == "zx81") return "zx81";
  if (family == "coco") return "coco";
  if (family == "gameboy") return "gameboy";
  if (family == "gamegear") return "gamegear";
  if (family == "aquarius") return "aquarius";
  if (family == "astrocade") return "astrocde";
  if (family == "amstradcpc") return "cpc6128";
  if (family == "colecovision") return "coleco";
  return "spectrum";
}

// The slot has no leading dash; emulator_command adds it, so amstradcpc ends up as "-flop1". No
// typed command means the medium is given without text to type.
MameMedia mame_media_for(std::string_view family) {
  if (family == "zx81" || family == "zxspectrum") return {"cass", "LOAD \"\""};
  if (family == "amstradcpc") return {"flop1", "RUN\"DISC"};
  if (family == "aquarius") return {"cart1", std::nullopt};
  return {"cart", std::nullopt};
}

// The fallback serves zxspectrum. Keep these cases in step with rvm_machine_description, which
// puts the same machines into words.
std::string_view rvm_machine_for(std::string_view family) {
  if (family == "msx") return "hx10";
  if (family == "sms") return "smsntsc";
  if (family == "colecovision") return "colecovisionntsc";
  if (family == "amstradcpc") return "cpc6128";
  return "zx48k";
}

std::string_view rvm_machine_description(std::string_view family) {
  if (family == "msx") return "a Toshiba HX-10 (MSX-1)";
  if (family == "sms") return "a Sega Master System";
  if (family == "colecovision") return "a ColecoVision";
  if (family == "amstradcpc") return "an Amstrad CPC 6128";
  return "a ZX Spectrum 48K";
}

// The fallback is the answer for nes.
std::string_view ares_system_for(std::string_view family) {
  if (family == "sms") return "Master System";
  if (family == "msx") return "MSX";
  if (family == "snes") return "Super Famicom";
  if (family == "gameboy") return "Game Boy";
  if (family == "gamegear") return "Game Gear";
  if (family == "atari2600") return "Atari 2600";
  if (family == "colecovision") return "ColecoVision";
  return "Famicom";
}

// Only a full match counts: " Amiga.1200" gives A1200, while plain "amiga" and other suffixes give
// A500.
std::string_view fsuae_model_for(std::string_view target) {
  std::string t = normalized_target(target);
  if (t == "amiga.1200") return "A1200";
  if (t == "amiga.600") return "A600";
  return "A500";
}

std::string_view amiberry_model_for(std::string_view target) {
  std::string t = normalized_target(target);
  if (t == "amiga.1200") return "A1200";
  if (t == "amiga.4000") return "A4000";
  return "A500";
}

}  // namespace glimby::emulators
