#include "files/project_search.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <span>

#include "platform/path_text.h"
#include "platform/text.h"

namespace fs = std::filesystem;

namespace glimby::files {
namespace {

constexpr std::uintmax_t largest_file = 2 * 1024 * 1024;
constexpr std::int64_t matches_per_file = 200;
constexpr std::int64_t matches_in_total = 2000;
constexpr std::size_t line_characters = 400;

// ---- Case folding -------------------------------------------------------------------
// Two characters match without case when their full lower-case forms are equal. Each
// character gets a key: its lower-case form when that is one character, otherwise a
// number above the Unicode range that stands for the longer form (İ becomes "i̇").

constexpr char32_t first_long_form_key = 0x110000;

std::mutex long_forms_mutex;
std::map<std::u16string, char32_t> long_forms;

char32_t fold_key_uncached(char32_t c) {
  UChar source[2];
  int32_t length = 0;
  U16_APPEND_UNSAFE(source, length, static_cast<UChar32>(c));
  UChar lower[16];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t lower_length = u_strToLower(lower, 16, source, length, "", &status);
  if (U_FAILURE(status) || lower_length <= 0) return c;
  UChar32 first = 0;
  int32_t index = 0;
  U16_NEXT(lower, index, lower_length, first);
  if (index == lower_length) return static_cast<char32_t>(first);
  std::lock_guard lock(long_forms_mutex);
  const auto [it, added] = long_forms.emplace(std::u16string(lower, lower + lower_length),
                                              first_long_form_key + static_cast<char32_t>(long_forms.size()));
  return it->second;
}

// Keys of the Basic Multilingual Plane, computed once; other planes are asked each time.
const std::array<char32_t, 0x10000>& bmp_keys() {
  static const auto table = [] {
    auto keys = std::make_unique<std::array<char32_t, 0x10000>>();
    for (char32_t c = 0; c < 0x10000; ++c) {
      (*keys)[c] = (c >= 0xD800 && c <= 0xDFFF) ? c : fold_key_uncached(c);
    }
    return keys;
  }();
  return *table;
}

char32_t fold_key(char32_t c) { return c < 0x10000 ? bmp_keys()[c] : fold_key_uncached(c); }

// ---- UTF-8 (input already validated) --------------------------------------------------

std::size_t sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

char32_t decode_at(std::string_view text, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
  switch (sequence_length(b(0))) {
    case 1: return b(0);
    case 2: return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3: return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    default: return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
  }
}

std::size_t count_characters(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// The line without trailing white space, cut to its first 400 characters.
std::string line_text(std::string_view line) {
  std::size_t trimmed_end = 0, cut = line.size(), characters = 0;
  for (std::size_t i = 0; i < line.size();) {
    const std::size_t length = sequence_length(static_cast<unsigned char>(line[i]));
    if (characters == line_characters) cut = std::min(cut, i);
    if (!u_isUWhiteSpace(static_cast<UChar32>(decode_at(line, i)))) trimmed_end = i + length;
    ++characters;
    i += length;
    if (characters > line_characters && trimmed_end >= cut) break;
  }
  return std::string(line.substr(0, std::min(trimmed_end, cut)));
}

// Lower-cases the ASCII letters of ASCII text into `out`.
void ascii_lower_into(std::string_view text, std::string& out) {
  constexpr std::uint64_t ones = 0x0101010101010101ull;
  constexpr std::uint64_t high = 0x8080808080808080ull;
  out.resize(text.size());
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    // High bit of each byte set where the byte is 'A' to 'Z' (bytes are below 0x80 here).
    const std::uint64_t at_least_a = word + (0x80 - 'A') * ones;
    const std::uint64_t above_z = word + (0x80 - 'Z' - 1) * ones;
    const std::uint64_t upper = (at_least_a ^ above_z) & high;
    word |= upper >> 2;
    std::memcpy(out.data() + i, &word, 8);
  }
  for (; i < text.size(); ++i) {
    const char c = text[i];
    out[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
  }
}

// ---- Matching -----------------------------------------------------------------------

// One matching line, in the units of the haystack (bytes or characters).
struct LineHit {
  std::size_t line_start, content_end, first;
  std::int64_t line, count;
};

std::size_t find_in(std::span<const char> hay, std::size_t from, std::size_t to, std::span<const char> needle) {
  if (to < from || to - from < needle.size()) return std::string_view::npos;
  const void* hit = ::memmem(hay.data() + from, to - from, needle.data(), needle.size());
  return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - hay.data()) : std::string_view::npos;
}

std::size_t find_in(std::span<const char32_t> hay, std::size_t from, std::size_t to, std::span<const char32_t> needle) {
  if (to < from || to - from < needle.size()) return std::string_view::npos;
  const auto last = hay.begin() + static_cast<std::ptrdiff_t>(to);
  const auto it = std::search(hay.begin() + static_cast<std::ptrdiff_t>(from), last, needle.begin(), needle.end());
  return it == last ? std::string_view::npos : static_cast<std::size_t>(it - hay.begin());
}

std::size_t find_unit(std::span<const char> hay, std::size_t from, char unit) {
  const void* hit = std::memchr(hay.data() + from, unit, hay.size() - from);
  return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - hay.data()) : hay.size();
}

std::size_t find_unit(std::span<const char32_t> hay, std::size_t from, char32_t unit) {
  return static_cast<std::size_t>(std::find(hay.begin() + static_cast<std::ptrdiff_t>(from), hay.end(), unit) -
                                  hay.begin());
}

std::int64_t count_unit(std::span<const char> hay, std::size_t from, std::size_t to, char unit) {
  std::int64_t count = 0;
  while (from < to) {
    const void* hit = std::memchr(hay.data() + from, unit, to - from);
    if (!hit) break;
    ++count;
    from = static_cast<std::size_t>(static_cast<const char*>(hit) - hay.data()) + 1;
  }
  return count;
}

std::int64_t count_unit(std::span<const char32_t> hay, std::size_t from, std::size_t to, char32_t unit) {
  return std::count(hay.begin() + static_cast<std::ptrdiff_t>(from), hay.begin() + static_cast<std::ptrdiff_t>(to),
                    unit);
}

// Finds the lines holding the needle, line by line in order, counting non-overlapping
// matches; `emit` answers false to stop. A line's content ends before its line feed
// and before a carriage return right before that line feed.
template <typename Unit, typename Emit>
void scan_lines(std::span<const Unit> hay, std::span<const Unit> needle, Emit emit) {
  std::size_t from = 0;
  std::size_t counted_to = 0;  // line feeds before this position are counted
  std::int64_t line = 1;
  while (from < hay.size()) {
    const std::size_t hit = find_in(hay, from, hay.size(), needle);
    if (hit == std::string_view::npos) return;
    std::size_t line_start = hit;
    while (line_start > from && hay[line_start - 1] != Unit('\n')) --line_start;
    line += count_unit(hay, counted_to, line_start, Unit('\n'));
    const std::size_t line_end = find_unit(hay, hit, Unit('\n'));
    std::size_t content_end = line_end;
    if (line_end < hay.size() && content_end > line_start && hay[content_end - 1] == Unit('\r')) --content_end;
    if (hit + needle.size() <= content_end) {
      std::int64_t count = 1;
      for (std::size_t next = hit + needle.size();;) {
        const std::size_t more = find_in(hay, next, content_end, needle);
        if (more == std::string_view::npos) break;
        ++count;
        next = more + needle.size();
      }
      if (!emit(LineHit{line_start, content_end, hit, line, count})) return;
    }
    if (line_end >= hay.size()) return;
    from = line_end + 1;
    counted_to = from;
    ++line;
  }
}

// Reusable buffers of one search.
struct Scratch {
  std::string bytes;
  std::string lowered;
  std::vector<char32_t> keys;
  std::vector<std::size_t> offsets;  // byte offset of each key, plus the end
  std::vector<std::size_t> line_starts;
};

// Fills scratch.keys and scratch.offsets (relative to `part`) with the keys of `part`.
void decode_keys(std::string_view part, Scratch& scratch) {
  auto& keys = scratch.keys;
  auto& offsets = scratch.offsets;
  keys.resize(part.size());
  offsets.resize(part.size() + 1);
  const auto& table = bmp_keys();
  std::size_t count = 0;
  for (std::size_t i = 0; i < part.size();) {
    const unsigned char lead = static_cast<unsigned char>(part[i]);
    offsets[count] = i;
    if (lead < 0x80) {
      keys[count++] = lead >= 'A' && lead <= 'Z' ? lead + ('a' - 'A') : lead;
      ++i;
    } else {
      const char32_t c = decode_at(part, i);
      keys[count++] = c < 0x10000 ? table[c] : fold_key(c);
      i += sequence_length(lead);
    }
  }
  offsets[count] = part.size();
  keys.resize(count);
}

// Reads a file of the size the listing saw; a file that has grown past the limit since
// is skipped like a large one.
bool read_file(const fs::path& path, std::uintmax_t size, std::string& bytes) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return false;
  bytes.resize(static_cast<std::size_t>(size) + 1);
  std::size_t n = std::fread(bytes.data(), 1, bytes.size(), file.get());
  while (n == bytes.size() && bytes.size() <= largest_file) {
    bytes.resize(std::min<std::size_t>(bytes.size() * 2, largest_file + 1));
    n += std::fread(bytes.data() + n, 1, bytes.size() - n, file.get());
  }
  if (std::ferror(file.get())) return false;
  bytes.resize(n);
  return n <= largest_file;
}

