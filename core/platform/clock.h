#pragma once
// Clocks that agree with the file system's time stamps.
#include <filesystem>

namespace glimby::platform {

// Now, read from the coarse realtime clock (CLOCK_REALTIME_COARSE) that Linux uses to
// stamp file writes. Its ticks are a few milliseconds long, so a file written right
// after this call never carries an earlier stamp, as it could against the fine clock.
std::filesystem::file_time_type coarse_file_time_now();

}  // namespace glimby::platform
