#pragma once
// The desktop shell's state, shared by the window, the asset scheme and the command
// channel. Everything here lives on the GTK main thread.
#include <webkit2/webkit2.h>

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/app.h"
#include "app/asset_store.h"
#include "app/commands/state_registry.h"

namespace glimby::app {

// A drag of files from another program that the shell handles instead of the web view.
struct FileDrag {
  bool active = false;          // the pointer is over the window with a file drag
  bool data_requested = false;  // the uri-list is on its way
  bool entered = false;         // drag-enter has gone to the page
  bool drop_pending = false;    // dropped before the uri-list arrived
  guint pending_leave = 0;      // deferred drag-leave (GTK sends a leave right before a drop)
  std::vector<std::string> paths;
  double x = 0;
  double y = 0;
};

struct Shell {
  RunOptions options;
  StateRegistry* states = nullptr;
  AssetStore* assets = nullptr;
  WebKitWebContext* context = nullptr;
  WebKitUserContentManager* content_manager = nullptr;
  WebKitWebsitePolicies* website_policies = nullptr;
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  bool close_guard = false;
  // Test seam (automation only): answers for the next native dialogs, in order.
  std::deque<nlohmann::json> queued_dialog_answers;
  FileDrag drag;
};

// Calls window.__glimbyShellEvent(name, payload) in the page, if the page defined it.
void emit_shell_event(Shell& shell, std::string_view name, const nlohmann::json& payload);

// app://localhost/ from the embedded bundle (or an empty page for the benchmark).
void register_app_scheme(Shell& shell);
// The "glimby" script-message handler with reply.
void register_command_channel(Shell& shell);
// The main window and its web view, window memory restored, not yet shown.
void create_main_window(Shell& shell);
// Saves the geometry and destroys the window, whatever the close guard says.
void close_main_window(Shell& shell);
// GTK drag-and-drop of files on the web view, turned into drag events for the page.
void attach_file_drops(Shell& shell);

}  // namespace glimby::app
