#pragma once
// Text conversions shared by every module: the core speaks UTF-8 to the UI layer,
// but file names and tool output may hold any bytes.
#include <filesystem>
#include <string>
#include <string_view>

namespace glimby::platform {

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates). When
// `all_ascii` is given it is set to whether every byte was ASCII (meaningful on success).
bool is_valid_utf8(std::string_view bytes, bool* all_ascii = nullptr);

// Replaces every ill-formed sequence with U+FFFD, leaving valid text unchanged.
std::string lossy_utf8(std::string_view bytes);

// A path as text for the UI layer: its native bytes, converted lossily.
std::string path_to_text(const std::filesystem::path& path);

}  // namespace glimby::platform
