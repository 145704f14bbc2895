/*
 * Lets a label's text be copied through a long press and the shared edit menu. SetIsCopyable
 * attaches the recogniser, which opens the menu, whose single item calls CopyText. Both callbacks
 * hold the label weakly and do nothing once it is gone.
 */
#include "accountsdk/ui/copyable_label.h"

#include <spdlog/spdlog.h>

#include "base/logging.h"
#include "platform/phone/gesture_recognizer.h"
#include "platform/phone/menu_controller.h"
#include "platform/phone/pasteboard.h"
#include "platform/phone/ui_thread.h"

namespace accountsdk {

using platform::phone::GestureRecognizer;
using platform::phone::MenuController;

void CopyableLabel::SetIsCopyable(bool copyable) {
  copyable_ = copyable;
  AttachTapHandler();
}

void CopyableLabel::AttachTapHandler() {
  platform::phone::RequireMainThread("CopyableLabel::AttachTapHandler");
  SetUserInteractionEnabled(true);
  // One recogniser is enough: a long press fires only the first.
  if (attached_) return;
  attached_ = true;
  // The label owns its recogniser, so a strong pointer here would keep the label alive for good.
  // The label must itself be held by a shared_ptr, or the press finds nothing to lock.
  std::weak_ptr<View> weak = weak_from_this();
  AddGestureRecognizer(std::make_shared<GestureRecognizer>(
      GestureRecognizer::Kind::LongPress, [weak](GestureRecognizer&) {
        if (auto self = std::dynamic_pointer_cast<CopyableLabel>(weak.lock())) self->ShowCopyMenu();
      }));
}

void CopyableLabel::ShowCopyMenu() {
  platform::phone::RequireMainThread("CopyableLabel::ShowCopyMenu");
  BecomeFirstResponder();
  auto log = base::GetLogger("CopyableLabel");
  log->debug("handleTap");
  auto& menu = MenuController::Shared();
  // The menu is shared, so one already on screen keeps its items and its place.
  if (menu.IsMenuVisible()) return;
  log->debug("menuVisible = YES");
  std::weak_ptr<View> weak = weak_from_this();
  menu.SetMenuItems({{kCopyTitle, [weak] {
                        if (auto self = std::dynamic_pointer_cast<CopyableLabel>(weak.lock())) {
                          self->CopyText();
                        }
                      }}});
  // A frame is expressed in the superview's coordinates, hence the superview as the reference
  // view.
  menu.ShowMenu(Frame(), Superview(), true);
}

// Tests whether an expected text is set, not whether it has content: an empty one is still copied
// in place of the label's text.
void CopyableLabel::CopyText() const {
  platform::phone::Pasteboard::General().SetString(expectedText_ ? *expectedText_ : Text());
}

}  // namespace accountsdk
