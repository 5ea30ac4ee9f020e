#pragma once
// A folder only this user may use, for files another program runs or trusts.
#include <expected>
#include <filesystem>
#include <string>

namespace glimby::platform {

// Creates `folder` (and missing parents) private to this user, mode 0700. A folder that
// already exists must be a real folder owned by this user (a looser mode of our own is
// tightened), so nobody else can plant files in it under a predictable name.
// Error: "Could not create {folder}: {reason}".
std::expected<void, std::string> create_private_folder(const std::filesystem::path& folder);

}  // namespace glimby::platform
