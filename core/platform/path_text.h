#pragma once
// Paths from the UI layer back to the file system. Listings spell a name that is not valid
// UTF-8 lossily (each ill-formed sequence as U+FFFD), so such a name comes back spelled
// that way; it is found again by that spelling.
#include <expected>
#include <filesystem>
#include <string>

namespace glimby::platform {

// The file-system path a path argument names. A NUL cannot be in any file name and would
// cut the path short, so a path holding one is refused. A part of the path that holds
// U+FFFD and does not exist as spelled is the entry of its folder whose lossy spelling it
// is; two such entries make the path ambiguous, and it is refused.
std::expected<std::filesystem::path, std::string> path_from_text(const std::string& text);

}  // namespace glimby::platform
