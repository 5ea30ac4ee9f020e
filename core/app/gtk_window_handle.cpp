#include "app/gtk_window_handle.h"

#include <cstring>

namespace glimby::app {

namespace {

// Still answers during the window's "destroy" signal, which comes before unrealizing.
bool usable(GtkWindow* window) { return window != nullptr; }

}  // namespace

bool GtkWindowHandle::knows_position() const {
  // Wayland gives a client neither its position nor a way to choose it.
  GdkDisplay* display = gdk_display_get_default();
  return display && std::strcmp(G_OBJECT_TYPE_NAME(display), "GdkWaylandDisplay") != 0;
}

std::optional<bool> GtkWindowHandle::is_maximized() const {
  if (!usable(window_)) return std::nullopt;
  return gtk_window_is_maximized(window_) != FALSE;
}

std::optional<double> GtkWindowHandle::scale_factor() const {
  if (!usable(window_)) return std::nullopt;
  const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window_));
  return scale > 0 ? std::optional<double>(scale) : std::nullopt;
}

std::optional<PhysicalSize> GtkWindowHandle::inner_size() const {
  const auto scale = scale_factor();
  if (!scale) return std::nullopt;
  int width = 0;
  int height = 0;
  gtk_window_get_size(window_, &width, &height);
  if (width <= 0 || height <= 0) return std::nullopt;
  return PhysicalSize{width * *scale, height * *scale};
}

std::optional<PhysicalPoint> GtkWindowHandle::outer_position() const {
  const auto scale = scale_factor();
  if (!scale || !gtk_widget_get_realized(GTK_WIDGET(window_))) return std::nullopt;
  int x = 0;
  int y = 0;
  gtk_window_get_position(window_, &x, &y);
  return PhysicalPoint{static_cast<std::int32_t>(x * *scale), static_cast<std::int32_t>(y * *scale)};
}

std::vector<MonitorArea> GtkWindowHandle::monitors() const {
  std::vector<MonitorArea> areas;
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return areas;
  for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, i);
    GdkRectangle rect;
    gdk_monitor_get_geometry(monitor, &rect);
    const int scale = gdk_monitor_get_scale_factor(monitor);
    areas.push_back({rect.x * scale, rect.y * scale, rect.width * scale, rect.height * scale});
  }
  return areas;
}

void GtkWindowHandle::set_inner_size(std::uint32_t logical_width, std::uint32_t logical_height) {
  if (!usable(window_)) return;
  gtk_window_set_default_size(window_, static_cast<int>(logical_width), static_cast<int>(logical_height));
  gtk_window_resize(window_, static_cast<int>(logical_width), static_cast<int>(logical_height));
}

void GtkWindowHandle::set_outer_position(PhysicalPoint position) {
  const auto scale = scale_factor();
  if (!scale) return;
  gtk_window_move(window_, static_cast<int>(position.x / *scale), static_cast<int>(position.y / *scale));
}

void GtkWindowHandle::maximize() {
  if (usable(window_)) gtk_window_maximize(window_);
}

}  // namespace glimby::app
