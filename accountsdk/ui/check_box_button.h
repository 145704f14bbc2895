#pragma once

// A tick box with the sentence it ticks for, as one button: a press on the box or on its
// sentence ticks it, and the box is named by its sentence (as a screen reader reads it). The
// tag holds the state as the panels' agreement boxes keep it: 1 unticked, 2 ticked.
//
//   check_ = CheckBoxButton::Make("阅读并同意", 20, Font::System(14), SdkTheme::kSecondaryText);
//   check_->AddTarget(kControlEventTouchUpInside, [this](Control&) { check_->Toggle(); });
//   CheckBoxButton::LayOutLine({x, y}, 30, 315, {check_.get(), protocol, andLabel, privacy});

#include <memory>
#include <string>
#include <vector>

#include "platform/phone/button.h"
#include "platform/phone/color.h"
#include "platform/phone/font.h"
#include "platform/phone/image_view.h"

namespace accountsdk {

class CheckBoxButton : public platform::phone::Button {
 public:
  // Between the box and its sentence, in points.
  static constexpr double kGap = 5;
  // The smallest font a line shrinks to.
  static constexpr double kMinFont = 10;

  CheckBoxButton();
  // The box's images are the bundle's `unticked` and `ticked`.
  static std::shared_ptr<CheckBoxButton> Make(const std::string& sentence, double box,
                                              const platform::phone::Font& font,
                                              platform::phone::Color color,
                                              std::string unticked = "light_selce_nor",
                                              std::string ticked = "light_selce_pre");

  bool Ticked() const { return Tag() == 2; }
  void SetTicked(bool ticked);
  void Toggle() { SetTicked(!Ticked()); }
  double BoxSide() const { return side_; }
  void SetBoxSide(double side);
  platform::phone::ImageView* Box() const { return box_.get(); }

  platform::phone::Size SizeThatFits(platform::phone::Size available) const override;
  void LayoutSubviews() override;

  // Lays `pieces` (buttons and labels) side by side from `origin` on a line `height` high, each
  // as wide as it needs; where they would take more than `width`, their fonts shrink alike (to
  // kMinFont at least) until the line fits.
  static void LayOutLine(platform::phone::Point origin, double height, double width,
                         const std::vector<platform::phone::View*>& pieces);

 private:
  std::shared_ptr<platform::phone::ImageView> box_;
  double side_ = 20;
  std::string unticked_ = "light_selce_nor";
  std::string ticked_ = "light_selce_pre";
};

}  // namespace accountsdk
