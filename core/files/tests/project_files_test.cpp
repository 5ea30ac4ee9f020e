/*
 * Runs the project file commands (listing, reading, saving, renaming, copying, deleting,
 * searching) against a real folder tree and compares exact results and error texts. The fixture
 * gives each test an empty folder and a Trash of its own, and its helpers prepare and inspect the
 * disk with plain streams, independent of the commands under test. Checks that depend on
 * permissions run through an unprivileged helper, since root would get past them. Several tests
 * compare the whole tree or the list of names afterwards, to show that a refused command left
 * nothing behind.
 */
#include "files/project_files.h"
#include "files/project_search.h"
#include "files/tests/unprivileged.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace glimby::files;

namespace {

// The three UTF-8 bytes of U+FFFD, the replacement character that listings show for bytes that are
// not valid UTF-8.
const std::string fffd = "\xEF\xBF\xBD";

class ProjectFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time apart. Tests within one
    // process share the name, so whatever an earlier run left is removed first.
    root_ = fs::temp_directory_path() / ("glimby-files-test-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    fs::permissions(root_, fs::perms::all);  // reachable by the unprivileged child below
    // Deletes go to the Trash: this test's own, never the user's.
    trash_home_ = root_.string() + "-data";
    ::setenv("XDG_DATA_HOME", trash_home_.c_str(), 1);
  }
  void TearDown() override {
    // Undo the permission cuts of the tests so the folder can be removed.
    for (auto it = fs::recursive_directory_iterator(root_, fs::directory_options::skip_permission_denied);
         it != fs::recursive_directory_iterator(); ++it) {
      std::error_code ignored;
      // The loop body runs before the iterator steps into the folder, so a locked folder is opened
      // just in time to be walked too. Links are left out because is_directory follows them and
      // the change would land on their target.
      if (it->is_directory(ignored) && !it->is_symlink(ignored)) fs::permissions(it->path(), fs::perms::owner_all, ignored);
    }
    fs::remove_all(root_);
    fs::remove_all(trash_home_);
    ::unsetenv("XDG_DATA_HOME");
  }

  std::string at(const std::string& relative) const { return (root_ / relative).string(); }

