// What a save promises besides the new content: it never writes a file the user may not
// write, never loses the old content on a full disk, is never blocked or outlived by its
// temporary files, and keeps the file's extended attributes and access control list.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/project_files.h"
#include "files/tests/small_disk.h"
#include "files/tests/unprivileged.h"
#include "toolchain/tests/stand_in.h"
#include "files/tests/test_needs.h"

namespace fs = std::filesystem;
using namespace glimby::files;
using glimby::testing::read_file;
using glimby::testing::run_unprivileged;
using glimby::testing::names_in;
using glimby::testing::TempFolder;
using glimby::testing::unprivileged_user;
using glimby::testing::write_file;

namespace {

std::string outcome(const std::expected<void, std::string>& saved) { return saved ? "saved" : saved.error(); }

// Hands the file or folder to the user the unprivileged bodies run as.
void give_to_unprivileged_user(const fs::path& path) {
  const auto user = unprivileged_user();
  if (user && ::geteuid() == 0) {
    ASSERT_EQ(::chown(path.c_str(), user->first, user->second), 0);
  }
}

TEST(SavePromises, RefusesAFileTheUserMayNotWrite) {
  GLIMBY_NEEDS(unprivileged_user(), "No unprivileged user (\"nobody\") to run the saves as");
  TempFolder root("save-read-only");
  fs::permissions(root.path(), fs::perms::all);  // the folder takes new files: the rename would work
  struct Case {
    const char* name;
    fs::perms mode;
    const char* expected;
  };
  const Case cases[] = {
      {"locked.cbs", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, "is read-only"},
      {"open.cbs", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read, "saved"},
  };
  for (const Case& c : cases) {
    const fs::path file = root / c.name;
    write_file(file, "old");
    give_to_unprivileged_user(file);
    fs::permissions(file, c.mode);
    const std::string expected = c.expected == std::string("saved") ? "saved" : file.string() + " " + c.expected;
    const auto text = run_unprivileged([&] { return outcome(save_source_file(file.string(), "new")); });
    const auto bytes = run_unprivileged([&] { return outcome(save_binary_file(file.string(), {'n', 'e', 'w'})); });
    EXPECT_EQ(text, expected) << c.name;
    EXPECT_EQ(bytes, expected) << c.name;
    EXPECT_EQ(read_file(file), expected == "saved" ? "new" : "old") << c.name;
    EXPECT_EQ(fs::status(file).permissions(), c.mode) << c.name;
  }
}

// Writes zeros until the file system is full.
void fill_disk(const fs::path& filler) {
  std::ofstream out(filler, std::ios::binary);
  const std::string block(4096, '\0');
  while (out.write(block.data(), block.size()) && out.flush()) {
  }
}

// The save that cannot go through a new file (the folder takes none: it is root's,
// the file is the user's) rewrites the file in place. On a full disk a longer text must
// fail before the old one is touched; a shorter one needs no new space and goes in.
TEST(SavePromises, InPlaceSaveOnAFullDiskKeepsTheOldContent) {
  TempFolder root("save-full-disk");
  const fs::path disk = root / "disk";
  std::string why;
  GLIMBY_NEEDS(glimby::testing::mount_small_disk(disk, "128k", why), why);
  GLIMBY_NEEDS(unprivileged_user(), "No unprivileged user (\"nobody\") to run the save as");
  fs::permissions(root.path(), fs::perms::all);
  const fs::path file = disk / "main.cbs";
  const std::string old_text(8000, 'o');
  write_file(file, old_text);
  give_to_unprivileged_user(file);
  fill_disk(disk / "filler");

  const auto longer = run_unprivileged([&] { return outcome(save_source_file(file.string(), std::string(20000, 'n'))); });
  EXPECT_EQ(longer, "No space left on device");
  const std::string after = read_file(file);
  EXPECT_EQ(after.size(), old_text.size());
  EXPECT_TRUE(after == old_text) << "the old text was overwritten";

  const auto shorter = run_unprivileged([&] { return outcome(save_source_file(file.string(), "PRINT 1\n")); });
  EXPECT_EQ(shorter, "saved");
  EXPECT_EQ(read_file(file), "PRINT 1\n");
  EXPECT_EQ(names_in(disk), (std::vector<std::string>{"filler", "main.cbs"}));
}

// A save killed while it writes (here by the file size limit's signal) leaves no
// temporary file behind.
TEST(SavePromises, ASaveKilledMidwayLeavesNothing) {
  TempFolder root("save-killed");
  const fs::path file = root / "song.bin";
  write_file(file, "old");
  const pid_t child = ::fork();
  if (child == 0) {
    rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    ::signal(SIGXFSZ, SIG_DFL);
    rlimit limit{1 << 20, 1 << 20};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    (void)save_binary_file(file.string(), std::vector<std::uint8_t>(4 << 20, 7));
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
  EXPECT_EQ(read_file(file), "old");
  EXPECT_EQ(names_in(root.path()), std::vector<std::string>{"song.bin"});
}

// Leftovers never block a save: those named like this process's next temporary files
// are passed over, and a save sweeps the leftovers of processes that have ended, or
// whose id a later process now has (this one included), sparing those of a running one.
TEST(SavePromises, LeftoversNeverBlockASaveAndEndedOnesAreSwept) {
  TempFolder root("save-leftovers");
  const fs::path file = root / "main.cbs";
  write_file(file, "old");
  const std::string prefix = ".glimbystudio-save-";
  const auto leftover = [&](long pid, int n) { return root / (prefix + std::to_string(pid) + "-" + std::to_string(n)); };
  const auto written_long_ago = [](const fs::path& path) {
    const timespec times[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
  };

  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ::waitpid(ended, nullptr, 0);
  const pid_t running = ::fork();  // runs through the test; started before its leftovers
  if (running == 0) {
    ::pause();
    ::_exit(0);
  }
  ::usleep(10000);
  write_file(leftover(ended, 1), std::string(100000, 'x'));
  write_file(leftover(running, 1), "in progress");
  write_file(leftover(running, 2), "from an earlier process with the same id");
  ASSERT_TRUE(written_long_ago(leftover(running, 2)));

  int status = 0;
  const pid_t saver = ::fork();
  if (saver == 0) {
    // Its own next names are taken: three as if by saves of its own under way, and
    // hundreds by an earlier process that had its id.
    for (int n = 1; n <= 400; ++n) {
      write_file(leftover(::getpid(), n), "");
      if (n > 3 && !written_long_ago(leftover(::getpid(), n))) ::_exit(2);
    }
    ::_exit(save_source_file(file.string(), "new") ? 0 : 1);
  }
  ::waitpid(saver, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(read_file(file), "new");

  // The saver has ended; this save sweeps its leftovers, and those of the ended process
  // and the earlier one with the running process's id.
  ASSERT_TRUE(save_source_file(file.string(), "newer"));
  const auto names = names_in(root.path());
  ::kill(running, SIGKILL);
  ::waitpid(running, nullptr, 0);
  EXPECT_EQ(names, (std::vector<std::string>{leftover(running, 1).filename().string(), "main.cbs"}));
}

// A POSIX access ACL as the kernel stores it in system.posix_acl_access.
std::string access_acl(uid_t extra_user) {
  struct Entry {
    std::uint16_t tag, perm;
    std::uint32_t id;
  };
  constexpr std::uint32_t undefined = 0xFFFFFFFF;
  const Entry entries[] = {{0x01, 6, undefined}, {0x02, 6, extra_user}, {0x04, 4, undefined},
                           {0x10, 6, undefined}, {0x20, 4, undefined}};
  std::string blob(4, '\0');
  const std::uint32_t version = 2;
  std::memcpy(blob.data(), &version, 4);
  for (const Entry& entry : entries) blob.append(reinterpret_cast<const char*>(&entry), sizeof entry);
  return blob;
}

std::string attribute(const fs::path& path, const char* name) {
  char value[1024];
  const ssize_t size = ::getxattr(path.c_str(), name, value, sizeof value);
  return size < 0 ? std::string("(none: ") + std::strerror(errno) + ")" : std::string(value, size);
}

TEST(SavePromises, KeepsExtendedAttributesAndTheAccessList) {
  TempFolder root("save-attributes");
  const fs::path file = root / "sprites.c64sprite.json";
  const fs::path plain = root / "plain.cbs";
  write_file(file, "old");
  write_file(plain, "old");
  const std::string origin = "https://example.org/sprites";
  GLIMBY_NEEDS(::setxattr(file.c_str(), "user.xdg.origin.url", origin.data(), origin.size(), 0) == 0,
               std::string("The test folder's file system keeps no extended attributes: ") + std::strerror(errno));
  const std::string acl = access_acl(12345);
  GLIMBY_NEEDS(::setxattr(file.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0,
               std::string("The test folder's file system keeps no access lists: ") + std::strerror(errno));
  // New files in the folder inherit a default ACL: a file that had none must not gain one.
  std::string default_acl = access_acl(54321);
  ASSERT_EQ(::setxattr(root.path().c_str(), "system.posix_acl_default", default_acl.data(), default_acl.size(), 0), 0);
  const std::string acl_before = attribute(file, "system.posix_acl_access");
  const auto mode_before = fs::status(file).permissions();
  const auto plain_mode = fs::status(plain).permissions();
  struct stat before {};
  ::stat(file.c_str(), &before);

  ASSERT_TRUE(save_source_file(file.string(), "new"));
  ASSERT_TRUE(save_source_file(plain.string(), "new"));
  struct stat after {};
  ::stat(file.c_str(), &after);
  EXPECT_NE(before.st_ino, after.st_ino) << "the save went through a new file";
  EXPECT_EQ(read_file(file), "new");
  EXPECT_EQ(attribute(file, "user.xdg.origin.url"), origin);
  EXPECT_EQ(attribute(file, "system.posix_acl_access"), acl_before);
  EXPECT_EQ(fs::status(file).permissions(), mode_before);
  EXPECT_EQ(attribute(plain, "system.posix_acl_access"), "(none: No data available)");
  EXPECT_EQ(fs::status(plain).permissions(), plain_mode);
}

}  // namespace
