#pragma once
// The compiler's API declaration files and its help page.
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace glimby::files {

std::expected<std::vector<std::string>, std::string> list_glimby_basic_api_files(const std::string& compiler_path,
                                                                                 const std::string& target);

// The names of the ".cbi" files an API file's text includes ("@INCLUDE \"name\"" lines), in
// order.
std::vector<std::string> api_include_names(std::string_view text);

std::expected<std::string, std::string> open_glimby_basic_help(const std::string& compiler_path);

}  // namespace glimby::files
