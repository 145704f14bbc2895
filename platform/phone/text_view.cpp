/*
 * Resolves a tap on a text index to a link and its run, then opens the address unless the delegate
 * keeps it; a search by address ends in the same path.
 */
#include "platform/phone/text_view.h"

#include "platform/phone/application.h"
#include "platform/phone/ui_thread.h"

namespace platform::phone {

bool TextView::TapLinkAt(std::size_t index) {
  RequireMainThread("TextView::TapLinkAt");
  // A hidden ancestor hides this view too, so the whole chain is checked.
  for (const View* v = this; v != nullptr; v = v->Superview()) {
    if (v->Hidden()) return false;
  }
  const auto link = text_.LinkAt(index);
  if (!link) return false;
  // The whole run of that link.
  Utf16Range range{index, 1};
  for (const AttributedString::Run& run : text_.Runs()) {
    if (run.range.location <= index && index < run.range.End()) range = run.range;
  }
  if (delegate_ == nullptr || delegate_->ShouldInteractWithUrl(*this, *link, range)) {
    Application::Shared().OpenUrl(*link);
  }
  // True means a link was hit, even when the delegate kept it from opening.
  return true;
}

bool TextView::TapLink(const std::string& part) {
  for (const AttributedString::Run& run : text_.Runs()) {
    if (run.attributes.link && run.attributes.link->find(part) != std::string::npos) {
      return TapLinkAt(run.range.location);
    }
  }
  return false;
}

}  // namespace platform::phone
