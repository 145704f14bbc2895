#pragma once

// Colours of the headless views: red, green, blue and alpha from 0 to 1.
//
//   label->SetTextColor(Color::FromRgb255(102, 69, 234));   // the SDK's violet
//   view->SetBackgroundColor(Color::White(0, 0.5));          // half-transparent black
//   Color::FromRgb255(102, 69, 234).Grey();                  // the grey display mode's form

namespace platform::phone {

struct Color {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 0;

  static constexpr Color FromRgb255(double r, double g, double b, double a = 1) {
    return {r / 255.0, g / 255.0, b / 255.0, a};
  }
  // A grey of brightness `white` (0 black, 1 white).
  static constexpr Color White(double white, double a = 1) { return {white, white, white, a}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color WhiteColor() { return {1, 1, 1, 1}; }

  // The same colour as a grey of its luminance (Rec. 601 weights), alpha kept.
  constexpr Color Grey() const {
    double y = 0.299 * red + 0.587 * green + 0.114 * blue;
    return {y, y, y, alpha};
  }

  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace platform::phone
