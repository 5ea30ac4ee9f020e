/*
 * Finds the API declaration files and the help page that lie beside the resolved compiler. The
 * listing starts from two root files, the common one and the target family's, and follows their
 * include lines depth first; one collector serves both roots, so its visited set spans the whole
 * walk. Failures come back as message text in the unexpected value, and one unreadable declaration
 * file fails the whole listing.
 */
#include "files/api_files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "platform/text.h"
#include "toolchain/tool_resolve.h"

namespace fs = std::filesystem;

namespace glimby::files {
namespace {

constexpr const char* no_compiler = "glimbyBASIC was not found. Configure it in Toolchain settings first.";

bool is_file(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// The target's family when it is a safe folder name, else a folder that never exists.
std::string family_folder(const std::string& target) {
  // Without a dot, find gives npos and the whole target is the family. "NES.pal" gives "nes",
  // while "../x" gives an empty family.
  auto family = toolchain::ascii_lower(target.substr(0, target.find('.')));
  // The allowed characters exclude separators and dots, so the result stays a single folder below
  // "targets". all_of is true for an empty range, hence the separate empty check.
  const bool safe = !family.empty() && std::all_of(family.begin(), family.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
  // The collector passes over a root that is no file, so such a target normally still gets the
  // common API files.
  return safe ? family : "__missing_target__";
}

std::expected<std::string, std::string> read_text(const fs::path& path) {
  // Cleared so that a failed open can't report an error left by an earlier call.
  errno = 0;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return std::unexpected(std::error_code(errno, std::generic_category()).message());
  std::string bytes;
  char buffer[65536];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) bytes.append(buffer, n);
  // fread returns 0 both at the end and on an error; only ferror tells them apart.
  if (std::ferror(file.get())) return std::unexpected(std::error_code(errno, std::generic_category()).message());
  if (!platform::is_valid_utf8(bytes)) return std::unexpected(std::string("stream did not contain valid UTF-8"));
  return bytes;
}

// The quoted name of an include line ("@INCLUDE" after trimming, any letter case), if any.
std::optional<std::string> include_name(std::string_view line) {
  line = toolchain::trim(line);
  // substr clamps, so a line shorter than eight characters simply fails the comparison.
  if (toolchain::ascii_lower(line.substr(0, 8)) != "@include") return std::nullopt;
  auto rest = line.substr(8);
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  if (rest.empty() || (rest.front() != '"' && rest.front() != '\'')) return std::nullopt;
  const char quote = rest.front();
  // The closing quote must be the same kind as the opening one, and text after it is ignored: in
  // "a.cbi" x the close is at 6, so five characters from 1 give a.cbi.
  const auto close = rest.find(quote, 1);
  if (close == std::string_view::npos) return std::nullopt;
  return std::string(rest.substr(1, close - 1));
}

struct ApiCollector {
  fs::path include_folder;
  std::set<fs::path> visited;
  std::vector<fs::path> files;

  std::expected<void, std::string> collect(const fs::path& named) {
    // "a.cbi" and "./a.cbi" are one file: compare the paths in their normal form.
    const fs::path path = named.lexically_normal();
    // A missing file or a repeat counts as success and adds nothing.
    if (!is_file(path) || visited.contains(path)) return {};
    // Marked before the recursion, so files that include each other end the walk.
    visited.insert(path);
    files.push_back(path);
    const auto text = read_text(path);
    if (!text) return std::unexpected(platform::path_to_text(path) + ": " + text.error());
    for (const auto& name : api_include_names(*text)) {
      // Names are resolved from the include folder, not from the folder of the including file.
      if (auto done = collect(include_folder / fs::path(name)); !done) return done;
    }
    return {};
  }
};

}  // namespace

std::vector<std::string> api_include_names(std::string_view text) {
  std::vector<std::string> names;
  while (!text.empty()) {
    const auto end = text.find('\n');
    if (auto name = include_name(text.substr(0, end))) {
      if (toolchain::ascii_lower(fs::path(*name).extension().string()) == ".cbi") names.push_back(std::move(*name));
    }
    // Must come before the prefix is removed: npos + 1 wraps to 0, and the last line would be read
    // forever.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return names;
}

std::expected<std::vector<std::string>, std::string> list_glimby_basic_api_files(const std::string& compiler_path,
                                                                                 const std::string& target) {
  const auto compiler = toolchain::resolve_compiler(compiler_path);
  if (!compiler) return std::unexpected(no_compiler);
  const auto include_folder = compiler->parent_path() / "include";
  std::error_code error;
  // A compiler path without a parent would make "include" relative to the current folder, so it is
  // refused.
  if (!compiler->has_parent_path() || !fs::is_directory(include_folder, error)) {
    return std::unexpected("No glimbyBASIC include folder was found beside " + platform::path_to_text(*compiler) + ".");
  }

  ApiCollector collector{include_folder, {}, {}};
  if (auto done = collector.collect(include_folder / "api" / "all.cbi"); !done) return std::unexpected(done.error());
  const auto target_file = include_folder / "targets" / family_folder(target) / "all.cbi";
  if (auto done = collector.collect(target_file); !done) return std::unexpected(done.error());

  // Replaces the order of discovery with path order.
  std::sort(collector.files.begin(), collector.files.end());
  std::vector<std::string> paths;
  for (const auto& file : collector.files) paths.push_back(platform::path_to_text(file));
  return paths;
}

std::expected<std::string, std::string> open_glimby_basic_help(const std::string& compiler_path) {
  const auto compiler = toolchain::resolve_compiler(compiler_path);
  if (!compiler) return std::unexpected(no_compiler);
  const auto name = platform::path_to_text(*compiler);
  if (!compiler->has_parent_path()) {
    return std::unexpected("Could not determine the glimbyBASIC folder from " + name + ".");
  }
  // The order is the preference: the first page that exists is answered.
  for (const auto* page : {"doc/LANGUAGE.md", "doc/USAGE.md", "doc/API.md"}) {
    const auto path = compiler->parent_path() / page;
    if (is_file(path)) return platform::path_to_text(path);
  }
  return std::unexpected("No glimbyBASIC help file was found beside " + name + ".");
}

}  // namespace glimby::files
