#pragma once
// Whole-file reads that cannot hang or exhaust memory, and saves that never leave a
// half-written file behind.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/descriptor.h"

namespace glimby::platform {

// The largest file a whole-file read takes: far beyond any source or asset, and small
// enough that the answer's JSON still fits in memory.
inline constexpr std::uint64_t whole_file_limit = 256ull << 20;

struct ReadFailure {
  enum class Kind { system, not_regular, too_large };
  Kind kind = Kind::system;
  std::string message;  // the system's text for `system`; empty otherwise
  std::uint64_t size = 0;  // the file's size for `too_large`
};

// A regular file opened for reading, with its size when opened.
struct OpenedFile {
  Descriptor handle;
  std::uint64_t size = 0;
};

// Opens the file as read_regular_file does, with the same refusals, for a reader that
// streams it instead of holding it whole.
std::expected<OpenedFile, ReadFailure> open_regular_file(const std::filesystem::path& path,
                                                         std::uint64_t limit = whole_file_limit);

// The file's bytes. Anything but a regular file (FIFO, device, socket, folder) and any
// file larger than `limit` are refused before a byte is read, so a FIFO with no writer
// or /dev/zero answers at once.
std::expected<std::string, ReadFailure> read_regular_file(const std::filesystem::path& path,
                                                          std::uint64_t limit = whole_file_limit);

// Replaces the file's content as one step: the bytes go to a new file in the same
// folder (unnamed until it is whole, so a save killed midway leaves nothing), are
// flushed, and that file is renamed over the target, which keeps its owner, permission
// bits, extended attributes and access control list. A link is followed and its target
// replaced. A file the running user may not write is refused ("{path} is read-only").
// Where the folder does not allow a new file or the rename (write permission on the file
// only), or the file's owner or attributes cannot be given to a new file, the file is
// rewritten in place instead: its new size is reserved on the disk first, so a full disk
// fails the save before a byte of the old content changes. A failure leaves the old
// content whole and answers the system's text alone. Missing folders of the path are
// created first. Temporary files that saves of ended processes left in the folder are
// removed.
std::expected<void, std::string> replace_file_contents(const std::filesystem::path& path, std::string_view bytes);

// Name prefix of the temporary files of a save in progress ("{prefix}{pid}-{n}");
// listings hide them.
inline constexpr std::string_view save_file_prefix = ".glimbystudio-save-";

// Removes the save files in `folder` that belong to no running save: those of a process
// that has ended, or of an earlier process whose id a later one now has.
void sweep_abandoned_save_files(const std::filesystem::path& folder);

}  // namespace glimby::platform
