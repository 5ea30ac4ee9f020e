#include "app/window_memory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace glimby::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A window that records what the rules did to it.
class FakeWindow : public WindowHandle {
 public:
  bool wayland = false;
  bool maximized = false;
  bool queries_fail = false;
  double scale = 1.0;
  PhysicalSize size{1280, 800};
  PhysicalPoint position{100, 50};
  std::vector<MonitorArea> screens = std::vector<MonitorArea>(1, MonitorArea{0, 0, 1920, 1080});

  std::optional<std::pair<std::uint32_t, std::uint32_t>> resized_to;
  std::optional<PhysicalPoint> moved_to;
  bool maximize_called = false;

  bool knows_position() const override { return !wayland; }
  std::optional<bool> is_maximized() const override {
    return queries_fail ? std::nullopt : std::optional<bool>(maximized);
  }
  std::optional<PhysicalSize> inner_size() const override {
    return queries_fail ? std::nullopt : std::optional<PhysicalSize>(size);
  }
  std::optional<PhysicalPoint> outer_position() const override {
    return queries_fail ? std::nullopt : std::optional<PhysicalPoint>(position);
  }
  std::optional<double> scale_factor() const override {
    return queries_fail ? std::nullopt : std::optional<double>(scale);
  }
  std::vector<MonitorArea> monitors() const override { return screens; }
  void set_inner_size(std::uint32_t w, std::uint32_t h) override { resized_to = {w, h}; }
  void set_outer_position(PhysicalPoint p) override { moved_to = p; }
  void maximize() override { maximize_called = true; }
};

class WindowMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("glimby-window-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    file_ = folder_ / "GlimbyStudio" / "window.json";
  }
  void TearDown() override { fs::remove_all(folder_); }

  WindowMemory memory() {
    return WindowMemory(file_, [this] { return now_; });
  }
  void write_file(const std::string& text) {
    fs::create_directories(file_.parent_path());
    std::ofstream(file_) << text;
  }
  std::string read_file() {
    std::ifstream in(file_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path folder_;
  fs::path file_;
  std::chrono::steady_clock::time_point now_{std::chrono::seconds(1000)};
};

TEST(WindowFile, WritesOneLineInKeyOrder) {
  EXPECT_EQ(window_file_text({-20, 7, 1280, 800, true}),
            R"({"x":-20,"y":7,"width":1280,"height":800,"maximized":true})");
}

TEST(WindowFile, ParsesOnlyCompleteWellTypedRecords) {
  struct Case {
    const char* text;
    bool valid;
  };
  const Case cases[] = {
      {R"({"x":1,"y":2,"width":900,"height":600,"maximized":false})", true},
      {R"({"maximized":true,"height":600,"width":900,"y":-2,"x":-1,"extra":"ignored"})", true},
      {R"({"x":1,"y":2,"width":900,"height":600})", false},                          // missing key
      {R"({"x":"1","y":2,"width":900,"height":600,"maximized":false})", false},      // string
      {R"({"x":1.5,"y":2,"width":900,"height":600,"maximized":false})", false},      // fraction
      {R"({"x":1,"y":2,"width":-900,"height":600,"maximized":false})", false},       // negative width
      {R"({"x":1,"y":2,"width":900,"height":600,"maximized":1})", false},            // number as boolean
      {R"({"x":3000000000,"y":2,"width":900,"height":600,"maximized":false})", false},  // beyond 32 bits
      {R"({"x":1,"y":2,"width":4294967296,"height":600,"maximized":false})", false},
      {R"([1,2,900,600,false])", false},
      {"not json", false},
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_window_file(c.text).has_value(), c.valid) << c.text;
  }
}

TEST(WindowFile, MonitorAllowanceIs64LeftAnd32Up) {
  const std::vector<MonitorArea> screens{{0, 0, 1920, 1080}};
  struct Case {
    PhysicalPoint point;
    bool on_screen;
  };
  const Case cases[] = {
      {{-20, -10}, true},  {{-64, -32}, true},   {{-65, 0}, false},  {{0, -33}, false},
      {{-100, 0}, false},  {{1855, 100}, true},  {{1856, 100}, false}, {{100, 1047}, true},
      {{100, 1048}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(position_is_on_a_monitor(c.point, screens), c.on_screen) << c.point.x << "," << c.point.y;
  }
  EXPECT_TRUE(position_is_on_a_monitor({2000, 100}, {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}}));
  EXPECT_FALSE(position_is_on_a_monitor({0, 0}, {}));
}

TEST_F(WindowMemoryTest, RestoresSizePositionAndMaximizedState) {
  write_file(R"({"x":-20,"y":-10,"width":1000,"height":700,"maximized":true})");
  FakeWindow window;
  auto state = memory();
  state.restore_window(window);
  ASSERT_TRUE(window.resized_to);
  EXPECT_EQ(*window.resized_to, std::make_pair(1000u, 700u));
  ASSERT_TRUE(window.moved_to);
  EXPECT_EQ(window.moved_to->x, -20);
  EXPECT_EQ(window.moved_to->y, -10);
  EXPECT_TRUE(window.maximize_called);
  EXPECT_EQ(state.geometry(), (WindowGeometry{-20, -10, 1000, 700, true}));
}

TEST_F(WindowMemoryTest, UnusableFilesRestoreNothing) {
  const char* files[] = {
      R"({"x":10,"y":10,"width":640,"height":700,"maximized":true})",  // too narrow: ignored entirely
      R"({"x":10,"y":10,"width":900,"height":559,"maximized":true})",
      R"({"x":10,"y":10,"width":900,"maximized":true})",
      "{",
  };
  for (const char* text : files) {
    write_file(text);
    FakeWindow window;
    auto state = memory();
    state.restore_window(window);
    EXPECT_FALSE(window.resized_to) << text;
    EXPECT_FALSE(window.moved_to) << text;
    EXPECT_FALSE(window.maximize_called) << text;
    EXPECT_FALSE(state.geometry()) << text;
  }
  FakeWindow window;
  fs::remove_all(folder_);
  auto state = memory();
  state.restore_window(window);  // no file at all
  EXPECT_FALSE(window.resized_to);
}

