#pragma once
// The user's folders, by the XDG rules on Linux.
#include <filesystem>
#include <optional>

namespace glimby::platform {

// The XDG documents folder (XDG_DOCUMENTS_DIR from user-dirs.dirs, else the environment),
// else $HOME/Documents; nothing when none of these is known.
std::optional<std::filesystem::path> documents_folder();

// $XDG_CONFIG_HOME, else $HOME/.config: where per-user settings roam.
std::optional<std::filesystem::path> config_folder();

// $XDG_DATA_HOME, else $HOME/.local/share.
std::optional<std::filesystem::path> data_folder();

// The documents folder joined with "Programming" (else the current folder, else "."):
// where new projects go and where compiler installations are looked for.
std::filesystem::path default_projects_root();

}  // namespace glimby::platform
