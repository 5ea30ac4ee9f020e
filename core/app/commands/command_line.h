#pragma once
// The command line of `glimbystudio`: the window's start arguments and the help text.
// `invoke` and `build` have their own front ends (invoke_cli.h, build_cli.h).
#include <expected>
#include <optional>
#include <string>

namespace glimby::app {

struct StartArguments {
  bool automation = false;         // --automation: WebDriver may drive the window
  bool bare_page = false;          // --bare-page: benchmark baseline
  bool first_paint_probe = false;  // --exit-on-first-paint: start-up benchmark
  // A project to open instead of the last one: absolute, not checked here (the
  // workbench reports a path it cannot open).
  std::optional<std::string> project_path;
};

// The window's arguments: the flags above and at most one path ("--" ends the flags).
// An unknown option or a second path is an error sentence.
std::expected<StartArguments, std::string> parse_start_arguments(int argc, char** argv);

// What `glimbystudio --help` prints.
std::string help_text();

}  // namespace glimby::app
