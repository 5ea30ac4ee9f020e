#pragma once
// Window memory: the main window reopens where and as large as the user left it.
// The rules work on a small window interface so that they run without a display; the
// application hands them the GTK window, the tests a fake one.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glimby::app {

inline constexpr std::uint32_t kMinimumWindowWidth = 800;
inline constexpr std::uint32_t kMinimumWindowHeight = 560;

// The record of window.json. Position: the outer frame's top-left, physical pixels.
// Size: the inner (content) size, logical pixels.
struct WindowGeometry {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool maximized = false;
  bool operator==(const WindowGeometry&) const = default;
};

// A monitor's rectangle in physical pixels.
struct MonitorArea {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

struct PhysicalPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

struct PhysicalSize {
  double width = 0;
  double height = 0;
};

// What the rules need from a window. A query answers nothing when the system cannot
// tell; a call may fail silently.
class WindowHandle {
 public:
  virtual ~WindowHandle() = default;
  // False where a window can neither learn nor choose its position (Wayland).
  virtual bool knows_position() const = 0;
  virtual std::optional<bool> is_maximized() const = 0;
  virtual std::optional<PhysicalSize> inner_size() const = 0;
  virtual std::optional<PhysicalPoint> outer_position() const = 0;
  virtual std::optional<double> scale_factor() const = 0;
  virtual std::vector<MonitorArea> monitors() const = 0;
  virtual void set_inner_size(std::uint32_t logical_width, std::uint32_t logical_height) = 0;
  virtual void set_outer_position(PhysicalPoint position) = 0;
  virtual void maximize() = 0;
};

// "window.json" as written: one line, keys in the order x, y, width, height, maximized.
std::string window_file_text(const WindowGeometry& geometry);

// Nothing for invalid JSON, a missing key or a value of the wrong type or range.
std::optional<WindowGeometry> parse_window_file(std::string_view text);

// True when the saved position lies on a monitor, allowing for a frame pushed 64
// pixels left and 32 pixels up of it.
bool position_is_on_a_monitor(PhysicalPoint position, const std::vector<MonitorArea>& monitors);

// $XDG_CONFIG_HOME/GlimbyStudio/window.json, or nothing when no config folder is known.
std::optional<std::filesystem::path> default_window_file();

// Managed state: the last saved or restored geometry and the time of the last save,
// each behind its own lock. All calls come from the event-loop thread.
class WindowMemory {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  static constexpr std::chrono::nanoseconds kSaveGap{800'000'000};

  // No file: nothing is restored or saved.
  explicit WindowMemory(std::optional<std::filesystem::path> file = default_window_file(),
                        Clock clock = [] { return std::chrono::steady_clock::now(); });

  // Applies the remembered geometry once to a new window; every failure is silent.
  void restore_window(WindowHandle& window);
  // Saves the geometry; a save that is not forced is dropped within 0.8 s of the last.
  void save_window(WindowHandle& window, bool forced);

  std::optional<WindowGeometry> geometry() const;
  const std::optional<std::filesystem::path>& file() const { return file_; }

 private:
  void remember(const WindowGeometry& geometry);

  const std::optional<std::filesystem::path> file_;
  const Clock clock_;
  mutable std::mutex geometry_mutex_;
  std::optional<WindowGeometry> geometry_;
  std::mutex gate_mutex_;
  std::optional<std::chrono::steady_clock::time_point> last_save_;
};

}  // namespace glimby::app
