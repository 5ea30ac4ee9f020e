/*
 * Checks how the config, data, documents and projects folders are derived from HOME, the XDG
 * variables and user-dirs.dirs. The fixture points HOME at an empty temp folder with the XDG
 * variables unset, so each test adds just the settings it is about. The environment belongs to the
 * whole process, so the saved values are put back after every test.
 */
#include "platform/known_folders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace fs = std::filesystem;
using namespace glimby::platform;

namespace {

// Each test sets its own XDG environment on a fresh home and restores the real one.
class KnownFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR"}) {
      const char* value = std::getenv(name);
      // nullopt records "was not set", which differs from set but empty and is restored by
      // unsetting.
      saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
      ::unsetenv(name);
    }
    home_ = fs::temp_directory_path() / ("glimby-known-folders-" + std::to_string(::getpid()));
    fs::remove_all(home_);
    // user_dirs writes into .config without creating it; if it were absent, the file would
    // silently not appear.
    fs::create_directories(home_ / ".config");
    ::setenv("HOME", home_.c_str(), 1);
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1); else ::unsetenv(name.c_str());
    }
    fs::remove_all(home_);
  }
  // The unnamed stream closes at the end of the statement, so the text is on disk before the code
  // under test reads it.
  void user_dirs(const std::string& text) { std::ofstream(home_ / ".config" / "user-dirs.dirs") << text; }

  std::map<std::string, std::optional<std::string>> saved_;
  fs::path home_;
};

TEST_F(KnownFoldersTest, DocumentsFolderFollowsUserDirsThenEnvironmentThenDefault) {
  // An empty `file` means no user-dirs.dirs at all, and a null `env` means the variable is unset.
  struct Case {
    const char* name;
    std::optional<std::string> file;  // user-dirs.dirs content
    const char* env;                  // XDG_DOCUMENTS_DIR
    std::string expected;             // relative to home unless absolute
  };
  // Replacing $HOME blindly in "$HOMEdocs" would name a folder beside home, so that row expects
  // the default.
  const Case cases[] = {
      {"no file, no variable", std::nullopt, nullptr, "Documents"},
      {"$HOME entry", "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                      "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", nullptr, "Dokumente"},
      {"absolute entry", "XDG_DOCUMENTS_DIR=\"/srv/docs\"\n", nullptr, "/srv/docs"},
      {"$HOME alone names home", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", nullptr, ""},
      {"relative entry ignored", "XDG_DOCUMENTS_DIR=\"docs\"\n", nullptr, "Documents"},
      {"$HOME prefix of another word ignored", "XDG_DOCUMENTS_DIR=\"$HOMEdocs\"\n", nullptr, "Documents"},
      {"variable without file entry", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", "/env/docs", "/env/docs"},
      {"file entry wins over variable", "XDG_DOCUMENTS_DIR=\"$HOME/Papiere\"\n", "/env/docs", "Papiere"},
      {"relative variable ignored", std::nullopt, "env/docs", "Documents"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the previous row's file, which would otherwise decide the result of a row without
    // one.
    fs::remove(home_ / ".config" / "user-dirs.dirs");
    if (c.file) user_dirs(*c.file);
    if (c.env) ::setenv("XDG_DOCUMENTS_DIR", c.env, 1); else ::unsetenv("XDG_DOCUMENTS_DIR");
    // Joining home_ with an empty path adds a trailing slash and compares unequal, so the empty
    // case uses home_ itself.
    const fs::path expected = c.expected.starts_with("/") ? fs::path(c.expected)
                              : c.expected.empty()        ? home_
                                                          : home_ / c.expected;
    EXPECT_EQ(documents_folder(), expected);
    EXPECT_EQ(default_projects_root(), expected / "Programming");
  }
}

TEST_F(KnownFoldersTest, UserDirsAreReadFromXdgConfigHome) {
  const fs::path config = home_ / "elsewhere";
  fs::create_directories(config);
  // .config holds no user-dirs.dirs here, so "Docs" can only come from the new place. $HOME in it
  // still means home, not the config folder.
  std::ofstream(config / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n";
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  EXPECT_EQ(documents_folder(), home_ / "Docs");
}

TEST_F(KnownFoldersTest, ConfigAndDataFoldersIgnoreRelativeXdgValues) {
  EXPECT_EQ(config_folder(), home_ / ".config");
  EXPECT_EQ(data_folder(), home_ / ".local" / "share");
  ::setenv("XDG_CONFIG_HOME", "/xdg/config", 1);
  ::setenv("XDG_DATA_HOME", "/xdg/data", 1);
  EXPECT_EQ(config_folder(), fs::path("/xdg/config"));
  EXPECT_EQ(data_folder(), fs::path("/xdg/data"));
  ::setenv("XDG_CONFIG_HOME", "relative/config", 1);
  ::setenv("XDG_DATA_HOME", "", 1);
  // A relative value and an empty one both count as unset.
  EXPECT_EQ(config_folder(), home_ / ".config");
  EXPECT_EQ(data_folder(), home_ / ".local" / "share");
}

TEST_F(KnownFoldersTest, WithoutHomeTheProjectsRootFallsBackToTheCurrentFolder) {
  ::unsetenv("HOME");
  EXPECT_EQ(documents_folder(), std::nullopt);
  EXPECT_EQ(config_folder(), std::nullopt);
  // Unlike the other two, this one has an answer without a home.
  EXPECT_EQ(default_projects_root(), fs::current_path() / "Programming");
}

}  // namespace
