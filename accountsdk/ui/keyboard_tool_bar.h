#pragma once

// The keyboard's accessory bar shared by every SDK text field: a mirror of the field being
// edited (its text, colour, secrecy and placeholder), so the player sees what is typed while
// the keyboard covers the field, and a "完成" button that ends editing.
//
//   auto field = QVTextField::Make();                 // registers itself
//   KeyboardToolBar::ShareKeyboardToolBar()->ToolBarTextField()->Text();   // the mirror
//
// The mirror is the screen width − 90 wide (the long side for a landscape game), 100 less on a
// notched phone while the status bar is in landscape. The registry holds its fields weakly, by
// their address, so a panel's fields go with the panel; the bar goes with the last
// unregistered field. Main thread.

#include <map>
#include <memory>
#include <string>

#include "platform/phone/text_field.h"
#include "platform/phone/toolbar.h"

namespace accountsdk {

class KeyboardToolBar : public platform::phone::Toolbar {
 public:
  static constexpr const char* kDoneTitle = "完成";

  KeyboardToolBar();
  const char* ClassName() const override { return "KeyboardToolBar"; }

  static std::shared_ptr<KeyboardToolBar> ShareKeyboardToolBar();
  static void RegisterKeyboardToolBarWithTextField(
      const std::shared_ptr<platform::phone::TextField>& field);
  static void UnregisterKeyboardToolBarWithTextField(platform::phone::TextField& field);
  // The registered fields still alive.
  static std::size_t RegisteredCount();

  void ReSetTextField(platform::phone::TextField& field);
  void ResignKeyboard();
  platform::phone::TextField* ToolBarTextField() const { return mirror_.get(); }
  // The mirror's width by the current screen and orientation.
  static double MirrorWidth();

 private:
  struct Entry {
    std::weak_ptr<platform::phone::TextField> field;
    uint64_t beginTarget = 0;
    uint64_t changeTarget = 0;
  };
  static std::string Key(const platform::phone::TextField& field);

  std::shared_ptr<platform::phone::TextField> mirror_;
  std::map<std::string, Entry> allRegisters_;
};

// The SDK's text field: centred content and the shared accessory bar.
class QVTextField : public platform::phone::TextField {
 public:
  static std::shared_ptr<QVTextField> Make(platform::phone::Rect frame = {});
  explicit QVTextField(platform::phone::Rect frame = {});
  const char* ClassName() const override { return "QVTextField"; }
};

}  // namespace accountsdk
