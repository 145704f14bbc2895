#pragma once

// The colours the SDK's panels draw their texts in, in one place, each listed with the panel
// backgrounds it is drawn on (kTextPairs), so that one test holds them all to the WCAG 2.1
// contrast of 4.5:1 for text. A panel takes a text colour from here instead of typing it.
//
//   tips->SetTextColor(SdkTheme::kSecondaryText);
//   help = AccountPanels::Link("遇到问题", SdkTheme::LinkText(), 14);
//
// The greys, the link violet, the warning red, the code orange and the pink are the lightest
// shades of their own hue that still read on the panels' light grey: the lighter ones the panels
// had (the grey (128, 130, 153) at 3.5:1, the light grey (170, 170, 170) at 2.3:1, the red
// at 4.0:1, the orange at 2.1:1, the pink at 3.1:1) were hard to read. A new text colour or
// background goes into kTextPairs with each pairing a panel draws.

#include <string_view>

#include "accountsdk/ui/image_extension.h"
#include "platform/phone/color.h"

namespace accountsdk {

class SdkTheme {
 public:
  using Color = platform::phone::Color;

  // Backgrounds: the login and form panels' light grey, and the white of the others and of the
  // entry rows.
  static constexpr Color kPanel = Color::FromRgb255(248, 248, 248);
  static constexpr Color kWhite = Color::WhiteColor();

  // Texts.
  static constexpr Color kText = Color::Black();
  // The agreement sentence, hints and the lesser links ("忘记账号", "切换账号", "下次再说").
  static constexpr Color kSecondaryText = Color::FromRgb255(109, 111, 136);
  // Notes, countdowns, done marks and the grey links ("忘记密码", "申请删除账号").
  static constexpr Color kGreyText = Color::FromRgb255(112, 112, 112);
  // The help link ("遇到问题") and the document links.
  static constexpr Color kLinkText = Color::FromRgb255(99, 85, 255);
  // The buttons' and titles' violet.
  static constexpr Color kAccent = Color::FromRgb255(102, 69, 234);
  // Warnings ("此账号属临时试用账号…", "【温馨提示】…").
  static constexpr Color kWarningText = Color::FromRgb255(227, 0, 0);
  // The "发送验证码" title of the identity panels.
  static constexpr Color kCodeText = Color::FromRgb255(160, 98, 0);
  // The pink of a notice's second half and of the password rules.
  static constexpr Color kHighlightText = Color::FromRgb255(210, 0, 163);

  // Fills under a white text: the "非必须" and "推荐" tags of the permissions list.
  static constexpr Color kMutedFill = Color::FromRgb255(112, 112, 112);
  static constexpr Color kRecommendedFill = Color::FromRgb255(38, 129, 42);
  // The overseas panels' blue: their titles and links, and the fill under their buttons' white
  // texts.
  static constexpr Color kOverseasBlue = Color::FromRgb255(6, 115, 194);

  // The link colour, grey while the game mourns (ImageExtension::GreyMode).
  static Color LinkText() { return ImageExtension::GreyMode() ? kGreyText : kLinkText; }

  struct TextPair {
    std::string_view name;
    Color text;
    Color background;
  };
  static constexpr TextPair kTextPairs[] = {
      {"secondary text on panel", kSecondaryText, kPanel},
      {"secondary text on white", kSecondaryText, kWhite},
      {"grey text on panel", kGreyText, kPanel},
      {"grey text on white", kGreyText, kWhite},
      {"link on panel", kLinkText, kPanel},
      {"link on white", kLinkText, kWhite},
      {"accent on panel", kAccent, kPanel},
      {"accent on white", kAccent, kWhite},
      {"warning on panel", kWarningText, kPanel},
      {"warning on white", kWarningText, kWhite},
      {"code on white", kCodeText, kWhite},
      {"highlight on panel", kHighlightText, kPanel},
      {"highlight on white", kHighlightText, kWhite},
      {"white on muted tag", kWhite, kMutedFill},
      {"white on recommended tag", kWhite, kRecommendedFill},
      {"overseas blue on white", kOverseasBlue, kWhite},
      {"white on overseas blue", kWhite, kOverseasBlue},
  };
};

}  // namespace accountsdk
