/*
 * Checks that base64 decoding reverses encoding and refuses text that is unpadded, malformed or
 * not canonical.
 */
#include "platform/base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using glimby::platform::base64_decode;
using glimby::platform::base64_encode;

TEST(Base64, RoundTripsEveryLengthAndByte) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  for (std::size_t length = 0; length <= all.size(); length += 1) {
    const std::string bytes = all.substr(0, length);
    EXPECT_EQ(base64_decode(base64_encode(bytes)), bytes) << length;
  }
  EXPECT_EQ(base64_encode("Man"), "TWFu");
  EXPECT_EQ(base64_encode("Ma"), "TWE=");
  EXPECT_EQ(base64_encode("M"), "TQ==");
}

TEST(Base64, RefusesWhatIsNotPaddedBase64) {
  // "TWF=" and "TR==" are padded correctly but carry stray bits: R is 17, binary 010001, and its
  // low four bits must be zero before "==".
  for (const char* bad : {"TWF", "TW=u", "T===", "TWE", "TW-u", "TWE=TWE=", "TWF=", "TR==", "TWFu\n"}) {
    EXPECT_FALSE(base64_decode(bad)) << bad;
  }
  EXPECT_EQ(base64_decode(""), "");
}

}  // namespace
