#pragma once
// Extended attributes, which also hold a file's access control list
// (system.posix_acl_access) and its security label.
#include <filesystem>

namespace glimby::platform {

// Gives the open file `to` exactly the extended attributes of the file at `from`: each
// of `from`'s is copied, and any `to` has that `from` lacks (a folder's default ACL,
// inherited by a new file) is removed. Answers 0, or the errno of the first step that
// failed; a file system without extended attributes on either side counts as having none.
int copy_extended_attributes(const std::filesystem::path& from, int to);

}  // namespace glimby::platform
