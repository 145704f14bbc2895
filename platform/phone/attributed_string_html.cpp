// AttributedString::FromHtml: a single pass over the fragment, so a large legal text converts
// in linear time and no input can make it loop or read past the end.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/utf16.h"
#include "platform/phone/attributed_string.h"
#include "platform/phone/image.h"

namespace platform::phone {

namespace {

// Turns an HTML fragment into plain text plus link and attachment attributes. FromHtml cuts the
// input into text pieces and tags; ParseTag reads one tag, and Builder collects text, line breaks,
// links and images in document order. Builder keeps its text in UTF-16, so the offsets it notes
// for links and images are the units AttributedString ranges count. Attributes are applied only in
// Finish, once the text is complete and its trailing separators are gone, so Finish has to be the
// last call.
constexpr char16_t kHtmlObjectReplacement = u'\uFFFC';

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Lowercases ASCII letters only; bytes of multi-byte UTF-8 characters pass through unchanged.
std::string LowerText(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Lower(c);
  return out;
}

bool IsBlock(const std::string& tag) {
  static const char* const kBlocks[] = {"p",  "div", "h1", "h2", "h3",    "h4", "h5",
                                        "h6", "li",  "ul", "ol", "table", "tr", "blockquote"};
  for (const char* b : kBlocks) {
    if (tag == b) return true;
  }
  return false;
}

bool IsSkipped(const std::string& tag) {
  return tag == "style" || tag == "script" || tag == "title";
}

// A decoded entity at `at` (just after '&'), or nothing; `used` is what it spans after '&'.
std::optional<char32_t> Entity(std::string_view s, std::size_t at, std::size_t& used) {
  const std::size_t semi = s.find(';', at);
  // The name may span at most 10 characters, so a bare '&' in prose isn't paired with a distant
  // ';'. Refusing an empty name also makes name[0] below valid.
  if (semi == std::string_view::npos || semi - at > 10 || semi == at) return std::nullopt;
  const std::string_view name = s.substr(at, semi - at);
  // Counts the name and its ';'. For "&amp;" that is 4: the caller stands on '&', adds 4 to reach
  // the ';', and its loop increment steps past it.
  used = name.size() + 1;
  if (name[0] == '#') {
    const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty()) return std::nullopt;
    uint32_t value = 0;
    for (const char c : digits) {
      uint32_t d;
      if (c >= '0' && c <= '9') {
        d = static_cast<uint32_t>(c - '0');
      } else if (hex && Lower(c) >= 'a' && Lower(c) <= 'f') {
        d = static_cast<uint32_t>(Lower(c) - 'a' + 10);
      } else {
        return std::nullopt;
      }
      value = value * (hex ? 16U : 10U) + d;
      // Checked after each digit, so value never exceeds 0x10FFFF before the next multiplication
      // and 32 bits can't overflow however many digits follow.
      if (value > 0x10FFFF) return U'\uFFFD';
    }
    // Zero and lone surrogates aren't usable characters, so "&#xD800;" becomes the replacement
    // character instead of being left as text.
    if (value == 0 || (value >= 0xD800 && value <= 0xDFFF)) return U'\uFFFD';
    return static_cast<char32_t>(value);
  }
  const std::string lower = LowerText(name);
  if (lower == "amp") return U'&';
  if (lower == "lt") return U'<';
  if (lower == "gt") return U'>';
  if (lower == "quot") return U'"';
  if (lower == "apos") return U'\'';
  if (lower == "nbsp") return U'\u00A0';
  return std::nullopt;
}

struct Tag {
  std::string name;
  bool closing = false;
  std::string href;
  std::string src;
};

// Parses the tag between '<' and '>' (exclusive).
Tag ParseTag(std::string_view body) {
  Tag tag;
  std::size_t i = 0;
  while (i < body.size() && IsSpace(body[i])) ++i;
  if (i < body.size() && body[i] == '/') {
    tag.closing = true;
    ++i;
  }
  // The name also ends at '/', so "br/" yields "br" just as "br /" does.
  const std::size_t nameStart = i;
  while (i < body.size() && !IsSpace(body[i]) && body[i] != '/') ++i;
  tag.name = LowerText(body.substr(nameStart, i - nameStart));
  // Each pass consumes a key or, when the key is empty, one stray character, so the loop always
  // advances. A repeated attribute overwrites the earlier value.
  while (i < body.size()) {
    while (i < body.size() && (IsSpace(body[i]) || body[i] == '/')) ++i;
    const std::size_t keyStart = i;
    while (i < body.size() && !IsSpace(body[i]) && body[i] != '=' && body[i] != '/') ++i;
    const std::string key = LowerText(body.substr(keyStart, i - keyStart));
    if (key.empty()) {
      if (i < body.size()) ++i;  // a stray '=' or the like
      continue;
    }
    while (i < body.size() && IsSpace(body[i])) ++i;
    std::string value;
    if (i < body.size() && body[i] == '=') {
      ++i;
      while (i < body.size() && IsSpace(body[i])) ++i;
      if (i < body.size() && (body[i] == '"' || body[i] == '\'')) {
        const char quote = body[i++];
        const std::size_t end = body.find(quote, i);
        // A quote that is never closed takes the rest of the tag as its value.
        const std::size_t stop = end == std::string_view::npos ? body.size() : end;
        value = std::string(body.substr(i, stop - i));
        i = stop == body.size() ? stop : stop + 1;
      } else {
        // An unquoted value ends only at whitespace, so the slashes of an address stay in it.
        const std::size_t start = i;
        while (i < body.size() && !IsSpace(body[i])) ++i;
        value = std::string(body.substr(start, i - start));
      }
    }
    if (key == "href") tag.href = value;
    if (key == "src") tag.src = value;
  }
  return tag;
}

class Builder {
 public:
  // Collapses each run of whitespace to one space. lastSpace_ outlives the call, so whitespace on
  // both sides of a tag still gives a single space. Decoded entities bypass the whitespace test,
  // which is why a no-break space survives; an unknown entity is copied literally, starting with
  // its '&'.
  void Text(std::string_view s) {
    std::string run;
    for (std::size_t i = 0; i < s.size(); ++i) {
      const char c = s[i];
      if (IsSpace(c)) {
        if (!lastSpace_) run.push_back(' ');
        lastSpace_ = true;
        continue;
      }
      lastSpace_ = false;
      if (c == '&') {
        std::size_t used = 0;
        if (auto cp = Entity(s, i + 1, used)) {
          base::AppendUtf8(run, *cp);
          i += used;
          continue;
        }
      }
      run.push_back(c);
    }
    // Converted before returning, so that text_.size() is a correct UTF-16 offset for a link or
    // image that comes next.
    text_ += base::ToUtf16(run);
  }
  void LineBreak() {
    text_.push_back(u'\n');
    lastSpace_ = true;
  }
  // A block starts or ends on a line of its own.
  void BlockEdge() {
    // Adds no break at the start of the text or after an existing one: in "</p><p>" the first tag
    // writes the newline and the second finds it there, giving one break, not two.
    if (!text_.empty() && text_.back() != u'\n') LineBreak();
    lastSpace_ = true;
  }
  void OpenLink(std::string href) {
    // The link starts at the current end of the text. Its index is kept rather than a pointer,
    // since links_ may reallocate as it grows.
    links_.push_back({text_.size(), std::move(href)});
    openLinks_.push_back(links_.size() - 1);
  }
  void CloseLink() {
    // A closing tag with no open link is ignored; otherwise the most recently opened link ends
    // here.
    if (openLinks_.empty()) return;
    ends_.push_back({openLinks_.back(), text_.size()});
    openLinks_.pop_back();
  }
  void Image(std::shared_ptr<const platform::phone::Image> image) {
    attachments_.push_back({text_.size(), std::move(image)});
    text_.push_back(kHtmlObjectReplacement);
    lastSpace_ = false;
  }
  AttributedString Finish() {
    while (!openLinks_.empty()) CloseLink();
    while (!text_.empty() && (text_.back() == u'\n' || text_.back() == u' ')) {
      // Trailing separators only; an attachment at the end stays.
      text_.pop_back();
    }
    AttributedString out(base::FromUtf16(text_));
    const std::size_t length = out.Length();
    for (const auto& [index, end] : ends_) {
      const Link& l = links_[index];
      const std::size_t stop = std::min(end, length);
      // Drops links with no text left, such as "<a href=x></a>" or one that held only trimmed
      // separators.
      if (l.start >= stop) continue;
      TextAttributes a;
      a.link = l.href;
      a.underline = true;
      out.AddAttributes({l.start, stop - l.start}, a);
    }
    for (const auto& [at, image] : attachments_) {
      if (at >= length) continue;
      TextAttributes a;
      // The image is placed at the origin in its size in points, and covers the single replacement
      // character that Image() wrote.
      a.attachment = std::make_shared<const TextAttachment>(
          TextAttachment{image, Rect(0, 0, image->PointSize().width, image->PointSize().height)});
      out.AddAttributes({at, 1}, a);
    }
    return out;
  }

