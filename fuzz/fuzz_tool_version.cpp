// The tool probes' version parser on any output line, after each of the markers the
// tool check uses.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "toolchain/tool_resolve.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const std::string_view marker : {"glimbyBASIC", "vasm", "NASM", "version"}) {
    if (const auto version = glimby::toolchain::parse_version(text, marker)) version->text();
  }
  return 0;
}