struct Query {
  std::string bytes;              // as given
  std::vector<char32_t> keys;     // fold keys, one per character
  std::string ascii_keys;         // the keys as bytes, when every key is ASCII
  bool keys_are_ascii = false;
  std::int64_t length = 0;        // in characters
  // Every spelling (as UTF-8) of one query character: a line without any of them cannot
  // match, so only lines holding one are decoded. Empty when no such filter applies.
  std::vector<std::string> anchor_spellings;
};

std::string utf8_of(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// The characters of the Basic Multilingual Plane whose key is `key`. Lower-case forms of
// characters outside that plane stay outside it, so for a key inside the plane (or a
// long form) this is every spelling there is.
std::vector<std::string> spellings_of(char32_t key) {
  std::vector<std::string> spellings;
  const auto& table = bmp_keys();
  for (char32_t c = 0; c < 0x10000; ++c) {
    if (table[c] == key && !(c >= 0xD800 && c <= 0xDFFF)) spellings.push_back(utf8_of(c));
  }
  return spellings;
}

std::vector<SearchMatch> search_text(std::string_view text, bool text_is_ascii, const Query& query, bool match_case,
                                     Scratch& scratch, bool& truncated) {
  std::vector<SearchMatch> matches;
  // Every ASCII character's key is ASCII, so a query with another key cannot match.
  if (!match_case && !query.keys_are_ascii && text_is_ascii) return matches;
  const auto add = [&](std::string_view line, std::int64_t line_number, std::int64_t column, std::int64_t count) {
    if (static_cast<std::int64_t>(matches.size()) == matches_per_file) {
      truncated = true;
      return false;
    }
    matches.push_back({line_number, column, query.length, count, line_text(line)});
    return true;
  };

  const std::span<const char> original(text.data(), text.size());
  if (match_case || (query.keys_are_ascii && text_is_ascii)) {
    std::span<const char> hay = original;
    std::span<const char> needle(query.bytes.data(), query.bytes.size());
    if (!match_case) {
      ascii_lower_into(text, scratch.lowered);
      hay = std::span<const char>(scratch.lowered.data(), scratch.lowered.size());
      needle = std::span<const char>(query.ascii_keys.data(), query.ascii_keys.size());
    }
    scan_lines<char>(hay, needle, [&](const LineHit& hit) {
      const auto line = text.substr(hit.line_start, hit.content_end - hit.line_start);
      const auto column = count_characters(text.substr(hit.line_start, hit.first - hit.line_start)) + 1;
      return add(line, hit.line, static_cast<std::int64_t>(column), hit.count);
    });
    return matches;
  }

  if (!query.anchor_spellings.empty()) {
    // Only the lines holding a spelling of the anchor character are decoded.
    auto& starts = scratch.line_starts;
    starts.clear();
    for (const auto& spelling : query.anchor_spellings) {
      std::size_t from = 0;
      while (from < text.size()) {
        const void* hit = ::memmem(text.data() + from, text.size() - from, spelling.data(), spelling.size());
        if (!hit) break;
        const auto at = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
        const void* feed = at == 0 ? nullptr : ::memrchr(text.data(), '\n', at);
        starts.push_back(feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - text.data()) + 1 : 0);
        const void* end = std::memchr(text.data() + at, '\n', text.size() - at);
        from = end ? static_cast<std::size_t>(static_cast<const char*>(end) - text.data()) + 1 : text.size();
      }
    }
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    std::size_t counted_to = 0;
    std::int64_t line_number = 1;
    const std::span<const char> bytes(text.data(), text.size());
    for (const std::size_t start : starts) {
      line_number += count_unit(bytes, counted_to, start, '\n');
      counted_to = start;
      const std::size_t line_end = find_unit(bytes, start, '\n');
      std::size_t content_end = line_end;
      if (line_end < text.size() && content_end > start && text[content_end - 1] == '\r') --content_end;
      const auto line = text.substr(start, content_end - start);
      decode_keys(line, scratch);
      bool more = true;
      scan_lines<char32_t>(std::span<const char32_t>(scratch.keys), std::span<const char32_t>(query.keys),
                           [&](const LineHit& hit) {
                             more = add(line, line_number, static_cast<std::int64_t>(hit.first) + 1, hit.count);
                             return false;  // one line only
                           });
      if (!more) break;
    }
    return matches;
  }

  decode_keys(text, scratch);
  const auto& keys = scratch.keys;
  const auto& offsets = scratch.offsets;
  scan_lines<char32_t>(std::span<const char32_t>(keys), std::span<const char32_t>(query.keys), [&](const LineHit& hit) {
    const auto line = text.substr(offsets[hit.line_start], offsets[hit.content_end] - offsets[hit.line_start]);
    return add(line, hit.line, static_cast<std::int64_t>(hit.first - hit.line_start) + 1, hit.count);
  });
  return matches;
}

