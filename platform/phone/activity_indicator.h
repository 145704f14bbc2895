#pragma once

// The spinning activity indicator: only its state, animating or not. Stopped, it hides
// itself unless told otherwise.
//
//   auto spinner = std::make_shared<ActivityIndicator>(ActivityIndicator::Style::WhiteLarge);
//   spinner->StartAnimating();

#include "platform/phone/view.h"

namespace platform::phone {

class ActivityIndicator : public View {
 public:
  enum class Style { WhiteLarge, White, Gray, Medium, Large };

  explicit ActivityIndicator(Style style = Style::White);
  const char* ClassName() const override { return "ActivityIndicator"; }

  Style GetStyle() const { return style_; }
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  void StartAnimating();
  void StopAnimating();
  bool IsAnimating() const { return animating_; }
  bool HidesWhenStopped() const { return hidesWhenStopped_; }
  void SetHidesWhenStopped(bool hides);

 private:
  Style style_;
  Color color_ = Color::WhiteColor();
  bool animating_ = false;
  bool hidesWhenStopped_ = true;
};

}  // namespace platform::phone
