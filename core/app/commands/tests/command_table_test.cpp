#include "app/commands/command_table.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/commands/command_json.h"
#include "app/commands/state_registry.h"
#include "emulators/emulator_process.h"

namespace fs = std::filesystem;
using nlohmann::json;
using namespace glimby::app;

namespace {

class CommandTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("glimby-commands-test-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    ASSERT_TRUE(states_.add(std::make_unique<glimby::emulators::EmulatorProcess>()));
    ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);  // deletes go to this test's Trash
  }
  void TearDown() override {
    fs::remove_all(root_);
    ::unsetenv("XDG_DATA_HOME");
  }

  std::string at(const std::string& relative) const { return (root_ / relative).string(); }

  CommandAnswer call(std::string_view name, const json& args) { return dispatch_command(states_, name, args); }

  StateRegistry states_;
  fs::path root_;
};

TEST(CommandNamesTest, CommandsInRegistrationOrder) {
  const std::vector<std::string_view> expected = {
      "default_projects_root", "list_glimby_basic_api_files", "read_binary_file", "save_source_file",
      "save_binary_file",      "delete_project_file",         "rename_project_file", "copy_project_file",
      "list_project_files",    "list_project_file_states",    "search_project_files", "read_source_file",
      "check_tools",           "scan_emulators",              "cancel_emulator_scan", "build_source",
      "check_source",          "run_artifact",                "stop_emulator",        "open_glimby_basic_help",
      "file_state"};
  const auto names = command_names();
  EXPECT_EQ(std::vector<std::string_view>(names.begin(), names.end()), expected);
  for (auto name : expected) EXPECT_TRUE(is_command(name)) << name;
  for (auto name : {"", "invoke", "Read_source_file", "read_source_file ", "app_version"}) {
    EXPECT_FALSE(is_command(name)) << name;
  }
}