TEST_F(WindowMemoryTest, PositionOffEveryMonitorKeepsTheDefaultPlace) {
  write_file(R"({"x":-100,"y":0,"width":900,"height":600,"maximized":false})");
  FakeWindow window;
  auto state = memory();
  state.restore_window(window);
  EXPECT_TRUE(window.resized_to);
  EXPECT_FALSE(window.moved_to);
}

TEST_F(WindowMemoryTest, WaylandRestoresSizeButNeverPosition) {
  write_file(R"({"x":10,"y":10,"width":900,"height":600,"maximized":true})");
  FakeWindow window;
  window.wayland = true;
  auto state = memory();
  state.restore_window(window);
  EXPECT_TRUE(window.resized_to);
  EXPECT_FALSE(window.moved_to);
  EXPECT_TRUE(window.maximize_called);
}

TEST_F(WindowMemoryTest, SavesLogicalSizeAndPhysicalPosition) {
  struct Case {
    double scale;
    PhysicalSize size;
    std::uint32_t width, height;
  };
  const Case cases[] = {
      {1.5, {1920, 1200}, 1280, 800},  // 150 %: size divided, position not
      {1.0, {700, 500}, 800, 560},     // below the minimum: raised
      {2.0, {1601, 1121}, 801, 561},   // halves round away from zero
      {1.0, {800, 560}, 800, 560},
  };
  for (const auto& c : cases) {
    FakeWindow window;
    window.scale = c.scale;
    window.size = c.size;
    window.position = {300, 200};
    auto state = memory();
    state.save_window(window, true);
    EXPECT_EQ(read_file(), window_file_text({300, 200, c.width, c.height, false})) << c.scale;
  }
}

TEST_F(WindowMemoryTest, UnforcedSavesWithinPointEightSecondsAreDropped) {
  FakeWindow window;
  auto state = memory();
  state.save_window(window, false);
  window.size = {1000, 700};
  now_ += 500ms;
  state.save_window(window, false);  // dropped: no trailing save either
  EXPECT_EQ(parse_window_file(read_file())->width, 1280u);
  now_ += 299ms;
  state.save_window(window, false);  // 799 ms after the first save: still dropped
  EXPECT_EQ(parse_window_file(read_file())->width, 1280u);
  now_ += 1ms;
  state.save_window(window, false);  // 800 ms: written
  EXPECT_EQ(parse_window_file(read_file())->width, 1000u);
  window.size = {1100, 700};
  now_ += 10ms;
  state.save_window(window, true);  // a close or focus loss always writes
  EXPECT_EQ(parse_window_file(read_file())->width, 1100u);
}

TEST_F(WindowMemoryTest, MaximizeKeepsTheLastNormalGeometry) {
  FakeWindow window;
  window.position = {40, 30};
  window.size = {1000, 700};
  auto state = memory();
  state.save_window(window, true);
  window.maximized = true;
  window.size = {1920, 1080};
  window.position = {0, 0};
  state.save_window(window, true);
  EXPECT_EQ(read_file(), window_file_text({40, 30, 1000, 700, true}));

  // The next start restores the normal geometry, then maximizes.
  FakeWindow next;
  auto restarted = memory();
  restarted.restore_window(next);
  EXPECT_EQ(*next.resized_to, std::make_pair(1000u, 700u));
  EXPECT_EQ(next.moved_to->x, 40);
  EXPECT_TRUE(next.maximize_called);

  // Closed again without ever un-maximizing: written back unchanged.
  next.maximized = true;
  next.size = {1920, 1080};
  restarted.save_window(next, true);
  EXPECT_EQ(read_file(), window_file_text({40, 30, 1000, 700, true}));
}

TEST_F(WindowMemoryTest, MaximizedWithNothingRememberedIsNotSaved) {
  FakeWindow window;
  window.maximized = true;
  auto state = memory();
  state.save_window(window, true);
  EXPECT_FALSE(fs::exists(file_));
  EXPECT_FALSE(state.geometry());
}

TEST_F(WindowMemoryTest, FailuresAreSilent) {
  FakeWindow window;
  window.queries_fail = true;
  auto state = memory();
  state.save_window(window, true);
  EXPECT_FALSE(fs::exists(file_));

  // A file where the folder should be: the write is skipped, the geometry still kept.
  fs::create_directories(folder_);
  std::ofstream(folder_ / "GlimbyStudio") << "in the way";
  FakeWindow ok;
  state.save_window(ok, true);
  EXPECT_TRUE(state.geometry());

  // No known folder: nothing read or written.
  WindowMemory nowhere(std::nullopt, [this] { return now_; });
  nowhere.restore_window(ok);
  nowhere.save_window(ok, true);
  EXPECT_FALSE(ok.resized_to);
}

TEST_F(WindowMemoryTest, WaylandSaveKeepsTheLastKnownPosition) {
  write_file(R"({"x":10,"y":20,"width":900,"height":600,"maximized":false})");
  FakeWindow window;
  window.wayland = true;
  auto state = memory();
  state.restore_window(window);
  window.size = {1000, 650};
  state.save_window(window, true);
  EXPECT_EQ(read_file(), window_file_text({10, 20, 1000, 650, false}));
}

}  // namespace
}  // namespace glimby::app
