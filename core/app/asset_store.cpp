/*
 * Serves embedded Brotli files from memory, decompressing each on demand into its own mapped
 * pages. A caller turns a path into an index with find, tries ready, falls back to load, and calls
 * release once it has the bytes. load_ahead fills the large slots beforehand and may run on
 * another thread, so slot contents are touched only under that slot's mutex.
 */
#include "app/asset_store.h"

#include <brotli/decode.h>
#include <sys/mman.h>

#include <new>

namespace glimby::app {

AssetBytes::AssetBytes(std::size_t size) : size_(size) {
  // An empty file still gets a page, so data() is never null.
  pages_ = mmap(nullptr, size ? size : 1, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pages_ == MAP_FAILED) throw std::bad_alloc();
}

// The length must match the one mapped, including the one byte used for an empty file.
AssetBytes::~AssetBytes() { munmap(pages_, size_ ? size_ : 1); }

// The size must be the exact decompressed length: decoded goes in as the buffer's capacity and
// comes back as the bytes written, so shorter output is rejected with null too.
std::unique_ptr<AssetBytes> brotli_decompress(const unsigned char* data, std::size_t length, std::size_t size) {
  auto out = std::make_unique<AssetBytes>(size);
  std::size_t decoded = size;
  if (BrotliDecoderDecompress(length, data, &decoded, reinterpret_cast<uint8_t*>(out->data())) !=
          BROTLI_DECODER_RESULT_SUCCESS ||
      decoded != size) {
    return nullptr;
  }
  return out;
}

AssetStore::AssetStore(std::span<const EmbeddedAsset> assets, const unsigned char* blob)
    : assets_(assets), blob_(blob) {
  slots_.reserve(assets.size());
  for (std::size_t i = 0; i < assets.size(); ++i) slots_.push_back(std::make_unique<Slot>());
}

// Query and fragment are cut first, so "/?x=1" becomes "/" and then "/index.html".
std::optional<std::size_t> AssetStore::find(std::string_view request_path) const {
  const auto cut = request_path.find_first_of("?#");
  if (cut != std::string_view::npos) request_path = request_path.substr(0, cut);
  if (request_path.empty() || request_path == "/") request_path = "/index.html";
  for (std::size_t i = 0; i < assets_.size(); ++i) {
    if (request_path == assets_[i].path) return i;
  }
  return std::nullopt;
}

std::shared_ptr<const AssetBytes> AssetStore::ready(std::size_t index) const {
  Slot& slot = *slots_[index];
  std::lock_guard lock(slot.mutex);
  return slot.data;
}

std::shared_ptr<const AssetBytes> AssetStore::load(std::size_t index) {
  Slot& slot = *slots_[index];
  // Held during decompression, so a second caller waits and shares the result instead of repeating
  // the work. A failure is remembered and not retried.
  std::lock_guard lock(slot.mutex);
  if (!slot.data && !slot.failed) {
    const EmbeddedAsset& asset = assets_[index];
    slot.data = brotli_decompress(blob_ + asset.offset, asset.compressed_size, asset.size);
    slot.failed = !slot.data;
  }
  return slot.data;
}

void AssetStore::load_ahead() {
  for (std::size_t i = 0; i < assets_.size(); ++i) {
    if (assets_[i].size < kLoadAheadSize) continue;
    {
      Slot& slot = *slots_[i];
      std::lock_guard lock(slot.mutex);
      // The inner block ends before load, which locks the same mutex.
      if (slot.served) continue;
    }
    load(i);
  }
}

void AssetStore::release(std::size_t index) {
  Slot& slot = *slots_[index];
  std::lock_guard lock(slot.mutex);
  slot.served = true;
  // Drops only the store's reference; a response still holding the bytes keeps them alive, and a
  // later load decompresses them again.
  slot.data.reset();
}

}  // namespace glimby::app