// Every argument error fails before the body runs; the text names the command, the
// argument and the key.
TEST_F(CommandTableTest, ArgumentErrors) {
  struct Case {
    const char* command;
    json args;
    std::string expected;
  };
  const Case cases[] = {
      {"read_source_file", json::object(), "invalid args `path` for command `read_source_file`: missing field `path`"},
      {"read_source_file", {{"path", 5}},
       "invalid args `path` for command `read_source_file`: invalid type for `path`: expected a string, found number"},
      {"read_source_file", {{"path", nullptr}},
       "invalid args `path` for command `read_source_file`: invalid type for `path`: expected a string, found null"},
      {"read_source_file", json::array(),
       "invalid args for command `read_source_file`: expected an object, found array"},
      {"read_source_file", nullptr, "invalid args for command `read_source_file`: expected an object, found null"},
      {"default_projects_root", "x", "invalid args for command `default_projects_root`: expected an object, found string"},
      {"rename_project_file", {{"path", "/a"}},
       "invalid args `nextPath` for command `rename_project_file`: missing field `nextPath`"},
      {"list_glimby_basic_api_files", {{"compilerPath", ""}, {"target", false}},
       "invalid args `target` for command `list_glimby_basic_api_files`: invalid type for `target`: expected a "
       "string, found boolean"},
      {"search_project_files", {{"projectPath", "/p"}, {"query", "x"}, {"matchCase", "true"}, {"extensions", {}}},
       "invalid args `matchCase` for command `search_project_files`: invalid type for `matchCase`: expected a "
       "boolean, found string"},
      {"search_project_files", {{"projectPath", "/p"}, {"query", "x"}, {"matchCase", true}},
       "invalid args `extensions` for command `search_project_files`: missing field `extensions`"},
      {"search_project_files", {{"projectPath", "/p"}, {"query", "x"}, {"matchCase", true}, {"extensions", {"a", 1}}},
       "invalid args `extensions` for command `search_project_files`: invalid type for `extensions[1]`: expected a "
       "string, found number"},
      {"build_source", json::object(), "invalid args `request` for command `build_source`: missing field `request`"},
      {"build_source", {{"request", json::object()}},
       "invalid args `request` for command `build_source`: missing field `sourcePath`"},
      {"build_source", {{"request", "main.cbs"}},
       "invalid args `request` for command `build_source`: invalid type for `request`: expected an object, found "
       "string"},
      {"build_source", {{"request", {{"sourcePath", "/a.cbs"}, {"keepAssembly", "yes"}}}},
       "invalid args `request` for command `build_source`: invalid type for `keepAssembly`: expected a boolean, "
       "found string"},
      {"build_source", {{"request", {{"sourcePath", "/a.cbs"}, {"compilerOptions", {{"debug", 1}}}}}},
       "invalid args `request` for command `build_source`: invalid type for `compilerOptions.debug`: expected a "
       "boolean, found number"},
      {"build_source", {{"request", {{"sourcePath", "/a.cbs"}, {"compilerOptions", json::array()}}}},
       "invalid args `request` for command `build_source`: invalid type for `compilerOptions`: expected an object, "
       "found array"},
      {"check_source", {{"request", {{"sourcePath", "/a.cbs"}}}},
       "invalid args `request` for command `check_source`: missing field `content`"},
      {"check_tools", {{"settings", {{"compilerPath", ""}, {"assemblerPath", ""}}}},
       "invalid args `settings` for command `check_tools`: missing field `projectsRoot`"},
      {"scan_emulators", {{"settings", {{"projectsRoot", "/p"}, {"compilerPath", ""}, {"assemblerPath", ""},
                                        {"emulatorPaths", "/usr/games"}}}},
       "invalid args `settings` for command `scan_emulators`: invalid type for `emulatorPaths`: expected a list of "
       "strings, found string"},
      {"run_artifact", {{"request", {{"target", "c64"}}}},
       "invalid args `request` for command `run_artifact`: missing field `artifactPath`"},
      {"run_artifact", {{"request", {{"target", "c64"}, {"artifactPath", "/a.prg"}, {"emulatorPaths", {nullptr}}}}},
       "invalid args `request` for command `run_artifact`: invalid type for `emulatorPaths[0]`: expected a string, "
       "found null"},
      {"open_glimby_basic_help", {{"compiler", "/c"}},
       "invalid args `compilerPath` for command `open_glimby_basic_help`: missing field `compilerPath`"},
      {"no_such_command", json::object(), "Unknown command no_such_command."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.args.dump());
    const auto answer = call(c.command, c.args);
    ASSERT_FALSE(answer) << answer->dump();
    EXPECT_EQ(answer.error(), c.expected);
  }
}

TEST_F(CommandTableTest, ByteListsOutOfRangeWriteNothing) {
  struct Case {
    json bytes;
    std::string problem;
  };
  const Case cases[] = {
      {{1, 256}, "invalid value for `bytes[1]`: expected an integer from 0 to 255, found 256"},
      {{-1}, "invalid value for `bytes[0]`: expected an integer from 0 to 255, found -1"},
      {{0, 1, 1.5}, "invalid type for `bytes[2]`: expected an integer from 0 to 255, found number"},
      {{"7"}, "invalid type for `bytes[0]`: expected an integer from 0 to 255, found string"},
      {{nullptr}, "invalid type for `bytes[0]`: expected an integer from 0 to 255, found null"},
      {json(18446744073709551615ull) , "invalid type for `bytes`: expected a list of integers from 0 to 255 or base64 text, found number"},
      {{18446744073709551615ull}, "invalid value for `bytes[0]`: expected an integer from 0 to 255, found 18446744073709551615"},
      {"AAE", "invalid value for `bytes`: expected base64 text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes.dump());
    const auto answer = call("save_binary_file", {{"path", at("sub/out.bin")}, {"bytes", c.bytes}});
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error(), "invalid args `bytes` for command `save_binary_file`: " + c.problem);
    EXPECT_FALSE(fs::exists(root_ / "sub"));
  }
  ASSERT_TRUE(call("save_binary_file", {{"path", at("sub/out.bin")}, {"bytes", {0, 255, 16}}}));
  EXPECT_EQ(call("read_binary_file", {{"path", at("sub/out.bin")}}).value(), json({0, 255, 16}));
}

