// The command channel's argument decoding: any text as the JSON of any command's
// arguments. Parse errors and argument errors are answers; anything else is a fault.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/commands/command_json.h"

using glimby::app::ArgumentError;
using glimby::app::ArgumentFields;

namespace {

template <typename Read>
void decode(Read read) {
  try {
    read();
  } catch (const ArgumentError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  nlohmann::json args;
  try {
    args = nlohmann::json::parse(text);  // as the command line parses its arguments
  } catch (const nlohmann::json::exception&) {
    return 0;
  }
  decode([&] { ArgumentFields(std::string_view("read_source_file"), args).string("path"); });
  decode([&] { ArgumentFields(std::string_view("save_binary_file"), args).bytes("bytes"); });
  decode([&] {
    const ArgumentFields fields(std::string_view("search_project_files"), args);
    fields.string("query");
    fields.boolean("matchCase");
    fields.strings("extensions");
  });
  decode([&] { glimby::app::read_tool_settings(ArgumentFields(std::string_view("check_tools"), args).record("settings")); });
  decode([&] { glimby::app::read_build_request(ArgumentFields(std::string_view("build_source"), args).record("request")); });
  decode([&] { glimby::app::read_check_request(ArgumentFields(std::string_view("check_source"), args).record("request")); });
  decode([&] { glimby::app::read_run_request(ArgumentFields(std::string_view("run_artifact"), args).record("request")); });
  return 0;
}
