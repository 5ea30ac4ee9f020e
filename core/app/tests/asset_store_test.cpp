#include "app/asset_store.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>

#include <string>
#include <thread>
#include <vector>

namespace glimby::app {
namespace {

std::string compress(const std::string& text) {
  size_t size = BrotliEncoderMaxCompressedSize(text.size()) + 16;
  std::string out(size, '\0');
  EXPECT_TRUE(BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, text.size(),
                                    reinterpret_cast<const uint8_t*>(text.data()), &size,
                                    reinterpret_cast<uint8_t*>(out.data())));
  out.resize(size);
  return out;
}

// A bundle like the generated one: streams back to back in one blob.
struct Bundle {
  std::string blob;
  std::vector<EmbeddedAsset> table;
  void add(const char* path, const std::string& text) {
    const std::string packed = compress(text);
    table.push_back({path, blob.size(), packed.size(), text.size()});
    blob += packed;
  }
  const unsigned char* data() const { return reinterpret_cast<const unsigned char*>(blob.data()); }
};

TEST(AssetStore, FindsByPathWithTheRootMeaningIndex) {
  Bundle bundle;
  bundle.add("/index.html", "<!doctype html>");
  bundle.add("/assets/main.js", "console.log(1)");
  AssetStore store(bundle.table, bundle.data());
  EXPECT_EQ(store.find("/"), 0u);
  EXPECT_EQ(store.find(""), 0u);
  EXPECT_EQ(store.find("/index.html?x=1#top"), 0u);
  EXPECT_EQ(store.find("/assets/main.js"), 1u);
  EXPECT_FALSE(store.find("/assets/missing.js"));
  EXPECT_FALSE(store.find("/assets/../index.html"));
}

TEST(AssetStore, DecompressesOnceAndSharesTheBytes) {
  Bundle bundle;
  const std::string big(3'000'000, 'w');
  bundle.add("/index.html", "<p>hi</p>");
  bundle.add("/assets/worker.js", big);
  AssetStore store(bundle.table, bundle.data());
  EXPECT_FALSE(store.ready(1));

  std::vector<std::shared_ptr<const AssetBytes>> seen(4);
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) threads.emplace_back([&, i] { seen[i] = store.load(1); });
  for (auto& thread : threads) thread.join();
  ASSERT_TRUE(seen[0]);
  EXPECT_EQ(seen[0]->view(), big);
  for (const auto& bytes : seen) EXPECT_EQ(bytes.get(), seen[0].get());
  EXPECT_EQ(store.ready(1).get(), seen[0].get());
}

TEST(AssetStore, ReleasedBytesStayWithTheirHolderAndLoadAgain) {
  Bundle bundle;
  const std::string big(2'000'000, 'e');
  bundle.add("/index.html", "<p>hi</p>");
  bundle.add("/assets/editor.js", big);
  AssetStore store(bundle.table, bundle.data());
  const auto served = store.load(1);
  store.release(1);
  EXPECT_FALSE(store.ready(1));
  EXPECT_EQ(served->view(), big);  // the answer being read keeps its bytes

  // The start-up pass skips what was served already, and a reload decompresses again.
  store.load_ahead();
  EXPECT_FALSE(store.ready(1));
  const auto again = store.load(1);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->view(), big);
  EXPECT_NE(again.get(), served.get());
}

TEST(AssetStore, DecompressesAheadOnlyTheLargeFiles) {
  Bundle bundle;
  const std::string editor(kLoadAheadSize, 'e');
  bundle.add("/index.html", "<p>hi</p>");
  bundle.add("/assets/editor.js", editor);
  bundle.add("/assets/workshop.js", std::string(kLoadAheadSize - 1, 'w'));
  bundle.add("/assets/empty.css", "");
  AssetStore store(bundle.table, bundle.data());
  store.load_ahead();
  ASSERT_TRUE(store.ready(1));
  EXPECT_EQ(store.ready(1)->view(), editor);
  EXPECT_FALSE(store.ready(0));
  EXPECT_FALSE(store.ready(2));
  // The small ones come on request, an empty file too.
  ASSERT_TRUE(store.load(0));
  EXPECT_EQ(store.load(0)->view(), "<p>hi</p>");
  ASSERT_TRUE(store.load(3));
  EXPECT_EQ(store.load(3)->view(), "");
}

TEST(AssetStore, FreedBytesGoBackToTheSystem) {
  // mincore answers ENOMEM for an address no longer mapped: the pages left the process
  // instead of staying in an allocator arena.
  auto page_is_mapped = [](const void* address) {
    const auto start = reinterpret_cast<std::uintptr_t>(address) & ~(static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE)) - 1);
    unsigned char resident = 0;
    return mincore(reinterpret_cast<void*>(start), 1, &resident) == 0 || errno != ENOMEM;
  };
  auto bytes = std::make_unique<AssetBytes>(100'000);  // the allocator would keep this size in its heap
  std::fill_n(bytes->data(), bytes->size(), 'x');
  const char* last = bytes->data() + bytes->size() - 1;
  EXPECT_TRUE(page_is_mapped(last));
  bytes.reset();
  EXPECT_FALSE(page_is_mapped(last));
}

TEST(AssetStore, DamagedDataGivesNothing) {
  Bundle bundle;
  bundle.add("/index.html", std::string(1000, 'x'));
  bundle.table[0].size = 999;  // the stream holds more than the table says
  bundle.add("/other.js", "y");
  bundle.blob[bundle.table[1].offset] ^= 0x5a;
  AssetStore store(bundle.table, bundle.data());
  EXPECT_FALSE(store.load(0));
  EXPECT_FALSE(store.load(1));
}

}  // namespace
}  // namespace glimby::app