TEST_F(CommandTableTest, UnknownKeysAreIgnoredAndNullAnswersStayNull) {
  std::ofstream(root_ / "empty.txt").close();
  const auto saved = call("save_source_file", {{"path", at("a.txt")}, {"content", "hi"}, {"extra", {{"x", 1}}}});
  ASSERT_TRUE(saved) << saved.error();
  EXPECT_EQ(saved->dump(), "null");

  const auto text = call("read_source_file", {{"path", at("empty.txt")}, {"unused", nullptr}});
  ASSERT_TRUE(text) << text.error();
  EXPECT_EQ(text->dump(), "\"\"");

  const auto bytes = call("read_binary_file", {{"path", at("empty.txt")}});
  ASSERT_TRUE(bytes) << bytes.error();
  EXPECT_EQ(bytes->dump(), "[]");

  const auto cancelled = call("cancel_emulator_scan", json::object());
  ASSERT_TRUE(cancelled) << cancelled.error();
  EXPECT_TRUE(cancelled->is_null());
}

// Optional keys may be absent or null; the records get their defaults.
TEST(CommandJsonTest, RecordsDecodeOptionalKeys) {
  const json build_args = {{"request",
                            {{"sourcePath", "/p/main.cbs"}, {"target", nullptr}, {"keepAssembly", nullptr},
                             {"compilerOptions", nullptr}, {"outputType", "prg"}, {"future", 1}}}};
  const auto build = read_build_request(ArgumentFields("build_source", build_args).record("request"));
  EXPECT_EQ(build.source_path, "/p/main.cbs");
  EXPECT_EQ(build.target, std::nullopt);
  EXPECT_EQ(build.output_type, "prg");
  EXPECT_FALSE(build.keep_assembly);
  EXPECT_FALSE(build.compiler_options.has_value());

  const json options_args = {
      {"request",
       {{"sourcePath", "/p/main.cbs"}, {"keepAssembly", true},
        {"compilerOptions", {{"optimize", "2"}, {"region", nullptr}, {"debug", true}, {"sizeReport", false}}}}}};
  const auto with_options = read_build_request(ArgumentFields("build_source", options_args).record("request"));
  EXPECT_TRUE(with_options.keep_assembly);
  ASSERT_TRUE(with_options.compiler_options.has_value());
  EXPECT_EQ(with_options.compiler_options->optimize, "2");
  EXPECT_EQ(with_options.compiler_options->region, std::nullopt);
  EXPECT_TRUE(with_options.compiler_options->debug);
  EXPECT_FALSE(with_options.compiler_options->show_warnings);

  const json settings_args = {{"settings", {{"projectsRoot", "/p"}, {"compilerPath", "/c"}, {"assemblerPath", ""}}}};
  const auto settings = read_tool_settings(ArgumentFields("check_tools", settings_args).record("settings"));
  EXPECT_EQ(settings.compiler_path, "/c");
  EXPECT_EQ(settings.nasm_path, "");
  EXPECT_TRUE(settings.emulator_paths.empty());

  const json run_args = {{"request",
                          {{"target", "c64"}, {"artifactPath", "/a.prg"}, {"emulatorPaths", nullptr},
                           {"mameRomsPath", "/roms"}}}};
  const auto run = read_run_request(ArgumentFields("run_artifact", run_args).record("request"));
  EXPECT_EQ(run.artifact_path, "/a.prg");
  EXPECT_EQ(run.mame_roms_path, "/roms");
  EXPECT_EQ(run.emulator_path, std::nullopt);
  EXPECT_TRUE(run.emulator_paths.empty());

  const json check_args = {{"request", {{"sourcePath", "/s.cbs"}, {"content", ""}, {"nasmPath", nullptr}}}};
  const auto check = read_check_request(ArgumentFields("check_source", check_args).record("request"));
  EXPECT_EQ(check.content, "");
  EXPECT_EQ(check.nasm_path, std::nullopt);
}

