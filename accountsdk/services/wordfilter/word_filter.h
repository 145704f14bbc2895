#pragma once

// The sensitive-word engine: listed words masked with "*" in a text. One CWordFilter holds two
// tries: the first for words with at least one meaningful character that is not Chinese (Latin
// letters, digits, alone or mixed with Chinese), the second for words of Chinese characters
// only. Filtering runs two passes over a half-width, lower-cased working copy of the text:
// pass 1 blanks the meaningless characters and matches the first trie, pass 2 also blanks every
// character that is not Chinese and matches the second. The matcher skips blanks, so a word is
// found with other characters put between its letters; each hit masks the same positions of
// the caller's text.
//
//   CWordFilter& names = GetNameWordFilter();
//   names.LoadFilesWithPath(folder, true);     // every list file below it, one word a line
//   std::u32string text = U"a-b c";
//   names.Filter(text);                        // U"*** c" when "ab" is listed
//
// Two engines live for the whole process: the names engine (which also loads
// "sensitive_name.txt") and the chat engine. Loading and filtering of one engine must not
// overlap (the word-filter service serialises them); filterings may run together, since they
// only read the tries and keep their match state per pass.
//
// Lists come from outside: a line longer than kMaxLineBytes is skipped, and a line that is not
// UTF-8 ends the loading of its file (the words before it stay).

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace accountsdk {

struct CWordNode;

// A node's next characters and their nodes, in ascending order of character: an ordered map
// kept as two sorted arrays, so that a lookup is a binary search over the characters alone
// (a root of a shipped list has thousands of children, and every character of a filtered text
// starts a lookup there).
class CWordChildren {
 public:
  const CWordNode* Find(char32_t c) const;
  // The child for the character, made when it is missing.
  CWordNode& FindOrAdd(char32_t c);
  bool contains(char32_t c) const { return Find(c) != nullptr; }
  // Throws std::out_of_range for a missing character.
  const CWordNode& at(char32_t c) const;
  std::size_t size() const { return keys_.size(); }
  bool empty() const { return keys_.empty(); }
  const std::vector<char32_t>& Keys() const { return keys_; }

 private:
  std::vector<char32_t> keys_;
  std::vector<CWordNode> nodes_;
};

// One node of a trie: the character that leads to it (0 in a root), whether a listed word ends
// here, and the next characters of the words through it.
struct CWordNode {
  char32_t key = 0;
  int32_t isEnd = 0;
  CWordChildren children;
};

class CWordTree {
 public:
  // What one match attempt leaves: the characters it consumed before the one under examination
  // (skipped ones included), and that count at the last complete word it passed.
  struct MatchState {
    int32_t matchLength = 0;
    int32_t lastWordLength = -1;  // -1: no complete word passed
  };

  // Adds the word; an empty word adds nothing.
  void AddWord(std::u32string_view word);
  // The node where the longest listed word at the start of the text ends, or nullptr; the
  // attempt's counts go to `state`. Meaningless characters before and inside the word count.
  const CWordNode* Match(std::u32string_view text, MatchState& state) const;
  const CWordNode& Root() const { return root_; }

 private:
  CWordNode root_;
};

// Start position → length of the hits of one pass, in ascending order of start.
using WordHits = std::map<int32_t, int32_t>;

class CWordFilter {
 public:
  static constexpr char32_t kMask = U'*';
  static constexpr std::size_t kMaxLineBytes = 4096;
  static constexpr const char* kNamesList = "sensitive_name.txt";
  static constexpr const char* kUnusedList = "nonsense.txt";

  // Loads every list file below the folder, in byte order of the paths: "sensitive_name.txt"
  // only with `names`, never "nonsense.txt". False only when the load ended in an exception.
  bool LoadFilesWithPath(const std::string& folder, bool names);
  // Adds one file's words; false when it cannot be opened or a line is not UTF-8.
  bool LoadWordFile(const std::string& path);
  // The same for a list held in memory (`name` for the log).
  bool LoadWordText(std::string_view text, const std::string& name);
  // Lists held in memory, by file name, with the folder's rules ("sensitive_name.txt" only with
  // `names`, never "nonsense.txt"), in byte order of the names.
  bool LoadWordLists(const std::map<std::string, std::string>& lists, bool names);
  // Masks every hit of both passes in the text. False when it ended in an exception (the masks
  // made before stay).
  bool Filter(std::u32string& text) const;

  // One pass: the hits of the working text in the tree. Every start position is tried, also
  // inside an earlier hit; a hit that reaches the end of the text ends the scan.
  bool CollectMatches(const CWordTree& tree, std::u32string_view working, WordHits& hits) const;
  static void ApplyMasks(std::u32string& text, const WordHits& hits);

  // The working copy's passes: half width and A–Z lower-cased; then meaningless characters, and
  // for pass 2 every character that is not Chinese, become "*".
  static std::u32string WorkingCopy(std::u32string_view text);
  static void BlankMeaningless(std::u32string& working);
  static void BlankNonChinese(std::u32string& working);

  const CWordTree& First() const { return first_; }
  const CWordTree& Second() const { return second_; }

 private:
  bool LoadWordStream(std::istream& in, const std::string& path);

  CWordTree first_;
  CWordTree second_;
};

// The process-wide engines, made empty on first use and never freed.
CWordFilter& GetNameWordFilter();
CWordFilter& GetChatWordFilter();

// Adds the path of every file below the folder (folders are descended into, symbolic links to
// folders are not).
void ListFilesRecursively(const std::string& folder, std::set<std::string>& paths);
// Wall-clock milliseconds.
int64_t NowMillis();

}  // namespace accountsdk