// ---- Collecting files ---------------------------------------------------------------

std::string relative_text(const fs::path& relative);

struct Collector {
  const std::set<std::string>& extensions;
  std::vector<fs::path> files;  // relative to the project folder
  std::vector<std::string> unreadable;

  std::expected<void, std::string> walk(const fs::path& root, const fs::path& relative) {
    std::error_code error;
    fs::directory_iterator it(root / relative, error);
    for (fs::directory_iterator end; !error && it != end; it.increment(error)) {
      const auto name = it->path().filename();
      if (name.string().starts_with('.')) continue;
      std::error_code kind_error;
      const bool link = it->is_symlink(kind_error);
      if (it->is_directory(kind_error)) {
        // Folder links are not followed: they may lead out of the project or round in a circle.
        if (link) continue;
        if (auto walked = walk(root, relative / name); !walked) return walked;
      } else if (it->is_regular_file(kind_error)) {
        auto extension = name.extension().string();
        if (extension.size() < 2) continue;
        for (auto& c : extension) {
          if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
        }
        if (extensions.contains(extension.substr(1))) files.push_back(relative / name);
      }
    }
    if (error) {
      if (relative.empty()) return std::unexpected(platform::path_to_text(root) + ": " + error.message());
      unreadable.push_back(relative_text(relative) + ": " + error.message());
    }
    return {};
  }
};

