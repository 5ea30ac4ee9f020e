/*
 * Builds a small tree in the temp folder and checks what read_folder and file_id say about it.
 * Each test starts with a fresh root holding one folder, sub. The first adds a file, links and a
 * fifo, then looks entries up by name, so listing order does not matter; the second checks the
 * error codes.
 */
#include "platform/folder_listing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>

namespace fs = std::filesystem;
using namespace glimby::platform;

namespace {

class FolderListingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("glimby-folder-listing-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "sub");
  }
  void TearDown() override { fs::remove_all(root_); }

  const FolderEntry& find(const std::vector<FolderEntry>& entries, const std::string& name) {
    auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.name == name; });
    EXPECT_NE(it, entries.end()) << name;
    return *it;
  }

  fs::path root_;
};

TEST_F(FolderListingTest, KindsFactsAndIdsFollowLinks) {
  std::ofstream(root_ / "five.txt") << "12345";
  // Midnight of 1969-12-31 plus 1.5 seconds lies before the epoch, at -86,398,500 milliseconds.
  fs::last_write_time(root_ / "five.txt",
                      std::chrono::file_clock::from_sys(std::chrono::system_clock::time_point(
                          std::chrono::sys_days(std::chrono::year(1969) / 12 / 31) + std::chrono::milliseconds(1500))));
  fs::create_symlink(root_ / "five.txt", root_ / "file-link");
  fs::create_directory_symlink(root_ / "sub", root_ / "sub-link");
  fs::create_symlink(root_ / "none", root_ / "dangling");
  // A link to itself never resolves, so it must count as missing, like the dangling one.
  fs::create_symlink("loop", root_ / "loop");
  ASSERT_EQ(::mkfifo((root_ / "fifo").c_str(), 0600), 0);

  auto entries = read_folder(root_, true);
  ASSERT_TRUE(entries) << entries.error().message();
  // Two real entries, four links and the fifo.
  EXPECT_EQ(entries->size(), 7u);  // no "." or ".."

  const auto& five = find(*entries, "five.txt");
  EXPECT_EQ(five.kind, EntryKind::file);
  EXPECT_FALSE(five.link);
  EXPECT_EQ(five.size, 5);
  EXPECT_EQ(five.modified_ms, -86'400'000 + 1500);  // floors before 1970 too

  const auto& file_link = find(*entries, "file-link");
  EXPECT_EQ(file_link.kind, EntryKind::file);
  EXPECT_TRUE(file_link.link);
  // The target's 5 bytes, not the length of the path stored in the link.
  EXPECT_EQ(file_link.size, 5);

  const auto& sub_link = find(*entries, "sub-link");
  EXPECT_EQ(sub_link.kind, EntryKind::folder);
  EXPECT_TRUE(sub_link.link);
  // Equal ids let a caller recognise one folder reached by two paths.
  EXPECT_EQ(sub_link.id, find(*entries, "sub").id);
  EXPECT_EQ(file_id(root_ / "sub").value(), sub_link.id);
  // Rules out an id that is the same for every folder.
  EXPECT_NE(file_id(root_).value(), sub_link.id);

  EXPECT_EQ(find(*entries, "dangling").kind, EntryKind::missing);
  EXPECT_EQ(find(*entries, "loop").kind, EntryKind::missing);
  EXPECT_EQ(find(*entries, "fifo").kind, EntryKind::other);
}

TEST_F(FolderListingTest, FailuresAnswerTheSystemError) {
  std::ofstream(root_ / "file.txt") << "x";
  EXPECT_EQ(read_folder(root_ / "missing", false).error(), std::errc::no_such_file_or_directory);
  EXPECT_EQ(read_folder(root_ / "file.txt", false).error(), std::errc::not_a_directory);
  EXPECT_EQ(file_id(root_ / "missing").error(), std::errc::no_such_file_or_directory);
}

}  // namespace
