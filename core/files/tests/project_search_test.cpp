/*
 * Checks search_project_files against real files written to a temporary folder. Tests write their
 * files below a fixture's root, search through a helper that expects success, and compare paths,
 * positions, counts and the truncated flag with values worked out by hand. Cases where the search
 * itself must fail call search_project_files directly, because the helper would report the
 * expected error as a test failure.
 */
#include "files/project_search.h"

#include <gtest/gtest.h>

#include "toolchain/tests/stand_in.h"

namespace fs = std::filesystem;
using namespace glimby::files;
using glimby::testing::TempFolder;
using glimby::testing::write_file;

namespace {

class Search : public ::testing::Test {
 protected:
  // root_ must stay declared before project_, whose initializer reads it. No test writes
  // game.glimby: the search needs only the folder that the project path names.
  TempFolder root_{"search"};
  std::string project_ = (root_ / "game.glimby").string();

  SearchAnswer search(const std::string& query, bool match_case = true,
                      const std::vector<std::string>& extensions = {"cbs"}) {
    auto answer = search_project_files(project_, query, match_case, extensions);
    // The streamed error() is evaluated only when the check fails. The failure is not fatal, so
    // the helper then returns an empty answer and callers must check sizes before indexing.
    EXPECT_TRUE(answer) << answer.error();
    return answer ? *answer : SearchAnswer{};
  }
};

TEST_F(Search, LineMatchesInCharacters) {
  write_file(root_ / "a.cbs",
             "aaaa\r\n"
             "  x ab ab  \t\r\n"
             "\xC3\xA4\xC3\xA4 ab\n"  // "ää ab": the column counts characters, not bytes
             "no match here\n"
             "ab\r");
  const auto answer = search("ab");
  ASSERT_EQ(answer.files.size(), 1u);
  EXPECT_EQ(answer.files[0].path, "a.cbs");
  const auto& m = answer.files[0].matches;
  // Three matches, because a match stands for a line: the second line holds "ab" twice but gives
  // one entry with count 2. total counts the same way, so it is 3 and not 4.
  ASSERT_EQ(m.size(), 3u);
  // Column 5 is counted from 1 over two spaces, x and a space. The text keeps its indentation but
  // loses the trailing spaces, tab and carriage return.
  EXPECT_EQ((std::tuple{m[0].line, m[0].column, m[0].length, m[0].count, m[0].text}),
            (std::tuple{2, 5, 2, 2, std::string("  x ab ab")}));
  EXPECT_EQ((std::tuple{m[1].line, m[1].column, m[1].count, m[1].text}),
            (std::tuple{3, 4, 1, std::string("\xC3\xA4\xC3\xA4 ab")}));
  EXPECT_EQ((std::tuple{m[2].line, m[2].column, m[2].text}), (std::tuple{5, 1, std::string("ab")}));
  EXPECT_EQ(answer.total, 3);
  EXPECT_FALSE(answer.truncated);

  const auto overlapping = search("aa");
  ASSERT_EQ(overlapping.files.size(), 1u);
  // Occurrences do not overlap: "aaaa" holds "aa" at columns 1 and 3, so the count is 2;
  // overlapping ones would make 3.
  EXPECT_EQ(overlapping.files[0].matches[0].count, 2);
  EXPECT_EQ(overlapping.files[0].matches[0].column, 1);
  EXPECT_EQ(overlapping.files[0].matches[0].line, 1);
  // A carriage return before a line feed is not part of the line.
  EXPECT_TRUE(search("aa\r").files.empty());
  EXPECT_TRUE(search("ab\nno").files.empty());
}

TEST_F(Search, CaseFolding) {
  // The literals are split after \x9F and \xAA because a hex escape takes every hex digit that
  // follows, and the next letter, e, is one.
  write_file(root_ / "u.cbs",
             "Stra\xC3\x9F" "e \xC3\x84pfel\n"  // "Straße Äpfel"
             "\xC3\xA4pfel ABC\n"               // "äpfel ABC"
             "\xC4\xB0stanbul istanbul\n"       // "İstanbul istanbul"
             "\xE2\x84\xAA" "elvin kelvin\n");  // Kelvin sign, then k
  struct Case {
    std::string query;
    bool match_case;
    std::vector<std::pair<std::int64_t, std::int64_t>> lines;  // line, column
    std::int64_t length;
  };
  const std::vector<Case> cases = {
      {"\xC3\x84", false, {{1, 8}, {2, 1}}, 1},   // Ä matches ä
      {"\xC3\xA4", false, {{1, 8}, {2, 1}}, 1},   // ä matches Ä
      {"\xC3\x84", true, {{1, 8}}, 1},
      {"abc", false, {{2, 7}}, 3},
      {"abc", true, {}, 3},
      {"STRASSE", false, {}, 7},                   // lower-casing, not case folding: ß stays ß
      {"stra\xC3\x9F" "e", false, {{1, 1}}, 6},
      {"\xC4\xB0", false, {{3, 1}}, 1},            // İ lower-cases to i + dot, matching only İ
      {"i", false, {{3, 10}, {4, 5}}, 1},
      {"kelvin", false, {{4, 1}}, 6},              // the Kelvin sign lower-cases to k
      {"\xE2\x84\xAA", false, {{4, 1}}, 1},
  };
  for (const auto& c : cases) {
    const auto answer = search(c.query, c.match_case);
    std::vector<std::pair<std::int64_t, std::int64_t>> lines;
    for (const auto& file : answer.files) {
      for (const auto& m : file.matches) {
        lines.emplace_back(m.line, m.column);
        EXPECT_EQ(m.length, c.length) << c.query;
      }
    }
    EXPECT_EQ(lines, c.lines) << c.query << (c.match_case ? " (match case)" : "");
  }
  const auto kelvin = search("K", false);
  ASSERT_EQ(kelvin.files.size(), 1u);
  EXPECT_EQ(kelvin.files[0].matches[0].count, 2);
}

TEST_F(Search, LongLinesAreCutToFourHundredCharacters) {
  std::string line(899, 'x');
  line += "needle";
  line += std::string(95, 'y');
  std::string wide;
  for (int i = 0; i < 500; ++i) wide += "\xC3\xA9";  // 500 two-byte characters
  wide += " needle   ";
  write_file(root_ / "long.cbs", line + "\n" + wide + "\n" + std::string(398, 'z') + "  needle\n");
  const auto answer = search("needle");
  ASSERT_EQ(answer.files.size(), 1u);
  const auto& m = answer.files[0].matches;
  ASSERT_EQ(m.size(), 3u);
  // The match is reported at its true column, 899 + 1, even though the text is cut before reaching
  // it.
  EXPECT_EQ(m[0].column, 900);
  EXPECT_EQ(m[0].text, std::string(400, 'x'));
  EXPECT_EQ(m[1].column, 502);
  EXPECT_EQ(m[1].text.size(), 800u);  // 400 characters of two bytes
  // Trailing blanks are trimmed from the whole line before the cut. The two spaces at characters
  // 399 and 400 come before "needle", so they survive; trimming after the cut would drop them.
  EXPECT_EQ(m[2].text, std::string(398, 'z') + "  ");
}

TEST_F(Search, FileSelection) {
  write_file(root_ / "main.CBS", "find me\n");
  write_file(root_ / "lib.cbi", "find me\n");
  write_file(root_ / "notes.txt", "find me\n");
  write_file(root_ / "noext", "find me\n");
  write_file(root_ / ".notes.cbs", "find me\n");
  write_file(root_ / ".backup" / "old.cbs", "find me\n");
  write_file(root_ / ".glimbystudio-check-1-1" / "main.cbs", "find me\n");
  write_file(root_ / "src" / "z.cbs", "find me\n");
  write_file(root_ / "src" / "deep" / "deeper" / "a.cbs", "find me\n");
  write_file(root_ / "src-b.cbs", "find me\n");
  // "find me\n" is 8 bytes, so this file sits on the size limit and is still searched, while
  // huge.cbs is 8 bytes over and is skipped.
  write_file(root_ / "big.cbs", std::string(2 * 1024 * 1024 - 8, ' ') + "find me\n");  // exactly 2 MiB
  write_file(root_ / "huge.cbs", std::string(2 * 1024 * 1024, ' ') + "find me\n");
  // This file and the next three are not valid UTF-8. Each contains the query in plain ASCII, yet
  // the whole file is left out.
  write_file(root_ / "latin1.cbs", "find me \xE4\n");
  write_file(root_ / "overlong.cbs", "find me \xC0\x80\n");
  write_file(root_ / "surrogate.cbs", "find me \xED\xA0\x80\n");
  write_file(root_ / "truncated.cbs", "find me \xE2\x82");
  write_file(root_ / "emoji.cbs", "find me \xF0\x9F\x98\x80 in a long enough line\n");
  write_file(root_ / "other" / "link-target.cbs", "find me\n");
  // A linked folder is not entered, so link-target.cbs appears only under other, whereas a link to
  // a file is searched under its own name.
  fs::create_directory_symlink(root_ / "other", root_ / "src" / "linked-folder");
  fs::create_symlink(root_ / "other" / "link-target.cbs", root_ / "file-link.cbs");

  std::vector<std::string> paths;
  // Extensions match with or without the dot and in any case. The empty one does not select noext,
  // and names starting with a dot stay out.
  for (const auto& file : search("find me", true, {".CBS", "cbi", ""}).files) paths.push_back(file.path);
  // Order goes by path component: src/z.cbs precedes src-b.cbs, though '-' sorts before '/' in a
  // plain string comparison.
  EXPECT_EQ(paths, (std::vector<std::string>{"big.cbs", "emoji.cbs", "file-link.cbs", "lib.cbi", "main.CBS", "other/link-target.cbs",
                                             "src/deep/deeper/a.cbs", "src/z.cbs", "src-b.cbs"}));
  EXPECT_TRUE(search("find me", true, {}).files.empty());
}

TEST_F(Search, Limits) {
  std::string two_hundred, two_hundred_one;
  for (int i = 0; i < 200; ++i) two_hundred += "hit\n";
  two_hundred_one = two_hundred + "hit\n";
  write_file(root_ / "a.cbs", two_hundred);
  auto answer = search("hit");
  EXPECT_EQ(answer.total, 200);
  EXPECT_FALSE(answer.truncated);

  write_file(root_ / "a.cbs", two_hundred_one + "hit\n");
  write_file(root_ / "b.cbs", "hit\n");
  answer = search("hit");
  ASSERT_EQ(answer.files.size(), 2u);
  EXPECT_EQ(answer.files[0].matches.size(), 200u);
  EXPECT_EQ(answer.files[0].matches.back().line, 200);
  // a.cbs has 202 matching lines but contributes 200, and b.cbs is still searched and adds 1. The
  // total counts reported lines only.
  EXPECT_EQ(answer.total, 201);
  EXPECT_TRUE(answer.truncated);

  // The same limit where lines are decoded one by one (a query outside ASCII).
  std::string accented = "x\r\n";
  for (int i = 0; i < 201; ++i) accented += "\xC3\x84 \xC3\xA4\r\n";
  write_file(root_ / "a.cbs", accented);
  answer = search("\xC3\xA4", false);
  ASSERT_EQ(answer.files.size(), 1u);
  EXPECT_EQ(answer.files[0].matches.size(), 200u);
  EXPECT_EQ(answer.files[0].matches.front().line, 2);
  EXPECT_EQ(answer.files[0].matches.front().count, 2);
  EXPECT_EQ(answer.files[0].matches.back().line, 201);
  EXPECT_EQ(answer.files[0].matches.back().text, "\xC3\x84 \xC3\xA4");
  EXPECT_TRUE(answer.truncated);

  // The total stops the search after the file that reaches 2000.
  write_file(root_ / "a.cbs", two_hundred_one);
  // Without b.cbs the total lands exactly on 2000: 200 from a.cbs and 200 from each of f10 to f18.
  // Numbering from 10 keeps name order equal to numeric order.
  fs::remove(root_ / "b.cbs");
  for (int i = 0; i < 12; ++i) write_file(root_ / ("f" + std::to_string(10 + i) + ".cbs"), two_hundred);
  answer = search("hit");
  EXPECT_EQ(answer.total, 2000);
  EXPECT_EQ(answer.files.size(), 10u);
  EXPECT_EQ(answer.files.back().path, "f18.cbs");
  EXPECT_TRUE(answer.truncated);
}

TEST_F(Search, EmptyQueryAndBadProjects) {
  write_file(root_ / "a.cbs", "x\n");
  // An empty query is a successful search with no matches, not an error.
  const auto empty = search("");
  EXPECT_TRUE(empty.files.empty());
  EXPECT_EQ(empty.total, 0);
  EXPECT_FALSE(empty.truncated);
  EXPECT_EQ(search_project_files("/", "x", true, {"cbs"}).error(), "Project has no parent folder");
  EXPECT_EQ(search_project_files("", "x", true, {"cbs"}).error(), "Project has no parent folder");
  EXPECT_EQ(search_project_files((root_ / "absent" / "p.glimby").string(), "x", true, {"cbs"}).error(),
            (root_ / "absent").string() + ": No such file or directory");
}

// A project folder that cannot be listed fails the search, naming it (a folder below it
// is passed over: ProjectFilesTest.AnUnreadableFolderIsNamedAndTheRestListed).
TEST_F(Search, UnlistableProjectFolderFailsTheSearch) {
  write_file(root_ / "a.cbs", "x\n");
  // The regular file a.cbs stands where the project's folder should be, so listing it fails.
  const auto again = search_project_files((root_ / "a.cbs" / "p.glimby").string(), "x", true, {"cbs"});
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error(), (root_ / "a.cbs").string() + ": Not a directory");
}

}  // namespace
