#pragma once
// `glimbystudio build PROJECT.glimby [--target ID] [--keep-assembly] [--compiler PATH]
// [--vasm PATH] [--nasm PATH]`: builds a project's entry point without a window, through
// the same build body as the window's Build, for scripts and CI pipelines.
#include <ostream>

namespace glimby::app {

// One line per option, for the help text.
extern const char* const build_usage;

// argv[1] is "build". Prints the compiler command and output and "Built {artifact}" and
// returns 0; prints the error and returns 1 when the input is bad or the build fails.
// Nothing is written before the project and the options have been checked.
int run_build_cli(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace glimby::app
