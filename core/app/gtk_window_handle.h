#pragma once
// The window-memory rules' view of the GTK main window. GTK 3 speaks logical pixels;
// positions and sizes are converted to physical ones with the window's scale factor.
#include <gtk/gtk.h>

#include "app/window_memory.h"

namespace glimby::app {

class GtkWindowHandle final : public WindowHandle {
 public:
  explicit GtkWindowHandle(GtkWindow* window) : window_(window) {}

  bool knows_position() const override;
  std::optional<bool> is_maximized() const override;
  std::optional<PhysicalSize> inner_size() const override;
  std::optional<PhysicalPoint> outer_position() const override;
  std::optional<double> scale_factor() const override;
  std::vector<MonitorArea> monitors() const override;
  void set_inner_size(std::uint32_t logical_width, std::uint32_t logical_height) override;
  void set_outer_position(PhysicalPoint position) override;
  void maximize() override;

 private:
  GtkWindow* window_;
};

}  // namespace glimby::app
