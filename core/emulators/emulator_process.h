#pragma once
// Managed state: the one emulator the IDE started last. The mutex is held by a run
// from stopping the previous emulator through the early-exit watch.
#include <mutex>
#include <optional>

#include "platform/child_process.h"

namespace glimby::emulators {

class EmulatorProcess {
 public:
  std::mutex mutex;
  // Filled only by a successful run; emptied by the next run or a stop. Guarded by mutex.
  std::optional<platform::ChildProcess> child;
};

}  // namespace glimby::emulators
