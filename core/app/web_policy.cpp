#include "app/web_policy.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace glimby::app {

namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// The scheme of a URI, lower-cased, or empty when it has none.
std::string scheme_of(std::string_view uri) {
  const auto colon = uri.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  const auto scheme = uri.substr(0, colon);
  const bool valid = std::isalpha(static_cast<unsigned char>(scheme[0])) &&
                     std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
                       return std::isalnum(c) || c == '+' || c == '-' || c == '.';
                     });
  return valid ? lower(scheme) : std::string{};
}

}  // namespace

bool is_app_page(std::string_view uri) {
  // The slash after the host matters: "app://localhost.example/" or
  // "app://localhost@elsewhere/" are other places.
  return lower(uri.substr(0, kAppOrigin.size() + 1)) == std::string(kAppOrigin) + "/";
}

NavigationVerdict classify_navigation(std::string_view uri) {
  if (is_app_page(uri) || uri == "about:blank") return NavigationVerdict::Load;
  const std::string scheme = scheme_of(uri);
  if (scheme == "http" || scheme == "https" || scheme == "mailto") return NavigationVerdict::OpenExternally;
  return NavigationVerdict::Refuse;
}

std::string_view content_type_for(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 18> kTypes{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".map", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".webp", "image/webp"},
      {".ico", "image/x-icon"},
      {".ttf", "font/ttf"},
      {".woff", "font/woff"},
      {".woff2", "font/woff2"},
      {".wasm", "application/wasm"},
      {".txt", "text/plain; charset=utf-8"},
  }};
  const auto slash = path.rfind('/');
  const auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return "application/octet-stream";
  const std::string extension = lower(name.substr(dot));
  for (const auto& [known, type] : kTypes) {
    if (extension == known) return type;
  }
  return "application/octet-stream";
}

std::optional<std::string> file_read_request_path(std::string_view uri) {
  if (!is_app_page(uri)) return std::nullopt;
  std::string_view rest = uri.substr(kAppOrigin.size());
  const auto query_start = rest.find('?');
  if (rest.substr(0, query_start) != kFileReadPath || query_start == std::string_view::npos) return std::nullopt;
  std::string_view query = rest.substr(query_start + 1);
  query = query.substr(0, query.find('#'));
  while (!query.empty()) {
    const auto end = query.find('&');
    const std::string_view pair = query.substr(0, end);
    if (pair.starts_with("path=")) {
      const std::string_view encoded = pair.substr(5);
      std::string path;
      for (std::size_t i = 0; i < encoded.size(); ++i) {
        const auto hex = [](char c) {
          return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        };
        if (encoded[i] == '%' && i + 2 < encoded.size() && hex(encoded[i + 1]) >= 0 && hex(encoded[i + 2]) >= 0) {
          path += static_cast<char>(hex(encoded[i + 1]) * 16 + hex(encoded[i + 2]));
          i += 2;
        } else {
          path += encoded[i];
        }
      }
      return path;
    }
    if (end == std::string_view::npos) break;
    query.remove_prefix(end + 1);
  }
  return std::nullopt;
}

}  // namespace glimby::app
