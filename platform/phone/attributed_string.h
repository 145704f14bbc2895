#pragma once

// A text with attributes over UTF-16 ranges: colour, font, underline, link, paragraph style and
// attachments (an image standing in the text as one U+FFFC unit). Labels show them and tests read
// them. Ranges count UTF-16 units, as the phone's text APIs do, so "表情😀" is 4 units long and an
// emoji is two. A range that does not fit the text is refused (false), never clamped in silence and
// never read past the end.
//
//   AttributedString s("我已阅读并同意《用户协议》");
//   auto r = s.RangeOf("《用户协议》");                     // {7, 6}
//   s.AddAttributes(*r, {.color = violet, .link = "agreement"});
//   s.Append(AttributedString::WithAttachment({icon, {0, -3, 14, 14}}));
//   s.LinkAt(8);                                          // "agreement"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/phone/color.h"
#include "platform/phone/font.h"
#include "platform/phone/geometry.h"
#include "platform/phone/utf16_range.h"

namespace platform::phone {

class Image;

struct TextAttachment {
  std::shared_ptr<const Image> image;
  Rect bounds;
};

enum class TextAlignment { Left, Center, Right, Justified, Natural };

// How the paragraphs of a range are set, in points.
struct ParagraphStyle {
  double lineSpacing = 0;
  double firstLineHeadIndent = 0;
  double paragraphSpacing = 0;
  TextAlignment alignment = TextAlignment::Natural;
  friend bool operator==(const ParagraphStyle&, const ParagraphStyle&) = default;
};

// Unset members leave what is there.
struct TextAttributes {
  std::optional<Color> color;
  std::optional<Font> font;
  std::optional<bool> underline;
  std::optional<std::string> link;
  std::shared_ptr<const TextAttachment> attachment;
  std::optional<ParagraphStyle> paragraph;

  // `over` wins where it sets a member.
  void MergeFrom(const TextAttributes& over);
  friend bool operator==(const TextAttributes&, const TextAttributes&) = default;
};

class AttributedString {
 public:
  struct Run {
    Utf16Range range;
    TextAttributes attributes;
  };

  AttributedString() = default;
  explicit AttributedString(const std::string& text, const TextAttributes& attributes = {});
  static AttributedString WithAttachment(TextAttachment attachment);

  // Rich text from an HTML fragment: text (white space collapsed, entities decoded), links
  // (<a href>, underlined, the address as the link), line breaks (<br>), paragraphs and other
  // blocks on lines of their own, and images (<img src>) as attachments when `image` gives a
  // picture for the address (else they are left out). Other tags are ignored, the content of
  // style, script and title skipped. Linear in the input; any input is accepted.
  using ImageForSource = std::function<std::shared_ptr<const Image>(const std::string& src)>;
  static AttributedString FromHtml(std::string_view html, const ImageForSource& image = {});

  std::string String() const;
  const std::u16string& Utf16() const { return text_; }
  std::size_t Length() const { return text_.size(); }

  bool AddAttributes(Utf16Range range, const TextAttributes& attributes);
  void Append(const AttributedString& other);
  std::optional<AttributedString> Substring(Utf16Range range) const;

  // What holds at one unit (nothing set past the end).
  TextAttributes AttributesAt(std::size_t index) const;
  std::optional<std::string> LinkAt(std::size_t index) const;
  // Maximal runs of equal attributes, covering the whole text in order.
  std::vector<Run> Runs() const;
  // The first occurrence of `needle` (UTF-8) in units, or nothing.
  std::optional<Utf16Range> RangeOf(const std::string& needle) const;
  std::vector<std::shared_ptr<const TextAttachment>> Attachments() const;

 private:
  std::u16string text_;
  // Applied in order; a later span wins where it sets a member.
  std::vector<Run> spans_;
};

}  // namespace platform::phone
