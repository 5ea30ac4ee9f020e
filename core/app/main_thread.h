#pragma once
// Hands work from a worker thread to the GTK main thread, where every GTK and WebKit
// call must happen.
#include <glib.h>

#include <functional>
#include <utility>

namespace glimby::app {

inline void run_on_main_thread(std::function<void()> work) {
  auto* task = new std::function<void()>(std::move(work));
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      task, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace glimby::app
