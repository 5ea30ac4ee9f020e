#include "platform/text.h"

#include <cstdint>
#include <cstring>

namespace glimby::platform {
namespace {

// Length of the well-formed sequence starting at bytes[i], or 0 when it is ill-formed.
// Follows the table of well-formed byte sequences in the Unicode standard (D92).
std::size_t valid_sequence_length(std::string_view bytes, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + length > bytes.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  }
  return length;
}

// How many bytes of an ill-formed sequence one U+FFFD replaces: the maximal prefix of a
// well-formed sequence, at least one byte (the "maximal subpart" practice).
std::size_t ill_formed_length(std::string_view bytes, std::size_t i) {
  std::size_t prefix = 1;
  for (std::size_t k = 2; k <= 3 && i + k <= bytes.size(); ++k) {
    // Pad the candidate prefix with continuation bytes: if that completes a well-formed
    // sequence, the k bytes are a truncated character and share one replacement.
    std::string probe(bytes.substr(i, k));
    probe.append(4 - k, '\x80');
    if (valid_sequence_length(probe, 0) >= k) prefix = k; else break;
  }
  return prefix;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes, bool* all_ascii) {
  bool ascii = true;
  for (std::size_t i = 0; i < bytes.size();) {
    // Skip ASCII eight bytes at a time: project files are mostly ASCII and search
    // validates every file it reads.
    if (i + 8 <= bytes.size()) {
      std::uint64_t word;
      std::memcpy(&word, bytes.data() + i, 8);
      if ((word & 0x8080808080808080ull) == 0) {
        i += 8;
        continue;
      }
    }
    const std::size_t n = valid_sequence_length(bytes, i);
    if (n == 0) return false;
    if (n > 1) ascii = false;
    i += n;
  }
  if (all_ascii != nullptr) *all_ascii = ascii;
  return true;
}

std::string lossy_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t n = valid_sequence_length(bytes, i);
    if (n > 0) {
      out.append(bytes.substr(i, n));
      i += n;
    } else {
      out.append("\xEF\xBF\xBD");
      i += ill_formed_length(bytes, i);
    }
  }
  return out;
}

std::string path_to_text(const std::filesystem::path& path) { return lossy_utf8(path.native()); }

}  // namespace glimby::platform
