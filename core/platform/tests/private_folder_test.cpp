/*
 * Checks that create_private_folder makes or tightens folders to mode 0700 and refuses a link, a
 * plain file or another user's folder, each with its exact message. Every test works below a fresh
 * root in the temp folder.
 */
#include "platform/private_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace fs = std::filesystem;
using glimby::platform::create_private_folder;

namespace {

class PrivateFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("glimby-private-folder-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

TEST_F(PrivateFolderTest, CreatesParentsAndTightensALooseFolderOfOurs) {
  ASSERT_TRUE(create_private_folder(root_ / "a" / "b"));
  // The mask leaves the nine permission bits, which must equal 0700.
  EXPECT_EQ(fs::status(root_ / "a" / "b").permissions() & fs::perms::all, fs::perms::owner_all);

  const fs::path loose = root_ / "loose";
  fs::create_directories(loose);
  // Set explicitly, because the umask limits the mode of a newly created folder.
  fs::permissions(loose, fs::perms::all);
  ASSERT_TRUE(create_private_folder(loose));
  EXPECT_EQ(fs::status(loose).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(PrivateFolderTest, RefusesWhatSomeoneCouldHavePlanted) {
  fs::create_directories(root_ / "planted");
  // The target is a real folder of ours, so a check that followed the link would accept it.
  fs::create_directory_symlink(root_ / "planted", root_ / "link");
  auto link = create_private_folder(root_ / "link");
  ASSERT_FALSE(link);
  EXPECT_EQ(link.error(), "Could not create " + (root_ / "link").string() + ": it exists and is a symbolic link.");

  std::ofstream(root_ / "file").put('x');
  auto file = create_private_folder(root_ / "file");
  ASSERT_FALSE(file);
  EXPECT_EQ(file.error(), "Could not create " + (root_ / "file").string() + ": it exists and is not a folder.");

  if (::geteuid() == 0) {  // only root can hand a folder to another user
    const fs::path foreign = root_ / "foreign";
    fs::create_directories(foreign);
    // Any owner other than the running root user triggers the refusal.
    ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
    auto refused = create_private_folder(foreign);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "Could not create " + foreign.string() + ": it exists and belongs to another user.");
  }
}

}  // namespace
