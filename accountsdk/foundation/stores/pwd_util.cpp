#include "accountsdk/foundation/stores/pwd_util.h"

#include <string_view>

#include "accountsdk/foundation/stores/sdk_notice.h"
#include "platform/phone/text_encoding.h"

namespace accountsdk {
namespace {

constexpr double kToastSeconds = 1.5;
constexpr std::string_view kPunctuation = "~!?@#$%^&*_,.;'/";

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsPunctuation(char c) { return kPunctuation.find(c) != std::string_view::npos; }

bool Refuse(const char* message) {
  SdkNotice::Toast(message, kToastSeconds);
  return false;
}

}  // namespace

bool PwdUtil::CheckPwd(std::string_view password) {
  const std::size_t length = platform::phone::Utf16Length(password);
  if (length < 6) return Refuse("密码长度至少6位,请重新输入");
  if (length > 16) return Refuse("密码长度超过16位,请重新输入");
  bool letters = false;
  bool digits = false;
  bool punctuation = false;
  for (const char c : password) {
    if (IsAsciiLetter(c)) {
      letters = true;
    } else if (IsAsciiDigit(c)) {
      digits = true;
    } else if (IsPunctuation(c) && c != '\0') {
      punctuation = true;
    } else {
      return Refuse("密码不能包含特殊字符");
    }
  }
  if (static_cast<int>(letters) + static_cast<int>(digits) + static_cast<int>(punctuation) < 2) {
    return Refuse("密码至少包含数字、字母及标点符号中的2种");
  }
  return true;
}

}  // namespace accountsdk
