/*
 * Turns a run request into one running emulator kept in a shared slot, and words what went wrong
 * or what the user still has to do. A run resolves the executable, checks the artifact and
 * prepares MAME before it takes the lock; it then ends the previous emulator, spawns the new one
 * and watches it briefly before storing it. From then on a background thread polls the slot and
 * reports an exit through on_exit, while a stop empties the slot on request. The state's mutex
 * guards the slot, the program path and the watching flag for all three.
 */
#include "emulators/launch.h"

#include <algorithm>
#include <condition_variable>
#include <stop_token>
#include <thread>

#include "emulators/emulator_command_line.h"
#include "emulators/emulator_scan.h"
#include "emulators/mame_integration.h"
#include "platform/text.h"

namespace glimby::emulators {
namespace fs = std::filesystem;

namespace {

std::string_view trim(std::string_view text) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

// The error_code overload turns a missing or unreadable path into false instead of an exception.
// Links are followed, so a link to a regular file passes.
bool regular_file(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool folder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// "mesen or fceux or nestopia or tetanes, or ares, or EmuHawk" for nes.
std::string wanted_names(const std::vector<const CatalogueEntry*>& entries) {
  std::string text;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) text += ", or ";
    const auto& names = entries[i]->executable_names;
    for (size_t j = 0; j < names.size(); ++j) {
      if (j > 0) text += " or ";
      std::string_view name = names[j];
      // The star only marks a prefix for matching, so it is not shown to the user.
      if (name.ends_with('*')) name.remove_suffix(1);
      text += name;
    }
  }
  return text;
}

// The lines are views into the caller's text, which must outlive them. There is one more line than
// there are line feeds: empty text gives one empty line, and "a\r\nb" gives "a" and "b".
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (;;) {
    size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

// The first entry of a search path list: ':' separates, double quotes protect.
std::string first_search_folder(std::string_view list) {
  // The quotes themselves are dropped: "/a:b":/c with its first entry quoted gives /a:b. A list
  // that starts with ':' gives an empty string, which the caller treats as no folder.
  std::string first;
  bool quoted = false;
  for (char c : list) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ':' && !quoted) {
      break;
    } else {
      first += c;
    }
  }
  return first;
}

// Reads the folder out of the first line that mentions the search path, taking the text between
// its first two apostrophes: '/a:/b' gives /a. When there is no such line, no quoted part or an
// empty first entry, the general wording at the end is used.
std::string vice_rom_hint(std::string_view output) {
  for (std::string_view line : split_lines(output)) {
    if (line.find("VICE system file search path") == std::string_view::npos) continue;
    size_t open = line.find('\'');
    if (open != std::string_view::npos) {
      size_t close = line.find('\'', open + 1);
      if (close != std::string_view::npos) {
        std::string first = first_search_folder(line.substr(open + 1, close - open - 1));
        if (!first.empty()) return "put this machine's ROM images in " + first;
      }
    }
    break;
  }
  return "put this machine's ROM images in the folder VICE searches for system files";
}

// Standard error then standard output, each left out when blank, trimmed as one text.
std::string joined_output(std::string_view standard_error, std::string_view standard_output) {
  std::string err = platform::lossy_utf8(standard_error);
  std::string out = platform::lossy_utf8(standard_output);
  bool has_err = !trim(err).empty();
  bool has_out = !trim(out).empty();
  std::string joined = has_err && has_out ? err + "\n" + out : has_err ? err : has_out ? out : std::string();
  return std::string(trim(joined));
}

// The last six lines of an output, joined by line feeds.
std::string last_lines(std::string_view output) {
  auto lines = split_lines(output);
  // With nine lines this starts at index 3 and keeps 3 to 8; with six or fewer it starts at 0.
  size_t first = lines.size() > 6 ? lines.size() - 6 : 0;
  std::string text;
  for (size_t i = first; i < lines.size(); ++i) {
    if (i > first) text += '\n';
    text += lines[i];
  }
  return text;
}

// A path that ends in a separator has no file name, so the whole path is shown instead.
std::string emulator_name(const fs::path& emulator) {
  return emulator.has_filename() ? platform::path_to_text(emulator.filename()) : platform::path_to_text(emulator);
}

// Often enough that the page learns of an exit well within half a second; a poll is one
// waitpid without blocking.
constexpr std::chrono::milliseconds exit_poll{100};