// Answer records carry exactly the camelCase keys of the wire contract.
TEST(CommandJsonTest, AnswerRecordsUseWireKeys) {
  glimby::build::BuildAnswer build{true, "glimbybasic main.cbs", "ok", "", "/p/build/main.prg", std::nullopt};
  EXPECT_EQ(to_json_value(build), json::parse(R"({"success":true,"command":"glimbybasic main.cbs","stdout":"ok",
      "stderr":"","artifactPath":"/p/build/main.prg","assemblyPath":null})"));

  glimby::build::CheckAnswer check{false, "", "main.cbs:3:1: error", std::nullopt};
  EXPECT_EQ(to_json_value(check), json::parse(R"({"success":false,"stdout":"","stderr":"main.cbs:3:1: error",
      "temporarySourcePath":null})"));

  std::vector<glimby::toolchain::ToolStatus> statuses{{"nasm", "NASM", std::nullopt, "2.16", "missing", "none"}};
  EXPECT_EQ(to_json_value(statuses), json::parse(R"([{"id":"nasm","label":"NASM","path":null,"version":"2.16",
      "status":"missing","message":"none"}])"));

  glimby::emulators::ScanAnswer scan{{{"c64", {{"vice", "VICE", "/usr/bin/x64sc"}}}}, true};
  EXPECT_EQ(to_json_value(scan), json::parse(R"({"scans":[{"family":"c64","emulators":[{"id":"vice","label":"VICE",
      "path":"/usr/bin/x64sc"}]}],"cancelled":true})"));

  glimby::files::SearchAnswer search{{{"src/a.cbs", {{3, 5, 4, 1, "  PRINT x"}}}}, 1, false};
  EXPECT_EQ(to_json_value(search), json::parse(R"({"files":[{"path":"src/a.cbs","matches":[{"line":3,"column":5,
      "length":4,"count":1,"text":"  PRINT x"}]}],"total":1,"truncated":false,"unreadable":[]})"));

  // Text that is not UTF-8 is replaced, so the answer can always be written out.
  glimby::build::BuildAnswer raw{false, "", "Gr\xFC\xDF", "", std::nullopt, std::nullopt};
  EXPECT_EQ(to_json_value(raw)["stdout"], "Gr\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST_F(CommandTableTest, FileCommandsRoundTrip) {
  const std::string project = at("game/game.glimby");
  ASSERT_TRUE(call("save_source_file", {{"path", project}, {"content", "{}\n"}}));
  ASSERT_TRUE(call("save_source_file", {{"path", at("game/src/main.cbs")}, {"content", "PRINT \"\xC3\xA9\""}}));
  ASSERT_TRUE(call("save_binary_file", {{"path", at("game/sprites/s.bin")}, {"bytes", {1, 2, 3}}}));
  ASSERT_TRUE(call("copy_project_file", {{"path", at("game/src/main.cbs")}, {"nextPath", at("game/src/copy.cbs")}}));
  ASSERT_TRUE(call("rename_project_file", {{"path", at("game/src/copy.cbs")}, {"nextPath", at("game/old/c.cbs")}}));

  EXPECT_EQ(call("read_source_file", {{"path", at("game/old/c.cbs")}}).value(), "PRINT \"\xC3\xA9\"");
  EXPECT_EQ(call("list_project_files", {{"projectPath", project}}).value(),
            json({"game.glimby", "old/c.cbs", "sprites/s.bin", "src/main.cbs"}));

  const auto states = call("list_project_file_states", {{"projectPath", project}});
  ASSERT_TRUE(states) << states.error();
  ASSERT_EQ(states->size(), 4u);
  const json& sprite = (*states)[2];
  EXPECT_EQ(sprite.size(), 3u);
  EXPECT_EQ(sprite["path"], "sprites/s.bin");
  EXPECT_EQ(sprite["size"], 3);
  EXPECT_TRUE(sprite["modified"].is_number_integer());
  EXPECT_GT(sprite["modified"].get<std::int64_t>(), 1'600'000'000'000);
  // On request the answer also names the folders passed over.
  const auto with_unreadable = call("list_project_file_states", {{"projectPath", project}, {"withUnreadable", true}});
  ASSERT_TRUE(with_unreadable) << with_unreadable.error();
  EXPECT_EQ((*with_unreadable)["files"], *states);
  EXPECT_EQ((*with_unreadable)["unreadable"], json::array());

  // Bytes may travel as base64 text; a state is read without reading the file.
  ASSERT_TRUE(call("save_binary_file", {{"path", at("game/sprites/b64.bin")}, {"bytes", "AAEC/w=="}}));
  EXPECT_EQ(call("read_binary_file", {{"path", at("game/sprites/b64.bin")}}).value(), json({0, 1, 2, 255}));
  EXPECT_EQ(call("save_binary_file", {{"path", at("game/sprites/b64.bin")}, {"bytes", "AAEC/w="}}).error(),
            "invalid args `bytes` for command `save_binary_file`: invalid value for `bytes`: expected base64 text");
  const auto state = call("file_state", {{"path", at("game/sprites/b64.bin")}});
  ASSERT_TRUE(state) << state.error();
  EXPECT_EQ((*state)["kind"], "file");
  EXPECT_EQ((*state)["size"], 4);
  EXPECT_EQ(call("file_state", {{"path", at("game/sprites")}}).value()["kind"], "folder");
  EXPECT_EQ(call("file_state", {{"path", at("game/none.bin")}}).value(), json(nullptr));

  EXPECT_EQ(call("delete_project_file", {{"path", at("game/old/c.cbs")}}).value(), at("data/Trash/files/c.cbs"));
  EXPECT_EQ(call("rename_project_file", {{"path", at("game/src/main.cbs")}, {"nextPath", project}}).error(),
            "Cannot rename " + at("game/src/main.cbs") + ": " + project + " already exists");
  EXPECT_EQ(call("read_source_file", {{"path", at("game/old/c.cbs")}}).error(),
            at("game/old/c.cbs") + ": No such file or directory");
  EXPECT_TRUE(call("default_projects_root", json::object()).value().is_string());
}

