#include "app/commands/stored_preferences.h"

#include <gtest/gtest.h>

#include "app/commands/tests/local_storage_fixture.h"
#include "toolchain/tests/stand_in.h"

using namespace glimby::app;
using namespace glimby::testing;

namespace {

TEST(StoredPreferences, ReadsToolPathsAndCompilerOptionsFromLocalStorage) {
  TempFolder root("stored");
  const auto file = root / "localstorage" / "app_localhost_0.localstorage";
  // Non-ASCII paths, one outside the basic plane, survive the UTF-16 storage.
  write_local_storage(
      file, {{"glimbystudio.tools",
              utf16le(u"{\"compilerPath\":\"/opt/gb/glimbybasic\",\"assemblerPath\":\"/opt/v\u00e9sm\","
                      u"\"nasmPath\":\"/opt/\U0001F3AE/nasm\",\"keepAssembly\":true,\"uiScale\":1.2}")},
             {"glimbystudio.compilerBuildOptions",
              utf16le(R"({"optimize":"speed","arrayBase":"1","region":"REGION_PAL","debug":true,"timings":"yes"})")},
             {"glimbystudio.theme", utf16le("light")}});

  const auto stored = read_stored_build_settings(file);
  ASSERT_TRUE(stored) << stored.error();
  EXPECT_EQ(stored->compiler_path, "/opt/gb/glimbybasic");
  EXPECT_EQ(stored->assembler_path, "/opt/v\xc3\xa9sm");
  EXPECT_EQ(stored->nasm_path, "/opt/\xf0\x9f\x8e\xae/nasm");
  EXPECT_TRUE(stored->keep_assembly);
  EXPECT_EQ(stored->compiler_options.optimize, "speed");
  EXPECT_EQ(stored->compiler_options.array_base, "1");
  EXPECT_EQ(stored->compiler_options.region, "REGION_PAL");
  EXPECT_TRUE(stored->compiler_options.debug);
  EXPECT_FALSE(stored->compiler_options.timings);  // not a boolean: the default
}

TEST(StoredPreferences, MissingOrMistypedValuesGiveTheWindowsDefaults) {
  TempFolder root("stored");
  const auto defaults = stored_build_settings(std::nullopt, std::nullopt);
  EXPECT_EQ(defaults.compiler_path, "");
  EXPECT_EQ(defaults.compiler_options.optimize, "default");
  EXPECT_EQ(defaults.compiler_options.array_base, "0");
  EXPECT_EQ(defaults.compiler_options.region, "");

  const auto mistyped = stored_build_settings(R"({"compilerPath":5,"keepAssembly":"yes"})",
                                              R"({"optimize":"Size","arrayBase":1,"region":"PAL"})");
  EXPECT_EQ(mistyped.compiler_path, "");
  EXPECT_FALSE(mistyped.keep_assembly);
  EXPECT_EQ(mistyped.compiler_options.optimize, "default");
  EXPECT_EQ(mistyped.compiler_options.array_base, "0");
  EXPECT_EQ(mistyped.compiler_options.region, "");
  EXPECT_EQ(stored_build_settings("not json", "[]").compiler_options.optimize, "default");

  // No file yet (the window never ran): defaults, not an error.
  const auto absent = read_stored_build_settings(root / "none" / "app_localhost_0.localstorage");
  ASSERT_TRUE(absent) << absent.error();
  EXPECT_EQ(absent->compiler_path, "");
}

TEST(StoredPreferences, AFileThatIsNotLocalStorageIsAnErrorNamingIt) {
  TempFolder root("stored");
  const auto file = root / "app_localhost_0.localstorage";
  write_file(file, "this is not a database, just text long enough to have a header of its own......");
  const auto read = read_stored_build_settings(file);
  ASSERT_FALSE(read);
  EXPECT_TRUE(read.error().starts_with(file.string() + ": ")) << read.error();
}

}  // namespace
