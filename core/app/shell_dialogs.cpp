#include "app/shell_dialogs.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/text.h"

namespace glimby::app {

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

struct PendingDialog {
  std::string message;
  std::function<void(json)> done;
};

bool is_folder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

void start_in(GtkFileChooser* chooser, std::string_view message, const std::string& default_path) {
  const fs::path path(default_path);
  if (default_path.empty()) return;
  if (is_folder(path)) {
    gtk_file_chooser_set_current_folder(chooser, path.c_str());
    return;
  }
  const fs::path parent = path.parent_path();
  if (message == kSaveFileDialog) {
    if (!parent.empty() && is_folder(parent)) gtk_file_chooser_set_current_folder(chooser, parent.c_str());
    if (path.has_filename()) gtk_file_chooser_set_current_name(chooser, path.filename().c_str());
    return;
  }
  std::error_code error;
  if (fs::exists(path, error)) {
    gtk_file_chooser_set_filename(chooser, path.c_str());
  } else if (!parent.empty() && is_folder(parent)) {
    gtk_file_chooser_set_current_folder(chooser, parent.c_str());
  }
}

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  std::unique_ptr<PendingDialog> pending(static_cast<PendingDialog*>(data));
  json answer = nullptr;
  if (response == GTK_RESPONSE_ACCEPT) {
    GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
    json paths = json::array();
    for (GSList* item = files; item; item = item->next) {
      paths.push_back(platform::path_to_text(fs::path(static_cast<char*>(item->data))));
    }
    g_slist_free_full(files, g_free);
    if (pending->message == kOpenFileDialog) {
      answer = paths.empty() ? json(nullptr) : paths;
    } else if (!paths.empty()) {
      answer = paths.front();
    }
  }
  g_object_unref(dialog);
  pending->done(std::move(answer));
}

}  // namespace

void show_file_dialog(Shell& shell, std::string_view message, const DialogRequest& request,
                      std::function<void(json)> done) {
  if (!shell.queued_dialog_answers.empty()) {
    json queued = std::move(shell.queued_dialog_answers.front());
    shell.queued_dialog_answers.pop_front();
    return done(shape_dialog_answer(message, queued));
  }

  GtkFileChooserAction action = GTK_FILE_CHOOSER_ACTION_OPEN;
  const char* default_title = "Open File";
  const char* accept = "_Open";
  if (message == kChooseFolderDialog) {
    action = GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER;
    default_title = "Choose Folder";
    accept = "_Select";
  } else if (message == kSaveFileDialog) {
    action = GTK_FILE_CHOOSER_ACTION_SAVE;
    default_title = "Save File";
    accept = "_Save";
  }
  const std::string title = request.title && !request.title->empty() ? *request.title : default_title;
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      title.c_str(), shell.window ? GTK_WINDOW(shell.window) : nullptr, action, accept, "_Cancel");
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  if (message == kOpenFileDialog) gtk_file_chooser_set_select_multiple(chooser, request.multiple);
  if (message == kSaveFileDialog) gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  for (const auto& filter : request.filters) {
    GtkFileFilter* gtk_filter = gtk_file_filter_new();
    gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
    for (const auto& extension : filter.extensions) {
      gtk_file_filter_add_pattern(gtk_filter, extension_pattern(extension).c_str());
    }
    gtk_file_chooser_add_filter(chooser, gtk_filter);  // takes the floating reference
  }
  if (request.default_path) start_in(chooser, message, *request.default_path);

  auto* pending = new PendingDialog{std::string(message), std::move(done)};
  g_signal_connect(dialog, "response", G_CALLBACK(on_response), pending);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

}  // namespace glimby::app
