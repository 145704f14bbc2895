#include "accountsdk/ui/tips_view.h"

#include <spdlog/spdlog.h>

#include "accountsdk/foundation/config/quorvel_callback_delegate.h"
#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/services/qv_thinking_data_manage.h"
#include "accountsdk/ui/held_login_result.h"
#include "accountsdk/ui/image_extension.h"
#include "accountsdk/ui/jy_manage.h"
#include "accountsdk/ui/panel_factory.h"
#include "accountsdk/ui/view_manage.h"
#include "base/logging.h"
#include "base/utf16.h"
#include "platform/phone/application.h"
#include "platform/phone/settings.h"
#include "platform/phone/text_measurer.h"
#include "platform/phone/user_defaults.h"

namespace accountsdk {

using namespace platform::phone;

namespace {

const Color kRed = Color::FromRgb255(255, 59, 48);
const Color kTipsViolet = Color::FromRgb255(102, 69, 234);

AttributedString Coloured(const std::string& text, std::optional<Utf16Range> range, Color c) {
  AttributedString s(text);
  if (range) {
    TextAttributes a;
    a.color = c;
    s.AddAttributes(*range, a);
  }
  return s;
}

// From the first `mark` to the end, or nothing.
std::optional<Utf16Range> FromMark(const std::string& text, const std::string& mark) {
  std::u16string units = base::ToUtf16(text);
  std::size_t at = units.find(base::ToUtf16(mark));
  if (at == std::u16string::npos) return std::nullopt;
  return Utf16Range{at, units.size() - at};
}

// Three units where the text's last three first occur; nothing for shorter texts.
std::optional<Utf16Range> LastThree(const std::string& text) {
  std::u16string units = base::ToUtf16(text);
  if (units.size() < 3) return std::nullopt;
  std::size_t at = units.find(units.substr(units.size() - 3));
  return Utf16Range{at, 3};
}

}  // namespace

TipsView::TipsView(int32_t type, std::string title, std::string tips)
    : type_(type), title_(std::move(title)), tips_(std::move(tips)) {}

TipsView::TipsView(int32_t type, NoticeBean bean) : type_(type), bean_(std::move(bean)) {}

std::shared_ptr<TipsView> TipsView::Make(int32_t type, std::string tips) {
  return Create<TipsView>(type, std::string(), std::move(tips));
}

std::shared_ptr<TipsView> TipsView::Make(int32_t type, std::string title, std::string tips) {
  return Create<TipsView>(type, std::move(title), std::move(tips));
}

std::shared_ptr<TipsView> TipsView::Make(int32_t type, NoticeBean bean) {
  return Create<TipsView>(type, std::move(bean));
}

Color TipsView::AccentColor() {
  const auto colours = Settings::Get().Find(kAccentColorsSetting);
  const auto game = QuorvelSDK::GetQuorvelGame();
  if (colours && colours->is_object() && game) {
    auto it = colours->find(*game);
    if (it != colours->end() && it->is_array() && it->size() == 3 && (*it)[0].is_number() &&
        (*it)[1].is_number() && (*it)[2].is_number()) {
      return Color::FromRgb255((*it)[0].get<double>(), (*it)[1].get<double>(),
                               (*it)[2].get<double>());
    }
  }
  return kTipsViolet;
}

std::string TipsView::TitleText() const {
  if (bean_.title && !bean_.title->empty()) return *bean_.title;
  if (!title_.empty()) return title_;
  return kDefaultTitle;
}

void TipsView::CreateViews() {
  if (auto stored = UserDefaults::Standard().Get("DESTROYTIP"); stored && stored->is_string()) {
    destroyTip_ = stored->get<std::string>();
  }
  TitleImg()->SetHidden(true);
  topTipsLabel_ = std::make_shared<Label>();
  topTipsLabel_->SetIdentifier(ElementId("text"));
  topTipsLabel_->SetNumberOfLines(0);
  topTipsLabel_->SetLineBreakMode(LineBreak::WordWrap);
  topTipsLabel_->SetTextColor(Color::Black());
  topTipsLabel_->SetFont(Font::System(17));
  topTipsLabel_->SetText(tips_);
  AddSubview(topTipsLabel_);
  bottomTipsLabel_ = std::make_shared<Label>();
  bottomTipsLabel_->SetIdentifier(ElementId("second"));
  bottomTipsLabel_->SetNumberOfLines(0);
  bottomTipsLabel_->SetLineBreakMode(LineBreak::WordWrap);
  bottomTipsLabel_->SetTextColor(Color::Black());
  bottomTipsLabel_->SetTextAlignment(TextAlignment::Left);
  bottomTipsLabel_->SetFont(Font::System(17));
  AddSubview(bottomTipsLabel_);
  const Color accent = AccentColor();
  cancelBtn_ = Button::Make();
  cancelBtn_->SetIdentifier(ElementId("cancel"));
  cancelBtn_->SetTitle("取消", kControlStateNormal);
  cancelBtn_->TitleLabel()->SetFont(Font::System(16));
  cancelBtn_->SetTitleColor(accent, kControlStateNormal);
  cancelBtn_->GetLayer().borderWidth = 1;
  cancelBtn_->GetLayer().borderColor = accent;
  cancelBtn_->GetLayer().cornerRadius = 20;
  cancelBtn_->GetLayer().masksToBounds = true;
  cancelBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { CancelBtnClick(); });
  sureBtn_ = Button::Make();
  sureBtn_->SetIdentifier(ElementId("sure"));
  sureBtn_->SetTitle("确定", kControlStateNormal);
  sureBtn_->TitleLabel()->SetFont(Font::System(16));
  sureBtn_->GetLayer().cornerRadius = 20;
  sureBtn_->GetLayer().masksToBounds = true;
  if (ImageExtension::GreyMode()) {
    sureBtn_->SetTitleColor(Color::White(0.5), kControlStateNormal);
    sureBtn_->GetLayer().borderWidth = 1;
    sureBtn_->GetLayer().borderColor = Color::White(0.5);
    sureBtn_->SetBackgroundColor(Color::WhiteColor());
  } else {
    sureBtn_->SetTitleColor(Color::WhiteColor(), kControlStateNormal);
    sureBtn_->SetBackgroundImage(BundleImage("custom_btn_login"), kControlStateNormal);
  }
  sureBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { SureBtnClick(); });
  AddSubview(sureBtn_);
}

