#pragma once
// The two file changes around a build: the sample project's generated asset include
// before the compiler runs, and the NES header's mirroring bits after it.
#include <expected>
#include <filesystem>
#include <string>

namespace glimby::build {

// Rewrites generated/space-invaders-3-assets.cbi of the source's project from its sprite
// and charset projects; does nothing unless all four asset files exist.
std::expected<void, std::string> refresh_generated_assets(const std::filesystem::path& source_path);

// Writes "horizontal", "vertical" or "four-screen" into byte 6 of an iNES header.
std::expected<void, std::string> patch_nes_mirroring(const std::filesystem::path& artifact_path,
                                                     const std::string& mode);

}  // namespace glimby::build
