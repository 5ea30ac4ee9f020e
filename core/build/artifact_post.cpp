/*
 * Packs the C64 JSON asset projects of one sample game into a BASIC include, and patches the
 * mirroring flags of a built NES cartridge. refresh_generated_assets reads each file, hands the
 * text to read_charset_glyph or read_sprite_shape, and turns the returned bytes into DIM lines
 * through byte_list. patch_nes_mirroring loads the cartridge, lets set_ines_mirroring change one
 * byte in memory and writes the whole file back. Nothing is kept between calls, and failures
 * travel upward as message text in std::expected.
 */
#include "build/artifact_post.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <vector>

#include "build/file_io.h"
#include "platform/text.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace glimby::build {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Only the low eight bits are shown, as a dollar sign and two capital digits: 0x4A gives "$4A".
std::string hex_byte(unsigned value) {
  static constexpr char digits[] = "0123456789ABCDEF";
  return std::string{'$', digits[(value >> 4) & 0xF], digits[value & 0xF]};
}

std::string byte_list(const Bytes& bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) text += ", ";
    text += hex_byte(bytes[i]);
  }
  return text;
}

std::expected<json, std::string> parse_json(std::string_view text, std::string_view name) {
  try {
    return json::parse(text);
  } catch (const json::exception& error) {  // syntax, and numbers out of range
    return std::unexpected("Could not parse " + std::string(name) + ": " + error.what());
  }
}

std::expected<std::string, std::string> read_asset(const fs::path& path) {
  auto text = read_whole_file(path);
  if (!text) return std::unexpected("Could not read " + platform::path_to_text(path) + ": " + text.error());
  return text;
}

// Accepts whole numbers from 0 to 255; a boolean, a string or 1.0 gives nothing. The library
// stores non-negative and negative integers as different kinds, so each is fetched in its own type
// before the range test.
std::optional<std::uint8_t> pixel(const json& value) {
  if (!value.is_number_integer()) return std::nullopt;
  if (value.is_number_unsigned()) {
    const auto v = value.get<std::uint64_t>();
    if (v > 255) return std::nullopt;
    return static_cast<std::uint8_t>(v);
  }
  const auto v = value.get<std::int64_t>();
  if (v < 0 || v > 255) return std::nullopt;
  return static_cast<std::uint8_t>(v);
}

// Checks the shape of the whole grid first, so the callers can index row[x] without a bounds check
// of their own. Cell values are left to pixel().
bool rows_of(const json& value, std::size_t rows, std::size_t columns) {
  if (!value.is_array() || value.size() != rows) return false;
  for (const auto& row : value) {
    if (!row.is_array() || row.size() != columns) return false;
  }
  return true;
}

}  // namespace

std::expected<Bytes, std::string> read_charset_glyph(std::string_view text, std::string_view file_name, unsigned code) {
  auto document = parse_json(text, file_name);
  if (!document) return std::unexpected(document.error());
  const std::string name(file_name);
  const auto glyphs = document->is_object() ? document->find("glyphs") : document->end();
  // The tests run in this order because glyphs may only be dereferenced once it is known to point
  // at a member of an object.
  if (!document->is_object() || glyphs == document->end() || !glyphs->is_array() || code >= glyphs->size()) {
    return std::unexpected(name + " is missing glyph " + hex_byte(code) + ".");
  }
  const auto& glyph = (*glyphs)[code];
  if (!rows_of(glyph, 8, 8)) return std::unexpected(name + " contains an invalid glyph " + hex_byte(code) + ".");
  Bytes bytes;
  for (const auto& row : glyph) {
    std::uint8_t byte = 0;
    for (std::size_t x = 0; x < 8; ++x) {
      const auto value = pixel(row[x]);
      if (!value) return std::unexpected("Invalid byte in charset pixel.");
      // The leftmost pixel becomes bit 7: a row with only x = 1 and x = 7 set packs to 0x40 | 0x01
      // = 0x41. Any non-zero value counts as set.
      if (*value != 0) byte |= static_cast<std::uint8_t>(0x80 >> x);
    }
    bytes.push_back(byte);
  }
  return bytes;
}

