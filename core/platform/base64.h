#pragma once
// Base64 (RFC 4648, with padding): how the page and the core carry bytes in JSON, a third
// larger than the bytes instead of up to four times as a list of numbers.
#include <optional>
#include <string>
#include <string_view>

namespace glimby::platform {

std::string base64_encode(std::string_view bytes);

// The bytes, or nothing when the text is not padded base64 (a stray character, a length
// that is not a multiple of four, padding inside, or unused bits set in the last group).
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace glimby::platform