TEST(StateRegistryTest, EachTypeOnce) {
  struct Counter {
    int value = 0;
  };
  StateRegistry states;
  EXPECT_FALSE(states.has<Counter>());
  EXPECT_THROW(states.get<Counter>(), std::logic_error);
  ASSERT_TRUE(states.add(std::make_unique<Counter>()));
  EXPECT_TRUE(states.has<Counter>());
  states.get<Counter>().value = 7;

  const auto second = states.add(std::make_unique<Counter>());
  ASSERT_FALSE(second);
  EXPECT_NE(second.error().find("is already registered"), std::string::npos) << second.error();
  EXPECT_EQ(states.get<Counter>().value, 7);  // the first one stays

  EXPECT_FALSE(states.add(std::unique_ptr<glimby::emulators::EmulatorProcess>()));
  EXPECT_FALSE(states.has<glimby::emulators::EmulatorProcess>());
}

TEST(StateRegistryTest, ACommandWithoutItsStateFailsAloneInsteadOfStoppingTheProcess) {
  StateRegistry empty;
  const auto answer = dispatch_command(empty, "stop_emulator", json::object());
  ASSERT_FALSE(answer);
  EXPECT_NE(answer.error().find("is not registered"), std::string::npos) << answer.error();
}

}  // namespace