// Runs while the slot holds an emulator. A run or a stop that is busy with the slot holds
// the lock, so a tick that cannot take it simply waits for the next one.
void watch_for_exit(std::stop_token stop, EmulatorProcess& state) {
  // Guards no data: the condition variable needs some lock to wait with. The wait takes the stop
  // token, so a stop request wakes it at once rather than after the full poll interval.
  std::mutex idle;
  std::condition_variable_any wake;
  for (;;) {
    {
      std::unique_lock sleeping(idle);
      if (wake.wait_for(sleeping, stop, exit_poll, [&] { return stop.stop_requested(); })) return;
    }
    // Blocking here could hang: a thread waiting for this mutex cannot notice a stop request.
    std::unique_lock lock(state.mutex, std::try_to_lock);
    if (!lock.owns_lock()) continue;
    // A stop or a failed run emptied the slot. The flag is cleared under the lock, so the next
    // successful run knows to start a new watch. If a run merely swapped the emulator between two
    // ticks, this same thread goes on with the new one.
    if (!state.child) {
      state.watching = false;
      return;
    }
    auto polled = state.child->try_wait();
    // A poll that worked but holds no exit code means the emulator is still running. A poll that
    // failed falls through and is reported as an exit with code -1.
    if (polled && !*polled) continue;
    // Must be built before the slot is reset, because the name and captured output are read from
    // the state and the child.
    EmulatorExit exit{emulator_name(state.program), polled ? **polled : -1,
                      last_lines(joined_output(state.child->standard_error(), state.child->standard_output()))};
    state.child.reset();
    state.watching = false;
    // Copied so that it can be called after unlocking. It runs on this thread, and the next run
    // joins this thread while holding the mutex, so a listener must return without waiting for
    // that mutex or for a run.
    auto listener = state.on_exit;
    lock.unlock();
    if (listener) listener(exit);
    return;
  }
}

// A failed terminate is ignored, so it does not block the run that is about to replace this
// emulator. The slot is empty afterwards either way.
void end_quietly(std::optional<platform::ChildProcess>& slot, const Supervision& supervision) {
  if (!slot) return;
  (void)slot->terminate(supervision.grace);
  slot.reset();
}

}  // namespace

// Accepts a single file or a folder. In a folder it tries the likely places first, then the
// folder's own files, then its subfolders depth first, so a match near the top wins over a deeper
// one in the same branch.
std::optional<fs::path> find_executable(const fs::path& path, std::span<const std::string_view> names, int depth) {
  if (regular_file(path)) {
    for (std::string_view name : names)
      if (executable_name_matches(path, std::span(&name, 1))) return path;
    return std::nullopt;
  }
  // The starting folder is depth 0, so folders down to four levels below it are searched.
  if (depth > 4) return std::nullopt;
  // Goes by the order of the names: all four places are tried for the first name before the second
  // is looked at. A name ending in '*' is taken literally here; its prefix matching happens in the
  // listing below.
  for (std::string_view name : names) {
    std::string n(name);
    for (const fs::path& candidate : {path / n, path / (n + ".exe"), path / "bin" / n, path / "bin" / (n + ".exe")})
      if (regular_file(candidate)) return candidate;
  }

  std::error_code ec;
  fs::directory_iterator it(path, fs::directory_options::skip_permission_denied, ec);
  if (ec) return std::nullopt;
  std::vector<fs::path> files;
  std::vector<fs::path> folders;
  // If reading the folder fails midway, the iterator becomes the end iterator, and the entries
  // collected so far are still used.
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code type_ec;
    // Tested before is_directory, which follows links: a link to a folder would otherwise be
    // walked, and one pointing upwards would repeat the same folders.
    if (it->is_symlink(type_ec)) {
      // Links to folders are never followed; a link to a file counts as the file.
      if (regular_file(it->path())) files.push_back(it->path());
    } else if (it->is_directory(type_ec)) {
      folders.push_back(it->path());
    } else {
      files.push_back(it->path());
    }
  }
  // Directory iteration has no defined order, so sorting makes the same folder give the same
  // answer each time.
  auto by_name = [](const fs::path& a, const fs::path& b) { return a.filename().native() < b.filename().native(); };
  std::sort(files.begin(), files.end(), by_name);
  std::sort(folders.begin(), folders.end(), by_name);
  for (const auto& file : files)
    if (executable_name_matches(file, names)) return file;
  for (const auto& sub : folders)
    if (auto found = find_executable(sub, names, depth + 1)) return found;
  return std::nullopt;
}