std::expected<Bytes, std::string> read_sprite_shape(std::string_view text, std::string_view file_name) {
  auto document = parse_json(text, file_name);
  if (!document) return std::unexpected(document.error());
  const std::string name(file_name);
  bool multicolor = false;
  if (document->is_object()) {
    const auto mode = document->find("mode");
    multicolor = mode != document->end() && mode->is_string() && mode->get<std::string>() == "multicolor";
  }
  const auto frames = document->is_object() ? document->find("frames") : document->end();
  if (!document->is_object() || frames == document->end() || !frames->is_array() || frames->empty() ||
      !(*frames)[0].is_array()) {
    return std::unexpected(name + " has no sprite frame.");
  }
  const auto& frame = (*frames)[0];
  // Both forms fill three bytes a row, 12 pixels of two bits or 24 of one, so 21 rows give 63
  // bytes either way.
  const std::size_t columns = multicolor ? 12 : 24;
  if (!rows_of(frame, 21, columns)) return std::unexpected(name + " does not contain a 21-row C64 sprite frame.");
  Bytes bytes;
  for (const auto& row : frame) {
    std::array<std::uint8_t, 3> packed{};
    for (std::size_t x = 0; x < columns; ++x) {
      const auto value = pixel(row[x]);
      if (!value) return std::unexpected("Invalid byte in sprite pixel.");
      if (multicolor) {
        // Four pixels share a byte, the leftmost in the top bits: value 2 at x = 5 goes into
        // packed[1] as 2 << 4 = 0x20. Values above 3 keep their low two bits.
        packed[x / 4] |= static_cast<std::uint8_t>((*value & 3) << (6 - 2 * (x % 4)));
      } else if (*value != 0) {
        packed[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      }
    }
    bytes.insert(bytes.end(), packed.begin(), packed.end());
  }
  return bytes;
}

bool set_ines_mirroring(std::string& cartridge, std::uint8_t value) {
  if (cartridge.size() < 16 || cartridge.compare(0, 4, "NES\x1A") != 0) return false;
  auto& flags = reinterpret_cast<std::uint8_t&>(cartridge[6]);
  // The mask 0xF6 clears bits 0 and 3, which hold the mirroring, and keeps the other six. A flags
  // byte of 0x13 with value 8 becomes 0x12 | 8 = 0x1A.
  flags = static_cast<std::uint8_t>((flags & 0xF6) | value);
  return true;
}

namespace {

bool is_file(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

}  // namespace

std::expected<void, std::string> refresh_generated_assets(const fs::path& source_path) {
  fs::path folder = source_path.has_parent_path() ? source_path.parent_path() : fs::path(".");
  // A project keeps its sources in "src" with its assets beside that folder.
  if (folder.filename() == "src") folder = folder.has_parent_path() ? folder.parent_path() : fs::path(".");

  const auto charset = folder / "charsets" / "aliens.c64charset.json";
  const auto player = folder / "sprites" / "player.c64sprite.json";
  const auto bullet = folder / "sprites" / "bullet.c64sprite.json";
  const auto bomb = folder / "sprites" / "bomb.c64sprite.json";
  for (const auto& asset : {player, bullet, bomb, charset}) {
    // A project without these files still has to build, so this is success.
    if (!is_file(asset)) return {};
  }

  const auto generated = folder / "generated";
  std::error_code error;
  fs::create_directories(generated, error);
  if (error) {
    return std::unexpected("Could not create " + platform::path_to_text(generated) + ": " + system_error_text(error));
  }

  // Slots 0 to 2 hold glyphs 0x40 to 0x42, slots 3 to 5 the player, bullet and bomb. The heads
  // below must keep the same order, since the two are paired by index.
  std::array<Bytes, 6> parts;
  const auto charset_text = read_asset(charset);
  if (!charset_text) return std::unexpected(charset_text.error());
  for (unsigned i = 0; i < 3; ++i) {
    auto glyph = read_charset_glyph(*charset_text, platform::path_to_text(charset), 0x40 + i);
    if (!glyph) return std::unexpected(glyph.error());
    parts[i] = std::move(*glyph);
  }
  const std::array<fs::path, 3> sprites = {player, bullet, bomb};
  for (unsigned i = 0; i < 3; ++i) {
    const auto sprite_text = read_asset(sprites[i]);
    if (!sprite_text) return std::unexpected(sprite_text.error());
    auto sprite = read_sprite_shape(*sprite_text, platform::path_to_text(sprites[i]));
    if (!sprite) return std::unexpected(sprite.error());
    parts[3 + i] = std::move(*sprite);
  }

  static constexpr std::array<std::string_view, 6> heads = {
      "DIM ALIEN_GLYPH_A[7] AS U8 = ",
      "DIM ALIEN_GLYPH_B[7] AS U8 = ",
      "DIM EXPLOSION_GLYPH[7] AS U8 = ",
      "DIM PLAYER_SHAPE[SPRITE_DATA_BYTES - 1] AS U8 = ",
      "DIM BULLET_SHAPE[SPRITE_DATA_BYTES - 1] AS U8 = ",
      "DIM BOMB_SHAPE[SPRITE_DATA_BYTES - 1] AS U8 = ",
  };
  // The text is put together only after all the parts were read, so a malformed asset leaves an
  // earlier include as it was.
  std::string text = "' Generated by Glimby Studio from the editable C64 asset projects.\n";
  for (std::size_t i = 0; i < heads.size(); ++i) {
    text += heads[i];
    text += byte_list(parts[i]);
    text += '\n';
  }
  const auto include = generated / "space-invaders-3-assets.cbi";
  if (auto written = write_whole_file(include, text); !written) {
    return std::unexpected("Could not write " + platform::path_to_text(include) + ": " + written.error());
  }
  return {};
}

std::expected<void, std::string> patch_nes_mirroring(const fs::path& artifact_path, const std::string& mode) {
  std::uint8_t value = 0;
  // Names are matched exactly, and before the file is opened, so an unknown mode leaves the
  // cartridge untouched.
  if (mode == "horizontal") {
    value = 0;
  } else if (mode == "vertical") {
    value = 1;
  } else if (mode == "four-screen") {
    value = 8;
  } else {
    return std::unexpected("Unsupported NES mirroring mode: " + mode);
  }
  const auto name = platform::path_to_text(artifact_path);
  auto bytes = read_whole_file(artifact_path);
  if (!bytes) return std::unexpected("Could not read NES cartridge " + name + ": " + bytes.error());
  if (!set_ines_mirroring(*bytes, value)) return std::unexpected("Built artifact is not a valid iNES cartridge: " + name);
  if (auto written = write_whole_file(artifact_path, *bytes); !written) {
    return std::unexpected("Could not update NES mirroring in " + name + ": " + written.error());
  }
  return {};
}

}  // namespace glimby::build
