#pragma once
// Managed state: the one emulator the IDE started last. The mutex is held by a run
// from stopping the previous emulator through the early-exit watch. While the slot holds
// an emulator, a watch thread polls it, so an emulator the user closes is reaped at once
// (no zombie) and the page hears of it.
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/child_process.h"

namespace glimby::emulators {

// An emulator in the slot that ended by itself (the user closed it, or it crashed).
struct EmulatorExit {
  std::string name;    // the emulator's file name
  int code = 0;        // its exit status; 128 plus the signal number when a signal ended it
  std::string output;  // its last six output lines, trimmed; empty when it printed nothing
};

class EmulatorProcess {
 public:
  std::mutex mutex;
  // Filled only by a successful run; emptied by the next run, a stop, or its own exit.
  // Guarded by mutex, as are program and watching.
  std::optional<platform::ChildProcess> child;
  std::filesystem::path program;
  bool watching = false;
  // Called on the watch thread, outside the lock, when the emulator in the slot exits by
  // itself. Set once before the first run.
  std::function<void(const EmulatorExit&)> on_exit;
  // Declared last so it is stopped and joined before the slot it reads goes away.
  std::jthread exit_watch;
};

}  // namespace glimby::emulators
