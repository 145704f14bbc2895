#pragma once

// Fonts of the headless views: a name and a point size. Nothing is drawn; the text measurer
// uses the size (and whatever else it likes) to measure.
//
//   label->SetFont(Font::BoldSystem(16));
//   Font::Named("Helvetica-Bold", 22);

#include <string>
#include <utility>

namespace platform::phone {

struct Font {
  std::string name = ".SystemFont";
  double pointSize = 17;
  bool bold = false;

  static Font System(double size) { return {".SystemFont", size, false}; }
  static Font BoldSystem(double size) { return {".SystemFont-Bold", size, true}; }
  static Font Named(std::string name, double size) {
    bool bold = name.find("Bold") != std::string::npos;
    return {std::move(name), size, bold};
  }

  double LineHeight() const { return pointSize * 1.2; }

  friend bool operator==(const Font&, const Font&) = default;
};

}  // namespace platform::phone
