/*
 * Feeds well-formed and broken byte sequences to the UTF-8 helpers and compares both the verdict
 * and the repaired text. One table drives the main test, and a second test covers paths.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using glimby::platform::is_valid_utf8;
using glimby::platform::lossy_utf8;
using glimby::platform::path_to_text;

// U+FFFD, the replacement character, in UTF-8.
const std::string fffd = "\xEF\xBF\xBD";

struct TextCase {
  const char* name;
  std::string bytes;
  bool valid;
  std::string lossy;
};

// One U+FFFD per maximal ill-formed subpart, as the Unicode standard recommends.
const TextCase text_cases[] = {
    {"empty", "", true, ""},
    {"ascii", "PRINT \"HI\"\n", true, "PRINT \"HI\"\n"},
    {"two, three and four byte characters", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", true,
     "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
    {"highest code point", "\xF4\x8F\xBF\xBF", true, "\xF4\x8F\xBF\xBF"},
    {"lone byte FF", "a\xFF" "b", false, "a" + fffd + "b"},
    {"lone continuation", "\x80", false, fffd},
    {"overlong two byte", "\xC0\x80", false, fffd + fffd},
    {"overlong three byte", "\xE0\x80\x80", false, fffd + fffd + fffd},
    {"surrogate", "\xED\xA0\x80", false, fffd + fffd + fffd},
    {"above U+10FFFF", "\xF4\x90\x80\x80", false, fffd + fffd + fffd + fffd},
    {"lead F5", "\xF5\x80", false, fffd + fffd},
    {"truncated three byte at end", "x\xE2\x82", false, "x" + fffd},
    {"truncated four byte before ascii", "\xF0\x9F\x98" "x", false, fffd + "x"},
    {"truncated then valid", "\xE2\x82\xC3\xA9", false, fffd + "\xC3\xA9"},
    {"latin-1 text", "Gr\xFC\xDF" "e", false, "Gr" + fffd + fffd + "e"},
};

// E2 82 before C3 A9 is one truncated character, so it gets one replacement and the next character
// survives. E0 80 80 gets three, because 80 cannot follow E0 and each byte stands alone.
TEST(TextTest, ValidatesAndReplacesIllFormedSequences) {
  for (const auto& c : text_cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(is_valid_utf8(c.bytes), c.valid);
    EXPECT_EQ(lossy_utf8(c.bytes), c.lossy);
    // Repaired text must pass the validator, whatever came in.
    EXPECT_TRUE(is_valid_utf8(lossy_utf8(c.bytes)));
  }
}

TEST(TextTest, PathToTextKeepsSeparatorsAndReplacesBadBytes) {
  EXPECT_EQ(path_to_text("/home/u/caf\xC3\xA9/a.cbs"), "/home/u/caf\xC3\xA9/a.cbs");
  // Only the bad byte changes; the slashes and the rest of the name stay.
  EXPECT_EQ(path_to_text("/tmp/bad\xFFname/x"), "/tmp/bad" + fffd + "name/x");
}

}  // namespace