// The user's chosen path is tried first, then the search roots. A chosen path that is blank,
// missing or unsuitable is not an error; the search simply moves on to the roots.
std::optional<ResolvedEmulator> resolve_emulator(const std::vector<const CatalogueEntry*>& entries,
                                                 const std::optional<std::string>& emulator_path,
                                                 const std::vector<std::string>& emulator_paths) {
  if (emulator_path) {
    std::string_view chosen = trim(*emulator_path);
    if (!chosen.empty()) {
      fs::path p{std::string(chosen)};
      // A chosen path named after another family's emulator is ignored, not refused.
      for (const auto* entry : entries) {
        // Applies to a chosen folder as well: the folder's own name must match the entry before it
        // is searched.
        if (!executable_name_matches(p, entry->executable_names)) continue;
        if (regular_file(p)) return ResolvedEmulator{p, entry->adapter};
        if (folder(p))
          if (auto found = find_executable(p, entry->executable_names, 0))
            return ResolvedEmulator{*found, entry->adapter};
        // Only the first entry whose names match the chosen path is considered.
        break;
      }
    }
  }
  std::vector<fs::path> roots = search_roots(emulator_paths);
  // Entries are the outer loop, so table order outranks root order: the first entry found in the
  // last root beats the second entry found in the first root.
  for (const auto* entry : entries)
    for (const auto& root : roots)
      if (auto found = find_executable(root, entry->executable_names, 0)) return ResolvedEmulator{*found, entry->adapter};
  return std::nullopt;
}

std::string explain_early_exit(const fs::path& emulator, EmulatorAdapter adapter, int code,
                               std::string_view standard_error, std::string_view standard_output) {
  std::string output = joined_output(standard_error, standard_output);
  std::string name = emulator_name(emulator);
  std::string explanation;
  // Looks through the whole output, not just the six lines quoted later. "Couldn't load" counts
  // only when "ROM" appears as well.
  bool vice_roms = adapter == EmulatorAdapter::Vice &&
                   (output.find("Machine initialization failed") != std::string::npos ||
                    (output.find("Couldn't load") != std::string::npos && output.find("ROM") != std::string::npos));
  if (vice_roms) {
    explanation = name + " started but exited immediately (" + std::to_string(code) +
                  ") because VICE could not load the ROM images for this machine, so no emulator window appeared. "
                  "The VICE packages on Linux and BSD are built without them, so they have to be supplied: " +
                  vice_rom_hint(output) +
                  ", in the folder named after the machine (C64, C128, PLUS4 or VIC20), then run again.";
  } else {
    explanation = name + " started but exited immediately (" + std::to_string(code) +
                  "), so no emulator window appeared. Check whether this emulator is already running - several of "
                  "them refuse to open a second window and hand the file to the running copy instead - and check "
                  "that " +
                  platform::path_to_text(emulator) + " is the build it is named after with the studio's Run.";
  }
  if (!output.empty()) explanation += "\nIt reported:\n" + last_lines(output);
  return explanation;
}

// Any exit within the watch period counts as a failed start, even with code 0. No value means the
// emulator is still running at the deadline or could not be polled, and the run then goes on as
// started.
std::optional<std::string> diagnose_early_exit(platform::ChildProcess& child, const fs::path& emulator,
                                               EmulatorAdapter adapter, const Supervision& supervision) {
  auto deadline = std::chrono::steady_clock::now() + supervision.watch;
  std::optional<int> code;
  for (;;) {
    auto polled = child.try_wait();
    if (!polled) return std::nullopt;
    if (*polled) {
      code = **polled;
      break;
    }
    auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return std::nullopt;
    // The last sleep is cut to the time left, so with 30 ms to go and a longer poll interval it
    // sleeps 30 ms and polls once more at the deadline.
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(supervision.poll, deadline - now));
  }
  return explain_early_exit(emulator, adapter, *code, child.standard_error(), child.standard_output());
}

std::expected<std::optional<std::string>, std::string> run_artifact(EmulatorProcess& state, const RunRequest& request) {
  return run_artifact(state, request, Supervision{});
}

