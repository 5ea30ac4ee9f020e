// Start-up, in order: the managed states, the shell's facilities (dialogs, window hooks,
// command channel), the web context with its asset scheme and rules, then the window
// and the event loop.
#include "app/app.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/commands/state_registry.h"
#include "app/main_thread.h"
#include "app/shell.h"
#include "app/ui_asset_table.h"
#include "app/web_policy.h"
#include "app/window_memory.h"
#include "emulators/emulator_process.h"
#include "platform/known_folders.h"

namespace glimby::app {

namespace {

// Reports the first contentful paint on stdout and ends the process: the start-up
// benchmark times the app and the bare page with it, by the same hidden flag.
constexpr const char* kFirstPaintProbe = R"js(
(() => {
  const report = () => window.webkit.messageHandlers.glimbyFirstPaint.postMessage('paint');
  if (typeof PerformanceObserver === 'function' &&
      (PerformanceObserver.supportedEntryTypes || []).includes('paint')) {
    new PerformanceObserver((list) => {
      if (list.getEntries().some((entry) => entry.name === 'first-contentful-paint')) report();
    }).observe({ type: 'paint', buffered: true });
  } else {
    addEventListener('load', () => requestAnimationFrame(() => requestAnimationFrame(report)));
  }
})();
)js";

int fail(const char* detail) {
  std::fputs("error while running GlimbyStudio\n", stderr);
  if (detail && *detail) std::fprintf(stderr, "%s\n", detail);
  return 1;
}

void on_first_paint(WebKitUserContentManager*, JSCValue*, gpointer) {
  std::fputs("first-paint\n", stdout);
  std::fflush(stdout);
  std::_Exit(0);
}

void add_first_paint_probe(Shell& shell) {
  webkit_user_content_manager_register_script_message_handler(shell.content_manager, "glimbyFirstPaint");
  g_signal_connect(shell.content_manager, "script-message-received::glimbyFirstPaint", G_CALLBACK(on_first_paint),
                   nullptr);
  WebKitUserScript* script =
      webkit_user_script_new(kFirstPaintProbe, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
                             nullptr, nullptr);
  webkit_user_content_manager_add_script(shell.content_manager, script);
  webkit_user_script_unref(script);
}

// The web process's script engine compiles a function to machine code after about 500
// runs. Start-up runs thousands of the editor's functions just past that once and rarely
// again, which left some 14 MiB of machine code in the window; from 1,500 runs on, code that
// stays busy (typing, drawing, the players) is still compiled within moments. The web
// process inherits the setting; a value the user chose is kept.
void tune_script_engine() { g_setenv("JSC_thresholdForJITAfterWarmUp", "1500", FALSE); }

WebKitWebContext* create_web_context() {
  // A persistent data folder keeps the page's local storage across restarts.
  const auto data = platform::data_folder();
  if (!data) return webkit_web_context_new();
  const std::string data_folder = (*data / "GlimbyStudio").string();
  const std::string cache_folder = (std::filesystem::path(g_get_user_cache_dir()) / "GlimbyStudio").string();
  WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
      "base-data-directory", data_folder.c_str(), "base-cache-directory", cache_folder.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
  g_object_unref(manager);
  return context;
}

void show_main_window(Shell& shell) {
  create_main_window(shell);
  gtk_widget_show_all(shell.window);
}

WebKitWebView* on_automation_create_web_view(WebKitAutomationSession*, gpointer data) {
  // WebDriver asks for a browsing context: it is the one main window, created now with
  // a view that automation controls.
  Shell& shell = *static_cast<Shell*>(data);
  if (!shell.window) show_main_window(shell);
  return shell.view;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  // Application info is honoured only inside this handler.
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, "GlimbyStudio");
  webkit_application_info_set_version(info, GLIMBY_VERSION_MAJOR, GLIMBY_VERSION_MINOR, GLIMBY_VERSION_PATCH);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_web_view), data);
}

}  // namespace

int run(const RunOptions& options) {
  tune_script_engine();  // before any thread starts: setting the environment is not thread-safe
  // Both outlive every command thread: they are never freed, so a command still
  // running at exit cannot touch a destroyed state.
  auto* states = new StateRegistry();
  if (auto added = states->add(std::make_unique<emulators::EmulatorProcess>()); !added) {
    return fail(added.error().c_str());
  }
  if (auto added = states->add(std::make_unique<WindowMemory>()); !added) return fail(added.error().c_str());

  auto* assets = new AssetStore(embedded_assets(), embedded_blob());
  // Decompress the large files while GTK and WebKit start (the bare page serves none of them).
  if (!options.bare_page) std::thread([assets] { assets->load_ahead(); }).detach();

  // The window's class (X11) or app id (Wayland) and its icon are the desktop entry's
  // name, so docks and task bars match the window to the installed entry.
  g_set_prgname(GLIMBY_APP_ID);
  if (!gtk_init_check(nullptr, nullptr)) return fail("The display cannot be opened.");
  gtk_window_set_default_icon_name(GLIMBY_APP_ID);

  auto* shell = new Shell();
  shell->options = options;
  shell->states = states;
  shell->assets = assets;
  shell->context = create_web_context();
  shell->content_manager = webkit_user_content_manager_new();
  shell->website_policies = webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr);
  register_command_channel(*shell);
  register_app_scheme(*shell);
  // An emulator that ends by itself is reported to the page, which shows the status and
  // what a crashing one printed last.
  states->get<emulators::EmulatorProcess>().on_exit = [shell](const emulators::EmulatorExit& exit) {
    nlohmann::json payload{{"name", exit.name}, {"code", exit.code}, {"output", exit.output}};
    run_on_main_thread([shell, payload] { emit_shell_event(*shell, "emulator-exited", payload); });
  };
  if (options.first_paint_probe) add_first_paint_probe(*shell);

  if (options.automation) {
    webkit_web_context_set_automation_allowed(shell->context, TRUE);
    g_signal_connect(shell->context, "automation-started", G_CALLBACK(on_automation_started), shell);
  } else {
    show_main_window(*shell);
    webkit_web_view_load_uri(shell->view, std::string(kAppStartUri).c_str());
  }

  gtk_main();
  // The window memory was saved on the close request. Command threads may still be
  // running (a search, a check, a build): returning from main would run the static
  // destructors under them, so the process ends here without them.
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace glimby::app
