/*
 * Stores text as UTF-16 and its attributes as a list of spans that may overlap. Adding attributes
 * just appends a span; nothing is merged until someone asks. AttributesAt overlays the spans
 * covering a unit in insertion order, and Runs, LinkAt and Attachments are all built on it. Every
 * stored span is non-empty and lies inside the text, which the other methods rely on.
 */
#include "platform/phone/attributed_string.h"

#include <algorithm>

#include "base/utf16.h"

namespace platform::phone {

namespace {
constexpr char16_t kObjectReplacement = u'\uFFFC';
}

void TextAttributes::MergeFrom(const TextAttributes& over) {
  // The test is whether a member is set, not its value, so an underline explicitly set to false
  // does switch off an earlier true.
  if (over.color) color = over.color;
  if (over.font) font = over.font;
  if (over.underline) underline = over.underline;
  if (over.link) link = over.link;
  if (over.attachment) attachment = over.attachment;
  if (over.paragraph) paragraph = over.paragraph;
}

AttributedString::AttributedString(const std::string& text, const TextAttributes& attributes)
    : text_(base::ToUtf16(text)) {
  if (!text_.empty() && attributes != TextAttributes{}) {
    spans_.push_back({{0, text_.size()}, attributes});
  }
}

AttributedString AttributedString::WithAttachment(TextAttachment attachment) {
  AttributedString s;
  s.text_.push_back(kObjectReplacement);
  TextAttributes a;
  a.attachment = std::make_shared<const TextAttachment>(std::move(attachment));
  s.spans_.push_back({{0, 1}, a});
  return s;
}

std::string AttributedString::String() const { return base::FromUtf16(text_); }

bool AttributedString::AddAttributes(Utf16Range range, const TextAttributes& attributes) {
  if (!range.Fits(text_.size())) return false;
  // An empty range that fits is accepted but not stored, since it would cover no unit.
  if (range.length > 0) spans_.push_back({range, attributes});
  return true;
}

void AttributedString::Append(const AttributedString& other) {
  // The old length is taken before the text grows, because the appended spans must shift by it:
  // {0, 1} appended to 7 units becomes {7, 1}.
  const std::size_t base = text_.size();
  text_ += other.text_;
  for (const Run& span : other.spans_) {
    spans_.push_back({{base + span.range.location, span.range.length}, span.attributes});
  }
}

std::optional<AttributedString> AttributedString::Substring(Utf16Range range) const {
  if (!range.Fits(text_.size())) return std::nullopt;
  AttributedString out;
  out.text_ = text_.substr(range.location, range.length);
  for (const Run& span : spans_) {
    // Each span is clipped to the range and rebased to the new start. Span {7, 6} cut by range
    // {10, 3} gives 10 to 13, stored as {0, 3}; spans that merely touch the range have from == to
    // and are dropped.
    std::size_t from = std::max(span.range.location, range.location);
    std::size_t to = std::min(span.range.End(), range.End());
    if (from < to) out.spans_.push_back({{from - range.location, to - from}, span.attributes});
  }
  return out;
}

TextAttributes AttributedString::AttributesAt(std::size_t index) const {
  TextAttributes merged;
  if (index >= text_.size()) return merged;
  for (const Run& span : spans_) {
    if (index >= span.range.location && index < span.range.End()) merged.MergeFrom(span.attributes);
  }
  return merged;
}

std::optional<std::string> AttributedString::LinkAt(std::size_t index) const {
  return AttributesAt(index).link;
}

// For 13 units with one span {7, 6}, the sorted unique cuts are 0, 7, 13 and give runs {0, 7} and
// {7, 6}. Empty text leaves the single cut 0 and so no runs. Each cut scans all spans, so the cost
// grows with the square of their number.
std::vector<AttributedString::Run> AttributedString::Runs() const {
  // Attributes change only at span edges: cut the text there and merge equal neighbours.
  std::vector<std::size_t> cuts{0, text_.size()};
  for (const Run& span : spans_) {
    cuts.push_back(span.range.location);
    cuts.push_back(span.range.End());
  }
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  std::vector<Run> runs;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    TextAttributes a = AttributesAt(cuts[i]);
    // Attachments compare by pointer, so two separately made ones side by side stay separate runs
    // even if they show the same image.
    if (!runs.empty() && runs.back().attributes == a) {
      runs.back().range.length += cuts[i + 1] - cuts[i];
    } else {
      runs.push_back({{cuts[i], cuts[i + 1] - cuts[i]}, a});
    }
  }
  return runs;
}

std::optional<Utf16Range> AttributedString::RangeOf(const std::string& needle) const {
  std::u16string n = base::ToUtf16(needle);
  // find would report an empty needle at 0, so it is turned away first.
  if (n.empty()) return std::nullopt;
  std::size_t at = text_.find(n);
  if (at == std::u16string::npos) return std::nullopt;
  // The length is in UTF-16 units, not the needle's UTF-8 bytes, so the result can go straight to
  // AddAttributes.
  return Utf16Range{at, n.size()};
}

std::vector<std::shared_ptr<const TextAttachment>> AttributedString::Attachments() const {
  std::vector<std::shared_ptr<const TextAttachment>> out;
  for (const Run& run : Runs()) {
    if (run.attributes.attachment) out.push_back(run.attributes.attachment);
  }
  return out;
}

}  // namespace platform::phone
