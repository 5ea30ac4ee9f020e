#include "app/window_memory.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/known_folders.h"

namespace glimby::app {

namespace {

template <class Int>
std::optional<Int> integer_field(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_number_integer()) return std::nullopt;
  if (it->is_number_unsigned()) {
    const auto value = it->get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) return std::nullopt;
    return static_cast<Int>(value);
  }
  const auto value = it->get<std::int64_t>();
  if (value < static_cast<std::int64_t>(std::numeric_limits<Int>::min()) ||
      value > static_cast<std::int64_t>(std::numeric_limits<Int>::max())) {
    return std::nullopt;
  }
  return static_cast<Int>(value);
}

// Inner size over scale factor, halves away from zero, raised to the minimum.
std::uint32_t logical_length(double physical, double scale, std::uint32_t minimum) {
  const double logical = std::round(physical / scale);
  if (!(logical >= minimum)) return minimum;  // also catches NaN
  if (logical > std::numeric_limits<std::uint32_t>::max()) return std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(logical);
}

std::optional<std::string> read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

void write_window_file(const std::filesystem::path& path, const WindowGeometry& geometry) {
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  if (error) return;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << window_file_text(geometry);
}

}  // namespace

std::string window_file_text(const WindowGeometry& geometry) {
  nlohmann::ordered_json record;
  record["x"] = geometry.x;
  record["y"] = geometry.y;
  record["width"] = geometry.width;
  record["height"] = geometry.height;
  record["maximized"] = geometry.maximized;
  return record.dump();
}

std::optional<WindowGeometry> parse_window_file(std::string_view text) {
  const auto record = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!record.is_object()) return std::nullopt;
  const auto x = integer_field<std::int32_t>(record, "x");
  const auto y = integer_field<std::int32_t>(record, "y");
  const auto width = integer_field<std::uint32_t>(record, "width");
  const auto height = integer_field<std::uint32_t>(record, "height");
  const auto maximized = record.find("maximized");
  if (!x || !y || !width || !height || maximized == record.end() || !maximized->is_boolean()) return std::nullopt;
  return WindowGeometry{*x, *y, *width, *height, maximized->get<bool>()};
}

bool position_is_on_a_monitor(PhysicalPoint position, const std::vector<MonitorArea>& monitors) {
  for (const auto& monitor : monitors) {
    // 64-bit so that monitors far out on the virtual desktop cannot overflow.
    const std::int64_t left = std::int64_t{monitor.x} - 64;
    const std::int64_t top = std::int64_t{monitor.y} - 32;
    if (position.x >= left && position.x < left + monitor.width && position.y >= top &&
        position.y < top + monitor.height) {
      return true;
    }
  }
  return false;
}

std::optional<std::filesystem::path> default_window_file() {
  const auto folder = platform::config_folder();
  if (!folder) return std::nullopt;
  return *folder / "GlimbyStudio" / "window.json";
}

WindowMemory::WindowMemory(std::optional<std::filesystem::path> file, Clock clock)
    : file_(std::move(file)), clock_(std::move(clock)) {}

std::optional<WindowGeometry> WindowMemory::geometry() const {
  std::lock_guard lock(geometry_mutex_);
  return geometry_;
}

void WindowMemory::remember(const WindowGeometry& geometry) {
  std::lock_guard lock(geometry_mutex_);
  geometry_ = geometry;
}

void WindowMemory::restore_window(WindowHandle& window) {
  if (!file_) return;
  const auto text = read_text(*file_);
  if (!text) return;
  const auto geometry = parse_window_file(*text);
  if (!geometry) return;
  if (geometry->width < kMinimumWindowWidth || geometry->height < kMinimumWindowHeight) return;

  window.set_inner_size(geometry->width, geometry->height);
  const PhysicalPoint position{geometry->x, geometry->y};
  if (window.knows_position() && position_is_on_a_monitor(position, window.monitors())) {
    window.set_outer_position(position);
  }
  if (geometry->maximized) window.maximize();
  remember(*geometry);
}

void WindowMemory::save_window(WindowHandle& window, bool forced) {
  std::lock_guard gate(gate_mutex_);
  const auto now = clock_();
  if (!forced && last_save_ && now - *last_save_ < kSaveGap) return;
  last_save_ = now;

  const auto maximized = window.is_maximized();
  if (!maximized) return;
  WindowGeometry record;
  if (*maximized) {
    const auto known = geometry();
    if (!known) return;
    record = *known;
    record.maximized = true;
  } else {
    const auto size = window.inner_size();
    const auto scale = window.scale_factor();
    if (!size || !scale || !(*scale > 0)) return;
    record.width = logical_length(size->width, *scale, kMinimumWindowWidth);
    record.height = logical_length(size->height, *scale, kMinimumWindowHeight);
    if (window.knows_position()) {
      const auto position = window.outer_position();
      if (!position) return;
      record.x = position->x;
      record.y = position->y;
    } else if (const auto known = geometry()) {
      // Nothing to learn here: keep what was there so the file stays complete.
      record.x = known->x;
      record.y = known->y;
    }
    record.maximized = false;
  }
  if (file_) write_window_file(*file_, record);
  remember(record);
}

}  // namespace glimby::app
