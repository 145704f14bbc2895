#pragma once

// The two overseas button styles: the filled blue button and the underlined text button.
//
//   auto ok = FButton::GetBlueBackButton("OK");
//   auto link = FButton::GetUnderLineButton("Privacy", Font::System(12), violet);

#include <memory>
#include <string>

#include "platform/phone/button.h"

namespace accountsdk {

class FButton {
 public:
  static std::shared_ptr<platform::phone::Button> GetBlueBackButton(const std::string& title);
  static std::shared_ptr<platform::phone::Button> GetUnderLineButton(const std::string& title,
                                                                     platform::phone::Font font,
                                                                     platform::phone::Color color);
};

}  // namespace accountsdk
