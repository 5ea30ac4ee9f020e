#pragma once
// The paths of a desktop drag of files: its text/uri-list (RFC 2483: one URI a line, lines
// ending CRLF, "#" lines comments), of which only local file: URIs become paths.
#include <string>
#include <string_view>
#include <vector>

namespace glimby::app {

// The paths of the list's file: URIs, as text for the page (converted lossily).
std::vector<std::string> drop_paths_from_uri_list(std::string_view uri_list);

// The same for a list GTK has already split into URIs (NULL-terminated).
std::vector<std::string> drop_paths_from_uris(const char* const* uris);

}  // namespace glimby::app
