#include "accountsdk/ui/keyboard_tool_bar.h"

#include <algorithm>
#include <cstdio>

#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/ui/qv_base_view.h"
#include "accountsdk/ui/sdk_theme.h"
#include "platform/phone/application.h"
#include "platform/phone/ui_thread.h"
#include "platform/phone/window.h"

namespace accountsdk {

using namespace platform::phone;

namespace {

std::shared_ptr<KeyboardToolBar>& Shared() {
  static std::shared_ptr<KeyboardToolBar> bar;
  return bar;
}

bool ToolBarStatusBarLandscape() {
  int32_t bar = Application::Shared().StatusBarOrientation();
  return bar == 3 || bar == 4;
}

}  // namespace

double KeyboardToolBar::MirrorWidth() {
  double w = QVBaseView::ScreenWidth();
  double h = QVBaseView::ScreenHeight();
  double b = QVBaseView::IsLandscapeGame() ? std::max(w, h) : w;
  double m = b - 90;
  if (MobileUtil::IPhoneX() && ToolBarStatusBarLandscape()) m -= 100;
  return m;
}

KeyboardToolBar::KeyboardToolBar() {
  double w = QVBaseView::ScreenWidth();
  double h = QVBaseView::ScreenHeight();
  double b = QVBaseView::IsLandscapeGame() ? std::max(w, h) : w;
  SetFrame({0, 0, b, kHeight});
  SetIdentifier("KeyboardToolBar.bar");
  // The default bar style's light bar, whatever the game draws under the keyboard: the system
  // blue of its "完成" reads under 4.5:1 even there, so it takes the panels' link colour.
  SetBackgroundColor(SdkTheme::kPanel);
  mirror_ = std::make_shared<TextField>(Rect{0, 0, MirrorWidth() - 100, kHeight});
  mirror_->SetIdentifier("KeyboardToolBar.mirror");
  mirror_->SetLeftView(std::make_shared<View>(Rect{0, 0, 5, kHeight}), ViewMode::Always);
  mirror_->SetTextAlignment(TextAlignment::Left);
  mirror_->SetUserInteractionEnabled(false);
  AddSubview(mirror_);
  SetItems({BarButtonItem::FlexibleSpace(),
            BarButtonItem::Titled(
                kDoneTitle, [this] { ResignKeyboard(); }, "KeyboardToolBar.done")});
  SetTintColor(SdkTheme::LinkText());
}

std::shared_ptr<KeyboardToolBar> KeyboardToolBar::ShareKeyboardToolBar() {
  RequireMainThread("KeyboardToolBar::ShareKeyboardToolBar");
  if (!Shared()) Shared() = std::make_shared<KeyboardToolBar>();
  return Shared();
}

std::string KeyboardToolBar::Key(const TextField& field) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%p", static_cast<const void*>(&field));
  return buf;
}

void KeyboardToolBar::RegisterKeyboardToolBarWithTextField(
    const std::shared_ptr<TextField>& field) {
  if (!field) return;
  auto bar = ShareKeyboardToolBar();
  // Fields that went away leave their entries behind: drop them first (an address may be
  // reused by the next field).
  std::erase_if(bar->allRegisters_, [](const auto& kv) { return kv.second.field.expired(); });
  field->SetInputAccessoryView(bar);
  KeyboardToolBar* raw = bar.get();
  Entry e;
  e.field = field;
  e.beginTarget = field->AddTarget(kControlEventEditingDidBegin, [raw](Control& c) {
    raw->ReSetTextField(static_cast<TextField&>(c));
  });
  e.changeTarget = field->AddTarget(kControlEventEditingChanged, [raw](Control& c) {
    raw->ReSetTextField(static_cast<TextField&>(c));
  });
  bar->allRegisters_[Key(*field)] = e;
}

void KeyboardToolBar::UnregisterKeyboardToolBarWithTextField(TextField& field) {
  auto& bar = Shared();
  if (!bar || bar->allRegisters_.empty()) return;
  auto it = bar->allRegisters_.find(Key(field));
  if (it != bar->allRegisters_.end()) {
    field.SetInputAccessoryView(nullptr);
    field.RemoveTarget(it->second.beginTarget);
    field.RemoveTarget(it->second.changeTarget);
    bar->allRegisters_.erase(it);
  }
  if (bar->allRegisters_.empty()) bar.reset();
}

std::size_t KeyboardToolBar::RegisteredCount() {
  auto& bar = Shared();
  if (!bar) return 0;
  return static_cast<std::size_t>(
      std::count_if(bar->allRegisters_.begin(), bar->allRegisters_.end(),
                    [](const auto& kv) { return !kv.second.field.expired(); }));
}

void KeyboardToolBar::ReSetTextField(TextField& field) {
  auto it = allRegisters_.find(Key(field));
  if (it == allRegisters_.end()) return;
  auto r = it->second.field.lock();
  if (!r) return;
  mirror_->SetFrame({5, 0, MirrorWidth(), kHeight});
  SetTintColor(SdkTheme::LinkText());  // grey while the game mourns, as the panels' links
  mirror_->SetText(r->Text());
  mirror_->SetTextColor(r->TextColor());
  mirror_->SetSecureTextEntry(r->SecureTextEntry());
  if (!r->Placeholder().empty()) mirror_->SetPlaceholder(r->Placeholder());
}

void KeyboardToolBar::ResignKeyboard() {
  mirror_->SetText("");
  mirror_->SetPlaceholder("");
  if (Window* key = Window::KeyWindow()) key->EndEditing(true);
}

std::shared_ptr<QVTextField> QVTextField::Make(Rect frame) {
  auto field = std::make_shared<QVTextField>(frame);
  KeyboardToolBar::RegisterKeyboardToolBarWithTextField(field);
  return field;
}

QVTextField::QVTextField(Rect frame) : TextField(frame) { SetTextAlignment(TextAlignment::Center); }

}  // namespace accountsdk
