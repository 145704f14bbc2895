// The word-filter engine: masking by both passes, the longest-word fallback, list files and
// folders, and the one-walk passes against the rules' replace-all form.

#include "accountsdk/services/wordfilter/word_filter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "accountsdk/services/wordfilter/char_util.h"

namespace accountsdk {
namespace {

namespace fs = std::filesystem;

std::u32string Wide(const std::string& utf8) { return CharUtil::Instance().Utf8ToWide(utf8); }
std::string Utf8(const std::u32string& wide) { return CharUtil::Instance().WideToUtf8(wide); }

// A folder of list files that goes with the test.
class ListFolder {
 public:
  // The path is made of the test's name and the process id, so test processes running side by side
  // do not meet. Within one test two of these objects must not live at once: the second would wipe
  // the files of the first.
  ListFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = fs::temp_directory_path() /
            (std::string("wordfilter-") + info->name() + "-" + std::to_string(::getpid()));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~ListFolder() { fs::remove_all(path_); }
  std::string Write(const std::string& name, const std::string& bytes) const {
    const fs::path file = path_ / name;
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before its path is returned.
    std::ofstream(file, std::ios::binary) << bytes;
    return file.string();
  }
  std::string Path() const { return path_.string(); }

 private:
  fs::path path_;
};

// The folder is deleted on return, which does no harm because the engine keeps the words in its
// own tries.
CWordFilter EngineWith(const std::string& lines) {
  ListFolder folder;
  CWordFilter engine;
  EXPECT_TRUE(engine.LoadWordFile(folder.Write("words.txt", lines)));
  return engine;
}

std::string Filtered(const CWordFilter& engine, const std::string& text) {
  std::u32string wide = Wide(text);
  EXPECT_TRUE(engine.Filter(wide));
  return Utf8(wide);
}

TEST(WordFilterTest, MasksTheLongestListedWordWithTheBlanksInIt) {
  struct Case {
    const char* name;
    const char* words;
    const char* text;
    const char* expected;
  };
  // In the first case a and b complete "ab", and the c that follows could lead to "abcd", so the
  // attempt goes on, runs out of text and falls back to the two characters of "ab". In "x, ab" the
  // hit starts at the comma and is 4 long. In "敏-A感" the word covers three characters, and the
  // last one stays because no word is listed for pass 2.
  const std::vector<Case> cases = {
      {"a longer word fails: the shorter one", "ab\nabcd\n", "abc!", "**c!"},
      {"a blank between the letters", "ab\n", "a-b", "***"},
      {"blanks before the word belong to it", "ab\n", "x, ab", "x****"},
      {"blanks after the word do not", "ab\nabc\n", "ab!", "**!"},
      {"Chinese words only in pass 2", "敏感\n", "敏a感", "***"},
      {"full width", "ab\n", "ＡＢ", "**"},
      {"upper case", "ab\n", "AB", "**"},
      {"the rest stays as given", "ab\n", "ＡＢ Ｃ", "** Ｃ"},
      {"no hit from a later start", "abc\n", "zab", "zab"},
      {"a one-character word before a failed longer one", "a\nabc\n", "ab", "*b"},
      {"blanks only", "ab\n", "!?, *", "!?, *"},
      {"overlapping hits", "abc\nbcd\n", "abcd", "****"},
      {"mixed words go to pass 1", "敏a\n", "敏-A感", "***感"},
      {"a hit at the end stops the scan", "ab\nb\n", "xab", "x**"},
      {"an empty text", "ab\n", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CWordFilter engine = EngineWith(c.words);
    EXPECT_EQ(Filtered(engine, c.text), c.expected);
  }
}

TEST(WordFilterTest, HitsOfOnePassAreEveryStartAndTheirLengths) {
  const CWordFilter engine = EngineWith("ab\n");
  std::u32string working = CWordFilter::WorkingCopy(U"x, ab");
  CWordFilter::BlankMeaningless(working);
  WordHits hits;
  ASSERT_TRUE(engine.CollectMatches(engine.First(), working, hits));
  // Start 0 finds no word at x. Start 1 skips two blanks and matches "ab", 4 characters in all,
  // and as that reaches the end, starts 2 to 4 are not tried and have no entries.
  EXPECT_EQ(hits, (WordHits{{1, 4}}));

  const CWordFilter shorter = EngineWith("ab\nabcd\n");
  working = U"abc*";
  hits.clear();
  ASSERT_TRUE(shorter.CollectMatches(shorter.First(), working, hits));
  // The attempt fails on "abcd" after passing "ab" with a count of 1, so the hit is 1 + 1 long.
  // Start 1 gives nothing, since no word begins with b.
  EXPECT_EQ(hits, (WordHits{{0, 2}}));
}

TEST(WordFilterTest, ListLinesAreCleanedBeforeTheyBecomeWords) {
  const CWordFilter engine =
      EngineWith("a b\r\n,.!?\n\n敏感\nＸＹ\nq\r7\n" + std::string(5000, 'z') + "\nlast");
  const auto& first = engine.First().Root().children;
  ASSERT_TRUE(first.contains(U'a'));
  EXPECT_EQ(first.at(U'a').children.at(U'b').isEnd, 1);
  EXPECT_TRUE(first.contains(U'x'));  // full width, lower-cased
  EXPECT_TRUE(first.contains(U'q'));  // "q\r7" loses its last byte
  EXPECT_TRUE(first.at(U'q').children.empty());
  EXPECT_FALSE(first.contains(U'z'));  // the overlong line
  EXPECT_TRUE(first.contains(U'l'));   // the last line without a line feed
  // The four are a, x, q and l. The line of punctuation and the empty line add no word, and the
  // Chinese line goes to the other trie.
  EXPECT_EQ(first.size(), 4u);
  const auto& second = engine.Second().Root().children;
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second.at(0x654F).children.at(0x611F).isEnd, 1);
}

TEST(WordFilterTest, FoldersLoadTheirListsAndSkipWhatTheyMust) {
  ListFolder folder;
  folder.Write("a.txt", "alpha\n");
  folder.Write("sub/deeper/b.txt", "beta\n");
  folder.Write("sensitive_name.txt", "gamma\n");
  folder.Write("nonsense.txt", "delta\n");
  folder.Write("c.txt", "eps\n\xff\nlost\n");  // stops at the line that is not UTF-8
  folder.Write("d.txt", "zeta\n");

  CWordFilter chat;
  EXPECT_TRUE(chat.LoadFilesWithPath(folder.Path(), false));
  // The ten stars are "alpha" and " beta" with its blank, then come 4 for " eps" and 5 for "
  // zeta". The last one is listed in d.txt, which shows that the broken line in c.txt ends only
  // its own file.
  EXPECT_EQ(Filtered(chat, "alpha beta gamma delta eps lost zeta"),
            "********** gamma delta**** lost*****");  // a blank before a word goes with it
  CWordFilter names;
  EXPECT_TRUE(names.LoadFilesWithPath(folder.Path(), true));
  EXPECT_EQ(Filtered(names, "gamma delta"), "***** delta");

  CWordFilter none;
  // A folder that cannot be opened is logged and yields no paths, so the load finishes without an
  // exception and counts as successful.
  EXPECT_TRUE(none.LoadFilesWithPath(folder.Path() + "/missing", true));
  EXPECT_TRUE(none.LoadFilesWithPath("", true));
  EXPECT_TRUE(none.First().Root().children.empty());
  EXPECT_FALSE(none.LoadWordFile(folder.Path() + "/missing.txt"));
  EXPECT_FALSE(none.LoadWordFile(folder.Path() + "/c.txt"));
  EXPECT_TRUE(none.First().Root().children.contains(U'e'));  // the words before it stay
}

TEST(WordFilterTest, ListingGivesEveryFileBelowTheFolderInByteOrder) {
  ListFolder folder;
  folder.Write("b.txt", "");
  folder.Write("a/z.txt", "");
  folder.Write("a/b/c.txt", "");
  fs::create_directories(folder.Path() + "/empty");
  // The link appears in the expected set as a path of its own, with none of the files behind it,
  // while the empty folder adds nothing.
  fs::create_directory_symlink(folder.Path() + "/a", folder.Path() + "/loop");
  std::set<std::string> paths;
  ListFilesRecursively(folder.Path(), paths);
  const std::string root = folder.Path();
  EXPECT_EQ(paths, (std::set<std::string>{root + "/a/b/c.txt", root + "/a/z.txt", root + "/b.txt",
                                          root + "/loop"}));
}

// The passes as the rules write them: each blanked character replaced all over the text.
std::u32string RuleBlank(std::u32string s, bool chineseOnly) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char32_t c = s[i];
    const bool blank = chineseOnly ? !CharUtil::IsChineseChar(c) : CharUtil::IsMeaninglessChar(c);
    // The swap is one character for one, so the size and the index stay right while the text
    // changes under the loop. The character was copied out first because its own position is
    // overwritten too.
    if (blank) CharUtil::Instance().ReplaceAll(s, std::u32string(1, c), U"*");
  }
  return s;
}

