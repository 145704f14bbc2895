#pragma once

// The local tests of a real name shared by the real-name panels: the length limit and the
// pattern of accepted names, applied to the name trimmed of spaces and tabs.
//
//   const std::string name = StringUtil::StringTrim(field.Text());
//   if (RealNameRules::TooLong(name)) Toast(RealNameRules::kTooLong);
//   else if (!RealNameRules::NameMatches(name)) Toast(RealNameRules::kNoMatch);
//
// Accepted as a whole: two or more characters of U+2E80–U+FE4F, "·" (U+00B7) or "s"; three or
// more Latin letters; two Latin words of two letters or more with white space between; or two
// runs of the first kind joined by "•" (U+2022). The "s" is as the service's own pattern has it
// (it accepts "ss"), kept so that the panels accept what the service accepts.

#include <cstddef>
#include <string>
#include <string_view>

namespace accountsdk {

class RealNameRules {
 public:
  static constexpr std::size_t kMaxNameUnits = 20;
  static constexpr const char* kTooLong = "您输入的姓名过长，请重新输入";
  static constexpr const char* kNoMatch = "您输入的姓名有误，请重新输入";
  static constexpr const char* kBadIdCard = "身份证号码有误，请重新输入";
  static constexpr const char* kBound = "恭喜您，绑定身份证成功！";

  // More than kMaxNameUnits UTF-16 units.
  static bool TooLong(std::string_view name);
  static bool NameMatches(std::string_view name);

  // The shared checks of the SMS-code panels, in their order; each gives its message or "".
  // The phone of a form that asks for one, trimmed and lower-cased.
  static std::string PhoneProblem(std::string_view phone);
  // The SMS code, trimmed and lower-cased: six characters or more.
  static std::string CodeProblem(std::string_view code);

  // A bound phone with its 4th to 7th characters masked; a shorter one is masked from the 4th
  // character to its end (never indexed past it).
  static std::string MaskBoundPhone(std::string_view phone);
};

}  // namespace accountsdk
