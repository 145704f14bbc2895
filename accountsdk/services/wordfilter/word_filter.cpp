/*
 * Turns the lines of word lists into two tries and masks what they match in a text. The folder,
 * file and in-memory loaders all end in one stream reader, which normalises a line the same way as
 * a text is normalised later and then picks the trie for the word. Filtering works on a copy with
 * one character for each character of the caller's text, so a position found in the copy can be
 * masked in the original. Both passes share that copy and the second blanks more of it, so their
 * order is fixed.
 */
#include "accountsdk/services/wordfilter/word_filter.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "accountsdk/services/wordfilter/char_util.h"
#include "base/logging.h"

namespace accountsdk {
namespace {

auto Log() { return base::GetLogger("CWordFilter"); }

constexpr bool Meaningless(char32_t c) { return CharUtil::IsMeaninglessChar(c); }

constexpr char32_t Lowered(char32_t c) { return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c; }

bool TraceOn() { return Log()->should_log(spdlog::level::trace); }

// A surrogate in the caller's text makes WideToUtf8 throw. Caught here, it costs one log line its
// content; let through, it would end the pass that was being traced.
std::string Utf8Or(std::u32string_view text) {
  try {
    return CharUtil::Instance().WideToUtf8(text);
  } catch (const CharConversionError&) {
    return "(not UTF-8)";
  }
}

}  // namespace

const CWordNode* CWordChildren::Find(char32_t c) const {
  const auto it = std::lower_bound(keys_.begin(), keys_.end(), c);
  if (it == keys_.end() || *it != c) return nullptr;
  return &nodes_[static_cast<std::size_t>(it - keys_.begin())];
}

// Key and node go in at the same index, which is what lets Find use one array to address the
// other: adding b to {a, c} inserts at 1 in both. The index is taken before the insertion, which
// invalidates the iterator. The returned reference holds until the next insertion among these
// children.
CWordNode& CWordChildren::FindOrAdd(char32_t c) {
  const auto it = std::lower_bound(keys_.begin(), keys_.end(), c);
  const auto at = it - keys_.begin();
  if (it != keys_.end() && *it == c) return nodes_[static_cast<std::size_t>(at)];
  keys_.insert(it, c);
  CWordNode& node = *nodes_.insert(nodes_.begin() + at, CWordNode{});
  node.key = c;
  return node;
}

const CWordNode& CWordChildren::at(char32_t c) const {
  const CWordNode* node = Find(c);
  if (!node) throw std::out_of_range("no child for the character");
  return *node;
}

// Expects a word already normalised and without meaningless characters, because Match skips those
// in the text and could never reach a node for one. Each step inserts below the current node and
// so leaves that node in place, which keeps the pointer valid.
void CWordTree::AddWord(std::u32string_view word) {
  if (word.empty()) return;
  CWordNode* node = &root_;
  for (const char32_t c : word) node = &node->children.FindOrAdd(c);
  node->isEnd = 1;
}

// Needs a fresh state for each attempt. On success matchLength is one less than the length of the
// hit, since the last character is not counted: for the word "ab" in "a*b" it is 1 after a, 2
// after the blank, and b is returned with 2, a hit of 3.
const CWordNode* CWordTree::Match(std::u32string_view text, MatchState& state) const {
  const CWordNode* node = &root_;
  std::size_t at = 0;
  while (true) {
    if (at >= text.size()) return nullptr;
    const char32_t c = text[at];
    if (Meaningless(c)) {  // skipped, but counted
      ++state.matchLength;
      ++at;
      continue;
    }
    const CWordNode* child = node->children.Find(c);
    if (!child) {
      state.matchLength = 0;
      return nullptr;
    }
    // AddWord marks the last node of every path it makes, so a node without children is always the
    // end of a word and isEnd need not be asked.
    if (child->children.empty()) return child;
    const bool last = at + 1 == text.size();
    if (child->isEnd == 1) {
      if (last) return child;
      // A longer word goes on only when its next character follows, blanks passed over.
      std::size_t next = at + 1;
      while (next < text.size() && Meaningless(text[next])) ++next;
      // Returning here keeps blanks behind the word out of the hit: with "ab" and "abc" listed,
      // "ab*" gives a hit of 2, not 3. If the longer word does go on but fails later,
      // lastWordLength still holds the shorter one.
      if (next == text.size() || !child->children.contains(text[next])) return child;
      state.lastWordLength = state.matchLength;
    }
    if (last) return nullptr;  // the text ends inside a longer word
    ++state.matchLength;
    ++at;
    node = child;
  }
}

std::u32string CWordFilter::WorkingCopy(std::u32string_view text) {
  std::u32string working(text);
  // Half width comes first: a full-width A turns into a plain A, which only then falls in the
  // range that Lowered changes.
  for (char32_t& c : working) c = Lowered(CharUtil::HalfWidth(c));
  return working;
}

// Replacing every occurrence of each meaningless character by the mask, as the rules put it,
// is the same as masking each meaningless position, since the replacement is one for one and
// the mask is itself meaningless; so this is one walk.
void CWordFilter::BlankMeaningless(std::u32string& working) {
  for (char32_t& c : working) {
    if (Meaningless(c)) c = kMask;
  }
}

void CWordFilter::BlankNonChinese(std::u32string& working) {
  for (char32_t& c : working) {
    if (!CharUtil::IsChineseChar(c)) c = kMask;
  }
}

bool CWordFilter::CollectMatches(const CWordTree& tree, std::u32string_view working,
                                 WordHits& hits) const {
  try {
    if (working.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max() / 2)) {
      throw std::length_error("the text is too long to filter");
    }
    const auto n = static_cast<int32_t>(working.size());
    const bool trace = TraceOn();
    // An attempt from a meaningless position skips to the next meaningful one and goes on as
    // the attempt from there, only longer by the skipped characters; so each meaningful start
    // is matched once and the run of blanks before it reuses its result.
    int32_t next = -1;  // the next meaningful position at or after the start
    bool nextHits = false;
    int32_t nextLength = 0;  // L of the attempt from `next`: the hit is L + 1 long
    for (int32_t i = 0; i < n; ++i) {
      if (trace) Log()->trace("substring {}", Utf8Or(working.substr(i)));
      if (next < i) {
        next = i;
        while (next < n && Meaningless(working[next])) ++next;
        if (next == n) break;  // blanks only from here: no hit at any later start
        CWordTree::MatchState state;
        const CWordNode* end = tree.Match(working.substr(next), state);
        nextHits = end != nullptr || state.lastWordLength >= 0;
        nextLength = end != nullptr ? state.matchLength : state.lastWordLength;
      }
      if (!nextHits) continue;
      // For "ab" in "x**ab", start 1 has its next meaningful position at 3 and nextLength 1, so
      // length is 2 + 1 and the hit stored at 1 is 4 long.
      const int32_t length = (next - i) + nextLength;
      hits[i] = length + 1;
      // This hit already covers every position up to the end, so a later start could add no mask.
      if (i + length + 1 >= n) break;
    }
    return true;
  } catch (const std::exception& e) {
    Log()->warn("糟糕，filter过滤异常了~~ ({})", e.what());
    return false;
  }
}

