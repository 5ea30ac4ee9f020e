#include "files/api_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "toolchain/tests/stand_in.h"

namespace fs = std::filesystem;
using namespace glimby::files;
using glimby::testing::ScopedEnvironment;
using glimby::testing::SealedDocuments;
using glimby::testing::TempFolder;
using glimby::testing::write_file;
using glimby::testing::write_version_tool;

namespace {

class ApiFiles : public ::testing::Test {
 protected:
  TempFolder root_{"api"};
  fs::path compiler_ = root_ / "gb" / "glimbybasic";
  fs::path include_ = root_ / "gb" / "include";

  void SetUp() override { write_version_tool(compiler_, "glimbyBASIC 1.4.2 (x64)"); }

  std::vector<std::string> list(const std::string& target) {
    auto answer = list_glimby_basic_api_files(compiler_.string(), target);
    EXPECT_TRUE(answer) << answer.error();
    return answer ? *answer : std::vector<std::string>{};
  }
  std::string in_include(const std::string& relative) const { return (include_ / relative).string(); }
};

TEST_F(ApiFiles, SharedAndTargetFilesWithIncludes) {
  write_file(include_ / "api" / "all.cbi",
             "' shared\n  @include \"api/strings.cbi\"\n@INCLUDE 'api/graphics.inc'\n@Include \"api/unclosed.cbi\n");
  write_file(include_ / "api" / "strings.cbi", "@INCLUDE\t\"common/loop-a.CBI\"\n");
  write_file(include_ / "api" / "unclosed.cbi", "");
  write_file(include_ / "api" / "graphics.inc", "");
  write_file(include_ / "common" / "loop-a.CBI", "@include \"common/loop-b.cbi\"\n");
  write_file(include_ / "common" / "loop-b.cbi", "@include \"common/loop-a.CBI\"\n@include \"./common/loop-b.cbi\"\n");
  write_file(include_ / "targets" / "c64" / "all.cbi", "@include \"targets/c64/sid.cbi\"\n@include \"missing.cbi\"\n");
  write_file(include_ / "targets" / "c64" / "sid.cbi", "");

  const std::vector<std::string> shared = {in_include("api/all.cbi"), in_include("api/strings.cbi"),
                                           in_include("common/loop-a.CBI"), in_include("common/loop-b.cbi")};
  auto with_c64 = shared;
  with_c64.push_back(in_include("targets/c64/all.cbi"));
  with_c64.push_back(in_include("targets/c64/sid.cbi"));
  EXPECT_EQ(list("c64.reu"), with_c64);
  EXPECT_EQ(list("C64"), with_c64);
  EXPECT_EQ(list(""), shared);
  EXPECT_EQ(list("c 64"), shared);
  EXPECT_EQ(list("../c64"), shared);
  EXPECT_EQ(list("nes"), shared);
}

TEST_F(ApiFiles, MissingFilesAreNoErrorButUnreadableOnesAre) {
  fs::create_directories(include_);
  EXPECT_TRUE(list("c64").empty());
  write_file(include_ / "targets" / "c64" / "all.cbi", "\xFF\xFE not text");
  const auto answer = list_glimby_basic_api_files(compiler_.string(), "c64");
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), in_include("targets/c64/all.cbi") + ": stream did not contain valid UTF-8");
}

TEST_F(ApiFiles, HelpPagesInOrder) {
  EXPECT_EQ(open_glimby_basic_help(compiler_.string()).error(),
            "No glimbyBASIC help file was found beside " + compiler_.string() + ".");
  write_file(root_ / "gb" / "doc" / "API.md", "");
  EXPECT_EQ(open_glimby_basic_help(compiler_.string()), (root_ / "gb" / "doc" / "API.md").string());
  write_file(root_ / "gb" / "doc" / "USAGE.md", "");
  EXPECT_EQ(open_glimby_basic_help(compiler_.string()), (root_ / "gb" / "doc" / "USAGE.md").string());
  fs::create_directories(root_ / "gb" / "doc" / "LANGUAGE.md");  // a folder is no help page
  EXPECT_EQ(open_glimby_basic_help(compiler_.string()), (root_ / "gb" / "doc" / "USAGE.md").string());
}

TEST_F(ApiFiles, CompilerAndIncludeFolderErrors) {
  EXPECT_EQ(list_glimby_basic_api_files(compiler_.string(), "c64").error(),
            "No glimbyBASIC include folder was found beside " + compiler_.string() + ".");
  write_file(include_, "a file, not a folder");
  EXPECT_EQ(list_glimby_basic_api_files(compiler_.string(), "c64").error(),
            "No glimbyBASIC include folder was found beside " + compiler_.string() + ".");

  std::optional<ScopedEnvironment> path(std::in_place);
  path->set("PATH", (root_ / "empty").string());
  std::optional<SealedDocuments> documents(std::in_place, root_ / "sealed", root_ / "empty");
  const auto not_a_compiler = write_version_tool(root_ / "other" / "tool", "something else 1.0");
  const auto list_answer = list_glimby_basic_api_files(not_a_compiler.string(), "c64");
  const auto help_answer = open_glimby_basic_help("");
  documents.reset();
  path.reset();
  EXPECT_EQ(list_answer.error(), "glimbyBASIC was not found. Configure it in Toolchain settings first.");
  EXPECT_EQ(help_answer.error(), "glimbyBASIC was not found. Configure it in Toolchain settings first.");
}

}  // namespace
