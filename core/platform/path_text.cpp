/*
 * Turns path text back into a path that reaches the file, even where a name was spelled with
 * replacement characters. Text without them, or that exists as spelled, is returned as it is;
 * otherwise the path is rebuilt part by part, and the folder resolved so far is searched for each
 * part that does not exist.
 */
#include "platform/path_text.h"

#include <sys/stat.h>

#include <system_error>
#include <vector>

#include "platform/text.h"

namespace glimby::platform {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// lstat does not follow links, so a dangling link counts as existing.
bool exists_as_spelled(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// The path with a NUL shown as "\0", for the message that refuses it.
std::string shown(const std::string& text) {
  std::string out;
  for (const char c : text) out += c == '\0' ? std::string("\\0") : std::string(1, c);
  return out;
}

}  // namespace

std::expected<fs::path, std::string> path_from_text(const std::string& text) {
  if (text.find('\0') != std::string::npos) {
    return std::unexpected("A path cannot hold a NUL character: " + shown(text));
  }
  const fs::path spelled(text);
  if (text.find(replacement) == std::string::npos || exists_as_spelled(spelled)) return spelled;

  fs::path resolved;
  for (const fs::path& part : spelled) {
    const std::string name = part.string();
    const fs::path literal = resolved / part;
    if (name.find(replacement) == std::string::npos || exists_as_spelled(literal)) {
      resolved = literal;
      continue;
    }
    // A relative path starts with nothing resolved, and an empty path cannot be listed.
    const fs::path folder = resolved.empty() ? fs::path(".") : resolved;
    std::vector<fs::path> matches;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
      const std::string entry = it->path().filename().string();
      // An entry "a\xFF" matches the part "a" plus U+FFFD; validly encoded names are passed over,
      // as their spelling loses nothing.
      if (!is_valid_utf8(entry) && lossy_utf8(entry) == name) matches.push_back(it->path().filename());
    }
    if (matches.size() > 1) {
      return std::unexpected(text + " could be any of " + std::to_string(matches.size()) +
                             " files whose names are not valid UTF-8; rename them outside GlimbyStudio to tell them apart");
    }
    // None: the name is new (a save creates it as spelled) or missing (the command says so).
    resolved = resolved / (matches.empty() ? part : matches.front());
  }
  return resolved;
}

}  // namespace glimby::platform
