// Entry point: `glimbystudio invoke <command> '<json>'` runs one command without a
// window; anything else starts the application.
#include <cstdio>
#include <cstring>
#include <iostream>

#include "app/commands/invoke_cli.h"

#ifdef GLIMBY_WITH_WINDOW
#include "app/app.h"
#endif

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "invoke") == 0) {
    return glimby::app::run_invoke_cli(argc, argv, std::cout, std::cerr);
  }
#ifdef GLIMBY_WITH_WINDOW
  glimby::app::RunOptions options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--automation") == 0) options.automation = true;
    if (std::strcmp(argv[i], "--bare-page") == 0) options.bare_page = true;
    if (std::strcmp(argv[i], "--exit-on-first-paint") == 0) options.first_paint_probe = true;
  }
  return glimby::app::run(options);
#else
  std::fputs("This build of GlimbyStudio has no window; use: glimbystudio invoke <command> '<json arguments>'\n",
             stderr);
  return 2;
#endif
}