void TipsView::ShowSecondButton() {
  if (cancelBtn_->Superview() != this) AddSubview(cancelBtn_);
}

void TipsView::InterfaceChange(bool landscape) {
  if (!topTipsLabel_) return;  // the hook runs again once the content exists
  TitleLable()->SetText(type_ == 9 ? "提醒：绑定数据冲突" : TitleText());
  const Rect titleRow{25, 20, 300, 60};
  auto placeTitle = [&](Rect r) { TitleLable()->SetFrame(r); };
  topTipsLabel_->SetHidden(false);
  bottomTipsLabel_->SetHidden(true);
  sureBtn_->SetHidden(false);
  if (BackButton() != nullptr) BackButton()->SetHidden(type_ != 1);
  switch (type_) {
    case 1:
      SetFrame({0, 0, 350, 180});
      placeTitle({25, 40, 300, 60});
      topTipsLabel_->SetFrame({25, 90, 300, 60});
      sureBtn_->SetHidden(true);
      break;
    case 3:
      SetFrame({0, 0, 350, 220});
      placeTitle(titleRow);
      topTipsLabel_->SetFrame({25, 70, 300, 60});
      if (!destroyTip_.empty()) {
        topTipsLabel_->SetAttributedText(Coloured(destroyTip_, FromMark(destroyTip_, "剩"), kRed));
      } else {
        topTipsLabel_->SetText(tips_);
      }
      sureBtn_->SetFrame({25, 150, 300, 40});
      break;
    case 4: {
      const double e = destroyTip_.empty() ? 0 : 30;
      SetFrame({0, 0, 350, 220 + e});
      placeTitle(titleRow);
      topTipsLabel_->SetFrame({25, 70, 300, 60});
      auto range = FromMark(tips_, "还");
      if (!range) range = LastThree(tips_);
      topTipsLabel_->SetAttributedText(Coloured(tips_, range, kRed));
      bottomTipsLabel_->SetFrame({0, 90 + e, 350, 40});
      if (!destroyTip_.empty()) {
        bottomTipsLabel_->SetAttributedText(
            Coloured(destroyTip_, FromMark(destroyTip_, "剩"), kRed));
        bottomTipsLabel_->SetHidden(false);
      }
      sureBtn_->SetFrame({25, 150 + e, 300, 40});
      break;
    }
    case 5:
    case 6: {
      const double h = CurrentTextMeasurer()
                           .Measure(tips_, topTipsLabel_->GetFont(), 310, LineBreak::WordWrap)
                           .height;
      SetFrame({0, 0, 350, h + 200});
      placeTitle(titleRow);
      topTipsLabel_->SetTextAlignment(TextAlignment::Left);
      topTipsLabel_->SetFrame({25, 70, 300, h + 50});
      if (type_ == 5) {
        sureBtn_->SetFrame({98, h + 140, 163, 40});
      } else {
        ShowSecondButton();
        cancelBtn_->SetFrame({30, h + 140, 125, 40});
        sureBtn_->SetFrame({195, h + 140, 125, 40});
      }
      break;
    }
    case 7: {
      const double w = landscape ? 400 : 350;
      const double y = landscape ? 270 : 410;
      SetFrame({0, 0, w, landscape ? 330.0 : 470.0});
      TitleLable()->SetFrame(TitleLable()->Frame().Offset(0, -20));
      TitleImg()->SetFrame(TitleImg()->Frame().Offset(0, -20));
      topTipsLabel_->SetHidden(true);
      ShowSecondButton();
      cancelBtn_->SetTitle("了解详情", kControlStateNormal);
      cancelBtn_->SetBackgroundColor(Color::FromRgb255(250, 90, 90));
      cancelBtn_->SetTitleColor(Color::WhiteColor(), kControlStateNormal);
      cancelBtn_->GetLayer().borderWidth = 0;
      sureBtn_->SetTitle("我知道了", kControlStateNormal);
      sureBtn_->SetBackgroundImage(nullptr, kControlStateNormal);
      sureBtn_->SetBackgroundColor(Color::FromRgb255(90, 80, 230));
      sureBtn_->SetTitleColor(Color::WhiteColor(), kControlStateNormal);
      sureBtn_->GetLayer().borderWidth = 0;
      cancelBtn_->SetFrame({landscape ? 50.0 : 30.0, y, 125, 40});
      sureBtn_->SetFrame({landscape ? 215.0 : 195.0, y, 125, 40});
      if (!content_) {
        content_ = std::make_shared<Label>();
        content_->SetIdentifier(ElementId("content"));
        content_->SetNumberOfLines(0);
        AddSubview(content_);
      }
      content_->SetText(bean_.content.value_or(""));
      content_->SetFrame(landscape ? Rect{20, 70, 360, 180} : Rect{20, 70, 310, 320});
      break;
    }
    case 8:
      SetFrame({0, 0, 350, 220});
      placeTitle(titleRow);
      topTipsLabel_->SetTextAlignment(TextAlignment::Left);
      topTipsLabel_->SetText(tips_);
      topTipsLabel_->SetFrame({25, 50, 300, 120});
      sureBtn_->SetFrame({100, 160, 163, 40});
      break;
    case 9: {
      SetFrame({0, 0, 350, 230});
      placeTitle({25, 40, 300, 60});
      const std::string sentence =
          tips_ + "在本游戏已有登录记录，无法完成绑定，可登录查看或用新号码绑定当前角色。";
      topTipsLabel_->SetTextAlignment(TextAlignment::Left);
      topTipsLabel_->SetAttributedText(
          Coloured(sentence, Utf16Range{0, base::Utf16Length(tips_)}, kTipsViolet));
      topTipsLabel_->SetFrame({25, 90, 300, 70});
      ShowSecondButton();
      cancelBtn_->SetTitle("绑定新号", kControlStateNormal);
      sureBtn_->SetTitle("前往登录", kControlStateNormal);
      cancelBtn_->SetFrame({30, 172, 125, 40});
      sureBtn_->SetFrame({195, 172, 125, 40});
      QVThinkingDataManage::ShareInstance().RiskWithEventType(1);
      break;
    }
    default:
      SetFrame({0, 0, 350, 220});
      placeTitle(titleRow);
      break;
  }
}

