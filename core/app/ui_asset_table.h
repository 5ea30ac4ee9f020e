#pragma once
// The UI bundle embedded in the executable: one brotli stream per file, back to back in
// one blob. The table and the blob are generated at build time from ui/dist.
#include <cstddef>
#include <span>

namespace glimby::app {

struct EmbeddedAsset {
  const char* path;  // "/index.html", "/assets/index-1a2b3c.js"
  std::size_t offset;
  std::size_t compressed_size;
  std::size_t size;
};

std::span<const EmbeddedAsset> embedded_assets();
const unsigned char* embedded_blob();

}  // namespace glimby::app
