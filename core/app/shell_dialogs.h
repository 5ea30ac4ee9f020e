#pragma once
// Native file dialogs (GTK's file chooser, or the desktop portal's where there is one).
#include <functional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/shell.h"
#include "app/shell_requests.h"

namespace glimby::app {

// Shows the dialog without blocking the main loop and calls `done` with the answer: a
// list of paths (open file), a path (folder, save), or null when cancelled. With the test
// seam's queue filled, the next queued answer is taken instead of showing anything.
void show_file_dialog(Shell& shell, std::string_view message, const DialogRequest& request,
                      std::function<void(nlohmann::json)> done);

}  // namespace glimby::app
