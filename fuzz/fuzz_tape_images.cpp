// The MAME loaders' readers of a built program: the ZX Spectrum .tap block walk and the
// ZX81 .p check.
#include <cstddef>
#include <cstdint>
#include <span>

#include "emulators/mame_integration.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> image(data, size);
  if (const auto code = glimby::emulators::first_tap_code_block(image)) {
    if (code->bytes.size() > size) __builtin_trap();  // a block is never longer than the tape
    glimby::emulators::spectrum_trampoline(code->load_address, code->bytes.size());
  }
  glimby::emulators::is_injectable_zx81_image(image);
  return 0;
}
