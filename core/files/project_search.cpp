#include "files/project_search.h"

namespace glimby::files {

std::expected<SearchAnswer, std::string> search_project_files(const std::string&, const std::string&, bool,
                                                              const std::vector<std::string>&) {
  return std::unexpected("search_project_files is not available in this build yet.");
}

}  // namespace glimby::files
