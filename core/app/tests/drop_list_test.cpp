/*
 * Passes one uri-list of mixed lines to drop_paths_from_uri_list and checks which paths come out,
 * and in what order.
 */
#include "app/drop_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What a desktop drag of files carries, and which of its URIs become paths.
TEST(DropList, LocalFileUrisBecomePaths) {
  const std::string list =
      "# dragged from the file manager\r\n"
      "file:///home/ann/games/main.cbs\r\n"
      "file:///home/ann/My%20Tunes/caf%C3%A9.sid\r\n"
      "file:///tmp/bad%FFname.bin\r\n"
      "https://example.org/tune.sid\r\n"
      "file://elsewhere/share/x.cbs\r\n"
      "file://localhost/tmp/here.cbs\r\n"
      "file:///tmp/nul%00.evil\r\n"
      "\r\n";
  // Escapes are decoded, and the invalid byte %FF becomes U+FFFD. The host localhost counts as
  // local; the comment, the web address, the other host and the path with a NUL give no path.
  EXPECT_EQ(glimby::app::drop_paths_from_uri_list(list),
            (std::vector<std::string>{"/home/ann/games/main.cbs", "/home/ann/My Tunes/caf\xC3\xA9.sid",
                                      "/tmp/bad\xEF\xBF\xBDname.bin", "/tmp/here.cbs"}));
  EXPECT_TRUE(glimby::app::drop_paths_from_uri_list("").empty());
}

}  // namespace
