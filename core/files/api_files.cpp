#include "files/api_files.h"

namespace glimby::files {

std::expected<std::vector<std::string>, std::string> list_glimby_basic_api_files(const std::string&,
                                                                                 const std::string&) {
  return std::unexpected("list_glimby_basic_api_files is not available in this build yet.");
}

std::expected<std::string, std::string> open_glimby_basic_help(const std::string&) {
  return std::unexpected("open_glimby_basic_help is not available in this build yet.");
}

}  // namespace glimby::files
