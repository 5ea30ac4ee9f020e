#pragma once
// Serves the embedded UI files by path. Decompression costs tens of milliseconds for the
// editor's large workers, so it happens on worker threads and each file is decompressed
// once and kept.
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui_asset_table.h"

namespace glimby::app {

class AssetStore {
 public:
  AssetStore(std::span<const EmbeddedAsset> assets, const unsigned char* blob);

  // The asset for a request path ("/" means "/index.html"); query and fragment ignored.
  std::optional<std::size_t> find(std::string_view request_path) const;
  const EmbeddedAsset& asset(std::size_t index) const { return assets_[index]; }

  // The decompressed bytes if they are ready, without waiting.
  std::shared_ptr<const std::string> ready(std::size_t index) const;
  // The decompressed bytes, decompressing now if needed: call off the main thread.
  // Null when the embedded data is damaged.
  std::shared_ptr<const std::string> load(std::size_t index);
  // Decompresses every file; meant for a background thread at start.
  void load_all();

 private:
  struct Slot {
    std::mutex mutex;
    std::shared_ptr<const std::string> data;
    bool failed = false;
  };

  std::span<const EmbeddedAsset> assets_;
  const unsigned char* blob_;
  std::vector<std::unique_ptr<Slot>> slots_;
};

// Decompresses one brotli stream to exactly `size` bytes; nothing when it does not fit.
std::optional<std::string> brotli_decompress(const unsigned char* data, std::size_t length, std::size_t size);

}  // namespace glimby::app
