#include "app/commands/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using glimby::app::parse_start_arguments;

namespace {

std::expected<glimby::app::StartArguments, std::string> parse(std::vector<std::string> words) {
  words.insert(words.begin(), "glimbystudio");
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  return parse_start_arguments(static_cast<int>(words.size()), argv.data());
}

TEST(StartArguments, FlagsAndOneProjectPathMadeAbsolute) {
  const auto none = parse({});
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->automation);
  EXPECT_EQ(none->project_path, std::nullopt);

  const auto cwd = std::filesystem::current_path();
  const auto relative = parse({"--automation", "games/../space/space-race.glimby"});
  ASSERT_TRUE(relative) << relative.error();
  EXPECT_TRUE(relative->automation);
  EXPECT_EQ(relative->project_path, (cwd / "space" / "space-race.glimby").string());

  const auto bench = parse({"--bare-page", "--exit-on-first-paint"});
  ASSERT_TRUE(bench);
  EXPECT_TRUE(bench->bare_page);
  EXPECT_TRUE(bench->first_paint_probe);

  // After "--" a name that looks like an option is a path.
  const auto dashed = parse({"--", "--odd.glimby"});
  ASSERT_TRUE(dashed) << dashed.error();
  EXPECT_EQ(dashed->project_path, (cwd / "--odd.glimby").string());
  EXPECT_EQ(parse({"/p/a b.glimby"})->project_path, "/p/a b.glimby");
}

TEST(StartArguments, RefusesUnknownOptionsAndASecondPath) {
  EXPECT_EQ(parse({"--verbose"}).error(), "Unknown option --verbose.");
  EXPECT_EQ(parse({"/a.glimby", "/b.glimby"}).error(), "Give one project to open, not /b.glimby as well.");
  EXPECT_EQ(parse({""}).error(), "The project path is empty.");
}

}  // namespace
