#include "app/commands/command_line.h"

#include <filesystem>
#include <string_view>

#include "platform/text.h"

namespace glimby::app {

std::expected<StartArguments, std::string> parse_start_arguments(int argc, char** argv) {
  StartArguments start;
  bool only_paths = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (!only_paths && word == "--") {
      only_paths = true;
    } else if (!only_paths && word == "--automation") {
      start.automation = true;
    } else if (!only_paths && word == "--bare-page") {
      start.bare_page = true;
    } else if (!only_paths && word == "--exit-on-first-paint") {
      start.first_paint_probe = true;
    } else if (!only_paths && word.starts_with("-") && word != "-") {
      return std::unexpected("Unknown option " + std::string(word) + ".");
    } else if (word.empty()) {
      return std::unexpected(std::string("The project path is empty."));
    } else if (start.project_path) {
      return std::unexpected("Give one project to open, not " + std::string(word) + " as well.");
    } else {
      std::error_code ignored;
      start.project_path = platform::path_to_text(std::filesystem::absolute(word, ignored).lexically_normal());
    }
  }
  return start;
}

std::string help_text() {
  return std::string("GlimbyStudio ") + GLIMBY_VERSION +
         ", the glimbyBASIC workbench.\n"
         "\n"
         "Usage:\n"
         "  glimbystudio                       open the window on the last project\n"
         "  glimbystudio PROJECT.glimby        open the window on that project\n"
         "  glimbystudio build PROJECT.glimby [--target ID] [--keep-assembly]\n"
         "                  [--compiler PATH] [--vasm PATH] [--nasm PATH]\n"
         "                                     build the project's entry point without a window\n"
         "  glimbystudio invoke COMMAND ['JSON ARGUMENTS']\n"
         "                                     run one command and print its JSON answer\n"
         "  glimbystudio --help                show this help\n"
         "  glimbystudio --version             show the version\n"
         "\n"
         "`glimbystudio build --help` and `glimbystudio invoke` list their options and commands.\n";
}

}  // namespace glimby::app
