// The "glimby" script-message channel: the page posts {name, args} and gets a promise of
// the answer. Commands run on threads of their own so that a long build or scan never
// delays a short command or the window; answers go back on the main thread.
#include <atomic>
#include <expected>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "app/channel_reply.h"
#include "app/commands/command_table.h"
#include "app/main_thread.h"
#include "app/shell.h"
#include "app/shell_dialogs.h"
#include "app/shell_requests.h"
#include "app/web_policy.h"
#include "emulators/emulator_process.h"

namespace glimby::app {

namespace {

using nlohmann::json;
using Reply = std::shared_ptr<ChannelReply>;

void run_command(Shell& shell, std::string name, json args, Reply reply) {
  StateRegistry& states = *shell.states;
  std::thread([&states, name = std::move(name), args = std::move(args), reply = std::move(reply)]() mutable {
    CommandAnswer answer = std::unexpected(std::string("The command failed unexpectedly."));
    try {
      answer = dispatch_command(states, name, args);
    } catch (const std::exception& error) {
      answer = std::unexpected(std::string(error.what()));
    } catch (...) {
    }
    run_on_main_thread([reply = std::move(reply), answer = std::move(answer)] {
      if (answer) {
        reply->answer(*answer);
      } else {
        reply->fail(answer.error());
      }
    });
  }).detach();
}

void handle_shell_message(Shell& shell, const std::string& name, const json& args, const Reply& reply) {
  if (name == kAppVersion) return reply->answer(GLIMBY_VERSION);
  if (name == kStartProject) {
    return reply->answer(shell.options.start_project ? json(*shell.options.start_project) : json(nullptr));
  }
  if (name == kSetCloseGuard) {
    auto guard = decode_close_guard(args);
    if (!guard) return reply->fail(guard.error());
    shell.close_guard = *guard;
    return reply->answer(nullptr);
  }
  if (name == kSetDarkTheme) {
    auto dark = decode_dark_theme(args);
    if (!dark) return reply->fail(dark.error());
    g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", *dark ? TRUE : FALSE, nullptr);
    return reply->answer(nullptr);
  }
  if (name == kEmulatorRunning) {
    // Never waits on the main thread: a run holds the lock through its start watch.
    auto& emulator = shell.states->get<emulators::EmulatorProcess>();
    std::unique_lock lock(emulator.mutex, std::try_to_lock);
    return reply->answer(lock.owns_lock() ? json(emulator.child.has_value()) : json(nullptr));
  }
  if (name == kCloseWindow) {
    reply->answer(nullptr);
    close_main_window(shell);
    return;
  }
  if (name == kOpenFileDialog || name == kChooseFolderDialog || name == kSaveFileDialog) {
    auto request = decode_dialog_request(name, args);
    if (!request) return reply->fail(request.error());
    return show_file_dialog(shell, name, *request, [reply](json answer) { reply->answer(answer); });
  }
  // The test seam (only reached with --automation).
  if (name == kQueueDialogAnswers) {
    auto answers = decode_dialog_answers(args);
    if (!answers) return reply->fail(answers.error());
    for (auto& answer : *answers) shell.queued_dialog_answers.push_back(std::move(answer));
    return reply->answer(nullptr);
  }
  if (name == kInjectDrag) {
    auto drag = decode_drag_injection(args);
    if (!drag) return reply->fail(drag.error());
    const json payload = drag->kind == DragKind::Leave
                             ? json::object()
                             : json{{"paths", drag->paths}, {"x", drag->x}, {"y", drag->y}};
    emit_shell_event(shell, drag_event_name(drag->kind), payload);
    return reply->answer(nullptr);
  }
  if (name == kRequestClose) {
    reply->answer(nullptr);
    // The same path as the window manager's close button: a delete event.
    if (shell.window) gtk_window_close(GTK_WINDOW(shell.window));
    return;
  }
}

// The message as JSON, or why it cannot be read: every message gets an answer.
std::expected<json, std::string> decode_channel_message(JSCValue* value) {
  char* text = jsc_value_to_json(value, 0);
  if (text == nullptr) return std::unexpected("The message cannot be read as JSON.");
  std::string problem;
  json message;
  try {
    message = json::parse(text);
  } catch (const json::exception& error) {
    problem = channel_parse_problem(error.what());
  }
  g_free(text);
  if (!problem.empty()) return std::unexpected(problem);
  return message;
}

gboolean on_script_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* raw_reply,
                           gpointer data) {
  Shell& shell = *static_cast<Shell*>(data);
  // The signal does not say which frame sent the message: the view's address must be
  // the app's own page, navigation is locked to it and the policy keeps foreign frames out.
  const char* uri = shell.view ? webkit_web_view_get_uri(shell.view) : nullptr;
  if (!uri || !is_app_page(uri)) {
    ChannelReply(raw_reply, jsc_value_get_context(value)).fail("Messages are accepted only from GlimbyStudio's own page.");
    return TRUE;
  }

  auto message = decode_channel_message(value);
  // {"answer": "text"}: the page parses the answer's JSON text itself.
  const bool as_text = message && message->is_object() && message->value("answer", json()) == "text";
  auto reply = std::make_shared<ChannelReply>(raw_reply, jsc_value_get_context(value), as_text);
  if (!message) {
    reply->fail(message.error());
    return TRUE;
  }
  if (!message->is_object() || !message->contains("name") || !(*message)["name"].is_string()) {
    reply->fail("A message needs a command name.");
    return TRUE;
  }
  std::string name = (*message)["name"].get<std::string>();
  json args = message->contains("args") ? std::move((*message)["args"]) : json::object();
  if (args.is_null()) args = json::object();

  if (is_shell_message(name) || (shell.options.automation && is_test_seam_message(name))) {
    handle_shell_message(shell, name, args, reply);
  } else {
    // Commands, and every unknown name, which the table answers "Unknown command {name}.".
    run_command(shell, std::move(name), std::move(args), std::move(reply));
  }
  return TRUE;
}

}  // namespace

void register_command_channel(Shell& shell) {
  webkit_user_content_manager_register_script_message_handler_with_reply(shell.content_manager, "glimby", nullptr);
  g_signal_connect(shell.content_manager, "script-message-with-reply-received::glimby",
                   G_CALLBACK(on_script_message), &shell);
}

void emit_shell_event(Shell& shell, std::string_view name, const nlohmann::json& payload) {
  if (!shell.view) return;
  const char* uri = webkit_web_view_get_uri(shell.view);
  if (!uri || !is_app_page(uri)) return;
  const std::string script =
      "(() => { const handler = window.__glimbyShellEvent; if (typeof handler === 'function') handler(" +
      json(std::string(name)).dump() + ", " + payload.dump(-1, ' ', false, json::error_handler_t::replace) +
      "); })();";
  webkit_web_view_evaluate_javascript(shell.view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace glimby::app
