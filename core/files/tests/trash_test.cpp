// delete_project_file moves files and folders to the desktop Trash, where a file manager
// can restore them: the home trash, or the trash of the file system that holds them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "files/project_files.h"
#include "files/tests/small_disk.h"
#include "files/tests/unprivileged.h"
#include "toolchain/tests/stand_in.h"
#include "files/tests/test_needs.h"

namespace fs = std::filesystem;
using namespace glimby::files;
using glimby::testing::read_file;
using glimby::testing::TempFolder;
using glimby::testing::write_file;

namespace {

// Each test works inside root_, and XDG_DATA_HOME points at its data folder, so the home trash
// these tests see is root_/data/Trash and not the one of whoever runs them. As a member, root_ is
// built before SetUp reads it.
class TrashTest : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1); }
  void TearDown() override { ::unsetenv("XDG_DATA_HOME"); }

  // The info file's Path= line, after checking its form.
  static std::string recorded_path(const fs::path& info) {
    const std::string text = read_file(info);
    std::smatch match;
    // A dot in this pattern does not match a newline, so the captured path stays on one line, and
    // regex_match must consume the whole text: an extra key or a missing final newline fails.
    const std::regex form(R"(\[Trash Info\]\nPath=(.*)\nDeletionDate=\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\n)");
    // Returning the text instead of a bare failure puts the file's real content into the caller's
    // EXPECT_EQ message.
    if (!std::regex_match(text, match, form)) return "(not a trash info file: " + text + ")";
    return match[1];
  }

  TempFolder root_{"trash"};
};

TEST_F(TrashTest, FilesAndFoldersGoToTheHomeTrashWithWhereTheyCameFrom) {
  const fs::path trash = root_ / "data" / "Trash";
  write_file(root_ / "game" / "src" / "main.cbs", "PRINT 1\n");
  // Same file name as the one in src, so the second delete meets a name already taken in the
  // trash.
  write_file(root_ / "game" / "old" / "main.cbs", "PRINT 0\n");
  write_file(root_ / "game" / "sprites" / "hero.c64sprite.json", "{}");
  write_file(root_ / "game" / "caf\xC3\xA9 notes.txt", "x");

  // The order matters: the first main.cbs keeps its name, and the second gets a number before its
  // extension, main.2.cbs.
  EXPECT_EQ(delete_project_file((root_ / "game/src/main.cbs").string()).value(), (trash / "files/main.cbs").string());
  EXPECT_EQ(delete_project_file((root_ / "game/old/main.cbs").string()).value(), (trash / "files/main.2.cbs").string());
  EXPECT_EQ(delete_project_file((root_ / "game/sprites").string()).value(), (trash / "files/sprites").string());
  EXPECT_EQ(delete_project_file((root_ / "game/caf\xC3\xA9 notes.txt").string()).value(),
            (trash / "files/caf\xC3\xA9 notes.txt").string());

  EXPECT_FALSE(fs::exists(root_ / "game/src/main.cbs"));
  EXPECT_FALSE(fs::exists(root_ / "game/sprites"));
  EXPECT_EQ(read_file(trash / "files/main.cbs"), "PRINT 1\n");
  EXPECT_EQ(read_file(trash / "files/main.2.cbs"), "PRINT 0\n");
  EXPECT_EQ(read_file(trash / "files/sprites/hero.c64sprite.json"), "{}");
  EXPECT_EQ(recorded_path(trash / "info/main.cbs.trashinfo"), (root_ / "game/src/main.cbs").string());
  EXPECT_EQ(recorded_path(trash / "info/main.2.cbs.trashinfo"), (root_ / "game/old/main.cbs").string());
  EXPECT_EQ(recorded_path(trash / "info/sprites.trashinfo"), (root_ / "game/sprites").string());
  // The trashed file keeps its raw bytes as its name, but the recorded path is percent-encoded:
  // the bytes C3 A9 become %C3%A9 and the space %20, while the slashes stay.
  EXPECT_EQ(recorded_path(trash / "info/caf\xC3\xA9 notes.txt.trashinfo"), (root_ / "game/caf%C3%A9%20notes.txt").string());

  EXPECT_EQ(delete_project_file((root_ / "game/none.cbs").string()).error(),
            (root_ / "game/none.cbs").string() + ": No such file or directory");
}

