// The build's readers of the sample project's sprite and charset JSON files.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "build/artifact_post.h"

// Hands the raw input to both readers as file text and traps if a returned shape has the wrong
// length; returning nothing is accepted.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (unsigned code = 0x40; code <= 0x42; ++code) {
    const auto glyph = glimby::build::read_charset_glyph(text, "aliens.c64charset.json", code);
    if (glyph && glyph->size() != 8) __builtin_trap();
  }
  const auto sprite = glimby::build::read_sprite_shape(text, "player.c64sprite.json");
  // A C64 sprite is 21 rows of 3 bytes, hence 63.
  if (sprite && sprite->size() != 63) __builtin_trap();
  return 0;
}
