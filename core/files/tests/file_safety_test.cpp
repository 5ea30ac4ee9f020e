// Saves that never leave a half-written file, and reads that refuse what would hang or
// exhaust memory.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "files/project_files.h"
#include "files/tests/unprivileged.h"
#include "platform/whole_file.h"
#include "toolchain/tests/stand_in.h"
#include "files/tests/test_needs.h"

namespace fs = std::filesystem;
using namespace glimby::files;
using glimby::testing::read_file;
using glimby::testing::names_in;
using glimby::testing::TempFolder;
using glimby::testing::write_file;

namespace {

// Files may grow no larger than `bytes` while it lives, as on a disk that is full;
// writes beyond fail with "File too large" instead of killing the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previous_handler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, previous_handler_);
  }

 private:
  rlimit saved_{};
  sighandler_t previous_handler_ = SIG_DFL;
};

TEST(SaveFile, AFailedSaveLeavesTheOldFileWhole) {
  TempFolder root("save-full");
  const auto source = root / "main.cbs";
  const auto binary = root / "sprite.bin";
  const std::string old_text(3000, 'o');
  write_file(source, old_text);
  write_file(binary, old_text);
  const std::string big(200 * 1024, 'n');
  std::expected<void, std::string> saved_text, saved_bytes;
  {
    FileSizeLimit full(64 * 1024);
    saved_text = save_source_file(source.string(), big);
    saved_bytes = save_binary_file(binary.string(), std::vector<std::uint8_t>(big.begin(), big.end()));
  }
  ASSERT_FALSE(saved_text);
  EXPECT_EQ(saved_text.error(), "File too large");
  ASSERT_FALSE(saved_bytes);
  EXPECT_EQ(saved_bytes.error(), "File too large");
  EXPECT_EQ(read_file(source), old_text);
  EXPECT_EQ(read_file(binary), old_text);
  // The half-written copies are gone.
  EXPECT_EQ(names_in(root.path()), (std::vector<std::string>{"main.cbs", "sprite.bin"}));
}

TEST(SaveFile, KeepsPermissionBitsAndWritesThroughLinks) {
  TempFolder root("save-modes");
  const auto script = root / "run.sh";
  write_file(script, "old");
  fs::permissions(script, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  ASSERT_TRUE(save_source_file(script.string(), "new"));
  EXPECT_EQ(read_file(script), "new");
  EXPECT_EQ(fs::status(script).permissions(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);

  // A link stays a link; its target takes the text. A dangling one creates its target.
  write_file(root / "real" / "shared.cbi", "old");
  fs::create_symlink("real/shared.cbi", root / "shared.cbi");
  fs::create_symlink(root / "real" / "later.cbi", root / "later.cbi");
  ASSERT_TRUE(save_source_file((root / "shared.cbi").string(), "through"));
  ASSERT_TRUE(save_binary_file((root / "later.cbi").string(), {'b'}));
  EXPECT_TRUE(fs::is_symlink(root / "shared.cbi"));
  EXPECT_TRUE(fs::is_symlink(root / "later.cbi"));
  EXPECT_EQ(read_file(root / "real" / "shared.cbi"), "through");
  EXPECT_EQ(read_file(root / "real" / "later.cbi"), "b");
  EXPECT_EQ(names_in(root / "real"), (std::vector<std::string>{"later.cbi", "shared.cbi"}));
}

// A folder that takes no new files (no write permission on it) while the file itself is
// writable: the save rewrites the file where it is.
TEST(SaveFile, WritesInPlaceWhereTheFolderTakesNoNewFile) {
  TempFolder root("save-in-place");
  const auto folder = root / "locked";
  write_file(folder / "main.cbs", "old");
  fs::permissions(root.path(), fs::perms::all);
  fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(folder / "main.cbs", fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                                           ~fs::perms::others_exec);
  // Root may create files anywhere: run the save as nobody.
  const auto saved = glimby::testing::run_unprivileged([&] {
    const auto result = save_source_file((folder / "main.cbs").string(), "new text");
    return result ? std::string("saved") : result.error();
  });
  GLIMBY_NEEDS(saved, "No unprivileged user (\"nobody\") to run the save as");
  EXPECT_EQ(*saved, "saved");
  EXPECT_EQ(read_file(folder / "main.cbs"), "new text");
  EXPECT_EQ(names_in(folder), std::vector<std::string>{"main.cbs"});
}

TEST(ReadFile, RefusesWhatIsNoRegularFileAtOnce) {
  TempFolder root("read-kinds");
  const auto fifo = root / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto socket_path = root / "sock";
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socket_path.c_str());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  const auto started = std::chrono::steady_clock::now();
  for (const std::string& path : {fifo.string(), std::string("/dev/zero"), socket_path.string()}) {
    EXPECT_EQ(read_source_file(path).error(), path + " is not a regular file");
    EXPECT_EQ(read_binary_file(path).error(), path + " is not a regular file");
  }
  ::close(sock);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
}

TEST(ReadFile, RefusesFilesLargerThanTheLimitBeforeReading) {
  TempFolder root("read-large");
  const auto huge = root / "huge.bin";
  write_file(huge, "");
  fs::resize_file(huge, glimby::platform::whole_file_limit + 1);  // sparse: no disk used
  const std::string expected = huge.string() + " is too large to open (268435457 bytes; the limit is 256 MiB)";
  EXPECT_EQ(read_binary_file(huge.string()).error(), expected);
  EXPECT_EQ(read_source_file(huge.string()).error(), expected);

  // The limit itself is allowed.
  write_file(root / "four.bin", "1234");
  write_file(root / "five.bin", "12345");
  EXPECT_EQ(glimby::platform::read_regular_file(root / "four.bin", 4).value(), "1234");
  const auto five = glimby::platform::read_regular_file(root / "five.bin", 4);
  ASSERT_FALSE(five);
  EXPECT_EQ(five.error().kind, glimby::platform::ReadFailure::Kind::too_large);
}

TEST(ProjectListing, HidesSavesInProgress) {
  TempFolder root("list-saves");
  write_file(root / "main.cbs", "x");
  write_file(root / ".glimbystudio-save-4242-1", "half");
  write_file(root / "src" / ".glimbystudio-save-4242-2", "half");
  EXPECT_EQ(list_project_files((root / "p.glimby").string()).value(), std::vector<std::string>{"main.cbs"});
}

}  // namespace
