#pragma once
// Decoding of the shell's own messages on the command channel (dialogs, close guard,
// test seam). Free of GTK so the decoding is tested without a display.
#include <deque>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace glimby::app {

inline constexpr std::string_view kOpenFileDialog = "shell.open_file_dialog";
inline constexpr std::string_view kChooseFolderDialog = "shell.choose_folder_dialog";
inline constexpr std::string_view kSaveFileDialog = "shell.save_file_dialog";
inline constexpr std::string_view kAppVersion = "shell.app_version";
inline constexpr std::string_view kSetCloseGuard = "shell.set_close_guard";
inline constexpr std::string_view kCloseWindow = "shell.close_window";
inline constexpr std::string_view kStartProject = "shell.start_project";
// The page's theme, so the pop-ups GTK draws for the page (a <select>'s list) match it.
inline constexpr std::string_view kSetDarkTheme = "shell.set_dark_theme";
// Whether the emulator slot holds a process: true, false, or null while a run or stop holds it.
inline constexpr std::string_view kEmulatorRunning = "shell.emulator_running";
inline constexpr std::string_view kQueueDialogAnswers = "shell.test.queue_dialog_answers";
inline constexpr std::string_view kInjectDrag = "shell.test.inject_drag";
inline constexpr std::string_view kRequestClose = "shell.test.request_close";

// Shell messages that exist in every run, and those that exist only with --automation.
bool is_shell_message(std::string_view name);
bool is_test_seam_message(std::string_view name);

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;  // without dots
};

struct DialogRequest {
  std::optional<std::string> title;
  std::optional<std::string> default_path;
  std::vector<FileFilter> filters;
  bool multiple = false;
};

enum class DragKind { Enter, Over, Drop, Leave };

struct DragInjection {
  DragKind kind = DragKind::Enter;
  std::vector<std::string> paths;
  double x = 0;
  double y = 0;
};

// Errors name the message and the key, like the commands' argument errors.
std::expected<DialogRequest, std::string> decode_dialog_request(std::string_view message,
                                                                 const nlohmann::json& args);
std::expected<bool, std::string> decode_close_guard(const nlohmann::json& args);
std::expected<bool, std::string> decode_dark_theme(const nlohmann::json& args);
std::expected<std::deque<nlohmann::json>, std::string> decode_dialog_answers(const nlohmann::json& args);
std::expected<DragInjection, std::string> decode_drag_injection(const nlohmann::json& args);

// The event name a drag kind produces ("drag-enter", ...).
std::string_view drag_event_name(DragKind kind);

// A queued answer shaped for the dialog that takes it: the open-file dialog answers a
// list of paths (a single path becomes a list of one), the folder and save dialogs one
// path (the first of a list); null stays null.
nlohmann::json shape_dialog_answer(std::string_view message, const nlohmann::json& queued);

// The answer to a message whose JSON the core could not read, from the JSON reader's own
// text ("[json.exception.parse_error.101] parse error at line 1, column 9: ..."): one
// sentence saying what was wrong and where, quoting at most 200 characters of the input.
std::string channel_parse_problem(std::string_view reader_text);

// "*.[bB][aA][sS]": GTK's patterns are case-sensitive, file names on disk vary.
std::string extension_pattern(std::string_view extension);

}  // namespace glimby::app