std::string relative_text(const fs::path& relative) {
  std::string text;
  for (const auto& part : relative) {
    if (!text.empty()) text += '/';
    text += platform::path_to_text(part);
  }
  return text;
}

// The query's fold keys and, without case, the spellings of its rarest character.
Query make_query(const std::string& query_text, bool match_case) {
  Query query;
  query.bytes = query_text;
  // The query arrives as UTF-8 text; a malformed one is read as its lossy form.
  const std::string valid = platform::lossy_utf8(query_text);
  if (valid != query_text) query.bytes = valid;
  query.keys_are_ascii = true;
  for (std::size_t i = 0; i < valid.size(); i += sequence_length(static_cast<unsigned char>(valid[i]))) {
    const char32_t key = fold_key(decode_at(valid, i));
    query.keys.push_back(key);
    if (key < 0x80) query.ascii_keys += static_cast<char>(key);
    else query.keys_are_ascii = false;
  }
  query.length = static_cast<std::int64_t>(query.keys.size());
  if (!match_case) {
    // Prefer a character outside ASCII: its spellings are rare in source text.
    const auto anchor = std::find_if(query.keys.begin(), query.keys.end(), [](char32_t key) {
      return key >= 0x80 && (key < 0x10000 || key >= first_long_form_key);
    });
    if (anchor != query.keys.end()) query.anchor_spellings = spellings_of(*anchor);
  }
  return query;
}

}  // namespace

