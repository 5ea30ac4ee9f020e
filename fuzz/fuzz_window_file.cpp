// window.json, the window memory the app reads at start: whatever it holds, the reader
// answers a geometry or nothing, and a geometry it accepts is written back the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/window_memory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto geometry = glimby::app::parse_window_file(text);
  if (!geometry) return 0;
  const auto again = glimby::app::parse_window_file(glimby::app::window_file_text(*geometry));
  if (!again || !(*again == *geometry)) __builtin_trap();
  return 0;
}
