/*
 * Makes one file's extended attributes match another's in two passes: names found only on the
 * target are removed, then each source value is written over whatever the target holds. Both name
 * lists are read before anything changes, so a failure to list leaves the target untouched, while
 * a later failure returns at once with the earlier changes in place.
 */
#include "platform/extended_attributes.h"

#include <sys/xattr.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace glimby::platform {
namespace {

// The attribute names of a file: `list` fills a buffer of the size given (0 asks for the
// size). The list may grow between the two calls, hence the loop.
template <typename List>
std::vector<std::string> attribute_names(List list, int& error) {
  error = 0;
  for (;;) {
    const ssize_t size = list(nullptr, 0);
    if (size < 0) {
      if (errno != ENOTSUP) error = errno;
      return {};
    }
    std::string buffer(static_cast<std::size_t>(size), '\0');
    const ssize_t got = list(buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == ERANGE) continue;
      if (errno != ENOTSUP) error = errno;
      return {};
    }
    std::vector<std::string> names;
    // Each name ends in a NUL: "user.a\0user.b\0" gives got = 14 and names at 0 and 7. The bound
    // is got, as the list may have shrunk since it was sized.
    for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
      const std::size_t end = buffer.find('\0', at);
      names.emplace_back(buffer.substr(at, end - at));
      at = end + 1;
    }
    return names;
  }
}

}  // namespace

int copy_extended_attributes(const std::filesystem::path& from, int to) {
  int error = 0;
  const auto wanted = attribute_names(
      [&](char* buffer, std::size_t size) { return ::listxattr(from.c_str(), buffer, size); }, error);
  if (error != 0) return error;
  const auto present = attribute_names([&](char* buffer, std::size_t size) { return ::flistxattr(to, buffer, size); },
                                       error);
  if (error != 0) return error;
  for (const std::string& name : present) {
    // ENODATA means the attribute vanished since it was listed, which is the result wanted.
    if (std::find(wanted.begin(), wanted.end(), name) == wanted.end() && ::fremovexattr(to, name.c_str()) != 0 &&
        errno != ENODATA) {
      return errno;
    }
  }
  for (const std::string& name : wanted) {
    std::string value;
    bool gone = false;
    for (;;) {
      const ssize_t size = ::getxattr(from.c_str(), name.c_str(), nullptr, 0);
      if (size < 0) {
        if (errno == ENODATA) {  // removed meanwhile
          gone = true;
          break;
        }
        return errno;
      }
      value.resize(static_cast<std::size_t>(size));
      const ssize_t got = ::getxattr(from.c_str(), name.c_str(), value.data(), value.size());
      if (got >= 0) {
        value.resize(static_cast<std::size_t>(got));
        break;
      }
      // ERANGE means the value grew after it was sized, so it is sized again.
      if (errno != ERANGE) return errno;
    }
    // Flags of 0 let the call create or replace.
    if (!gone && ::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0) return errno;
  }
  return 0;
}

}  // namespace glimby::platform
