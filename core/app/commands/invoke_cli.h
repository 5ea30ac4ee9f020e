#pragma once
// `glimbystudio invoke <command> ['<json arguments>']`: one command through the same
// table as the window, without opening one.
#include <ostream>

namespace glimby::app {

// argv[1] is "invoke". Prints the JSON answer on `out` and returns 0, or the error
// string (or a usage error) on `err` and returns 1.
int run_invoke_cli(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace glimby::app
