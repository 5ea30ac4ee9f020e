// The shell messages' decoders (dialogs, close guard, queued answers, injected drags) on any
// JSON, and the answer to a message that is no JSON at all: each decodes or says why in a
// sentence that quotes little of the input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/shell_requests.h"

using namespace glimby::app;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  nlohmann::json args;
  try {
    args = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& error) {
    const std::string problem = channel_parse_problem(error.what());
    if (problem.size() > 600) __builtin_trap();
    return 0;
  }
  for (const std::string_view message : {kOpenFileDialog, kChooseFolderDialog, kSaveFileDialog}) {
    const auto request = decode_dialog_request(message, args);
    if (request) {
      for (const auto& filter : request->filters) {
        for (const auto& extension : filter.extensions) (void)extension_pattern(extension);
      }
    }
  }
  (void)decode_close_guard(args);
  if (const auto answers = decode_dialog_answers(args)) {
    for (const auto& answer : *answers) {
      for (const std::string_view message : {kOpenFileDialog, kSaveFileDialog}) {
        const auto shaped = shape_dialog_answer(message, answer);
        if (!shaped.is_null() && !shaped.is_array() && !shaped.is_string()) __builtin_trap();
      }
    }
  }
  if (const auto drag = decode_drag_injection(args)) (void)drag_event_name(drag->kind);
  return 0;
}
