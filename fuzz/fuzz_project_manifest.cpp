// The project manifest reader behind `glimbystudio build`, and the choice of the file a
// build compiles. A manifest it accepts names a target list that starts with its target.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/project_manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto manifest = glimby::files::parse_project_manifest(text);
  if (!manifest) {
    if (manifest.error().empty()) __builtin_trap();
    return 0;
  }
  if (manifest->targets.empty() || manifest->targets.front() != manifest->target) __builtin_trap();
  const std::vector<std::string> files = {"game.glimby", "src/main.cbs", "src/lib/util.cbi", "old/main.bas", "notes.txt"};
  const auto entry = glimby::files::resolve_entry_point(manifest->main, files);
  if (entry && !glimby::files::is_source_file(entry->relative_path) && !entry->declared) __builtin_trap();
  return 0;
}
