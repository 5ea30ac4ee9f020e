#pragma once
// The whole application: start-up, the window's event loop, shutdown.

#include <optional>
#include <string>

namespace glimby::app {

struct RunOptions {
  // Lets WebKitWebDriver drive the window and opens the test seam of the shell channel.
  bool automation = false;
  // Benchmark baseline: the same window and web view on an empty page, nothing else.
  bool bare_page = false;
  // Benchmark: print "first-paint" on stdout at the page's first contentful paint, then exit.
  bool first_paint_probe = false;
  // The project given on the command line (absolute), handed to the page on request
  // (shell.start_project) so that it opens instead of the last project.
  std::optional<std::string> start_project;
};

// Returns the process exit code once the window has closed; prints
// "error while running GlimbyStudio" and returns non-zero when the shell cannot start.
int run(const RunOptions& options);

}  // namespace glimby::app
