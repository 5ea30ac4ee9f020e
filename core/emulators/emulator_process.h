#pragma once
// Managed state: the one emulator the IDE started last. The mutex is held by a run
// from stopping the previous emulator through the early-exit watch.
#include <mutex>

namespace glimby::emulators {

class EmulatorProcess {
 public:
  std::mutex mutex;
  // The slot for the running child joins here with the launch code.
};

}  // namespace glimby::emulators
