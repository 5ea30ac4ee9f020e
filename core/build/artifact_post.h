#pragma once
// The two file changes around a build: the sample project's generated asset include
// before the compiler runs, and the NES header's mirroring bits after it.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace glimby::build {

// Rewrites generated/space-invaders-3-assets.cbi of the source's project from its sprite
// and charset projects; does nothing unless all four asset files exist.
std::expected<void, std::string> refresh_generated_assets(const std::filesystem::path& source_path);

// Writes "horizontal", "vertical" or "four-screen" into byte 6 of an iNES header.
std::expected<void, std::string> patch_nes_mirroring(const std::filesystem::path& artifact_path,
                                                     const std::string& mode);

// The readers behind them, on bytes already read; `file_name` names the file in messages.
std::expected<std::vector<std::uint8_t>, std::string> read_charset_glyph(std::string_view text,
                                                                        std::string_view file_name, unsigned code);
std::expected<std::vector<std::uint8_t>, std::string> read_sprite_shape(std::string_view text,
                                                                       std::string_view file_name);
// Sets the mirroring bits (`value` 0, 1 or 8) of an iNES image; false when it is none.
bool set_ines_mirroring(std::string& cartridge, std::uint8_t value);

}  // namespace glimby::build
