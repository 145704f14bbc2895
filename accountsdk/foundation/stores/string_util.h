#pragma once

// Input trimming of the SDK's panels.

#include <string>
#include <string_view>

namespace accountsdk {

class StringUtil {
 public:
  // The text without blanks and tabs at both ends; line breaks stay.
  static std::string StringTrim(std::string_view text);
};

}  // namespace accountsdk