void CWordFilter::ApplyMasks(std::u32string& text, const WordHits& hits) {
  for (const auto& [start, length] : hits) {
    if (start < 0 || length <= 0 || static_cast<std::size_t>(start) >= text.size()) continue;
    const std::size_t end =
        std::min(text.size(), static_cast<std::size_t>(start) + static_cast<std::size_t>(length));
    for (std::size_t k = static_cast<std::size_t>(start); k < end; ++k) text[k] = kMask;
  }
}

bool CWordFilter::Filter(std::u32string& text) const {
  try {
    std::u32string working = WorkingCopy(text);
    BlankMeaningless(working);
    if (TraceOn()) Log()->trace("处理无意义字符 {}", Utf8Or(working));
    WordHits hits;
    CollectMatches(first_, working, hits);
    // The masks go to the caller's text and not to the working copy. With "敏a" and "敏感" listed,
    // pass 1 masks the first two characters of "敏a感", and pass 2 still sees 敏 in the copy and
    // masks all three.
    ApplyMasks(text, hits);

    BlankNonChinese(working);
    if (TraceOn()) Log()->trace("处理非中文字符 {}", Utf8Or(working));
    hits.clear();
    CollectMatches(second_, working, hits);
    ApplyMasks(text, hits);
    return true;
  } catch (const std::exception& e) {
    Log()->warn("糟糕，过滤异常了~~ ({})", e.what());
    return false;
  }
}

bool CWordFilter::LoadWordFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log()->warn("ending: {} cannot be opened", path);
    return false;
  }
  return LoadWordStream(in, path);
}

bool CWordFilter::LoadWordText(std::string_view text, const std::string& name) {
  std::istringstream in{std::string(text)};
  return LoadWordStream(in, name);
}