// Another file system: its own trash at its top, holding paths relative to that top; the
// administrator's sticky .Trash with a folder per user comes first.
TEST_F(TrashTest, AnotherFileSystemKeepsItsOwnTrash) {
  const fs::path disk = root_ / "disk";
  std::string why;
  // Has to come before the files are written, since a mount over the folder would hide what was
  // already in it.
  GLIMBY_NEEDS(glimby::testing::mount_small_disk(disk, "1m", why), why);
  const std::string uid = std::to_string(::getuid());
  write_file(disk / "game" / "main.cbs", "PRINT 1\n");
  write_file(disk / "game" / "tune.sid", "PSID");

  // The disk has no .Trash yet, so the per-user folder at its top is expected.
  EXPECT_EQ(delete_project_file((disk / "game/main.cbs").string()).value(),
            (disk / (".Trash-" + uid) / "files/main.cbs").string());
  EXPECT_EQ(recorded_path(disk / (".Trash-" + uid) / "info/main.cbs.trashinfo"), "game/main.cbs");
  // The mask drops bits beyond the nine permission bits, leaving 0700: group and others get no
  // access.
  EXPECT_EQ((fs::status(disk / (".Trash-" + uid)).permissions() & fs::perms::all), fs::perms::owner_all);

  fs::create_directory(disk / ".Trash");
  // Set separately because create_directory's mode is subject to the umask; this gives exactly
  // 01777.
  fs::permissions(disk / ".Trash", fs::perms::all | fs::perms::sticky_bit);
  // The .Trash-uid folder from the first delete still exists, so this also shows that .Trash wins
  // over it.
  EXPECT_EQ(delete_project_file((disk / "game/tune.sid").string()).value(), (disk / ".Trash" / uid / "files/tune.sid").string());
  EXPECT_EQ(recorded_path(disk / ".Trash" / uid / "info/tune.sid.trashinfo"), "game/tune.sid");
  EXPECT_FALSE(fs::exists(disk / "game/tune.sid"));
}

// Where no trash can take the file, nothing is deleted: the user is told why.
TEST_F(TrashTest, RefusesWhenNoTrashCanTakeItAndKeepsTheFile) {
  const fs::path disk = root_ / "disk";
  std::string why;
  GLIMBY_NEEDS(glimby::testing::mount_small_disk(disk, "1m", why), why);
  const auto user = glimby::testing::unprivileged_user();
  GLIMBY_NEEDS(user, "No unprivileged user (\"nobody\") to run the delete as");
  // The disk's top is root's; the user may write only the project folder on it.
  fs::permissions(root_.path(), fs::perms::all);
  write_file(disk / "game" / "main.cbs", "PRINT 1\n");
  // Removing a file needs write permission on its folder. Granting it here means the refusal comes
  // from the lack of a trash and not from the project folder.
  fs::permissions(disk / "game", fs::perms::all);
  fs::create_directories(root_ / "data");
  // The home trash is writable for the user too, so it cannot be the cause of the refusal.
  fs::permissions(root_ / "data", fs::perms::all);
  const std::string file = (disk / "game/main.cbs").string();
  // The body runs in a forked child, so only the returned string comes back; both outcomes are
  // turned into text, and an unexpected success shows up as "moved to ...".
  const auto answer = glimby::testing::run_unprivileged([&] {
    const auto deleted = delete_project_file(file);
    return deleted ? "moved to " + *deleted : deleted.error();
  });
  // An assertion that stops the test, because the next check dereferences the answer.
  ASSERT_TRUE(answer);
  // The folder named in the message carries the unprivileged user's id, not that of root, who runs
  // the test.
  EXPECT_EQ(*answer, file + " could not be moved to the Trash, so it was not deleted: no trash folder can be made on "
                            "its file system (" + (disk / (".Trash-" + std::to_string(user->first))).string() +
                         ": Permission denied)");
  EXPECT_EQ(read_file(file), "PRINT 1\n");
}

}  // namespace
