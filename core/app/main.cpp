// Entry point: `glimbystudio invoke <command> '<json>'` runs one command and
// `glimbystudio build PROJECT.glimby` builds a project, both without a window; `--help`
// and `--version` answer at once; anything else starts the application, on the project
// given as its one path when there is one.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string_view>

#include "app/commands/build_cli.h"
#include "app/commands/command_line.h"
#include "app/commands/invoke_cli.h"

#ifdef GLIMBY_WITH_WINDOW
#include "app/app.h"
#endif

int main(int argc, char** argv) {
  if (argc >= 2) {
    const std::string_view first = argv[1];
    if (first == "invoke") return glimby::app::run_invoke_cli(argc, argv, std::cout, std::cerr);
    if (first == "build") return glimby::app::run_build_cli(argc, argv, std::cout, std::cerr);
    if (first == "--help" || first == "-h") {
      std::cout << glimby::app::help_text();
      return 0;
    }
    if (first == "--version") {
      std::cout << "GlimbyStudio " << GLIMBY_VERSION << '\n';
      return 0;
    }
  }
  const auto start = glimby::app::parse_start_arguments(argc, argv);
  if (!start) {
    std::cerr << start.error() << "\nRun glimbystudio --help for the ways to start it.\n";
    return 1;
  }
#ifdef GLIMBY_WITH_WINDOW
  glimby::app::RunOptions options;
  options.automation = start->automation;
  options.bare_page = start->bare_page;
  options.first_paint_probe = start->first_paint_probe;
  options.start_project = start->project_path;
  return glimby::app::run(options);
#else
  std::fputs("This build of GlimbyStudio has no window; use glimbystudio invoke or glimbystudio build "
             "(glimbystudio --help).\n",
             stderr);
  return 2;
#endif
}
