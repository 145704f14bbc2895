#pragma once

// Input trimming of the SDK's panels, and the escaping of encrypted values in request fields.
//
//   StringUtil::EscapeSpecials("a+b/c=")   // "a%2Bb/c="

#include <string>
#include <string_view>

namespace accountsdk {

class StringUtil {
 public:
  // The text without blanks and tabs at both ends; line breaks stay.
  static std::string StringTrim(std::string_view text);
  // Percent-encodes exactly # % < > [ \ ] ^ ` { | } " and +; every other byte stays (of a
  // Base64 text only "+" changes).
  static std::string EscapeSpecials(std::string_view text);
};

}  // namespace accountsdk