std::expected<SearchAnswer, std::string> search_project_files(const std::string& project_path,
                                                              const std::string& query_text, bool match_case,
                                                              const std::vector<std::string>& extensions) {
  const auto resolved = platform::path_from_text(project_path);
  if (!resolved) return std::unexpected(resolved.error());
  const fs::path& project = *resolved;
  if (project.empty() || !project.has_relative_path()) return std::unexpected("Project has no parent folder");
  fs::path folder = project.parent_path();
  if (folder.empty()) folder = ".";  // a bare file name lies in the current folder

  SearchAnswer answer;
  if (query_text.empty()) return answer;

  std::set<std::string> wanted;
  for (const auto& extension : extensions) {
    std::string_view name(extension);
    while (name.starts_with('.')) name.remove_prefix(1);
    std::string lower(name);
    for (auto& c : lower) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    }
    if (!lower.empty()) wanted.insert(lower);
  }

  Collector collector{wanted, {}, {}};
  if (auto walked = collector.walk(folder, {}); !walked) return std::unexpected(walked.error());
  std::sort(collector.files.begin(), collector.files.end());
  answer.unreadable = std::move(collector.unreadable);

  const Query query = make_query(query_text, match_case);
  // Lines never hold a line feed, so such a query matches nothing.
  if (query.bytes.find('\n') != std::string::npos) return answer;

  Scratch scratch;
  for (const auto& relative : collector.files) {
    const auto path = folder / relative;
    std::error_code error;
    const auto size = fs::file_size(path, error);
    if (error || size > largest_file) continue;
    if (!read_file(path, size, scratch.bytes)) continue;
    bool ascii = true;
    if (!platform::is_valid_utf8(scratch.bytes, &ascii)) continue;
    auto matches = search_text(scratch.bytes, ascii, query, match_case, scratch, answer.truncated);
    if (matches.empty()) continue;
    answer.total += static_cast<std::int64_t>(matches.size());
    answer.files.push_back({relative_text(relative), std::move(matches)});
    if (answer.total >= matches_in_total) {
      answer.truncated = true;
      break;
    }
  }
  return answer;
}

std::vector<SearchMatch> search_in_text(std::string_view text, const std::string& query_text, bool match_case,
                                        bool& truncated) {
  if (query_text.empty() || !platform::is_valid_utf8(text)) return {};
  const Query query = make_query(query_text, match_case);
  if (query.bytes.find('\n') != std::string::npos) return {};
  bool ascii = true;
  platform::is_valid_utf8(text, &ascii);
  Scratch scratch;
  return search_text(text, ascii, query, match_case, scratch, truncated);
}

}  // namespace glimby::files
