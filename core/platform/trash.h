#pragma once
// The desktop Trash, by the freedesktop.org trash layout: a deleted file or folder goes to
// a trash on its own file system, with a .trashinfo file that says where it came from and
// when, so the desktop's file manager can restore it.
#include <expected>
#include <filesystem>
#include <string>

namespace glimby::platform {

// Moves the file, folder or link at `path` (a link itself, not what it points to) into
// the trash: the home trash ($XDG_DATA_HOME/Trash) when it is on the same file system,
// else the trash at the top of the file system that holds it ($topdir/.Trash/$uid where
// the administrator made $topdir/.Trash sticky, else $topdir/.Trash-$uid). Answers the
// path it now has inside the trash. When no trash can take it, nothing is moved and the
// answer says why; nothing is ever deleted for good.
std::expected<std::filesystem::path, std::string> move_to_trash(const std::filesystem::path& path);

}  // namespace glimby::platform
