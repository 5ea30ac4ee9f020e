#pragma once
// The 20 commands of the UI layer, by name: strict JSON decoding of the arguments, the
// body called on the caller's thread, and the answer encoded as JSON. Threads and the
// window belong to the caller; the command line uses the same table.
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/commands/state_registry.h"

namespace glimby::app {

// The answer of a command, or the error string shown to the user as it stands.
using CommandAnswer = std::expected<nlohmann::json, std::string>;

// The 20 command names, in registration order.
std::span<const std::string_view> command_names();

bool is_command(std::string_view name);

// Decodes the arguments strictly (a missing required key, a wrong JSON type or a
// non-object argument value fails before the body runs), runs the body on the calling
// thread and encodes its answer. An unknown name answers "Unknown command {name}.".
CommandAnswer dispatch_command(StateRegistry& states, std::string_view name, const nlohmann::json& args);

}  // namespace glimby::app
