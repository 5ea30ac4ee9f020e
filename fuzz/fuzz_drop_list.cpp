// The text/uri-list of a desktop drag: only local file: URIs become paths, each an
// absolute path as valid UTF-8 for the page.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/drop_list.h"
#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const auto& path : glimby::app::drop_paths_from_uri_list(text)) {
    if (!path.starts_with('/') || !glimby::platform::is_valid_utf8(path)) __builtin_trap();
  }
  return 0;
}
