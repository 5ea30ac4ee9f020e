#include "app/commands/invoke_cli.h"

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/commands/command_table.h"
#include "emulators/emulator_process.h"

namespace glimby::app {
namespace {

constexpr const char* usage = "Usage: glimbystudio invoke <command> ['<json arguments>']";

void print_usage(std::ostream& err) {
  err << usage << "\nCommands:";
  for (std::string_view name : command_names()) err << "\n  " << name;
  err << '\n';
}

}  // namespace

int run_invoke_cli(int argc, char** argv, std::ostream& out, std::ostream& err) {
  if (argc < 3 || argc > 4 || std::string_view(argv[2]).empty()) {
    err << (argc < 3 ? "No command given.\n" : argc > 4 ? "Too many arguments.\n" : "No command given.\n");
    print_usage(err);
    return 1;
  }
  const std::string_view name = argv[2];
  if (!is_command(name)) {
    err << "Unknown command " << name << ".\n";
    print_usage(err);
    return 1;
  }

  nlohmann::json args = nlohmann::json::object();
  if (argc == 4) {
    try {
      args = nlohmann::json::parse(argv[3]);
    } catch (const nlohmann::json::exception& error) {  // syntax, and numbers out of range

      err << "The arguments of " << name << " are not valid JSON: " << error.what() << '\n' << usage << '\n';
      return 1;
    }
  }

  // The same managed states as the window registers; commands need only the emulator slot.
  StateRegistry states;
  if (auto added = states.add(std::make_unique<emulators::EmulatorProcess>()); !added) {
    err << added.error() << '\n';
    return 1;
  }

  const CommandAnswer answer = dispatch_command(states, name, args);
  if (!answer) {
    err << answer.error() << '\n';
    return 1;
  }
  out << answer->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  return 0;
}

}  // namespace glimby::app