bool CWordFilter::LoadWordLists(const std::map<std::string, std::string>& lists, bool names) {
  const int64_t start = NowMillis();
  for (const auto& [name, text] : lists) {
    if (!names && name.find(kNamesList) != std::string::npos) continue;
    if (name.find(kUnusedList) != std::string::npos) continue;
    LoadWordText(text, name);
  }
  Log()->info("加载耗时：{}毫秒", NowMillis() - start);
  return true;
}

bool CWordFilter::LoadWordStream(std::istream& in, const std::string& path) {
  const CharUtil& chars = CharUtil::Instance();
  // getline writes a terminating null and takes the line feed without storing it. The two extra
  // bytes hold that null and one more character, so a line of 4096 bytes that ends in a carriage
  // return and line feed still fits.
  std::vector<char> buffer(kMaxLineBytes + 2);
  try {
    while (true) {
      in.getline(buffer.data(), static_cast<std::streamsize>(buffer.size()));
      const std::streamsize got = in.gcount();
      if (got == 0 && in.eof()) break;
      if (in.fail() && !in.eof()) {
        // Longer than any word: skipped to its end.
        in.clear();
        // The error state has to be cleared before this, as ignore takes nothing from a stream
        // that has failed.
        in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        Log()->warn("a line longer than {} bytes in {} is skipped", kMaxLineBytes, path);
        continue;
      }
      // The line feed counts in `got` unless the file ended first.
      std::string line(buffer.data(), static_cast<std::size_t>(in.eof() ? got : got - 1));
      if (line.empty()) {
        Log()->debug("read.empty()");
        continue;
      }
      if (line.find('\r') != std::string::npos) line.pop_back();
      const std::u32string read = chars.Utf8ToWide(line);
      std::u32string word;
      word.reserve(read.size());
      bool mixed = false;
      for (const char32_t raw : read) {
        const char32_t c = Lowered(CharUtil::HalfWidth(raw));
        if (Meaningless(c)) continue;
        // One such character sends the whole word to the first trie, because pass 2 blanks it in
        // the text and could never match the word. Meaningless characters are gone by now, so
        // "敏-感" still counts as purely Chinese.
        if (!CharUtil::IsChineseChar(c)) mixed = true;
        word.push_back(c);
      }
      if (word.empty()) continue;
      (mixed ? first_ : second_).AddWord(word);
    }
  } catch (const std::exception& e) {
    Log()->warn("糟糕，词库加载异常了~~ {}: {}", path, e.what());
    return false;
  }
  return true;
}

bool CWordFilter::LoadFilesWithPath(const std::string& folder, bool names) {
  const int64_t start = NowMillis();
  try {
    std::set<std::string> paths;
    ListFilesRecursively(folder, paths);
    for (const std::string& path : paths) {
      if (!names && path.find(kNamesList) != std::string::npos) continue;
      if (path.find(kUnusedList) != std::string::npos) continue;
      Log()->debug("filePath: {}", path);
      // The result is not used: a file that cannot be opened or breaks off leaves the files after
      // it to load as usual, and this function still returns true.
      LoadWordFile(path);
    }
    Log()->info("加载耗时：{}毫秒", NowMillis() - start);
    return true;
  } catch (const std::exception& e) {
    Log()->warn("erro: {}", e.what());
  } catch (...) {
    Log()->warn("erro: 未知异常");
  }
  return false;
}

CWordFilter& GetNameWordFilter() {
  static CWordFilter* engine = new CWordFilter();
  return *engine;
}

CWordFilter& GetChatWordFilter() {
  static CWordFilter* engine = new CWordFilter();
  return *engine;
}

void ListFilesRecursively(const std::string& folder, std::set<std::string>& paths) {
  if (folder.empty()) {
    Log()->warn("dir_name is null !");
    return;
  }
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) {
    Log()->warn("Can not open dir. Check path or permission! ({})", folder);
    return;
  }
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const std::string path = folder + "/" + it->path().filename().string();
    std::error_code typeError;
    // symlink_status looks at the link itself, so a link to a folder is listed as a path and not
    // entered, and a link back to a parent cannot cause endless recursion. An entry whose type
    // cannot be read is left out.
    if (it->symlink_status(typeError).type() == fs::file_type::directory) {
      ListFilesRecursively(path, paths);
    } else if (!typeError) {
      paths.insert(path);
    }
  }
  if (ec) Log()->warn("the listing of {} stopped: {}", folder, ec.message());
}

int64_t NowMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace accountsdk
