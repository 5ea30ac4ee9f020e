// The scanner of the compiler's API files for the files they include.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "files/api_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const auto& name : glimby::files::api_include_names(text)) {
    if (name.size() > size) __builtin_trap();
  }
  return 0;
}