// An error means nothing was left running by this call; a text value means the emulator started
// but the user should read a note; an empty value means it started with nothing to add. Requests
// refused before the lock is taken leave the previous emulator running.
std::expected<std::optional<std::string>, std::string> run_artifact(EmulatorProcess& state, const RunRequest& request,
                                                                    const Supervision& supervision) {
  const std::string family = target_family(request.target);
  const auto entries = catalogue_entries_for(family);
  if (entries.empty()) {
    return std::unexpected("No emulator adapter is available for target " + request.target +
                           " yet. Choose an emulator folder or add an adapter for this target.");
  }
  auto emulator = resolve_emulator(entries, request.emulator_path, request.emulator_paths);
  if (!emulator) {
    return std::unexpected("No emulator was found for " + request.target + ". Choose an emulators folder containing " +
                           wanted_names(entries) + " in Toolchain settings.");
  }
  const fs::path artifact{request.artifact_path};
  if (!regular_file(artifact)) return std::unexpected("Runnable artifact does not exist: " + request.artifact_path);

  MameLaunch mame;
  std::optional<std::string> warning;
  // A failed ROM check or script preparation refuses the run, while a warning from the check is
  // kept and returned after a successful start.
  if (emulator->adapter == EmulatorAdapter::Mame) {
    mame.rom_folder = mame_rom_folder(request.mame_roms_path, emulator->path);
    auto checked = check_mame_roms(emulator->path, mame_machine_for(family), mame.rom_folder);
    if (!checked) return std::unexpected(checked.error());
    warning = *checked;
    auto script = prepare_mame_injection(artifact, mame_injection_folder());
    if (!script) return std::unexpected(script.error());
    mame.autoboot_script = *script;
  }

  // Held until the function returns, early-exit watch included, so a stop or a second run waits
  // for this one to finish.
  std::lock_guard lock(state.mutex);
  end_quietly(state.child, supervision);

  auto child = spawn_emulator(emulator->path, emulator->adapter, request.target, artifact, mame);
  if (!child) return std::unexpected(child.error());
  // The child is still local here, so an emulator that quit early never reaches the slot, and
  // on_exit is not called for it.
  if (auto explanation = diagnose_early_exit(*child, emulator->path, emulator->adapter, supervision)) {
    (void)child->wait();
    return std::unexpected(*explanation);
  }
  state.child = std::move(*child);
  state.program = emulator->path;
  // A watch that is still alive picks up the new child on its next tick, so there is at most one
  // watching thread.
  if (!state.watching) {
    // Replacing a finished watch joins it; it let go of the lock before it ended.
    state.watching = true;
    state.exit_watch = std::jthread([&state](std::stop_token stop) { watch_for_exit(stop, state); });
  }

  // The ROM warning takes the place of the hints below; only one note is returned.
  if (warning) return warning;
  const std::string artifact_text = platform::path_to_text(artifact);
  switch (emulator->adapter) {
    case EmulatorAdapter::RetroVirtualMachine: {
      std::string hint = family == "amstradcpc"
                             ? "A CPC build is an AMSDOS binary by default, which it cannot load; build with @OPTION "
                               "OUTPUT_TYPE disk to get a .dsk instead, then drag that onto its window."
                             : "Drag " + artifact_text + " onto its window to load the game.";
      return "Retro Virtual Machine is booting " + std::string(rvm_machine_description(family)) +
             " and cannot be given a program on the command line. " + hint;
    }
    case EmulatorAdapter::Mame: {
      auto media = mame_media_for(family);
      // The hint is needed only when no script will do the typing and the machine has a command to
      // type.
      if (!mame.autoboot_script && media.typed_command) {
        return "MAME has " + artifact_text +
               " mounted, but it cannot load it for you: this machine has no keyboard MAME can type into, and MAME "
               "leaves the media stopped. Press Play and type " +
               std::string(*media.typed_command) + " in MAME's window to load the game.";
      }
      return std::nullopt;
    }
    case EmulatorAdapter::FsUae:
      // No image means the artifact is not an .adf and none lies beside it. The model is looked up
      // from the whole target, since the family has lost the part after the dot.
      if (!amiga_disk_image_for(artifact)) {
        return "FS-UAE cannot load an Amiga executable: it mounts disk images, and a program on its command line "
               "would be read as a configuration file. There is no .adf beside " +
               artifact_text + ", so it is booting " + std::string(fsuae_model_for(request.target)) +
               " instead. Use WinUAE to run the executable, or build an Amiga disk image.";
      }
      return std::nullopt;
    case EmulatorAdapter::Amiberry:
      if (!amiga_disk_image_for(artifact)) {
        return "Amiberry boots media rather than running an Amiga executable, and there is no .adf beside " +
               artifact_text + ". It is opening its GUI on " + std::string(amiberry_model_for(request.target)) +
               " instead. Use WinUAE to run the executable, or build an Amiga disk image.";
      }
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

std::expected<void, std::string> stop_emulator(EmulatorProcess& state) { return stop_emulator(state, Supervision{}); }

// Having nothing to stop counts as success. Unlike the quiet ending before a run, failures to
// terminate or to wait are reported.
std::expected<void, std::string> stop_emulator(EmulatorProcess& state, const Supervision& supervision) {
  std::lock_guard lock(state.mutex);
  if (!state.child) return {};
  platform::ChildProcess child = std::move(*state.child);
  // Moving out of an optional leaves it engaged, so it must be reset for the watch to see an empty
  // slot. This comes before terminating, so the slot is empty even if that fails, and the watch
  // retires without calling on_exit.
  state.child.reset();
  if (auto ended = child.terminate(supervision.grace); !ended) return std::unexpected(ended.error());
  if (auto waited = child.wait(); !waited) return std::unexpected(waited.error());
  return {};
}

}  // namespace glimby::emulators