// One pass as the rules write it: a fresh attempt at every start.
WordHits RuleHits(const CWordTree& tree, const std::u32string& s) {
  WordHits hits;
  const auto n = static_cast<int32_t>(s.size());
  for (int32_t i = 0; i < n; ++i) {
    CWordTree::MatchState state;
    const CWordNode* end = tree.Match(std::u32string_view(s).substr(i), state);
    if (!end && state.lastWordLength < 0) continue;
    const int32_t length = end ? state.matchLength : state.lastWordLength;
    hits[i] = length + 1;
    if (i + length + 1 >= n) break;
  }
  return hits;
}

TEST(WordFilterTest, TheOneWalkPassesEqualTheRulesForm) {
  const CWordFilter engine = EngineWith("ab\nabc\nb-c\na\n敏感\n敏感词\n感a\nq\n");
  // A small alphabet makes hits frequent. It mixes letters of the listed words with blanks,
  // full-width forms and an x that begins no word, and lengths run from 0 to 23, so empty texts
  // occur too. The fixed seed gives the same texts on every run, and the trace names the one that
  // failed.
  const std::u32string alphabet = U"abcq敏感词 ,-*!Ａｂ\u3000x";
  std::mt19937 random(20261228);
  for (int round = 0; round < 2000; ++round) {
    std::u32string text;
    const int length = static_cast<int>(random() % 24);
    for (int k = 0; k < length; ++k) text += alphabet[random() % alphabet.size()];
    SCOPED_TRACE(Utf8(text));

    std::u32string working = CWordFilter::WorkingCopy(text);
    std::u32string rule = RuleBlank(working, false);
    CWordFilter::BlankMeaningless(working);
    ASSERT_EQ(working, rule);
    WordHits hits;
    ASSERT_TRUE(engine.CollectMatches(engine.First(), working, hits));
    ASSERT_EQ(hits, RuleHits(engine.First(), working));

    // Built from the copy that pass 1 has already blanked, in the same order as Filter does it.
    rule = RuleBlank(working, true);
    CWordFilter::BlankNonChinese(working);
    ASSERT_EQ(working, rule);
    hits.clear();
    ASSERT_TRUE(engine.CollectMatches(engine.Second(), working, hits));
    ASSERT_EQ(hits, RuleHits(engine.Second(), working));
  }
}

TEST(WordFilterTest, TheEnginesAreProcessWide) {
  EXPECT_EQ(&GetNameWordFilter(), &GetNameWordFilter());
  EXPECT_NE(&GetNameWordFilter(), &GetChatWordFilter());
  // The bound checks the unit: a present-day time counted in seconds would be about a thousand
  // times too small.
  EXPECT_GT(NowMillis(), 1'600'000'000'000);
}

}  // namespace
}  // namespace accountsdk
