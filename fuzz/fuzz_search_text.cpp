// The project search's decoding and case folding on any text and query, each searched with
// and without case. The first byte's low bit upper-cases the query's ASCII letters (so the
// folded search meets both spellings), the second gives the query's length; the rest is
// query, then text. Every match's line is valid UTF-8, and a search without case finds at
// least every match a search with case finds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/project_search.h"
#include "platform/text.h"

namespace {

std::int64_t total(const std::vector<glimby::files::SearchMatch>& matches) {
  std::int64_t sum = 0;
  for (const auto& match : matches) sum += match.count;
  return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t query_size = std::min<std::size_t>(data[1] % 16, size - 2);
  std::string query(reinterpret_cast<const char*>(data + 2), query_size);
  if (data[0] & 1) {
    for (char& c : query) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
  }
  const std::string_view text(reinterpret_cast<const char*>(data + 2 + query_size), size - 2 - query_size);
  bool truncated_exact = false;
  bool truncated_folded = false;
  const auto exact = glimby::files::search_in_text(text, query, true, truncated_exact);
  const auto folded = glimby::files::search_in_text(text, query, false, truncated_folded);
  for (const auto* matches : {&exact, &folded}) {
    for (const auto& match : *matches) {
      if (match.line < 1 || match.column < 1 || match.length < 0 || match.count < 1) __builtin_trap();
      if (!glimby::platform::is_valid_utf8(match.text)) __builtin_trap();
    }
  }
  if (!truncated_exact && !truncated_folded && total(folded) < total(exact)) __builtin_trap();
  return 0;
}
