#pragma once

// A scrolling rich-text view (nothing is drawn): its attributed text, whether it is editable,
// the scroll offset, and link taps. A tapped link asks the delegate first; when the delegate
// lets it through, the system's default handling opens the address (Application::OpenUrl).
//
//   auto text = std::make_shared<TextView>();
//   text->SetAttributedText(AttributedString::FromHtml(html));
//   text->SetDelegate(&panel);          // ShouldInteractWithUrl: false keeps the tap
//   text->TapLinkAt(3);                 // a test, as the player
//
// Main thread only.

#include <string>

#include "platform/phone/attributed_string.h"
#include "platform/phone/geometry.h"
#include "platform/phone/view.h"

namespace platform::phone {

class TextView;

class TextViewDelegate {
 public:
  virtual ~TextViewDelegate() = default;
  // True lets the system open the address.
  virtual bool ShouldInteractWithUrl(TextView&, const std::string& url, Utf16Range range) = 0;
};

class TextView : public View {
 public:
  const char* ClassName() const override { return "TextView"; }
  std::string VisibleText() const override { return text_.String(); }

  const AttributedString& AttributedText() const { return text_; }
  void SetAttributedText(AttributedString text) { text_ = std::move(text); }
  // Appends at the end (an attachment, a paragraph).
  void Append(const AttributedString& more) { text_.Append(more); }
  bool Editable() const { return editable_; }
  void SetEditable(bool editable) { editable_ = editable; }
  Point ContentOffset() const { return offset_; }
  void SetContentOffset(Point offset) { offset_ = offset; }
  // Not owned; clear it before the delegate goes.
  void SetDelegate(TextViewDelegate* delegate) { delegate_ = delegate; }

  // Test control: the player taps the text at `index` (UTF-16 units). False when no link is
  // there or the view is not shown.
  bool TapLinkAt(std::size_t index);
  // Taps the first link whose address contains `part`.
  bool TapLink(const std::string& part);

 private:
  AttributedString text_;
  bool editable_ = true;
  Point offset_;
  TextViewDelegate* delegate_ = nullptr;
};

}  // namespace platform::phone
