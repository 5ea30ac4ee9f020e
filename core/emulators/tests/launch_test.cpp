/*
 * Exercises launching, supervising and stopping emulators with real child processes. A test fills
 * its own TempFolder with small fake emulators and artifacts, calls run_artifact with a local
 * EmulatorProcess that carries the running child from one call to the next, and then checks the
 * note or error, the recorded arguments and the process table. The search and explanation helpers
 * are also tested directly, without a launch. Tests that leave an emulator running stop it before
 * they end. Process states come from /proc, and the zombie count spans the whole test process, so
 * a child leaked by one test can fail a later one.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

#include "emulators/emulator_scan.h"
#include "emulators/launch.h"
#include "emulators/mame_integration.h"
#include "test_support.h"

namespace glimby::emulators {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::TempFolder;

// A short watch keeps the supervision tests quick; the real watch is tested on its own.
const Supervision quick{std::chrono::milliseconds(150), std::chrono::milliseconds(40), std::chrono::milliseconds(1000)};
// Where a test needs the emulator to exit inside the watch, a long one keeps a loaded
// machine from turning a slow exit into a start; the watch ends at the exit anyway.
const Supervision patient{std::chrono::milliseconds(5000), std::chrono::milliseconds(40),
                          std::chrono::milliseconds(1000)};

// emulator plays the user's explicit choice and folders the search roots. mame_roms_path stays
// unset, so MAME runs here use no configured ROM folder.
RunRequest request(const std::string& target, const fs::path& artifact, const std::optional<fs::path>& emulator,
                   std::vector<std::string> folders = {}) {
  RunRequest r;
  r.target = target;
  r.artifact_path = artifact.string();
  if (emulator) r.emulator_path = emulator->string();
  r.emulator_paths = std::move(folders);
  return r;
}

// State letter of a process from /proc ('Z' for a zombie), or 0 when it is gone.
char process_state(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  // A process that is gone has no stat file, so the read fails and the answer is 0. A zombie still
  // has one.
  if (!std::getline(stat, text)) return 0;
  // The name stands in parentheses and may itself contain spaces or a closing parenthesis, so the
  // last one is taken. In "12 (a b) S 1" the state is two characters after it.
  auto close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() ? text[close + 2] : 0;
}

// Children of this process that have exited and were never reaped.
int zombie_children() {
  int zombies = 0;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string text;
    // Entries that are not processes, and processes that end during the walk, give no line and are
    // skipped.
    if (!std::getline(stat, text)) continue;
    auto close = text.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    long parent = 0;
    // The first two fields after the name are the state and the parent's process id.
    std::istringstream rest(text.substr(close + 2));
    rest >> state >> parent;
    // Zombies of other parents do not count, so unrelated processes on the machine cannot disturb
    // the result.
    if (parent == ::getpid() && state == 'Z') ++zombies;
  }
  return zombies;
}

// Goes through the refusals in the order they take effect: unknown target, no emulator, then an
// unusable artifact.
TEST(RunArtifact, RefusalsBeforeAnythingStarts) {
  TempFolder folder("refusals");
  EmulatorProcess state;
  // missing.exe does not exist either, yet the error is about the target, so the target is judged
  // first.
  auto dos = run_artifact(state, request("dos", folder / "missing.exe", std::nullopt), quick);
  ASSERT_FALSE(dos);
  EXPECT_EQ(dos.error(),
            "No emulator adapter is available for target dos yet. Choose an emulator folder or add an adapter for this "
            "target.");

  // game.nes was not written, so a missing emulator is reported ahead of a missing artifact. The
  // message keeps the target as the caller spelled it, capitals and .pal included.
  auto none = run_artifact(state, request("NES.pal", folder / "game.nes", std::nullopt, {folder.path().string()}), quick);
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error(),
            "No emulator was found for NES.pal. Choose an emulators folder containing mesen or fceux or nestopia or "
            "tetanes, or ares, or EmuHawk in Toolchain settings.");
  // Only the list of names is compared. The closing " in" shows that nothing follows microM8 in
  // the list.
  auto apple = run_artifact(state, request("apple2", folder / "g.dsk", std::nullopt, {folder.path().string()}), quick);
  ASSERT_FALSE(apple);
  EXPECT_NE(apple.error().find("containing linapple or applewin or microM8 in"), std::string::npos);

  fs::path fceux = testing::running_stand_in(folder / "fceux");
  auto missing = run_artifact(state, request("nes", folder / "gone.nes", fceux), quick);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "Runnable artifact does not exist: " + (folder / "gone.nes").string());
  // A folder carrying the artifact's name must be refused too; existing is not enough.
  fs::create_directories(folder / "folder.nes");
  EXPECT_FALSE(run_artifact(state, request("nes", folder / "folder.nes", fceux), quick));
  EXPECT_FALSE(fs::exists(fceux.string() + ".args"));  // nothing was started
  EXPECT_FALSE(state.child);
}

// Covers who wins between the user's choice, the order of catalogue rows and the order of search
// roots.
TEST(ResolveEmulator, ChoiceRowsAndRoots) {
  TempFolder folder("resolve");
  testing::write_text(folder / "one" / "EmuHawk.exe", "");
  testing::write_text(folder / "two" / "ares", "");
  testing::write_text(folder / "vice" / "x64sc", "");
  testing::write_text(folder / "mame" / "a" / "b" / "c" / "mame64", "");
  // This mame lies five folders below deep/mame, one more than the search goes down, so the coco
  // lookup further on must miss it.
  testing::write_text(folder / "deep" / "mame" / "a" / "b" / "c" / "d" / "e" / "mame", "");

  // Earlier rows win over earlier roots: ares (row 33) before EmuHawk (row 41).
  auto snes = resolve_emulator(catalogue_entries_for("snes"), std::nullopt,
                               {(folder / "one").string(), (folder / "two").string()});
  // one comes first among the roots and holds EmuHawk, so a search going root by root would have
  // answered that instead.
  ASSERT_TRUE(snes);
  EXPECT_EQ(snes->path, folder / "two" / "ares");
  EXPECT_EQ(snes->adapter, EmulatorAdapter::Ares);

  // Another family's emulator as the choice is ignored and the search runs.
  auto nes = resolve_emulator(catalogue_entries_for("nes"), (folder / "vice" / "x64sc").string(),
                              {(folder / "one").string()});
  ASSERT_TRUE(nes);
  EXPECT_EQ(nes->path, folder / "one" / "EmuHawk.exe");
  EXPECT_EQ(nes->adapter, EmulatorAdapter::BizHawk);

  // A chosen folder named mame is searched four levels down.
  auto coco = resolve_emulator(catalogue_entries_for("coco"), "  " + (folder / "mame").string() + " ", {});
  // The blanks around the choice must be trimmed, and with no search roots the hit can come only
  // from the chosen folder.
  ASSERT_TRUE(coco);
  EXPECT_EQ(coco->path, folder / "mame" / "a" / "b" / "c" / "mame64");
  EXPECT_EQ(coco->adapter, EmulatorAdapter::Mame);
  // The choice is too deep and the only root holds a Commodore emulator, so both the choice and
  // the search come up empty.
  EXPECT_FALSE(resolve_emulator(catalogue_entries_for("coco"), (folder / "deep" / "mame").string(),
                                {(folder / "vice").string()}));

  // The chosen file itself, with the adapter of the first row it answers to.
  auto c64 = resolve_emulator(catalogue_entries_for("c64"), (folder / "vice" / "x64sc").string(), {});
  // No roots are given, so the file is accepted on the strength of its own name.
  ASSERT_TRUE(c64);
  EXPECT_EQ(c64->adapter, EmulatorAdapter::Vice);
}

// Fixes the order of the search: likely places, then files of a folder, then its subfolders by
// name. Each step adds or removes a file so that a single rule decides the answer.
TEST(FindExecutable, LikelyPlacesThenSortedWalk) {
  using namespace std::string_view_literals;
  TempFolder folder("find");
  const std::array names{"fceux"sv, "nestopia"sv};
  testing::write_text(folder / "a" / "zz" / "fceux", "");
  testing::write_text(folder / "a" / "bin" / "nestopia", "");
  // fceux comes first in names and still loses, so the place outranks the order of names.
  EXPECT_EQ(find_executable(folder / "a", names), folder / "a" / "bin" / "nestopia");  // the bin rule first
  testing::write_text(folder / "b" / "y" / "fceux", "");
  testing::write_text(folder / "b" / "x" / "nestopia.exe", "");
  testing::write_text(folder / "b" / "Nestopia", "");
  // The capital N shows that names are compared without regard to case.
  EXPECT_EQ(find_executable(folder / "b", names), folder / "b" / "Nestopia");  // files before folders
  fs::remove(folder / "b" / "Nestopia");
  // x is visited before y although y holds the name listed first. The .exe ending is accepted for
  // a plain name.
  EXPECT_EQ(find_executable(folder / "b", names), folder / "b" / "x" / "nestopia.exe");  // folders by name
  fs::create_directories(folder / "c");
  fs::create_directory_symlink(folder / "b", folder / "c" / "link");
  EXPECT_EQ(find_executable(folder / "c", names), std::nullopt);  // links to folders are not followed
  // The path may be the executable itself rather than a folder.
  EXPECT_EQ(find_executable(folder / "b" / "y" / "fceux", names), folder / "b" / "y" / "fceux");
  // subspan(1) leaves only nestopia, so the same file no longer answers.
  EXPECT_EQ(find_executable(folder / "b" / "y" / "fceux", std::span(names).subspan(1)), std::nullopt);
  // A folder that does not exist is simply no hit, not an error.
  EXPECT_EQ(find_executable(folder / "nowhere", names), std::nullopt);
}

// Feeds fixed exit codes and streams to explain_early_exit, with no process involved. VICE's
// search path is split at colons outside double quotes and its first folder is named, so
// '"/a:b":/c' gives /a:b. The same failure words from a Direct adapter get the general text. Of
// eight output lines the last six are kept, and streams holding only blanks add no report at all.
TEST(EarlyExit, Explanations) {
  const fs::path x64 = "/opt/vice/bin/x64sc";
  // vice_rom and vice_tail enclose the one part that differs between the VICE cases, the advice on
  // where to put the images.
  const std::string vice_rom =
      "x64sc started but exited immediately (1) because VICE could not load the ROM images for this machine, so no "
      "emulator window appeared. The VICE packages on Linux and BSD are built without them, so they have to be "
      "supplied: ";
  const std::string vice_tail = ", in the folder named after the machine (C64, C128, PLUS4 or VIC20), then run again.";
  // name goes into the failure message. err comes before out, in the order explain_early_exit
  // takes them.
  struct Case {
    const char* name;
    fs::path emulator;
    EmulatorAdapter adapter;
    int code;
    std::string err, out, expected;
  } cases[] = {
      {"vice with its search path", x64, EmulatorAdapter::Vice, 1,
       "VICE system file search path: '/home/u/.local/share/vice/C64:\"/usr/lib/a:b\"/C64'\r\nMachine initialization "
       "failed.\n",
       "",
       vice_rom + "put this machine's ROM images in /home/u/.local/share/vice/C64" + vice_tail +
           "\nIt reported:\nVICE system file search path: '/home/u/.local/share/vice/C64:\"/usr/lib/a:b\"/C64'\n"
           "Machine initialization failed."},
      {"vice, quoted first folder", x64, EmulatorAdapter::Vice, 1,
       "VICE system file search path: '\"/a:b\":/c'\nCouldn't load kernal ROM\n", "",
       vice_rom + "put this machine's ROM images in /a:b" + vice_tail +
           "\nIt reported:\nVICE system file search path: '\"/a:b\":/c'\nCouldn't load kernal ROM"},
      {"vice without a search path", x64, EmulatorAdapter::Vice, 1, "", "Couldn't load ROM file\n",
       vice_rom + "put this machine's ROM images in the folder VICE searches for system files" + vice_tail +
           "\nIt reported:\nCouldn't load ROM file"},
      {"the same words from another emulator", "/usr/games/fceux", EmulatorAdapter::Direct, 0,
       "Machine initialization failed", "",
       "fceux started but exited immediately (0), so no emulator window appeared. Check whether this emulator is "
       "already running - several of them refuse to open a second window and hand the file to the running copy "
       "instead - and check that /usr/games/fceux is the build it is named after with the studio's Run.\nIt "
       "reported:\nMachine initialization failed"},
      {"eight lines, both streams", "/e/stella", EmulatorAdapter::Direct, 1, "e1\ne2\n", "o1\no2\no3\no4\no5\no6\n",
       "stella started but exited immediately (1), so no emulator window appeared. Check whether this emulator is "
       "already running - several of them refuse to open a second window and hand the file to the running copy "
       "instead - and check that /e/stella is the build it is named after with the studio's Run.\nIt "
       "reported:\no1\no2\no3\no4\no5\no6"},
      {"silent", "/e/stella", EmulatorAdapter::Direct, 137, "  \n", "\n",
       "stella started but exited immediately (137), so no emulator window appeared. Check whether this emulator is "
       "already running - several of them refuse to open a second window and hand the file to the running copy "
       "instead - and check that /e/stella is the build it is named after with the studio's Run."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(explain_early_exit(c.emulator, c.adapter, c.code, c.err, c.out), c.expected) << c.name;
}

// Uses patient because the exit has to fall inside the watch; with quick, a slow machine could
// report a successful start.
TEST(RunArtifact, EarlyExitFailsTheRunAndKeepsTheSlotEmpty) {
  TempFolder folder("early");
  testing::write_text(folder / "game.nes", "");
  // Prints eight lines and exits with 1. The error must end with the last six, 3 to 8.
  fs::path fceux = testing::exiting_stand_in(folder / "fceux", "1\n2\n3\n4\n5\n6\n7\n8\n", 1);
  EmulatorProcess state;
  auto run = run_artifact(state, request("nes", folder / "game.nes", fceux), patient);
  ASSERT_FALSE(run);
  EXPECT_TRUE(run.error().starts_with("fceux started but exited immediately (1), so no emulator window appeared."));
  EXPECT_TRUE(run.error().ends_with("\nIt reported:\n3\n4\n5\n6\n7\n8"));
  // A failed start must not leave its dead child in the slot, where a later stop or run would find
  // it.
  EXPECT_FALSE(state.child);
  // The process must also have been reaped by the time run_artifact answers.
  EXPECT_EQ(zombie_children(), 0);

  // A clean exit counts as well.
  fs::path quiet = testing::exiting_stand_in(folder / "q" / "fceux", "", 0);
  // Code 0 with no output is still a failure, since no window stays open.
  auto zero = run_artifact(state, request("nes", folder / "game.nes", quiet), patient);
  ASSERT_FALSE(zero);
  EXPECT_NE(zero.error().find("exited immediately (0)"), std::string::npos);
}

// Takes the VICE explanation through a real process, where the two clues arrive on different
// streams.
TEST(RunArtifact, ViceRomFailureFromAStandIn) {
  TempFolder folder("vice-roms");
  testing::write_text(folder / "game.prg", "");
  // The search path goes to standard output and the failure line to standard error, so the
  // explanation has to look at both.
  fs::path x64sc = testing::write_script(
      folder / "x64sc",
      "echo \"VICE system file search path: '/home/me/.local/share/vice/C64:/usr/share/vice/C64'\"\n"
      "echo 'Machine initialization failed.' >&2\nexit 1\n");
  EmulatorProcess state;
  auto run = run_artifact(state, request("c64", folder / "game.prg", x64sc), patient);
  ASSERT_FALSE(run);
  // The search path lists two folders, and the advice names the first.
  EXPECT_NE(run.error().find("put this machine's ROM images in /home/me/.local/share/vice/C64, in the folder named"),
            std::string::npos);
  EXPECT_TRUE(run.error().ends_with(
      "It reported:\nMachine initialization failed.\n\nVICE system file search path: "
      "'/home/me/.local/share/vice/C64:/usr/share/vice/C64'"))  // standard error first, each stream whole
      << run.error();
}

// Guards against the path being split, expanded or quoted on its way to the emulator.
TEST(RunArtifact, ArtifactPathReachesTheEmulatorUnchanged) {
  TempFolder folder("odd path");
  // A shell would act on the semicolon, quotes, $(x), backticks, tilde and star, and would split
  // at the spaces. An exact match below shows that none of that happened.
  fs::path artifact = folder / "my game; rm -rf ~ 'quoted' \"double\" $(x) `y` *.prg";
  testing::write_text(artifact, "");
  fs::path x128 = testing::running_stand_in(folder / "x128");
  EmulatorProcess state;
  auto run = run_artifact(state, request("c128", artifact, x128), quick);
  ASSERT_TRUE(run) << run.error();
  EXPECT_EQ(*run, std::nullopt);
  ASSERT_TRUE(state.child);
  // The drive options come from the c128 target, and the artifact arrives as one single argument
  // in last place.
  EXPECT_EQ(testing::recorded_arguments(x128),
            (std::vector<std::string>{"-drive8type", "1571", "-autostart", artifact.string()}));
  ASSERT_TRUE(stop_emulator(state, quick));
}

// Each run must end and reap the one before it. A start is watched for 150 ms, so the fifty runs
// take at least 7.5 seconds.
TEST(RunArtifact, FiftyRunsLeaveOneEmulatorAndNoZombies) {
  TempFolder folder("fifty");
  testing::write_text(folder / "game.a26", "");
  fs::path stella = testing::running_stand_in(folder / "stella");
  EmulatorProcess state;
  std::vector<pid_t> started;
  for (int i = 0; i < 50; ++i) {
    // No emulator is chosen, so stella is found through the search root in every round.
    auto run = run_artifact(state, request("atari2600", folder / "game.a26", std::nullopt, {folder.path().string()}),
                            quick);
    ASSERT_TRUE(run) << i << ": " << run.error();
    ASSERT_TRUE(state.child);
    // Kept because the next run replaces state.child and the old process id would be lost.
    started.push_back(state.child->id());
  }
  // Zero means that the process has left /proc. A killed but unreaped emulator would show Z and
  // fail here. The last one is left out because it should still be running.
  for (size_t i = 0; i + 1 < started.size(); ++i) EXPECT_EQ(process_state(started[i]), 0) << "run " << i;
  char last = process_state(started.back());
  EXPECT_TRUE(last != 0 && last != 'Z') << "the last emulator should still run";
  EXPECT_EQ(zombie_children(), 0);

  ASSERT_TRUE(stop_emulator(state, quick));
  EXPECT_FALSE(state.child);
  // The stop has to wait until the process is gone, not merely signal it.
  EXPECT_EQ(process_state(started.back()), 0);
  EXPECT_TRUE(stop_emulator(state, quick));  // nothing left to stop
  EXPECT_EQ(zombie_children(), 0);
}

// Covers the two awkward ends: an emulator that ignores the polite signal, and one that is already
// dead when the stop arrives.
TEST(RunArtifact, StubbornEmulatorsAreKilledAndAStoppedOneIsNoError) {
  TempFolder folder("stubborn");
  testing::write_text(folder / "game.st", "");
  // The trap makes the shell ignore SIGTERM, and the loop keeps it alive, so it ends only when the
  // grace period of 1000 ms runs out and it is killed.
  fs::path hatari = testing::write_script(folder / "hatari", "trap '' TERM\nwhile :; do sleep 0.05; done\n");
  EmulatorProcess state;
  ASSERT_TRUE(run_artifact(state, request("atarist", folder / "game.st", hatari), quick));
  // Taken now, since the second run puts another child in the slot.
  pid_t first = state.child->id();
  // The next run replaces it although it ignores SIGTERM.
  ASSERT_TRUE(run_artifact(state, request("atarist", folder / "game.st", hatari), quick));
  EXPECT_EQ(process_state(first), 0);
  pid_t second = state.child->id();
  ::kill(second, SIGKILL);  // the user closed it; a stop racing the watch is still no error
  // Gives the signal time to take effect. The stop must succeed whether it finds a dead child or a
  // slot that has already been emptied.
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(stop_emulator(state, quick));
  EXPECT_FALSE(state.child);
  EXPECT_EQ(zombie_children(), 0);
}

// The emulator sleeps 0.5 s and the start watch lasts 150 ms, so the run succeeds first and the
// exit is noticed afterwards.
TEST(ExitWatch, AnEmulatorThatEndsByItselfIsReapedAndReported) {
  TempFolder folder("exit-watch");
  testing::write_text(folder / "game.nes", "");
  // Starts, outlives the start watch, then crashes with eight lines on its streams.
  fs::path fceux = testing::write_script(folder / "fceux",
                                         "sleep 0.5\nprintf 'a\\nb\\nc\\nd' >&2\n"
                                         "printf 'e\\nf\\ng\\nh\\n'\nexit 3\n");
  EmulatorProcess state;
  std::mutex reported;
  std::condition_variable heard;
  std::optional<EmulatorExit> exit;
  // Set before the run so that the exit cannot be missed. The test thread is blocked in a wait
  // while the report arrives from another thread, hence the mutex and the condition variable.
  state.on_exit = [&](const EmulatorExit& report) {
    std::lock_guard lock(reported);
    exit = report;
    heard.notify_all();
  };
  ASSERT_TRUE(run_artifact(state, request("nes", folder / "game.nes", fceux), quick));
  // Read while the emulator is still sleeping; after its exit the slot is empty.
  pid_t pid = state.child->id();
  {
    std::unique_lock lock(reported);
    // Five seconds is only the upper limit. The predicate also covers a report that arrived before
    // the wait began.
    ASSERT_TRUE(heard.wait_for(lock, 5s, [&] { return exit.has_value(); }));
  }
  EXPECT_EQ(exit->name, "fceux");
  EXPECT_EQ(exit->code, 3);
  // Standard error gives a to d and standard output e to h. Joined in that order, the last six
  // lines are c to h, and d keeps its own line although it had no newline.
  EXPECT_EQ(exit->output, "c\nd\ne\nf\ng\nh");
  EXPECT_EQ(process_state(pid), 0) << "reaped, not left a zombie";
  // The background watch empties the slot too, so it is read under the state's own mutex.
  std::lock_guard lock(state.mutex);
  EXPECT_FALSE(state.child);
}

// Only an exit nobody asked for should reach on_exit.
TEST(ExitWatch, StoppedOrReplacedEmulatorsAreNotReported) {
  TempFolder folder("exit-quiet");
  testing::write_text(folder / "game.a26", "");
  fs::path stella = testing::running_stand_in(folder / "stella");
  EmulatorProcess state;
  // Atomic because the callback may run on another thread than the test.
  std::atomic<int> reports = 0;
  state.on_exit = [&](const EmulatorExit&) { ++reports; };
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(run_artifact(state, request("atari2600", folder / "game.a26", stella), quick));
    // This run replaces the emulator started just above, and the stop after it ends the
    // replacement, so a round covers both quiet ends.
    ASSERT_TRUE(run_artifact(state, request("atari2600", folder / "game.a26", stella), quick));
    ASSERT_TRUE(stop_emulator(state, quick));
    // Long enough for the watch to see the empty slot and end; the next round starts a new one.
    std::this_thread::sleep_for(300ms);
  }
  // Four emulators were started, two replaced and two stopped, and not one of them may be
  // reported.
  EXPECT_EQ(reports, 0);
  EXPECT_EQ(zombie_children(), 0);
}

// The one test here that uses the default Supervision, through the overload without that argument.
TEST(RunArtifact, RealWatchAnswersAfterItsFullLength) {
  TempFolder folder("watch");
  testing::write_text(folder / "game.xex", "");
  fs::path atari800 = testing::running_stand_in(folder / "atari800");
  EmulatorProcess state;
  auto started = std::chrono::steady_clock::now();
  auto run = run_artifact(state, request("atari5200", folder / "game.xex", atari800));
  auto took = std::chrono::steady_clock::now() - started;
  ASSERT_TRUE(run) << run.error();
  // Only a lower bound is checked: a loaded machine may take longer, but an answer before 1200 ms
  // would mean that the watch was cut short.
  EXPECT_GE(took, 1200ms);
  // The atari5200 target shares this emulator with other Atari machines and selects its own with
  // -5200.
  EXPECT_EQ(testing::recorded_arguments(atari800), (std::vector<std::string>{"-5200", (folder / "game.xex").string()}));
  EXPECT_TRUE(stop_emulator(state));
}

// Checks the sentence shown when an emulator starts but cannot load the artifact by itself, and
// that nothing is said when it can.
TEST(RunArtifact, RunNotes) {
  TempFolder folder("notes");
  testing::write_text(folder / "game.bin", "");
  testing::write_text(folder / "demo.exe", "");
  // Shares its stem with demo.exe, so the Amiga emulators have a disk image to boot and need no
  // note. game.bin has no such neighbour.
  testing::write_text(folder / "demo.adf", "");
  fs::path rvm = testing::running_stand_in(folder / "Retro Virtual Machine 2");
  fs::path fsuae = testing::running_stand_in(folder / "fs-uae");
  fs::path amiberry = testing::running_stand_in(folder / "amiberry");
  const std::string game = (folder / "game.bin").string();
  // An empty note means that the run should succeed in silence.
  struct Case {
    const char* target;
    fs::path emulator;
    fs::path artifact;
    std::optional<std::string> note;
  } cases[] = {
      {"zxspectrum", rvm, folder / "game.bin",
       "Retro Virtual Machine is booting a ZX Spectrum 48K and cannot be given a program on the command line. Drag " +
           game + " onto its window to load the game."},
      {"amstradcpc", rvm, folder / "game.bin",
       "Retro Virtual Machine is booting an Amstrad CPC 6128 and cannot be given a program on the command line. A CPC "
       "build is an AMSDOS binary by default, which it cannot load; build with @OPTION OUTPUT_TYPE disk to get a .dsk "
       "instead, then drag that onto its window."},
      {"amiga.1200", fsuae, folder / "game.bin",
       "FS-UAE cannot load an Amiga executable: it mounts disk images, and a program on its command line would be read "
       "as a configuration file. There is no .adf beside " +
           game + ", so it is booting A1200 instead. Use WinUAE to run the executable, or build an Amiga disk image."},
      {"amiga", fsuae, folder / "demo.exe", std::nullopt},
      {"amiga.4000", amiberry, folder / "game.bin",
       "Amiberry boots media rather than running an Amiga executable, and there is no .adf beside " + game +
           ". It is opening its GUI on A4000 instead. Use WinUAE to run the executable, or build an Amiga disk image."},
      {"amiga", amiberry, folder / "demo.exe", std::nullopt},
  };
  // Shared by all the cases, so each run replaces the emulator of the one before and a single stop
  // at the end is enough.
  EmulatorProcess state;
  for (const auto& c : cases) {
    auto run = run_artifact(state, request(c.target, c.artifact, c.emulator), quick);
    ASSERT_TRUE(run) << c.target << ": " << run.error();
    EXPECT_EQ(*run, c.note) << c.target;
  }
  EXPECT_TRUE(stop_emulator(state, quick));
}

// Runs one tape that can be injected and one that cannot, and compares the command lines and notes
// they lead to.
TEST(RunArtifact, MameRunsInjectOrAskForTheLoadCommand) {
  TempFolder folder("mame-run");
  // Answers -verifyroms with exit code 0 so that the ROM check passes. Otherwise it records its
  // arguments and working folder beside itself, and exec turns the shell into sleep, so the
  // process being supervised is the one that stays alive.
  fs::path mame = testing::write_script(
      folder / "bin" / "mame",
      "case \"$*\" in *-verifyroms*) echo verified; exit 0;; esac\n"
      "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\npwd > \"$0.cwd\"\nexec sleep 30\n");
  // A CODE block at 32768.
  std::vector<unsigned char> tap{19, 0, 0x00, 3};
  for (int i = 0; i < 10; ++i) tap.push_back('x');
  // After the ten-letter name come the length 4, the load address 0x8000, a second parameter and a
  // checksum byte, which completes the 19 bytes announced at the start.
  for (unsigned char b : {0x04, 0x00, 0x00, 0x80, 0x00, 0x80, 0x00}) tap.push_back(b);
  // A block of six bytes: the data flag 0xFF, four bytes of code and a checksum. The checksums can
  // stay 0 because the tape parser does not check them.
  for (unsigned char b : {0x06, 0x00, 0xFF, 0xC9, 0xC9, 0xC9, 0xC9, 0x00}) tap.push_back(b);
  testing::write_bytes(folder / "game.tap", tap);
  // A data block with no CODE header before it, so first_tap_code_block finds nothing and no
  // script is made.
  testing::write_bytes(folder / "basic.tap", {3, 0, 0xFF, 1, 2});

  EmulatorProcess state;
  auto injected = run_artifact(state, request("zxspectrum", folder / "game.tap", mame), quick);
  ASSERT_TRUE(injected) << injected.error();
  EXPECT_EQ(*injected, std::nullopt);
  // The folder name contains the process id, and run_artifact runs in this same process, so both
  // arrive at the same path.
  fs::path script = mame_injection_folder() / "inject.lua";
  // There is no -cass here: the script puts the program into memory, so the tape is not mounted.
  EXPECT_EQ(testing::recorded_arguments(mame),
            (std::vector<std::string>{"spectrum", "-autoboot_script", script.string(), "-window", "-skip_gameinfo"}));
  // MAME is started from its own folder, not from that of the test.
  EXPECT_EQ(testing::read_text(mame.string() + ".cwd"), (folder / "bin").string() + "\n");
  // The code ends at 32772, and the next multiple of 256 is 33024.
  EXPECT_NE(testing::read_text(script).find("local trampoline  = 33024\n"), std::string::npos);

  auto typed = run_artifact(state, request("zxspectrum", folder / "basic.tap", mame), quick);
  ASSERT_TRUE(typed) << typed.error();
  EXPECT_EQ(*typed, "MAME has " + (folder / "basic.tap").string() +
                        " mounted, but it cannot load it for you: this machine has no keyboard MAME can type into, "
                        "and MAME leaves the media stopped. Press Play and type LOAD \"\" in MAME's window to load "
                        "the game.");
  // The fake MAME rewrites its record at each start, so these are the arguments of the second run,
  // with the tape mounted through -cass and no script.
  EXPECT_EQ(testing::recorded_arguments(mame),
            (std::vector<std::string>{"spectrum", "-cass", (folder / "basic.tap").string(), "-window",
                                      "-skip_gameinfo"}));
  EXPECT_TRUE(stop_emulator(state, quick));
}

}  // namespace
}  // namespace glimby::emulators
