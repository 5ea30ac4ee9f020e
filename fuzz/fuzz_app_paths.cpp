// The app:// scheme's lookups for any requested URI: which page it is, which embedded file
// a path names (decompressed whole, or not at all), a file read's path, and the content
// type. The store holds a few files compressed here as the build embeds them.
#include <brotli/encode.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/asset_store.h"
#include "app/web_policy.h"

using namespace glimby::app;

namespace {

struct Bundle {
  std::vector<EmbeddedAsset> table;
  std::vector<unsigned char> blob;
  std::vector<std::string> contents;
};

Bundle make_bundle() {
  Bundle bundle;
  const std::array<std::pair<const char*, std::string>, 3> files{{
      {"/index.html", "<!doctype html><title>GlimbyStudio</title>"},
      {"/assets/index-1a2b3c.js", std::string(5000, 'j')},
      {"/assets/font.woff2", std::string("\0\1\2\3", 4)},
  }};
  for (const auto& [path, content] : files) {
    std::vector<unsigned char> packed(BrotliEncoderMaxCompressedSize(content.size()));
    std::size_t packed_size = packed.size();
    BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, content.size(),
                          reinterpret_cast<const std::uint8_t*>(content.data()), &packed_size, packed.data());
    bundle.table.push_back({path, bundle.blob.size(), packed_size, content.size()});
    bundle.blob.insert(bundle.blob.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packed_size));
    bundle.contents.push_back(content);
  }
  return bundle;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Bundle bundle = make_bundle();
  static AssetStore store(bundle.table, bundle.blob.data());
  const std::string_view uri(reinterpret_cast<const char*>(data), size);
  (void)classify_navigation(uri);
  if (const auto path = file_read_request_path(uri); path && !is_app_page(uri)) __builtin_trap();
  const std::string_view path = uri.starts_with(kAppOrigin) ? uri.substr(kAppOrigin.size()) : uri;
  (void)content_type_for(path);
  if (const auto index = store.find(path)) {
    const auto bytes = store.load(*index);
    if (!bytes || bytes->view() != bundle.contents[*index]) __builtin_trap();
  }
  return 0;
}
