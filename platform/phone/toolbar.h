#pragma once

// A toolbar: a row of items, buttons and spaces, 44 points high by default (the keyboard's
// accessory bar with its "完成" button is one). Buttons are as wide as their title plus 16,
// fixed spaces as given, and flexible spaces share what is left.
//
//   auto bar = std::make_shared<Toolbar>(Rect{0, 0, 375, 44});
//   bar->SetItems({BarButtonItem::FlexibleSpace(),
//                  BarButtonItem::Titled("完成", [] { View::CurrentFirstResponder()->...; })});
//   bar->ItemButton(1);   // the Button made for the second item

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/phone/button.h"
#include "platform/phone/view.h"

namespace platform::phone {

struct BarButtonItem {
  enum class Kind { Button, FlexibleSpace, FixedSpace };
  Kind kind = Kind::Button;
  std::string title;
  double width = 0;
  std::function<void()> action;
  std::string identifier;

  static BarButtonItem Titled(std::string title, std::function<void()> action,
                              std::string identifier = "") {
    return {Kind::Button, std::move(title), 0, std::move(action), std::move(identifier)};
  }
  static BarButtonItem FlexibleSpace() { return {Kind::FlexibleSpace, "", 0, nullptr, ""}; }
  static BarButtonItem FixedSpace(double width) {
    return {Kind::FixedSpace, "", width, nullptr, ""};
  }
};

class Toolbar : public View {
 public:
  static constexpr double kHeight = 44;

  Toolbar();
  explicit Toolbar(Rect frame);
  const char* ClassName() const override { return "Toolbar"; }

  void SetItems(std::vector<BarButtonItem> items);
  const std::vector<BarButtonItem>& Items() const { return items_; }
  // The button of item `index`, or nullptr for spaces and indices past the end.
  Button* ItemButton(std::size_t index) const;
  Color TintColor() const { return tint_; }
  void SetTintColor(Color color);

  void LayoutSubviews() override;

 private:
  std::vector<BarButtonItem> items_;
  std::vector<std::shared_ptr<Button>> buttons_;
  Color tint_ = Color::FromRgb255(0, 122, 255);
};

}  // namespace platform::phone
