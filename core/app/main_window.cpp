// The one main window: fixed configuration, the web view, the navigation lock, window
// memory hooks and the close guard.
#include <string>

#include "app/gtk_window_handle.h"
#include "app/shell.h"
#include "app/web_policy.h"
#include "app/window_memory.h"

namespace glimby::app {

namespace {

constexpr int kInitialWidth = 1280;
constexpr int kInitialHeight = 800;

WindowMemory& window_memory(Shell& shell) { return shell.states->get<WindowMemory>(); }

void save_geometry(Shell& shell, bool forced) {
  if (!shell.window) return;
  GtkWindowHandle handle(GTK_WINDOW(shell.window));
  window_memory(shell).save_window(handle, forced);
}

void open_externally(const char* uri) {
  // The address is one argv entry of its own: no shell ever parses it.
  const char* argv[] = {"xdg-open", uri, nullptr};
  GError* error = nullptr;
  if (!g_spawn_async(nullptr, const_cast<char**>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr,
                     &error)) {
    g_warning("Could not open %s: %s", uri, error->message);
    g_error_free(error);
  }
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;  // responses: WebKit's default
  }
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  const char* uri = webkit_uri_request_get_uri(request);
  const std::string address = uri ? uri : "";
  switch (classify_navigation(address)) {
    case NavigationVerdict::Load:
      if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        webkit_policy_decision_ignore(decision);  // there is only one window
      } else {
        webkit_policy_decision_use(decision);
      }
      break;
    case NavigationVerdict::OpenExternally:
      webkit_policy_decision_ignore(decision);
      open_externally(address.c_str());
      break;
    case NavigationVerdict::Refuse:
      webkit_policy_decision_ignore(decision);
      break;
  }
  return TRUE;
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  // A new page has not asked for the guard: a reload must not leave a window that
  // cannot be closed.
  if (event == WEBKIT_LOAD_STARTED) static_cast<Shell*>(data)->close_guard = false;
}

void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data) {
  // No page is left to answer a close request.
  static_cast<Shell*>(data)->close_guard = false;
}

void on_view_close(WebKitWebView*, gpointer data) {
  // The page or a WebDriver session closed the view: the window goes with it.
  close_main_window(*static_cast<Shell*>(data));
}

gboolean on_configure(GtkWidget*, GdkEvent*, gpointer data) {
  save_geometry(*static_cast<Shell*>(data), false);
  return FALSE;
}

gboolean on_focus_out(GtkWidget*, GdkEvent*, gpointer data) {
  save_geometry(*static_cast<Shell*>(data), true);
  return FALSE;
}

gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data) {
  Shell& shell = *static_cast<Shell*>(data);
  save_geometry(shell, true);
  if (!shell.close_guard) return FALSE;
  // The page decides: it answers with shell.close_window or keeps the window.
  emit_shell_event(shell, "close-requested", nlohmann::json::object());
  return TRUE;
}

void on_destroy(GtkWidget*, gpointer data) {
  Shell& shell = *static_cast<Shell*>(data);
  save_geometry(shell, true);
  shell.window = nullptr;
  shell.view = nullptr;
  gtk_main_quit();
}

WebKitWebView* create_web_view(Shell& shell) {
  GObject* object = G_OBJECT(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", shell.context, "user-content-manager",
                                          shell.content_manager, "website-policies", shell.website_policies,
                                          "is-controlled-by-automation", shell.options.automation, nullptr));
  WebKitWebView* view = WEBKIT_WEB_VIEW(object);
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  webkit_settings_set_enable_developer_extras(settings, shell.options.automation);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), &shell);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), &shell);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), &shell);
  g_signal_connect(view, "close", G_CALLBACK(on_view_close), &shell);
  return view;
}

}  // namespace

void close_main_window(Shell& shell) {
  if (!shell.window) return;
  save_geometry(shell, true);
  gtk_widget_destroy(shell.window);
}

void create_main_window(Shell& shell) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  shell.window = window;
  gtk_widget_set_name(window, "main");
  gtk_window_set_title(GTK_WINDOW(window), "GlimbyStudio");
  gtk_window_set_default_size(GTK_WINDOW(window), kInitialWidth, kInitialHeight);
  GdkGeometry hints{};
  hints.min_width = static_cast<int>(kMinimumWindowWidth);
  hints.min_height = static_cast<int>(kMinimumWindowHeight);
  gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &hints, GDK_HINT_MIN_SIZE);

  shell.view = create_web_view(shell);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(shell.view));
  attach_file_drops(shell);

  // Setup hook: the remembered geometry replaces the initial one before the window shows.
  GtkWindowHandle handle(GTK_WINDOW(window));
  window_memory(shell).restore_window(handle);

  g_signal_connect(window, "configure-event", G_CALLBACK(on_configure), &shell);
  g_signal_connect(window, "focus-out-event", G_CALLBACK(on_focus_out), &shell);
  g_signal_connect(window, "delete-event", G_CALLBACK(on_delete), &shell);
  g_signal_connect(window, "destroy", G_CALLBACK(on_destroy), &shell);
}

}  // namespace glimby::app