void TipsView::SureBtnClick() {
  ViewManage* stack = ViewManageController();
  if (stack != nullptr) stack->PopView();
  switch (type_) {
    case 3:
    case 4:
    case 7:
      HeldLoginResult::HandOnIfLast(delegateCallback_, callBackStr_);
      break;
    case 5:
    case 6:
      if (clickCallBack_) clickCallBack_("1");
      break;
    case 8: {
      // Over the one-tap page the password panel's back only returns: the page is still there.
      const bool join = JYManage::ShareInstance().AuthIsPullup() || isNoCallCancelTips_;
      auto login = PanelFactory::Current().MakePasswordLoginView(phone_, area_, join);
      if (login && stack != nullptr) stack->PushView(login);
      break;
    }
    case 9: {
      ViewManage& all = stack != nullptr ? *stack : ViewManage::ShareInstance();
      all.PopAllViews();
      QuorvelSDK::GetInstance().SetIsNoCanCallLogin(true);
      QuorvelSDK::GetInstance().LogoutNoTip();
      JYManage::ShareInstance().PreLogin();
      if (auto login = PanelFactory::Current().MakeMainLoginView(false)) all.PushView(login);
      break;
    }
    default:
      break;
  }
}

void TipsView::CancelBtnClick() {
  if (type_ == 7) {
    Application::Shared().OpenUrl(bean_.link.value_or(""));
    return;
  }
  if (ViewManageController() != nullptr) ViewManageController()->PopView();
  if ((type_ == 5 || type_ == 6) && clickCallBack_) clickCallBack_("0");
}

void TipsView::BackButtonClick() {
  ViewManage* stack = ViewManageController();
  if (stack == nullptr) return;
  stack->PopView();
  if (type_ == 1) stack->PopView();
}

}  // namespace accountsdk