  // Creates missing parent folders, so a test can name a deep path straight away. An existing file
  // is replaced.
  void write(const std::string& relative, const std::string& content) {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative, std::ios::binary) << content;
  }

  // A missing file reads as an empty string, so tests that care about the difference ask
  // fs::exists.
  std::string read(const std::string& relative) const {
    std::ifstream in(root_ / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Runs `body` without root's right to read every folder, so that permission errors
  // show here even when the tests run as root. Answers what it returned.
  static std::string unprivileged(const std::function<std::string()>& body) {
    // Without such a user the answer is this sentence, which then shows up in the failed
    // comparison and explains it.
    return glimby::testing::run_unprivileged(body).value_or("no unprivileged user to run as");
  }

  fs::path root_;
  fs::path trash_home_;
};

// Flattens a listing to one path per line, or the error with a prefix, so that one string
// comparison covers content, order and failure.
std::string joined(const std::expected<std::vector<std::string>, std::string>& listing) {
  if (!listing) return "error: " + listing.error();
  std::string out;
  for (const auto& path : *listing) out += path + "\n";
  return out;
}

// Hidden files such as .env are listed, while the .git folder and names starting with
// .glimbystudio-check- are left out, the latter both as files and as a folder. An empty folder has
// no line of its own.
TEST_F(ProjectFilesTest, ListingKeepsProjectFilesInByteOrder) {
  write("proj/game.glimby", "{}");
  write("proj/.git/config", "x");
  write("proj/.git/objects/ab/cdef", "x");
  write("proj/.env", "x");
  write("proj/src/.hidden.cbs", "x");
  write("proj/src/B.cbs", "x");
  write("proj/src/a.cbs", "x");
  write("proj/src/a.cbs.bak", "x");
  // Full paths are compared byte by byte: '.' (0x2E) sorts before '/' (0x2F), so a.cbs and
  // a.cbs.bak come before a/inner.cbs. Capitals come first too: B (0x42) stands before a (0x61).
  // Sorting folder by folder could give another order.
  write("proj/src/a/inner.cbs", "x");
  write("proj/.glimbystudio-check-main-4242.cbs", "x");
  write("proj/src/.glimbystudio-check-other.cbs", "x");
  write("proj/.glimbystudio-check-4242/main.cbs", "x");
  write("proj/caf\xC3\xA9.cbs", "x");
  write("proj/z.cbs", "x");
  write("proj/bad\xFFname.cbs", "x");
  write("proj/deep/1/2/3/4/5/6/7/8/leaf.bin", "x");
  fs::create_directories(root_ / "proj/empty");

  const std::string expected =
      ".env\n"
      "bad" + fffd + "name.cbs\n"
      "caf\xC3\xA9.cbs\n"
      "deep/1/2/3/4/5/6/7/8/leaf.bin\n"
      "game.glimby\n"
      "src/.hidden.cbs\n"
      "src/B.cbs\n"
      "src/a.cbs\n"
      "src/a.cbs.bak\n"
      "src/a/inner.cbs\n"
      "z.cbs\n";
  EXPECT_EQ(joined(list_project_files(at("proj/game.glimby"))), expected);

  // The states list the same files in the same order.
  auto states = list_project_file_states(at("proj/game.glimby"));
  ASSERT_TRUE(states) << states.error();
  std::string state_paths;
  // Both listings must agree, so that a path from one can be looked up in the other.
  for (const auto& state : states->files) state_paths += state.path + "\n";
  EXPECT_EQ(state_paths, expected);
}

TEST_F(ProjectFilesTest, ListingFollowsLinksAndSkipsWhatIsNoFile) {
  write("proj/p.glimby", "{}");
  write("shared/lib.cbs", "12345");
  write("outside.txt", "abc");
  fs::create_directory_symlink(root_ / "shared", root_ / "proj/linked");
  fs::create_symlink(root_ / "outside.txt", root_ / "proj/file-link.txt");
  fs::create_symlink(root_ / "nowhere", root_ / "proj/dangling");
  fs::create_symlink("self", root_ / "proj/self");  // a link to itself: too many levels
  // This folder holds nothing but links back to the project folder, to its own parent and to
  // itself. Following any of them would never end, so nothing below sub may be listed.
  fs::create_directories(root_ / "proj/sub");
  fs::create_directory_symlink(root_ / "proj", root_ / "proj/sub/back-to-root");
  // Relative link targets count from the folder that holds the link: ".." is proj and "." is
  // proj/sub.
  fs::create_directory_symlink("..", root_ / "proj/sub/up");
  fs::create_directory_symlink(".", root_ / "proj/sub/here");
  // A link to a readable folder, skipped for the dot in its name, as dot folders are. Without the
  // dot it would be listed like "linked".
  fs::create_directory_symlink(root_ / "shared", root_ / "proj/.dot-link");
  ASSERT_EQ(::mkfifo((root_ / "proj/fifo").c_str(), 0600), 0);
  // A socket on a short relative path: socket paths are limited to about 100 bytes.
  {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socket_path = (root_ / "proj/socket").string();
    // The copy below writes no terminator. The path must be shorter than the array so that a zero
    // byte from the initialisation remains after it.
    ASSERT_LT(socket_path.size(), sizeof address.sun_path);
    socket_path.copy(address.sun_path, socket_path.size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
  }

  EXPECT_EQ(joined(list_project_files(at("proj/p.glimby"))),
            "file-link.txt\n"
            "linked/lib.cbs\n"
            "p.glimby\n");

  auto states = list_project_file_states(at("proj/p.glimby"));
  ASSERT_TRUE(states) << states.error();
  ASSERT_EQ(states->files.size(), 3u);
  // In sorted order entry 0 is file-link.txt, whose target holds "abc" (3 bytes), and entry 1 is
  // linked/lib.cbs with "12345" (5 bytes).
  EXPECT_EQ(states->files[0].size, 3);  // the linked file's size, not the link's
  EXPECT_EQ(states->files[1].size, 5);
}

// Guards the loop check from the other side: one folder reached twice by separate links is no
// loop. A check against every folder seen so far would lose two/x.cbs, while one against the
// folders above the current one keeps it.
TEST_F(ProjectFilesTest, TwoLinksToOneFolderBothListIt) {
  write("proj/p.glimby", "{}");
  write("shared/x.cbs", "x");
  fs::create_directory_symlink(root_ / "shared", root_ / "proj/one");
  fs::create_directory_symlink(root_ / "shared", root_ / "proj/two");
  EXPECT_EQ(joined(list_project_files(at("proj/p.glimby"))), "one/x.cbs\np.glimby\ntwo/x.cbs\n");
}

TEST_F(ProjectFilesTest, FileStatesCarrySizeAndLastWriteTime) {
  write("proj/p.glimby", "{}");
  write("proj/new.bin", std::string(1234, 'x'));
  write("proj/old.bin", "");
  // File times use a clock with its own epoch, so the calendar time is converted before it is set.
  const auto set_time = [&](const std::string& relative, std::chrono::system_clock::time_point time) {
    fs::last_write_time(root_ / relative, std::chrono::file_clock::from_sys(time));
  };
  // 2024-01-02 03:04:05.678 UTC
  const auto when = std::chrono::sys_days(std::chrono::year(2024) / 1 / 2) + std::chrono::hours(3) +
                    std::chrono::minutes(4) + std::chrono::seconds(5) + std::chrono::milliseconds(678);
  set_time("proj/new.bin", when);
  // A time before 1970 would be a negative number of milliseconds; the listing reports 0 for it.
  set_time("proj/old.bin", std::chrono::sys_days(std::chrono::year(1960) / 6 / 1));

  auto states = list_project_file_states(at("proj/p.glimby"));
  ASSERT_TRUE(states) << states.error();
  ASSERT_EQ(states->files.size(), 3u);
  EXPECT_EQ(states->files[0].path, "new.bin");
  EXPECT_EQ(states->files[0].size, 1234);
  // Milliseconds since 1970: 19724 days * 86400 = 1704153600 s, plus 3:04:05 = 11045 s gives
  // 1704164645 s, and the 678 ms follow as the last three digits.
  EXPECT_EQ(states->files[0].modified, 1704164645678);
  EXPECT_EQ(states->files[1].path, "old.bin");
  EXPECT_EQ(states->files[1].modified, 0);  // before 1970
  EXPECT_EQ(states->files[1].size, 0);
}

TEST_F(ProjectFilesTest, ListingErrors) {
  write("proj/p.glimby", "{}");
  write("file.txt", "x");
  // A root path and an empty one have no folder above them to list, so they are refused before any
  // folder is read.
  EXPECT_EQ(list_project_files("/").error(), "Project has no parent folder");
  EXPECT_EQ(list_project_files("").error(), "Project has no parent folder");
  // The project folder itself must be readable; the error names it.
  EXPECT_EQ(list_project_files(at("missing/p.glimby")).error(), at("missing") + ": No such file or directory");
  EXPECT_EQ(list_project_file_states(at("missing/p.glimby")).error(), at("missing") + ": No such file or directory");
  // Here the parent exists but is a file, which the system reports differently from a missing one.
  EXPECT_EQ(list_project_files(at("file.txt/p.glimby")).error(), at("file.txt") + ": Not a directory");
}

// A folder below the project that cannot be read is named, and the listings and the
// search go on with the rest.
TEST_F(ProjectFilesTest, AnUnreadableFolderIsNamedAndTheRestListed) {
  write("proj/p.glimby", "{}");
  write("proj/a.cbs", "PRINT 1");
  write("proj/locked/secret.cbs", "PRINT 1");
  write("proj/.hidden-locked/secret.cbs", "x");
  write("proj/noexec/inner.cbs", "PRINT 1");
  const std::string project = at("proj/p.glimby");
  // Joins the three answers into one string, since the unprivileged run can only hand back text.
  // The parts, split by "|", are the listed paths, the number of file states, the folders the
  // states could not read, the files with a match, and the folders the search could not read.
  const auto list = [&] {
    auto files = list_project_files(project);
    auto states = list_project_file_states(project);
    // Lower-case "print" with case ignored finds the "PRINT 1" lines. p.glimby is never a hit
    // because only the cbs extension is searched.
    auto found = search_project_files(project, "print", false, {"cbs"});
    std::string out = joined(files) + "|";
    if (!states) return out + "error: " + states.error();
    out += std::to_string(states->files.size()) + "|";
    for (const auto& folder : states->unreadable) out += folder + ";";
    out += "|";
    if (!found) return out + "error: " + found.error();
    for (const auto& file : found->files) out += file.path + ";";
    out += "|";
    for (const auto& folder : found->unreadable) out += folder + ";";
    return out;
  };

  fs::permissions(root_ / "proj/.hidden-locked", fs::perms::none);  // skipped unread
  // The locked dot folder is missing from both unreadable lists: dot folders are passed over
  // without being opened, so there is no error to report. The count of 4 is the three sources plus
  // p.glimby.
  EXPECT_EQ(unprivileged(list), "a.cbs\nlocked/secret.cbs\nnoexec/inner.cbs\np.glimby\n|4||a.cbs;locked/secret.cbs;noexec/inner.cbs;|");

  // With this folder closed the count drops from 4 to 3, and both the states and the search name
  // it by its relative path.
  fs::permissions(root_ / "proj/locked", fs::perms::none);
  EXPECT_EQ(unprivileged(list),
            "a.cbs\nnoexec/inner.cbs\np.glimby\n|3|locked: Permission denied;|a.cbs;noexec/inner.cbs;|"
            "locked: Permission denied;");

  // Readable names but no way to reach the entries behind them.
  fs::permissions(root_ / "proj/locked", fs::perms::all);
  // Read permission without execute lets a process list the names in a folder but not look at the
  // files behind them. Such a folder has to be reported as unreadable too, and not taken for an
  // empty one.
  fs::permissions(root_ / "proj/noexec", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string listed = unprivileged(list);
  EXPECT_TRUE(listed.starts_with("a.cbs\nlocked/secret.cbs\np.glimby\n|3|noexec: Permission denied;|a.cbs;locked/secret.cbs;|"))
      << listed;
}

TEST_F(ProjectFilesTest, RenameIntoAFolderItCannotSeeIntoSaysWhy) {
  write("a.cbs", "A");
  fs::create_directories(root_ / "locked");
  fs::permissions(root_, fs::perms::all);
  fs::permissions(root_ / "a.cbs", fs::perms::all);
  // With no access at all, the command cannot see whether the destination exists. It must answer
  // with the system's reason and not claim that the name is taken or free.
  fs::permissions(root_ / "locked", fs::perms::none);
  const std::string from = at("a.cbs"), to = at("locked/a.cbs");
  EXPECT_EQ(unprivileged([&] {
              auto renamed = rename_project_file(from, to);
              return renamed ? std::string("ok") : renamed.error();
            }),
            from + " -> " + to + ": Permission denied");
  EXPECT_EQ(read("a.cbs"), "A");
}

TEST_F(ProjectFilesTest, FilesRoundTrip) {
  // Neither new nor new/deeper exists yet: saving creates the folders on the way.
  ASSERT_TRUE(save_source_file(at("new/deeper/main.cbs"), "PRINT \"\xC3\xA9\"\n"));
  EXPECT_EQ(read_source_file(at("new/deeper/main.cbs")).value(), "PRINT \"\xC3\xA9\"\n");

  // Saving truncates a longer file.
  ASSERT_TRUE(save_source_file(at("new/deeper/main.cbs"), "END"));
  EXPECT_EQ(read("new/deeper/main.cbs"), "END");
  ASSERT_TRUE(save_source_file(at("empty.txt"), ""));
  EXPECT_EQ(read_source_file(at("empty.txt")).value(), "");

  // Holds each byte value once, including NUL, line ends and bytes that are not valid UTF-8, so
  // any conversion on the way to the disk or back would show.
  std::vector<std::uint8_t> all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
  ASSERT_TRUE(save_binary_file(at("bin/all.bin"), all));
  EXPECT_EQ(read_binary_file(at("bin/all.bin")).value(), all);
  EXPECT_EQ(fs::file_size(root_ / "bin/all.bin"), 256u);
  // An empty vector is a valid save: it cuts the 256 bytes to none and leaves the file in place.
  ASSERT_TRUE(save_binary_file(at("bin/all.bin"), {}));
  EXPECT_EQ(read_binary_file(at("bin/all.bin")).value(), std::vector<std::uint8_t>{});

  // A source file that is not UTF-8 still reads as bytes.
  write("latin1.txt", "Gr\xFC\xDF");
  // The text reader refuses these same bytes, as the table of error texts further down shows, so
  // binary reading is the way to get at such a file.
  EXPECT_EQ(read_binary_file(at("latin1.txt")).value(), (std::vector<std::uint8_t>{'G', 'r', 0xFC, 0xDF}));
}

TEST_F(ProjectFilesTest, RenameMovesAndCreatesFolders) {
  write("a.cbs", "A");
  // The destination's folders are created first. The same command then moves a whole folder below.
  ASSERT_TRUE(rename_project_file(at("a.cbs"), at("sub/dir/a.cbs")));
  EXPECT_FALSE(fs::exists(root_ / "a.cbs"));
  EXPECT_EQ(read("sub/dir/a.cbs"), "A");

  // Folders move with their contents.
  ASSERT_TRUE(rename_project_file(at("sub"), at("moved")));
  EXPECT_EQ(read("moved/dir/a.cbs"), "A");
}

TEST_F(ProjectFilesTest, CopyReplacesAndKeepsTheLastWriteTime) {
  write("src.cbs", "new text");
  // Longer than the new text, so a copy that did not cut the old file would leave its tail behind.
  write("dst.cbs", "old text that is longer");
  const auto old_time = std::chrono::file_clock::from_sys(
      std::chrono::system_clock::time_point(std::chrono::sys_days(std::chrono::year(2001) / 2 / 3)));
  // A time far in the past tells a kept time apart from the current one that an ordinary write
  // would give.
  fs::last_write_time(root_ / "src.cbs", old_time);

  ASSERT_TRUE(copy_project_file(at("src.cbs"), at("dst.cbs")));
  EXPECT_EQ(read("dst.cbs"), "new text");
  EXPECT_EQ(fs::last_write_time(root_ / "dst.cbs"), old_time);

  ASSERT_TRUE(copy_project_file(at("src.cbs"), at("made/for/it/copy.cbs")));
  EXPECT_EQ(read("made/for/it/copy.cbs"), "new text");
  EXPECT_EQ(fs::last_write_time(root_ / "made/for/it/copy.cbs"), old_time);
  EXPECT_EQ(read("src.cbs"), "new text");
}

TEST_F(ProjectFilesTest, DeleteRemovesOneFileOrLink) {
  write("gone.cbs", "x");
  write("keep/inside.cbs", "x");
  // The link points to a folder with content. Deleting must take away the link and leave that
  // folder and its file alone.
  fs::create_directory_symlink(root_ / "keep", root_ / "keep-link");
  ASSERT_TRUE(delete_project_file(at("gone.cbs")));
  EXPECT_FALSE(fs::exists(root_ / "gone.cbs"));
  ASSERT_TRUE(delete_project_file(at("keep-link")));
  // symlink_status looks at the link itself. A plain exists on the path would follow it and answer
  // for the target.
  EXPECT_FALSE(fs::exists(fs::symlink_status(root_ / "keep-link")));
  EXPECT_EQ(read("keep/inside.cbs"), "x");
}

// Every failure answers its exact text and leaves the disk as it was.
TEST_F(ProjectFilesTest, ErrorTextsAndNothingChanged) {
  write("a.cbs", "A");
  write("b.cbs", "B");
  write("latin1.cbs", "Gr\xFC\xDF");
  write("folder/inside.cbs", "x");
  fs::create_directory(root_ / "empty-folder");
  fs::create_symlink(root_ / "nowhere", root_ / "dangling");
  const auto p = [&](const std::string& relative) { return at(relative); };

  // The command sits in a function so that building the table runs nothing. The commands then run
  // one by one, after the first snapshot is taken.
  struct Case {
    const char* name;
    std::function<std::string()> run;  // the error text, or "ok"
    std::string expected;
  };
  // Generic, as the commands return different value types. Only the error text matters, and "ok"
  // can't be mistaken for one of the expected texts.
  const auto error_of = [](const auto& result) -> std::string { return result ? "ok" : result.error(); };
  // The wording differs by command. Reads and the delete put the path before the system's reason,
  // copy and rename mostly give "from -> to", and a failed save gives the reason alone. A rename
  // onto an existing name is refused even for a dangling link or the file itself, whereas copying
  // onto an existing file is allowed.
  const Case cases[] = {
      {"read missing", [&] { return error_of(read_source_file(p("missing.cbs"))); },
       p("missing.cbs") + ": No such file or directory"},
      {"read invalid UTF-8", [&] { return error_of(read_source_file(p("latin1.cbs"))); },
       p("latin1.cbs") + ": stream did not contain valid UTF-8"},
      {"read a folder", [&] { return error_of(read_source_file(p("folder"))); }, p("folder") + ": Is a directory"},
      {"read bytes missing", [&] { return error_of(read_binary_file(p("missing.bin"))); },
       p("missing.bin") + ": No such file or directory"},
      {"read bytes of a folder", [&] { return error_of(read_binary_file(p("folder"))); },
       p("folder") + ": Is a directory"},
      {"save over a folder", [&] { return error_of(save_source_file(p("folder"), "x")); }, "Is a directory"},
      {"save below a file", [&] { return error_of(save_source_file(p("a.cbs/x.cbs"), "x")); }, "Not a directory"},
      {"save bytes below a file", [&] { return error_of(save_binary_file(p("a.cbs/x/y.bin"), {1})); },
       "Not a directory"},
      {"delete missing", [&] { return error_of(delete_project_file(p("missing.cbs"))); },
       p("missing.cbs") + ": No such file or directory"},
      {"rename onto a file", [&] { return error_of(rename_project_file(p("a.cbs"), p("b.cbs"))); },
       "Cannot rename " + p("a.cbs") + ": " + p("b.cbs") + " already exists"},
      {"rename onto a folder", [&] { return error_of(rename_project_file(p("a.cbs"), p("empty-folder"))); },
       "Cannot rename " + p("a.cbs") + ": " + p("empty-folder") + " already exists"},
      {"rename onto a dangling link", [&] { return error_of(rename_project_file(p("a.cbs"), p("dangling"))); },
       "Cannot rename " + p("a.cbs") + ": " + p("dangling") + " already exists"},
      {"rename onto itself", [&] { return error_of(rename_project_file(p("a.cbs"), p("a.cbs"))); },
       "Cannot rename " + p("a.cbs") + ": " + p("a.cbs") + " already exists"},
      {"rename missing", [&] { return error_of(rename_project_file(p("missing.cbs"), p("new/dir/m.cbs"))); },
       p("missing.cbs") + " -> " + p("new/dir/m.cbs") + ": No such file or directory"},
      {"rename below a file", [&] { return error_of(rename_project_file(p("a.cbs"), p("b.cbs/sub/a.cbs"))); },
       "Could not create rename destination: Not a directory"},
      {"rename a folder into itself", [&] { return error_of(rename_project_file(p("folder"), p("folder/sub/x"))); },
       p("folder") + " -> " + p("folder/sub/x") + ": Invalid argument"},
      {"copy missing", [&] { return error_of(copy_project_file(p("missing.cbs"), p("new/dir/m.cbs"))); },
       p("missing.cbs") + " -> " + p("new/dir/m.cbs") + ": No such file or directory"},
      {"copy onto itself", [&] { return error_of(copy_project_file(p("a.cbs"), p("a.cbs"))); },
       p("a.cbs") + " -> " + p("a.cbs") + ": File exists"},
      {"copy a folder", [&] { return error_of(copy_project_file(p("folder"), p("copy-of-folder"))); },
       p("folder") + " -> " + p("copy-of-folder") + ": Is a directory"},
      {"copy onto a folder", [&] { return error_of(copy_project_file(p("a.cbs"), p("empty-folder"))); },
       p("a.cbs") + " -> " + p("empty-folder") + ": Is a directory"},
      {"copy below a file", [&] { return error_of(copy_project_file(p("a.cbs"), p("b.cbs/x.cbs"))); },
       "Not a directory"},
  };

  auto snapshot = [&] {
    std::string out;
    for (auto it = fs::recursive_directory_iterator(root_); it != fs::recursive_directory_iterator(); ++it) {
      out += it->path().string();
      // Links are recorded by name only, since one of them dangles and has no content to read.
      // Folders get a line as well, so a stray empty folder would be noticed.
      if (it->is_regular_file() && !it->is_symlink()) out += "=" + read(fs::relative(it->path(), root_).string());
      out += "\n";
    }
    return out;
  };
  const std::string before = snapshot();
  for (const auto& c : cases) {
    // Adds the case's name to a failure message, as all cases share the one check below.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.run(), c.expected);
  }
  // "rename a folder into itself" creates folder/sub on the way, as the move comes after.
  fs::remove_all(root_ / "folder/sub");
  // Covers folders too: "rename missing" and "copy missing" name a destination below new/dir, and
  // neither may leave those folders behind when the source turns out not to exist.
  EXPECT_EQ(snapshot(), before);
}

TEST_F(ProjectFilesTest, DefaultProjectsRootIsDocumentsProgramming) {
  const char* home = std::getenv("HOME");
  // Copied to a string at once, because changing the environment later may invalidate the pointer
  // that getenv returned.
  const std::string saved_home = home ? home : "";
  const char* docs = std::getenv("XDG_DOCUMENTS_DIR");
  const std::string saved_docs = docs ? docs : "";
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string saved_config = config ? config : "";

  ::setenv("HOME", root_.c_str(), 1);
  ::unsetenv("XDG_DOCUMENTS_DIR");
  ::unsetenv("XDG_CONFIG_HOME");
  // With XDG_CONFIG_HOME unset the settings are looked up in .config below HOME, which now is the
  // test folder. The $HOME inside the value has to be expanded as well.
  write(".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
  EXPECT_EQ(default_projects_root(), (root_ / "Dokumente" / "Programming").string());
  EXPECT_FALSE(fs::exists(root_ / "Dokumente"));  // not created

  // HOME was replaced, so it is either put back or removed. The other two were only unset, and
  // need nothing if they were absent before. The checks above are EXPECTs, so a failed one still
  // gets here.
  if (home) ::setenv("HOME", saved_home.c_str(), 1); else ::unsetenv("HOME");
  if (docs) ::setenv("XDG_DOCUMENTS_DIR", saved_docs.c_str(), 1);
  if (config) ::setenv("XDG_CONFIG_HOME", saved_config.c_str(), 1);
}

}  // namespace

namespace {

// The template below would fit this type as well, but a plain function wins over a template when
// both match equally.
std::string outcome(const std::expected<void, std::string>& done) { return done ? "done" : done.error(); }
// Drops the value and keeps only success or the error text, so that commands with different
// results fit into one table.
template <class T>
std::string outcome(const std::expected<T, std::string>& done) {
  return done ? "done" : done.error();
}

// A NUL would cut the path short at the system call (a save of "nul\0.evil" wrote "nul"):
// every file command refuses such a path and touches nothing.
TEST_F(ProjectFilesTest, EveryFileCommandRefusesAPathHoldingANul) {
  write("proj/p.glimby", "{}");
  write("proj/nul", "keep");
  // The length must be given, or the string would end at the NUL: one NUL plus ".evil" makes 6
  // characters. The path below has 10, a NUL plus "/anything".
  const std::string cut = at("proj/nul") + std::string("\0.evil", 6);
  const std::string inside = at("proj/nul") + std::string("\0/anything", 10);
  const std::string refused = "A path cannot hold a NUL character: " + at("proj/nul");
  const std::string fine = at("proj/other.cbs");
  // Unlike the table of error texts, this one holds finished answers: the commands run while it is
  // being built. For rename and copy the NUL is tried on either side with a good path on the
  // other, so each argument has to be checked.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"save_source_file", outcome(save_source_file(cut, "evil"))},
      {"save_binary_file", outcome(save_binary_file(cut, {'e'}))},
      {"read_source_file", outcome(read_source_file(cut))},
      {"read_binary_file", outcome(read_binary_file(cut))},
      {"delete_project_file", outcome(delete_project_file(inside))},
      {"rename_project_file path", outcome(rename_project_file(cut, fine))},
      {"rename_project_file nextPath", outcome(rename_project_file(at("proj/p.glimby"), cut))},
      {"copy_project_file path", outcome(copy_project_file(cut, fine))},
      {"copy_project_file nextPath", outcome(copy_project_file(at("proj/p.glimby"), cut))},
      {"list_project_files", outcome(list_project_files(inside))},
      {"list_project_file_states", outcome(list_project_file_states(inside))},
      {"search_project_files", outcome(search_project_files(inside, "x", false, {"cbs"}))},
  };
  // Only the start is compared, so the message must name the path up to the NUL; what follows it
  // is left open.
  for (const auto& [command, answer] : cases) EXPECT_TRUE(answer.starts_with(refused)) << command << ": " << answer;
  EXPECT_EQ(read("proj/nul"), "keep");
  // The listing shows that no command made a file under the good destination name either.
  EXPECT_EQ(joined(list_project_files(at("proj/p.glimby"))), "nul\np.glimby\n");
}

// A name that is not valid UTF-8 is listed with U+FFFD in place of its bad bytes, and the
// commands find the file again by that spelling.
TEST_F(ProjectFilesTest, NamesThatAreNotUtf8AreFoundByTheirListedSpelling) {
  write("proj/p.glimby", "{}");
  // Both the folder and the file name hold a bad byte, so finding the file again has to work for
  // each part of the path and not just the last one.
  write("proj/sub\xFE/name-\xFF.cbs", "PRINT 1\n");
  const auto listed = list_project_files(at("proj/p.glimby"));
  ASSERT_EQ(joined(listed), "p.glimby\nsub" + fffd + "/name-" + fffd + ".cbs\n");
  // Entry 1 follows p.glimby. The spelling is taken from the listing itself, as a caller of these
  // commands would do.
  const std::string spelled = at("proj/" + listed->at(1));

  EXPECT_EQ(read_source_file(spelled).value(), "PRINT 1\n");
  EXPECT_EQ(read_binary_file(spelled).value().size(), 8u);
  // The save has to reach the existing file. Taking the spelling literally would create a second
  // file whose name really contains U+FFFD.
  ASSERT_TRUE(save_source_file(spelled, "PRINT 2\n"));
  EXPECT_EQ(read("proj/sub\xFE/name-\xFF.cbs"), "PRINT 2\n");
  ASSERT_TRUE(copy_project_file(spelled, at("proj/copy.cbs")));
  EXPECT_EQ(read("proj/copy.cbs"), "PRINT 2\n");
  ASSERT_TRUE(rename_project_file(spelled, at("proj/renamed.cbs")));
  EXPECT_EQ(read("proj/renamed.cbs"), "PRINT 2\n");
  EXPECT_FALSE(fs::exists(root_ / "proj/sub\xFE/name-\xFF.cbs"));
  write("proj/sub\xFE/gone-\xFF.cbs", "x");
  // Here the spelling is written out by hand and not taken from a listing; it works the same way.
  ASSERT_TRUE(delete_project_file(at("proj/sub" + fffd + "/gone-" + fffd + ".cbs")));
  EXPECT_FALSE(fs::exists(root_ / "proj/sub\xFE/gone-\xFF.cbs"));

  // Two names with the same listed spelling cannot be told apart: refused, nothing touched.
  write("proj/twin-\xFE.cbs", "one");
  write("proj/twin-\xFF.cbs", "two");
  const std::string twin = at("proj/twin-" + fffd + ".cbs");
  EXPECT_EQ(outcome(delete_project_file(twin)),
            twin + " could be any of 2 files whose names are not valid UTF-8; rename them outside GlimbyStudio to tell "
                   "them apart");
  EXPECT_EQ(read("proj/twin-\xFE.cbs"), "one");
  EXPECT_EQ(read("proj/twin-\xFF.cbs"), "two");
}

}  // namespace
