#include "app/commands/invoke_cli.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Run {
  int code;
  std::string out;
  std::string err;
};

Run invoke(std::vector<std::string> words) {
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::ostringstream out, err;
  const int code = glimby::app::run_invoke_cli(static_cast<int>(words.size()), argv.data(), out, err);
  return {code, out.str(), err.str()};
}

class InvokeCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("glimby-invoke-test-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

TEST_F(InvokeCliTest, AnswersOnStdoutAndExitsZero) {
  const std::string file = (root_ / "a" / "main.cbs").string();
  const auto saved = invoke({"glimbystudio", "invoke", "save_source_file",
                             R"({"path":")" + file + R"(","content":"PRINT \"hi\"\n"})"});
  EXPECT_EQ(saved.code, 0) << saved.err;
  EXPECT_EQ(saved.out, "null\n");
  EXPECT_EQ(saved.err, "");

  const auto read = invoke({"glimbystudio", "invoke", "read_source_file", R"({"path":")" + file + R"("})"});
  EXPECT_EQ(read.code, 0) << read.err;
  EXPECT_EQ(read.out, "\"PRINT \\\"hi\\\"\\n\"\n");

  const auto listed = invoke({"glimbystudio", "invoke", "list_project_files",
                              R"({"projectPath":")" + (root_ / "p.glimby").string() + R"("})"});
  EXPECT_EQ(listed.code, 0) << listed.err;
  EXPECT_EQ(listed.out, "[\"a/main.cbs\"]\n");

  // Arguments default to an empty object.
  const auto root = invoke({"glimbystudio", "invoke", "default_projects_root"});
  EXPECT_EQ(root.code, 0) << root.err;
  EXPECT_TRUE(root.out.starts_with("\"") && root.out.ends_with("Programming\"\n")) << root.out;
}

TEST_F(InvokeCliTest, ErrorsOnStderrAndExitOne) {
  const std::string missing = (root_ / "missing.cbs").string();
  struct Case {
    std::vector<std::string> words;
    std::string err_start;
  };
  const Case cases[] = {
      {{"glimbystudio", "invoke", "read_source_file", R"({"path":")" + missing + R"("})"},
       missing + ": No such file or directory\n"},
      {{"glimbystudio", "invoke", "read_source_file"},
       "invalid args `path` for command `read_source_file`: missing field `path`\n"},
      {{"glimbystudio", "invoke", "read_source_file", "[1]"},
       "invalid args for command `read_source_file`: expected an object, found array\n"},
      {{"glimbystudio", "invoke", "read_source_file", "{path:"}, "The arguments of read_source_file are not valid JSON"},
      {{"glimbystudio", "invoke", "read_source_file", ""}, "The arguments of read_source_file are not valid JSON"},
      // A number too large for a double is no syntax error, but must not escape either.
      {{"glimbystudio", "invoke", "read_source_file", R"({"path": 1e400})"},
       "The arguments of read_source_file are not valid JSON"},
      {{"glimbystudio", "invoke"}, "No command given.\nUsage: glimbystudio invoke <command> ['<json arguments>']"},
      {{"glimbystudio", "invoke", ""}, "No command given.\nUsage: glimbystudio invoke <command> ['<json arguments>']"},
      {{"glimbystudio", "invoke", "stop_emulator", "{}", "extra"}, "Too many arguments.\nUsage:"},
      {{"glimbystudio", "invoke", "open_window"}, "Unknown command open_window.\nUsage:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words.size() > 2 ? c.words[2] : "(none)");
    const auto run = invoke(c.words);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with(c.err_start)) << run.err;
  }
  EXPECT_FALSE(fs::exists(missing));
}

}  // namespace
