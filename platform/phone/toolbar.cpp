#include "platform/phone/toolbar.h"

#include <algorithm>

#include "platform/phone/screen.h"

namespace platform::phone {

Toolbar::Toolbar() : View(Rect{0, 0, Screen::Bounds().width, kHeight}) {}

Toolbar::Toolbar(Rect frame) : View(frame) {}

void Toolbar::SetItems(std::vector<BarButtonItem> items) {
  for (auto& b : buttons_) {
    if (b) b->RemoveFromSuperview();
  }
  buttons_.clear();
  items_ = std::move(items);
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const BarButtonItem& item = items_[i];
    if (item.kind != BarButtonItem::Kind::Button) {
      buttons_.push_back(nullptr);
      continue;
    }
    auto b = Button::Make(Button::Type::System);
    b->SetTitle(item.title, kControlStateNormal);
    b->SetTitleColor(tint_, kControlStateNormal);
    b->SetIdentifier(item.identifier);
    // Look the action up when tapped: the items may be replaced meanwhile.
    b->AddTarget(kControlEventTouchUpInside, [this, i](Control&) {
      if (i < items_.size() && items_[i].action) {
        auto action = items_[i].action;
        action();
      }
    });
    AddSubview(b);
    buttons_.push_back(std::move(b));
  }
  LayoutSubviews();
}

Button* Toolbar::ItemButton(std::size_t index) const {
  return index < buttons_.size() ? buttons_[index].get() : nullptr;
}

void Toolbar::SetTintColor(Color color) {
  tint_ = color;
  for (auto& b : buttons_) {
    if (b) b->SetTitleColor(color, kControlStateNormal);
  }
}

void Toolbar::LayoutSubviews() {
  constexpr double kMargin = 8;
  double used = 2 * kMargin;
  int flexible = 0;
  std::vector<double> widths(items_.size(), 0);
  for (std::size_t i = 0; i < items_.size(); ++i) {
    switch (items_[i].kind) {
      case BarButtonItem::Kind::Button:
        widths[i] = buttons_[i]->TitleLabel()->SizeThatFits({0, 0}).width + 16;
        break;
      case BarButtonItem::Kind::FixedSpace:
        widths[i] = items_[i].width;
        break;
      case BarButtonItem::Kind::FlexibleSpace:
        ++flexible;
        break;
    }
    used += widths[i];
  }
  double share = flexible > 0 ? std::max(0.0, Bounds().Width() - used) / flexible : 0;
  double x = kMargin;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    double w = items_[i].kind == BarButtonItem::Kind::FlexibleSpace ? share : widths[i];
    if (buttons_[i]) buttons_[i]->SetFrame({x, 0, w, Bounds().Height()});
    x += w;
  }
}

}  // namespace platform::phone