 private:
  struct Link {
    std::size_t start;
    std::string href;
  };
  std::u16string text_;
  // True when the next whitespace is to be dropped: at the start of the text, after a space and
  // after a line break.
  bool lastSpace_ = true;
  std::vector<Link> links_;
  // A stack of indexes into links_ for the anchors not yet closed.
  std::vector<std::size_t> openLinks_;
  // Pairs of an index into links_ and the UTF-16 offset where that link ends, in closing order.
  std::vector<std::pair<std::size_t, std::size_t>> ends_;
  std::vector<std::pair<std::size_t, std::shared_ptr<const platform::phone::Image>>> attachments_;
};

}  // namespace

AttributedString AttributedString::FromHtml(std::string_view html, const ImageForSource& image) {
  Builder out;
  std::size_t i = 0;
  while (i < html.size()) {
    const std::size_t lt = html.find('<', i);
    if (lt == std::string_view::npos) {
      out.Text(html.substr(i));
      break;
    }
    out.Text(html.substr(i, lt - i));
    // Tested before looking for '>', because a comment may contain '>' and ends only at "-->".
    // Without that end, the rest of the input is dropped.
    if (html.substr(lt, 4) == "<!--") {
      const std::size_t end = html.find("-->", lt + 4);
      i = end == std::string_view::npos ? html.size() : end + 3;
      continue;
    }
    const std::size_t gt = html.find('>', lt + 1);
    if (gt == std::string_view::npos) {
      // No '>' remains, so nothing further on can be a tag either, and the whole rest goes out as
      // text.
      out.Text(html.substr(lt));  // an unclosed '<' is text
      break;
    }
    const Tag tag = ParseTag(html.substr(lt + 1, gt - lt - 1));
    i = gt + 1;
    // Passes over "<>", doctypes and processing instructions without adding text.
    if (tag.name.empty() || tag.name[0] == '!' || tag.name[0] == '?') continue;
    if (!tag.closing && IsSkipped(tag.name)) {
      // Skip to the matching close tag (case-insensitive).
      const std::string close = "</" + tag.name;
      std::size_t at = i;
      std::size_t found = std::string_view::npos;
      while (at < html.size()) {
        // Only "</" is looked for, so a '<' inside a script, as in "x<y", isn't taken for a tag.
        const std::size_t next = html.find("</", at);
        if (next == std::string_view::npos) break;
        if (LowerText(html.substr(next, close.size())) == close) {
          found = next;
          break;
        }
        at = next + 2;
      }
      // An unclosed skipped element swallows the rest, but the text gathered before it is still
      // returned.
      if (found == std::string_view::npos) break;
      const std::size_t end = html.find('>', found);
      i = end == std::string_view::npos ? html.size() : end + 1;
      continue;
    }
    if (tag.name == "br") {
      out.LineBreak();
    } else if (IsBlock(tag.name)) {
      out.BlockEdge();
    } else if (tag.name == "a") {
      if (tag.closing) {
        out.CloseLink();
      } else {
        out.OpenLink(tag.href);
      }
    } else if (tag.name == "img" && !tag.closing && image) {
      // A null picture adds no character, so the offsets of the following text don't shift.
      if (auto picture = image(tag.src)) out.Image(std::move(picture));
    }
  }
  return out.Finish();
}

}  // namespace platform::phone
