/*
 * Checks how the text of a project manifest becomes its fields, and how the file to build is
 * chosen from a list of paths. Both parts work on strings alone and touch no disk. The manifest
 * tests put their JSON together from shared pieces, so that each refused text differs from a valid
 * one in a chosen spot. The entry point tests run a table of a declared name, the project's files
 * and the expected choice.
 */
#include "files/project_manifest.h"

#include <gtest/gtest.h>

using namespace glimby::files;

namespace {

// The three lists that the refusal cases below show to be required, all empty.
constexpr const char* kAssets = R"("assets":{"sprites":[],"sounds":[],"music":[]})";

// A valid manifest with `fields` appended. The comma is added only when there is something to
// append, as JSON allows none before the closing brace.
std::string manifest(const std::string& fields) {
  return std::string(R"({"format":"glimby-project","version":1,"name":"Space Race","target":"c64","main":"src/main.cbs",)") +
         kAssets + (fields.empty() ? "" : "," + fields) + "}";
}

TEST(ProjectManifest, ReadsTheFieldsAndTheEffectiveTargetList) {
  // The unknown field `x` must not make the manifest fail.
  const auto read = parse_project_manifest(manifest(R"("targets":["nes","amiga"],"nesMirroring":"vertical","x":1)"));
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read->name, "Space Race");
  EXPECT_EQ(read->main, "src/main.cbs");
  EXPECT_EQ(read->target, "c64");
  // `target` was missing from the list ["nes", "amiga"], so it is put in front.
  EXPECT_EQ(read->targets, (std::vector<std::string>{"c64", "nes", "amiga"}));
  EXPECT_EQ(read->nes_mirroring, "vertical");

  const auto plain = parse_project_manifest(manifest(R"("targets":["nes","c64"],"nesMirroring":3)"));
  ASSERT_TRUE(plain) << plain.error();
  // Here `c64` is already listed, so the order stays as written and nothing is added twice.
  EXPECT_EQ(plain->targets, (std::vector<std::string>{"nes", "c64"}));
  // A `nesMirroring` of the wrong type counts as absent, whereas `targets` of the wrong type
  // refuses the manifest, as shown below.
  EXPECT_EQ(plain->nes_mirroring, std::nullopt);
}

TEST(ProjectManifest, RefusesWhatIsNotAValidManifest) {
  const std::string invalid = "Invalid Glimby project manifest.";
  // Leaves out `format`, `version` and `assets`, so that each case can drop or spoil one of them.
  const std::string base = R"("name":"P","target":"c64","main":"")";
  // Version 2 gets its own message only when the format is right: with "other" and version 2 the
  // general one is expected, so the format decides first. `shapes` may be absent, but as an object
  // it is refused.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", invalid},
      {"not json {", invalid},
      {"[1,2]", invalid},
      {std::string(R"({"version":1,)") + base + "," + kAssets + "}", invalid},
      {std::string(R"({"format":"glimby-project","version":"1",)") + base + "," + kAssets + "}", invalid},
      {std::string(R"({"format":"glimby-project","version":2,)") + base + "," + kAssets + "}",
       "This project uses manifest format 2, and this build understands 1. Update Glimby Studio to open it."},
      {std::string(R"({"format":"other","version":2,)") + base + "," + kAssets + "}", invalid},
      {R"({"format":"glimby-project","version":1,"name":"P","target":"c64",)" + std::string(kAssets) + "}", invalid},
      {R"({"format":"glimby-project","version":1,"name":"P","target":7,"main":"",)" + std::string(kAssets) + "}",
       invalid},
      {R"({"format":"glimby-project","version":1,)" + base + "}", invalid},
      {R"({"format":"glimby-project","version":1,)" + base + R"(,"assets":{"sprites":[],"sounds":[]}})", invalid},
      {R"({"format":"glimby-project","version":1,)" + base +
           R"(,"assets":{"sprites":[1],"sounds":[],"music":[]}})",
       invalid},
      {R"({"format":"glimby-project","version":1,)" + base +
           R"(,"assets":{"sprites":[],"sounds":[],"music":[],"shapes":{}}})",
       invalid},
      {manifest(R"("targets":"c64")"), invalid},
      {manifest(R"("targets":["c64",2])"), invalid},
  };
  for (const auto& [text, message] : cases) {
    const auto read = parse_project_manifest(text);
    // Has to stop the test here, because a successful result has no error to read in the next
    // line.
    ASSERT_FALSE(read) << text;
    EXPECT_EQ(read.error(), message) << text;
  }
}

TEST(EntryPoint, DeclaredThenByNameThenFirstSource) {
  // `declared` tells whether the choice is the file that `main` names or a fallback. `chosen` is
  // empty when no file qualifies.
  struct Case {
    std::string main;
    std::vector<std::string> files;
    std::optional<std::string> chosen;
    bool declared;
  };
  // `deep/game.cbs` wins over `deep/er/game.cbs` by depth although it is listed second, and
  // `z.BAS` at the top wins over `b/z.cbs`. `src/x/y.cbs` beats the shallower `z.bas`, as `src/`
  // counts before depth. Backslashes in a listed path come back as slashes.
  const std::vector<Case> cases = {
      // The declared name is matched under src/ first, at any depth, and in any case.
      {"main.cbs", {"tools/main.cbs", "src/main.cbs"}, "src/main.cbs", true},
      {"SRC/Main.CBS", {"readme.md", "src/main.cbs"}, "src/main.cbs", true},
      {"game.cbs", {"deep/er/game.cbs", "deep/game.cbs"}, "deep/game.cbs", true},
      {"src/main.cbs", {"src\\main.cbs"}, "src/main.cbs", true},
      // A declared path that is not there: a file of the same name elsewhere.
      {"src/game.cbs", {"src/a.cbs", "old/game.cbs"}, "old/game.cbs", false},
      // Else the first source file: under src/ first, then shallower, then text order.
      {"src/game.cbs", {"src/b.cbs", "src/a.cbs"}, "src/a.cbs", false},
      {"", {"z.bas", "lib/x.cbi", "src/x/y.cbs", "notes.txt"}, "src/x/y.cbs", false},
      {"", {"b/z.cbs", "z.BAS", "notes.txt"}, "z.BAS", false},
      // Nothing to build.
      {"src/main.cbs", {"notes.txt", "sprites/a.json"}, std::nullopt, false},
      {"", {}, std::nullopt, false},
  };
  for (const auto& c : cases) {
    const auto entry = resolve_entry_point(c.main, c.files);
    ASSERT_EQ(entry.has_value(), c.chosen.has_value()) << c.main;
    // Both sides are empty here, which the assertion above made sure of, so there is nothing more
    // to compare.
    if (!entry) continue;
    EXPECT_EQ(entry->relative_path, *c.chosen) << c.main;
    EXPECT_EQ(entry->declared, c.declared) << c.main;
  }
}

TEST(EntryPoint, ADeclaredFileNeedNotBeASource) {
  // The build refuses it later with its own message; the choice itself follows `main`.
  const auto entry = resolve_entry_point("notes.txt", {"notes.txt", "src/main.cbs"});
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->relative_path, "notes.txt");
  EXPECT_FALSE(is_source_file(entry->relative_path));
  // The extension is compared without regard to case.
  EXPECT_TRUE(is_source_file("src/MAIN.Cbs"));
}

}  // namespace
