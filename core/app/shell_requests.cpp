#include "app/shell_requests.h"

#include <array>
#include <cctype>

namespace glimby::app {

namespace {

using nlohmann::json;

std::string argument_error(std::string_view message, std::string_view key, std::string_view expected) {
  return "Invalid arguments for " + std::string(message) + ": \"" + std::string(key) + "\" must be " +
         std::string(expected) + ".";
}

// The value at `key`, or nothing when it is absent or null.
const json* optional_value(const json& args, const char* key) {
  if (!args.is_object()) return nullptr;
  auto it = args.find(key);
  if (it == args.end() || it->is_null()) return nullptr;
  return &*it;
}

std::expected<std::optional<std::string>, std::string> optional_string(std::string_view message, const json& args,
                                                                       const char* key) {
  const json* value = optional_value(args, key);
  if (!value) return std::optional<std::string>{};
  if (!value->is_string()) return std::unexpected(argument_error(message, key, "a string"));
  return std::optional<std::string>(value->get<std::string>());
}

std::expected<std::vector<std::string>, std::string> string_list(std::string_view message, const json& value,
                                                                 std::string_view key) {
  if (!value.is_array()) return std::unexpected(argument_error(message, key, "a list of strings"));
  std::vector<std::string> out;
  for (const auto& item : value) {
    if (!item.is_string()) return std::unexpected(argument_error(message, key, "a list of strings"));
    out.push_back(item.get<std::string>());
  }
  return out;
}

bool args_are_object_or_empty(const json& args) { return args.is_null() || args.is_object(); }

}  // namespace

bool is_shell_message(std::string_view name) {
  static constexpr std::array kNames{kOpenFileDialog, kChooseFolderDialog, kSaveFileDialog, kAppVersion,
                                     kSetCloseGuard,  kCloseWindow,        kStartProject,    kSetDarkTheme,
                                     kEmulatorRunning};
  for (auto known : kNames) {
    if (name == known) return true;
  }
  return false;
}

bool is_test_seam_message(std::string_view name) {
  return name == kQueueDialogAnswers || name == kInjectDrag || name == kRequestClose;
}

std::expected<DialogRequest, std::string> decode_dialog_request(std::string_view message, const json& args) {
  if (!args_are_object_or_empty(args)) return std::unexpected("Invalid arguments for " + std::string(message) + ": expected an object.");
  DialogRequest request;
  auto title = optional_string(message, args, "title");
  if (!title) return std::unexpected(title.error());
  request.title = *title;
  auto path = optional_string(message, args, "defaultPath");
  if (!path) return std::unexpected(path.error());
  request.default_path = *path;
  if (message == kOpenFileDialog) {
    if (const json* multiple = optional_value(args, "multiple")) {
      if (!multiple->is_boolean()) return std::unexpected(argument_error(message, "multiple", "a boolean"));
      request.multiple = multiple->get<bool>();
    }
  }
  if (message != kChooseFolderDialog) {
    if (const json* filters = optional_value(args, "filters")) {
      constexpr std::string_view kShape = "a list of {name, extensions}";
      if (!filters->is_array()) return std::unexpected(argument_error(message, "filters", kShape));
      for (const auto& item : *filters) {
        if (!item.is_object() || !item.contains("name") || !item["name"].is_string() || !item.contains("extensions")) {
          return std::unexpected(argument_error(message, "filters", kShape));
        }
        auto extensions = string_list(message, item["extensions"], "filters.extensions");
        if (!extensions) return std::unexpected(extensions.error());
        for (auto& extension : *extensions) {
          while (!extension.empty() && extension.front() == '.') extension.erase(extension.begin());
        }
        request.filters.push_back({item["name"].get<std::string>(), std::move(*extensions)});
      }
    }
  }
  return request;
}

std::expected<bool, std::string> decode_close_guard(const json& args) {
  const json* guard = optional_value(args, "guard");
  if (!guard || !guard->is_boolean()) return std::unexpected(argument_error(kSetCloseGuard, "guard", "a boolean"));
  return guard->get<bool>();
}

std::expected<bool, std::string> decode_dark_theme(const json& args) {
  const json* dark = optional_value(args, "dark");
  if (!dark || !dark->is_boolean()) return std::unexpected(argument_error(kSetDarkTheme, "dark", "a boolean"));
  return dark->get<bool>();
}

std::expected<std::deque<json>, std::string> decode_dialog_answers(const json& args) {
  constexpr std::string_view kShape = "a list of answers (a list of paths, a path or null)";
  const json* answers = optional_value(args, "answers");
  if (!answers || !answers->is_array()) return std::unexpected(argument_error(kQueueDialogAnswers, "answers", kShape));
  std::deque<json> out;
  for (const auto& answer : *answers) {
    if (answer.is_null() || answer.is_string()) {
      out.push_back(answer);
    } else if (auto paths = string_list(kQueueDialogAnswers, answer, "answers")) {
      out.push_back(json(*paths));
    } else {
      return std::unexpected(argument_error(kQueueDialogAnswers, "answers", kShape));
    }
  }
  return out;
}

std::expected<DragInjection, std::string> decode_drag_injection(const json& args) {
  DragInjection drag;
  const json* kind = optional_value(args, "kind");
  const std::string kind_text = kind && kind->is_string() ? kind->get<std::string>() : "";
  if (kind_text == "enter") {
    drag.kind = DragKind::Enter;
  } else if (kind_text == "over") {
    drag.kind = DragKind::Over;
  } else if (kind_text == "drop") {
    drag.kind = DragKind::Drop;
  } else if (kind_text == "leave") {
    drag.kind = DragKind::Leave;
  } else {
    return std::unexpected(argument_error(kInjectDrag, "kind", "\"enter\", \"over\", \"drop\" or \"leave\""));
  }
  if (const json* paths = optional_value(args, "paths")) {
    auto list = string_list(kInjectDrag, *paths, "paths");
    if (!list) return std::unexpected(list.error());
    drag.paths = std::move(*list);
  }
  for (auto [key, target] : {std::pair{"x", &drag.x}, std::pair{"y", &drag.y}}) {
    if (const json* value = optional_value(args, key)) {
      if (!value->is_number()) return std::unexpected(argument_error(kInjectDrag, key, "a number"));
      *target = value->get<double>();
    }
  }
  return drag;
}

std::string_view drag_event_name(DragKind kind) {
  switch (kind) {
    case DragKind::Enter: return "drag-enter";
    case DragKind::Over: return "drag-over";
    case DragKind::Drop: return "drag-drop";
    case DragKind::Leave: return "drag-leave";
  }
  return "drag-leave";
}

json shape_dialog_answer(std::string_view message, const json& queued) {
  if (queued.is_null()) return nullptr;
  if (message == kOpenFileDialog) return queued.is_array() ? queued : json::array({queued});
  if (queued.is_array()) return queued.empty() ? json(nullptr) : queued.front();
  return queued;
}

std::string extension_pattern(std::string_view extension) {
  if (extension == "*") return "*";
  std::string pattern = "*.";
  for (unsigned char c : extension) {
    if (std::isalpha(c)) {
      pattern += '[';
      pattern += static_cast<char>(std::tolower(c));
      pattern += static_cast<char>(std::toupper(c));
      pattern += ']';
    } else if (c == '*' || c == '?' || c == '[' || c == ']') {
      pattern += '[';
      pattern += static_cast<char>(c);
      pattern += ']';
    } else {
      pattern += static_cast<char>(c);
    }
  }
  return pattern;
}

std::string channel_parse_problem(std::string_view reader_text) {
  // The reader's tag in brackets is for programmers; the rest says what and where.
  if (reader_text.starts_with('[')) {
    const auto tag_end = reader_text.find("] ");
    if (tag_end != std::string_view::npos) reader_text.remove_prefix(tag_end + 2);
  }
  std::string detail(reader_text);
  // "last read: '...'" quotes the token read, which may be a whole long string.
  constexpr std::size_t quoted_limit = 200;
  const auto quote = detail.find("last read: '");
  if (quote != std::string::npos && detail.size() - quote > quoted_limit) {
    detail = detail.substr(0, quote + quoted_limit) + "...'";
  }
  const bool surrogate = detail.find("surrogate") != std::string::npos;
  return std::string(surrogate ? "The message holds text that is not valid Unicode (a lone surrogate half), which "
                                 "the channel cannot carry: "
                               : "The message is not valid JSON: ") +
         detail;
}

}  // namespace glimby::app
