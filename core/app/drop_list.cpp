#include "app/drop_list.h"

#include <glib.h>

#include <filesystem>

#include "platform/text.h"

namespace glimby::app {

std::vector<std::string> drop_paths_from_uris(const char* const* uris) {
  std::vector<std::string> paths;
  for (const char* const* uri = uris; uri && *uri; ++uri) {
    // Anything but a local file: URI (http:, a bad escape) is no path. The converter
    // drops a host it is given, so file://elsewhere/x would name the local /x: a host
    // other than this machine is refused here.
    gchar* host = nullptr;
    gchar* file = g_filename_from_uri(*uri, &host, nullptr);
    const bool local = host == nullptr || g_ascii_strcasecmp(host, "localhost") == 0 ||
                       g_ascii_strcasecmp(host, g_get_host_name()) == 0;
    if (file && local) paths.push_back(platform::path_to_text(std::filesystem::path(file)));
    g_free(file);
    g_free(host);
  }
  return paths;
}

std::vector<std::string> drop_paths_from_uri_list(std::string_view uri_list) {
  const std::string text(uri_list);  // the splitter reads to a NUL
  gchar** uris = g_uri_list_extract_uris(text.c_str());
  auto paths = drop_paths_from_uris(uris);
  g_strfreev(uris);
  return paths;
}

}  // namespace glimby::app
