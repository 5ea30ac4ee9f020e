#include "app/shell_requests.h"

#include <gtest/gtest.h>

namespace glimby::app {
namespace {

using nlohmann::json;

TEST(ShellRequests, DialogOptionsDecodeWithOptionalKeysAbsentOrNull) {
  auto empty = decode_dialog_request(kOpenFileDialog, json::object());
  ASSERT_TRUE(empty);
  EXPECT_FALSE(empty->title);
  EXPECT_FALSE(empty->multiple);

  auto nulls = decode_dialog_request(kSaveFileDialog, json{{"title", nullptr}, {"defaultPath", nullptr}, {"filters", nullptr}});
  ASSERT_TRUE(nulls);
  EXPECT_FALSE(nulls->default_path);

  auto full = decode_dialog_request(
      kOpenFileDialog,
      json{{"title", "Open"}, {"defaultPath", "/tmp"}, {"multiple", true}, {"unknown", 1},
           {"filters", json::array({json{{"name", "glimbyBASIC"}, {"extensions", json::array({"bas", ".cbi"})}}})}});
  ASSERT_TRUE(full);
  EXPECT_EQ(*full->title, "Open");
  EXPECT_EQ(*full->default_path, "/tmp");
  EXPECT_TRUE(full->multiple);
  ASSERT_EQ(full->filters.size(), 1u);
  EXPECT_EQ(full->filters[0].extensions, (std::vector<std::string>{"bas", "cbi"}));
}

TEST(ShellRequests, WrongTypesFailNamingTheMessageAndKey) {
  struct Case {
    std::string_view message;
    json args;
    const char* key;
  };
  const Case cases[] = {
      {kOpenFileDialog, json{{"title", 3}}, "title"},
      {kOpenFileDialog, json{{"multiple", "yes"}}, "multiple"},
      {kSaveFileDialog, json{{"defaultPath", json::array()}}, "defaultPath"},
      {kSaveFileDialog, json{{"filters", json::array({json{{"name", "x"}}})}}, "filters"},
      {kOpenFileDialog, json{{"filters", json::array({json{{"name", "x"}, {"extensions", json::array({1})}}})}},
       "filters.extensions"},
  };
  for (const auto& c : cases) {
    auto result = decode_dialog_request(c.message, c.args);
    ASSERT_FALSE(result) << c.args;
    EXPECT_NE(result.error().find(std::string(c.message)), std::string::npos) << result.error();
    EXPECT_NE(result.error().find(std::string("\"") + c.key + "\""), std::string::npos) << result.error();
  }
  EXPECT_FALSE(decode_close_guard(json::object()));
  EXPECT_FALSE(decode_close_guard(json{{"guard", 1}}));
  EXPECT_EQ(decode_close_guard(json{{"guard", true}}), true);
  EXPECT_FALSE(decode_dark_theme(json{{"dark", "yes"}}));
  EXPECT_EQ(decode_dark_theme(json{{"dark", false}}), false);
}

TEST(ShellRequests, QueuedAnswersAreShapedForTheDialogThatTakesThem) {
  auto answers = decode_dialog_answers(json{{"answers", json::array({json::array({"/a", "/b"}), "/c", nullptr})}});
  ASSERT_TRUE(answers);
  ASSERT_EQ(answers->size(), 3u);
  EXPECT_EQ(shape_dialog_answer(kOpenFileDialog, (*answers)[0]), json::array({"/a", "/b"}));
  EXPECT_EQ(shape_dialog_answer(kOpenFileDialog, (*answers)[1]), json::array({"/c"}));
  EXPECT_EQ(shape_dialog_answer(kSaveFileDialog, (*answers)[0]), json("/a"));
  EXPECT_EQ(shape_dialog_answer(kChooseFolderDialog, (*answers)[1]), json("/c"));
  EXPECT_TRUE(shape_dialog_answer(kOpenFileDialog, (*answers)[2]).is_null());
  EXPECT_FALSE(decode_dialog_answers(json{{"answers", json::array({1})}}));
  EXPECT_FALSE(decode_dialog_answers(json{{"answers", "/a"}}));
}

TEST(ShellRequests, DragInjection) {
  auto drop = decode_drag_injection(json{{"kind", "drop"}, {"paths", json::array({"/p/a.bas"})}, {"x", 10.5}, {"y", 4}});
  ASSERT_TRUE(drop);
  EXPECT_EQ(drop->kind, DragKind::Drop);
  EXPECT_EQ(drag_event_name(drop->kind), "drag-drop");
  EXPECT_EQ(drop->paths, std::vector<std::string>{"/p/a.bas"});
  EXPECT_DOUBLE_EQ(drop->x, 10.5);
  EXPECT_EQ(drag_event_name(decode_drag_injection(json{{"kind", "leave"}})->kind), "drag-leave");
  EXPECT_FALSE(decode_drag_injection(json{{"kind", "hover"}}));
  EXPECT_FALSE(decode_drag_injection(json{{"kind", "over"}, {"x", "1"}}));
  EXPECT_FALSE(decode_drag_injection(json{{"kind", "over"}, {"paths", "/a"}}));
}

TEST(ShellRequests, TestSeamMessagesAreNotShellMessages) {
  EXPECT_TRUE(is_shell_message(kAppVersion));
  EXPECT_FALSE(is_shell_message(kInjectDrag));
  EXPECT_TRUE(is_test_seam_message(kInjectDrag));
  EXPECT_FALSE(is_shell_message("read_source_file"));
}

TEST(ShellRequests, ExtensionPatternsIgnoreCase) {
  EXPECT_EQ(extension_pattern("bas"), "*.[bB][aA][sS]");
  EXPECT_EQ(extension_pattern("c64"), "*.[cC]64");
  EXPECT_EQ(extension_pattern("*"), "*");
}

// Every message gets an answer: one the core cannot read says why, with the place.
TEST(ShellRequests, UnreadableMessagesSayWhatWasWrong) {
  const auto problem_of = [](const std::string& text) {
    try {
      return "parsed: " + nlohmann::json::parse(text).dump();
    } catch (const nlohmann::json::exception& error) {
      return channel_parse_problem(error.what());
    }
  };
  const std::string surrogate = problem_of(R"({"name":"save_source_file","args":{"content":"a\ud800b"}})");
  EXPECT_TRUE(surrogate.starts_with("The message holds text that is not valid Unicode (a lone surrogate half), which "
                                    "the channel cannot carry: parse error at line 1, column "))
      << surrogate;
  const std::string broken = problem_of(R"({"name":)");
  EXPECT_TRUE(broken.starts_with("The message is not valid JSON: parse error at line 1, column 9")) << broken;
  // A bad token deep in a long string is quoted short.
  const std::string long_text = problem_of("{\"name\":\"" + std::string(100000, 'x') + "\\u12\"}");
  EXPECT_LT(long_text.size(), 500u) << long_text.substr(0, 600);
  EXPECT_TRUE(long_text.starts_with("The message is not valid JSON: parse error")) << long_text.substr(0, 600);
}

}  // namespace
}  // namespace glimby::app
