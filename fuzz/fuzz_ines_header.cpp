// The NES mirroring patch on any cartridge bytes: only byte 6's bits 0 and 3 may change.
#include <cstddef>
#include <cstdint>
#include <string>

#include "build/artifact_post.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t value = (data[0] & 1) ? 1 : (data[0] & 2) ? 8 : 0;
  const std::string before(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string cartridge = before;
  if (!glimby::build::set_ines_mirroring(cartridge, value)) {
    if (cartridge != before) __builtin_trap();
    return 0;
  }
  for (std::size_t i = 0; i < cartridge.size(); ++i) {
    const auto mask = i == 6 ? 0x09 : 0x00;
    if (((cartridge[i] ^ before[i]) & ~mask) != 0) __builtin_trap();
  }
  return 0;
}
