/*
 * Turns the kernel's wall-clock time into a value that compares directly with
 * std::filesystem::last_write_time.
 */
#include "platform/clock.h"

#include <time.h>

#include <chrono>

namespace glimby::platform {

std::filesystem::file_time_type coarse_file_time_now() {
  timespec now{};
  if (::clock_gettime(CLOCK_REALTIME_COARSE, &now) != 0) ::clock_gettime(CLOCK_REALTIME, &now);
  const auto since_epoch = std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
  const std::chrono::sys_time<std::chrono::nanoseconds> system_time(since_epoch);
  // The file clock's epoch need not be 1970, so from_sys converts the count rather than reusing
  // it.
  return std::chrono::time_point_cast<std::filesystem::file_time_type::duration>(
      std::chrono::file_clock::from_sys(system_time));
}

}  // namespace glimby::platform
