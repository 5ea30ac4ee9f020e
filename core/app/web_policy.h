#pragma once
// The rules the web view lives by: what the page may load, where navigation may go, and
// how assets are labelled. Kept free of GTK so they are tested without a display.
#include <optional>
#include <string>
#include <string_view>

namespace glimby::app {

// The one origin of the UI layer.
inline constexpr std::string_view kAppOrigin = "app://localhost";
inline constexpr std::string_view kAppStartUri = "app://localhost/index.html";

// Sent with every asset. The page reaches the core over the script-message channel,
// which needs no network source, so connect-src stays at 'self'.
inline constexpr std::string_view kContentSecurityPolicy =
    "default-src 'self'; "
    "style-src 'self' 'unsafe-inline'; "
    "font-src 'self' data:; "
    "img-src 'self' data: blob:; "
    "media-src 'self' blob:; "
    "worker-src 'self' blob:; "
    "connect-src 'self'";

// The start-up benchmark's baseline, served in place of the bundle by --bare-page: a
// page as plain as WebKit can show, reached the same way as the real one.
inline constexpr const char* kBarePage =
    "<!doctype html><html><head><meta charset=\"utf-8\"><title>GlimbyStudio</title></head>"
    "<body><p>GlimbyStudio</p></body></html>";

enum class NavigationVerdict {
  Load,            // app://localhost/... and about:blank
  OpenExternally,  // http, https and mailto: handed to the user's browser or mail program
  Refuse,          // everything else
};

NavigationVerdict classify_navigation(std::string_view uri);

// True while the view shows the app's own page: script messages are accepted only then.
bool is_app_page(std::string_view uri);

// The page reads a file's bytes with fetch("app://localhost/@file?path={encoded path}"):
// the bytes stream to it as the response body, with no JSON and no list of numbers in
// between. The path of such a request, percent-decoded; nothing for any other request.
inline constexpr std::string_view kFileReadPath = "/@file";
std::optional<std::string> file_read_request_path(std::string_view uri);

// Content-Type for an asset path, by its extension; application/octet-stream otherwise.
std::string_view content_type_for(std::string_view path);

}  // namespace glimby::app
