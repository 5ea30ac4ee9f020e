#include "app/commands/command_table.h"

#include <array>
#include <exception>
#include <optional>

#include "app/commands/command_json.h"
#include "build/build_pipeline.h"
#include "build/source_check.h"
#include "emulators/emulator_process.h"
#include "emulators/emulator_scan.h"
#include "emulators/launch.h"
#include "files/api_files.h"
#include "files/project_files.h"
#include "files/project_search.h"
#include "toolchain/tool_check.h"

namespace glimby::app {
using nlohmann::json;

namespace {

// Lifts a body's answer into a command answer; a body answering nothing answers null.
template <class T>
CommandAnswer answer(std::expected<T, std::string>&& result) {
  if (!result) return std::unexpected(std::move(result.error()));
  if constexpr (std::is_same_v<T, std::string>) {
    return text(*result);
  } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
    return text_or_null(*result);
  } else {
    return to_json_value(*result);
  }
}

CommandAnswer answer(std::expected<void, std::string>&& result) {
  if (!result) return std::unexpected(std::move(result.error()));
  return json(nullptr);
}

using Handler = CommandAnswer (*)(StateRegistry&, const ArgumentFields&);

struct Command {
  std::string_view name;
  Handler run;
};

// The commands in registration order. Each entry reads every argument before the body
// runs, so a bad argument fails with nothing done.
constexpr std::array<Command, 21> commands{{
    {"default_projects_root",
     [](StateRegistry&, const ArgumentFields&) -> CommandAnswer { return text(files::default_projects_root()); }},
    {"list_glimby_basic_api_files",
     [](StateRegistry&, const ArgumentFields& a) {
       const auto compiler_path = a.string("compilerPath");
       const auto target = a.string("target");
       return answer(files::list_glimby_basic_api_files(compiler_path, target));
     }},
    {"read_binary_file",
     [](StateRegistry&, const ArgumentFields& a) { return answer(files::read_binary_file(a.string("path"))); }},
    {"save_source_file",
     [](StateRegistry&, const ArgumentFields& a) {
       const auto path = a.string("path");
       const auto content = a.string("content");
       return answer(files::save_source_file(path, content));
     }},
    {"save_binary_file",
     [](StateRegistry&, const ArgumentFields& a) {
       const auto path = a.string("path");
       const auto bytes = a.bytes("bytes");
       return answer(files::save_binary_file(path, bytes));
     }},
    {"delete_project_file",
     [](StateRegistry&, const ArgumentFields& a) { return answer(files::delete_project_file(a.string("path"))); }},
    {"rename_project_file",
     [](StateRegistry&, const ArgumentFields& a) {
       const auto path = a.string("path");
       const auto next_path = a.string("nextPath");
       return answer(files::rename_project_file(path, next_path));
     }},
    {"copy_project_file",
     [](StateRegistry&, const ArgumentFields& a) {
       const auto path = a.string("path");
       const auto next_path = a.string("nextPath");
       return answer(files::copy_project_file(path, next_path));
     }},
    {"list_project_files",
     [](StateRegistry&, const ArgumentFields& a) {
       return answer(files::list_project_files(a.string("projectPath")));
     }},
    {"list_project_file_states",
     [](StateRegistry&, const ArgumentFields& a) {
       const auto project_path = a.string("projectPath");
       const bool with_unreadable = a.optional_boolean("withUnreadable");
       auto listing = files::list_project_file_states(project_path);
       if (!listing) return CommandAnswer(std::unexpected(std::move(listing.error())));
       // The plain answer is the list of file states; on request, with the folders passed over.
       if (!with_unreadable) return CommandAnswer(to_json_value(listing->files));
       return CommandAnswer(json{{"files", to_json_value(listing->files)}, {"unreadable", to_json_value(listing->unreadable)}});
     }},
    {"search_project_files",
     [](StateRegistry&, const ArgumentFields& a) {
       const auto project_path = a.string("projectPath");
       const auto query = a.string("query");
       const bool match_case = a.boolean("matchCase");
       const auto extensions = a.strings("extensions");
       return answer(files::search_project_files(project_path, query, match_case, extensions));
     }},
    {"read_source_file",
     [](StateRegistry&, const ArgumentFields& a) { return answer(files::read_source_file(a.string("path"))); }},
    {"check_tools",
     [](StateRegistry&, const ArgumentFields& a) {
       return answer(toolchain::check_tools(read_tool_settings(a.record("settings"))));
     }},
    {"scan_emulators",
     [](StateRegistry&, const ArgumentFields& a) {
       return answer(emulators::scan_emulators(read_tool_settings(a.record("settings"))));
     }},
    {"cancel_emulator_scan",
     [](StateRegistry&, const ArgumentFields&) -> CommandAnswer {
       emulators::cancel_emulator_scan();
       return json(nullptr);
     }},
    {"build_source",
     [](StateRegistry&, const ArgumentFields& a) {
       return answer(build::build_source(read_build_request(a.record("request"))));
     }},
    {"check_source",
     [](StateRegistry&, const ArgumentFields& a) {
       return answer(build::check_source(read_check_request(a.record("request"))));
     }},
    {"run_artifact",
     [](StateRegistry& states, const ArgumentFields& a) {
       const auto request = read_run_request(a.record("request"));
       return answer(emulators::run_artifact(states.get<emulators::EmulatorProcess>(), request));
     }},
    {"stop_emulator",
     [](StateRegistry& states, const ArgumentFields&) {
       return answer(emulators::stop_emulator(states.get<emulators::EmulatorProcess>()));
     }},
    {"open_glimby_basic_help",
     [](StateRegistry&, const ArgumentFields& a) {
       return answer(files::open_glimby_basic_help(a.string("compilerPath")));
     }},
    // Beyond the twenty: whether a name is taken, without reading the file.
    {"file_state", [](StateRegistry&, const ArgumentFields& a) { return answer(files::file_state(a.string("path"))); }},
}};

constexpr std::array<std::string_view, commands.size()> names = [] {
  std::array<std::string_view, commands.size()> out{};
  for (std::size_t i = 0; i < commands.size(); ++i) out[i] = commands[i].name;
  return out;
}();

const Command* find_command(std::string_view name) {
  for (const Command& command : commands) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

}  // namespace

std::span<const std::string_view> command_names() { return names; }

bool is_command(std::string_view name) { return find_command(name) != nullptr; }

CommandAnswer dispatch_command(StateRegistry& states, std::string_view name, const json& args) {
  const Command* command = find_command(name);
  if (command == nullptr) return std::unexpected("Unknown command " + std::string(name) + ".");
  try {
    return command->run(states, ArgumentFields(command->name, args));
  } catch (const ArgumentError& error) {
    return std::unexpected(error.message);
  } catch (const std::exception& error) {
    // A body that throws fails its own command, never the process.
    return std::unexpected(std::string(error.what()));
  }
}

}  // namespace glimby::app
