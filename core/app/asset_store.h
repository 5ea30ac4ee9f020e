#pragma once
// Serves the embedded UI files by path. Decompression costs tens of milliseconds for the
// editor's large files, so those are decompressed on a worker thread ahead of the first
// request; the small ones (workshops, dialogs, styles) take well under a millisecond and are
// decompressed when asked for, so the many a session never opens take no memory. Once a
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

// Decompressed bytes in pages of their own: freeing them gives the memory back to the
// system at once. From the allocator's arenas, megabytes of files already answered would
// stay with the process for the rest of its run.
class AssetBytes {
 public:
  // Throws std::bad_alloc when the pages cannot be had.
  explicit AssetBytes(std::size_t size);
  ~AssetBytes();
  AssetBytes(const AssetBytes&) = delete;
  AssetBytes& operator=(const AssetBytes&) = delete;

  char* data() { return static_cast<char*>(pages_); }
  const char* data() const { return static_cast<const char*>(pages_); }
  std::size_t size() const { return size_; }
  std::string_view view() const { return {data(), size_}; }

 private:
  void* pages_;
  std::size_t size_;
};

// Files at least this large are decompressed ahead of their request.
inline constexpr std::size_t kLoadAheadSize = 256 * 1024;

class AssetStore {
 public:
  AssetStore(std::span<const EmbeddedAsset> assets, const unsigned char* blob);

  // The asset for a request path ("/" means "/index.html"); query and fragment ignored.
  std::optional<std::size_t> find(std::string_view request_path) const;
  const EmbeddedAsset& asset(std::size_t index) const { return assets_[index]; }

  // The decompressed bytes if they are ready, without waiting.
  std::shared_ptr<const AssetBytes> ready(std::size_t index) const;
  // The decompressed bytes, decompressing now if needed: off the main thread for a file of
  // kLoadAheadSize bytes or more, which takes tens of milliseconds. Null when the embedded
  // data is damaged.
  std::shared_ptr<const AssetBytes> load(std::size_t index);
  // Decompresses every file of at least kLoadAheadSize bytes not served yet; meant for a
  // background thread at start.
  void load_ahead();
  // Drops the kept bytes after a file has been answered; holders of them keep theirs, and
  // load_ahead no longer decompresses it.
  void release(std::size_t index);

 private:
  struct Slot {
    std::mutex mutex;
    std::shared_ptr<const AssetBytes> data;
    bool failed = false;
    bool served = false;
  };

  std::span<const EmbeddedAsset> assets_;
  const unsigned char* blob_;
  std::vector<std::unique_ptr<Slot>> slots_;
};

// Decompresses one brotli stream to exactly `size` bytes; null when it does not fit.
std::unique_ptr<AssetBytes> brotli_decompress(const unsigned char* data, std::size_t length, std::size_t size);

}  // namespace glimby::app
