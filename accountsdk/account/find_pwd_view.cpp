#include "accountsdk/account/find_pwd_view.h"

#include "accountsdk/account/account_panels.h"
#include "accountsdk/account/find_pwd_get_key_view.h"
#include "accountsdk/account/find_pwd_service.h"
#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/stores/sdk_endpoints.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/foundation/stores/string_util.h"
#include "accountsdk/login/login_action_queue.h"
#include "accountsdk/services/qv_thinking_data_manage.h"
#include "accountsdk/ui/sdk_theme.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/application.h"
#include "platform/phone/font.h"
#include "platform/phone/gesture_recognizer.h"

namespace accountsdk {

using namespace platform::phone;

namespace {

bool OverseasOn() {
  const auto config = QVSDKConfigManager::ShareInstance().SdkOnlineConfig();
  return config && config->openOversea && *config->openOversea == "1";
}

}  // namespace

FindPwdView::~FindPwdView() {
  if (userNameText_) userNameText_->SetDelegate(nullptr);
  if (areaNameView_) areaNameView_->SetDelegate(nullptr);
}

void FindPwdView::CreateViews() {
  if (TitleImg()) TitleImg()->SetHidden(true);
  TitleLable()->SetText(kTitle);
  SetBackgroundColor(Color::FromRgb255(248, 248, 248));

  userBackView_ = AccountPanels::EntryBack();
  AddSubview(userBackView_);

  userImageView_ = std::make_shared<ImageView>(BundleImage("light_name"));
  AddSubview(userImageView_);

  userNameText_ = QVTextField::Make();
  userNameText_->SetIdentifier(ElementId("account"));
  userNameText_->SetPlaceholder("请输入要找回密码的账号");
  userNameText_->SetFont(Font::System(16));
  userNameText_->SetKeyboardType(KeyboardType::AsciiCapable);
  userNameText_->SetDelegate(this);
  AddSubview(userNameText_);

  nextBtn_ = AccountPanels::MainButton("下一步");
  nextBtn_->SetIdentifier(ElementId("next"));
  nextBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { NextBtnClick(); });
  AddSubview(nextBtn_);

  forgetBtn_ = AccountPanels::Link("忘记账号", SdkTheme::kSecondaryText, 13);
  forgetBtn_->SetIdentifier(ElementId("forget"));
  forgetBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { ForgetBtnClick(); });
  AddSubview(forgetBtn_);

  versionLabel_ = std::make_shared<Label>();
  versionLabel_->SetIdentifier(ElementId("version"));
  versionLabel_->SetText(QVThinkingDataManage::VersionProperty());
  versionLabel_->SetTextAlignment(TextAlignment::Right);
  versionLabel_->SetTextColor(SdkTheme::kGreyText);
  versionLabel_->SetFont(Font::System(12));
  AddSubview(versionLabel_);

  AddKeyboardObserver();
  SetUserInteractionEnabled(true);
  AddGestureRecognizer(std::make_shared<GestureRecognizer>(
      GestureRecognizer::Kind::Tap, [this](GestureRecognizer&) { HideTable(); }));

  areaNameView_ = AreaNameView::Make({}, "", 3, true);
  areaNameView_->SetDelegate(this);
  showsArea_ = OverseasOn();
  if (showsArea_) AddSubview(areaNameView_);
}

void FindPwdView::Layout(bool landscape) {
  if (!nextBtn_) return;  // the hook runs again once the content exists
  const double width = landscape ? 368 : 350;
  const double rowWidth = landscape ? 322 : 300;
  const double rowHeight = landscape ? 42 : 45;
  const double x = (width - rowWidth) / 2;
  double y = 70;
  SetFrame({0, 0, width, (landscape ? 240.0 : 270.0) + (showsArea_ ? 30 : 0)});
  versionLabel_->SetFrame({width - 110, 10, 90, 20});
  if (showsArea_) {
    areaNameView_->SetFrame({x, y, rowWidth, 30});
    y += 35;
  }
  userBackView_->SetFrame({x, y, rowWidth, rowHeight});
  userBackView_->GetLayer().cornerRadius = rowHeight / 2;
  userImageView_->SetFrame({x + 15, y + (rowHeight - 25) / 2, 25, 25});
  userNameText_->SetFrame({x + 50, y + 5, rowWidth - 65, rowHeight - 10});
  y += rowHeight + 20;
  nextBtn_->SetFrame({x, y, rowWidth, rowHeight});
  nextBtn_->GetLayer().cornerRadius = rowHeight / 2;
  y += rowHeight + 10;
  forgetBtn_->SetFrame({(width - 80) / 2, y, 80, 30});
}

void FindPwdView::HideTable() {
  if (areaNameView_) areaNameView_->HideAreaTable();
  EndEditing(true);
}

std::string FindPwdView::Account() const {
  const std::string account = AccountPanels::Lower(StringUtil::StringTrim(userNameText_->Text()));
  const std::string area = areaNameView_->CurrentArea();
  if (area.empty() || area == "+86") return account;
  return "(" + (area.front() == '+' ? area.substr(1) : area) + ")" + account;
}

void FindPwdView::NextBtnClick() {
  QVThinkingDataManage::ShareInstance().PasscodeWithEventType(6, "");
  if (StringUtil::StringTrim(userNameText_->Text()).empty()) {
    SdkNotice::Toast(kEmptyAccount, 1.5);
    return;
  }
  FindPwdBean bean;
  bean.username = Account();
  const std::string area = areaNameView_->CurrentArea();
  LoginActionQueue::Run<FindPwdService::Existence>(
      shared_from_this(), [bean] { return FindPwdService().CheckUserExistence(bean); },
      [name = *bean.username, area](View& view, FindPwdService::Existence existence) {
        auto& self = static_cast<FindPwdView&>(view);
        if (existence == FindPwdService::Existence::kMissing) {
          SdkNotice::Toast(kNoSuchAccount, 1.5);
          return;
        }
        // Unknown: the service or the exchange has shown why.
        if (existence != FindPwdService::Existence::kExists) return;
        auto next = QVBaseView::Create<FindPwdGetKeyView>(area);
        next->SetUsername(name);
        if (self.ViewManageController()) self.ViewManageController()->PushView(next);
      });
}

void FindPwdView::ForgetBtnClick() {
  Application::Shared().OpenUrl(SdkEndpoints::Get(SdkEndpoints::kHelpHost) + kRetrievePage);
}

}  // namespace accountsdk
