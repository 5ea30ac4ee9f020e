#pragma once
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace glimby::files {

struct SearchMatch {
  std::int64_t line = 0;    // 1-based
  std::int64_t column = 0;  // 1-based, in characters
  std::int64_t length = 0;  // in characters
  std::int64_t count = 0;
  std::string text;
};

struct SearchFile {
  std::string path;  // relative to the project folder, "/" separators
  std::vector<SearchMatch> matches;
};

struct SearchAnswer {
  std::vector<SearchFile> files;
  std::int64_t total = 0;
  bool truncated = false;
  // Folders below the project folder that could not be read, as "{relative path}: {system
  // error}"; the search goes on with the rest.
  std::vector<std::string> unreadable;
};

// The matches in one file's text, as the project search finds them (empty for text that
// is not valid UTF-8); `truncated` is set when the file's matches were cut short.
std::vector<SearchMatch> search_in_text(std::string_view text, const std::string& query, bool match_case,
                                        bool& truncated);

std::expected<SearchAnswer, std::string> search_project_files(const std::string& project_path,
                                                              const std::string& query, bool match_case,
                                                              const std::vector<std::string>& extensions);

}  // namespace glimby::files
