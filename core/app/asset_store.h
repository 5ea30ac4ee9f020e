#pragma once
// Serves the embedded UI files by path. Decompression costs tens of milliseconds for the
// editor's large files, so it happens on worker threads, ahead of the first request. Once a
// file has been answered WebKit holds its own copy, so the store lets go of its bytes
// (megabytes for the editor): a later request (a reload) decompresses again.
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
  // Decompresses every file not served yet; meant for a background thread at start.
  void load_all();
  // Drops the kept bytes after a file has been answered; holders of them keep theirs, and
  // load_all no longer decompresses it.
  void release(std::size_t index);

 private:
  struct Slot {
    std::mutex mutex;
    std::shared_ptr<const std::string> data;
    bool failed = false;
    bool served = false;
  };

  std::span<const EmbeddedAsset> assets_;
  const unsigned char* blob_;
  std::vector<std::unique_ptr<Slot>> slots_;
};

// Decompresses one brotli stream to exactly `size` bytes; nothing when it does not fit.
std::optional<std::string> brotli_decompress(const unsigned char* data, std::size_t length, std::size_t size);

}  // namespace glimby::app
