// Debian's real emulators, under an X server of the test's own when none is given.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "emulators/launch.h"
#include "platform/child_process.h"
#include "test_support.h"

namespace glimby::emulators {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::TempFolder;

// Starts Xvfb on a free display (it picks one and reports it through -displayfd) when
// DISPLAY is unset, and stops it when the tests end. Its output goes to a private log,
// never to the test runner's streams.
class XServer : public ::testing::Environment {
 public:
  static bool ensure() {
    const char* display = std::getenv("DISPLAY");
    if (display && *display) return true;
    if (!fs::exists("/usr/bin/Xvfb")) return false;
    auto server = platform::ChildProcess::start("/usr/bin/Xvfb",
                                                {"-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten", "tcp"});
    if (!server) return false;
    for (int i = 0; i < 300; ++i) {
      std::string out = server->standard_output();
      if (out.find('\n') != std::string::npos) {
        ::setenv("DISPLAY", (":" + out.substr(0, out.find('\n'))).c_str(), 1);
        running() = std::move(*server);
        return true;
      }
      if (server->try_wait().value_or(std::nullopt)) return false;
      std::this_thread::sleep_for(20ms);
    }
    (void)server->terminate();
    return false;
  }
  void TearDown() override {
    if (running()) {
      (void)running()->terminate();
      running().reset();
      ::unsetenv("DISPLAY");
    }
  }

 private:
  static std::optional<platform::ChildProcess>& running() {
    static std::optional<platform::ChildProcess> server;
    return server;
  }
};

[[maybe_unused]] auto* const x_server = ::testing::AddGlobalTestEnvironment(new XServer);

// A fresh HOME, so the emulators' settings and MAME's rompath come from nowhere, and no
// sound device.
class RealEmulator : public ::testing::Test {
 protected:
  void SetUp() override {
    home_.emplace("home");
    if (const char* home = std::getenv("HOME")) saved_home_ = home;
    ::setenv("HOME", home_->path().c_str(), 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void TearDown() override {
    if (saved_home_) ::setenv("HOME", saved_home_->c_str(), 1);
  }
  std::optional<TempFolder> home_;
  std::optional<std::string> saved_home_;
};

RunRequest request(const std::string& target, const fs::path& artifact, const fs::path& emulator) {
  RunRequest r;
  r.target = target;
  r.artifact_path = artifact.string();
  r.emulator_path = emulator.string();
  return r;
}

bool alive(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return false;
  auto close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

void runs_and_stops(const RunRequest& run_request) {
  EmulatorProcess state;
  auto run = run_artifact(state, run_request);
  ASSERT_TRUE(run) << run.error();
  EXPECT_EQ(*run, std::nullopt);
  ASSERT_TRUE(state.child);
  pid_t pid = state.child->id();
  EXPECT_TRUE(alive(pid));
  ASSERT_TRUE(stop_emulator(state));
  EXPECT_FALSE(state.child);
  EXPECT_FALSE(alive(pid));
}

TEST_F(RealEmulator, StellaRunsATinyCartridge) {
  const fs::path stella = "/usr/games/stella";
  const fs::path installed = fs::exists(stella) ? stella : fs::path("/usr/bin/stella");
  if (!fs::exists(installed)) FAIL() << "stella is not installed (Debian package stella; make test installs it)";
  ASSERT_TRUE(XServer::ensure());
  TempFolder folder("stella");
  // 4K cartridge: SEI, CLD, then a jump to itself; every vector points at the start.
  std::vector<unsigned char> rom(4096, 0xEA);
  const unsigned char code[] = {0x78, 0xD8, 0x4C, 0x02, 0xF0};
  std::copy(std::begin(code), std::end(code), rom.begin());
  for (size_t vector : {0xFFAu, 0xFFCu, 0xFFEu}) {
    rom[vector] = 0x00;
    rom[vector + 1] = 0xF0;
  }
  testing::write_bytes(folder / "tiny.a26", rom);
  runs_and_stops(request("atari2600", folder / "tiny.a26", installed));
}

TEST_F(RealEmulator, FceuxRunsATinyINesFile) {
  const fs::path fceux = "/usr/games/fceux";
  if (!fs::exists(fceux)) FAIL() << "fceux is not installed (Debian package fceux; make test installs it)";
  ASSERT_TRUE(XServer::ensure());
  TempFolder folder("fceux");
  // iNES: one 16K PRG bank (SEI, CLD, jump to itself; vectors at $C000) and one 8K CHR bank.
  std::vector<unsigned char> rom{'N', 'E', 'S', 0x1A, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  std::vector<unsigned char> prg(16384, 0xEA);
  const unsigned char code[] = {0x78, 0xD8, 0x4C, 0x02, 0xC0};
  std::copy(std::begin(code), std::end(code), prg.begin());
  for (size_t vector : {0x3FFAu, 0x3FFCu, 0x3FFEu}) {
    prg[vector] = 0x00;
    prg[vector + 1] = 0xC0;
  }
  rom.insert(rom.end(), prg.begin(), prg.end());
  rom.insert(rom.end(), 8192, 0);
  testing::write_bytes(folder / "tiny.nes", rom);
  runs_and_stops(request("nes", folder / "tiny.nes", fceux));
}

TEST_F(RealEmulator, MameWithoutRomSetsSaysSoBeforeStarting) {
  const fs::path mame = "/usr/games/mame";
  if (!fs::exists(mame)) FAIL() << "mame is not installed (Debian package mame; make test installs it)";
  TempFolder folder("mame");
  testing::write_bytes(folder / "game.tap", {3, 0, 0xFF, 1, 2});
  EmulatorProcess state;
  auto run = run_artifact(state, request("zxspectrum.128", folder / "game.tap", mame));
  ASSERT_FALSE(run);
  EXPECT_EQ(run.error(),
            "MAME cannot find a spectrum ROM set anywhere it looks, so it would exit without opening a window. Set the "
            "MAME ROM folder in Toolchain settings, or point MAME's own rompath at the ROMs.");
  EXPECT_FALSE(state.child);

  // With an empty ROM folder configured, the hint names the first ROM MAME lists.
  fs::create_directories(folder / "roms");
  RunRequest with_folder = request("zxspectrum", folder / "game.tap", mame);
  with_folder.mame_roms_path = (folder / "roms").string();
  auto no_set = run_artifact(state, with_folder);
  ASSERT_FALSE(no_set);
  EXPECT_EQ(no_set.error(), "MAME has no spectrum ROM set, so it would exit without opening a window. Put one in " +
                                (folder / "roms").string() +
                                " as spectrum.zip. The first ROM MAME lists for this machine is spectrum.rom; the rest "
                                "of `mame spectrum -listroms` are alternative ROMs for other variants of the same "
                                "machine, which are not needed and are chosen with -bios.");
}

}  // namespace
}  // namespace glimby::emulators
