#include "accountsdk/login/login_panels.h"

#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/aes_util.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/foundation/stores/sdk_settings.h"
#include "accountsdk/login/qv_welcome_view.h"
#include "accountsdk/ui/jy_manage.h"
#include "accountsdk/ui/panel_factory.h"
#include "accountsdk/ui/qv_base_view.h"
#include "accountsdk/ui/view_manage.h"
#include "base/utf16.h"
#include "platform/phone/button.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/font.h"

namespace accountsdk {

bool LoginPanels::HasIdeograph(std::string_view text) {
  for (const char16_t unit : base::ToUtf16(text)) {
    if (unit > 0x4E00 && unit < 0x9FFF) return true;
  }
  return false;
}

void LoginPanels::ShowBanner(const LoginCallBackBean& result) {
  if (result.zunid && !result.zunid->empty()) {
    QVWelcomeView::ShowTarnWelcomeView(result.zunid);
  } else {
    QVWelcomeView::ShowWelcomeView(result.userName);
  }
}

void LoginPanels::AfterOneTapPage(std::function<void()> then) {
  auto& oneTap = JYManage::ShareInstance();
  if (!oneTap.AuthIsPullup()) {
    then();
    return;
  }
  oneTap.Close([then = std::move(then)] { platform::phone::DispatchQueue::Main().Async(then); });
}

std::optional<platform::phone::Secret> LoginPanels::PasswordKeyOrSay() {
  auto key = SdkSettings::DesKey();
  if (!key) SdkNotice::Toast(kMissingKeyToast, 2);
  return key;
}

void LoginPanels::ReportCancelledLogin() {
  SdkNotice::Toast(kCancelMemo, 1);
  QuorvelSDK::GetInstance().LoginCallBack(JYManage::CancelledLoginResult().CreateJson());
}

LoginPanels::RememberedRow LoginPanels::MakeRememberedRow(platform::phone::TableView& table,
                                                          platform::phone::IndexPath path,
                                                          std::size_t count,
                                                          const std::string& deleteId,
                                                          bool landscape, int64_t tagBase,
                                                          std::function<void(int64_t)> onDelete) {
  using namespace platform::phone;
  RememberedRow row;
  row.cell = table.DequeueReusableCell("cell");
  if (!row.cell) row.cell = std::make_shared<TableViewCell>("cell");
  if (path.row < 0 || static_cast<std::size_t>(path.row) >= count) return row;
  const std::size_t index = count - static_cast<std::size_t>(path.row) - 1;
  row.index = index;
  row.cell->TextLabel()->SetFont(Font::System(16));
  row.cell->GetLayer().cornerRadius = 8;
  Button* remove = nullptr;
  for (const auto& sub : row.cell->ContentView()->Subviews()) {
    if (auto* b = dynamic_cast<Button*>(sub.get())) remove = b;
  }
  if (!remove) {
    auto b = Button::Make();
    b->SetBackgroundImage(QVBaseView::BundleImage("light_del_nor"), kControlStateNormal);
    b->AddTarget(kControlEventTouchUpInside,
                 [onDelete = std::move(onDelete)](Control& c) { onDelete(c.Tag()); });
    row.cell->ContentView()->AddSubview(b);
    remove = b.get();
  }
  remove->SetIdentifier(deleteId);
  remove->SetFrame(landscape ? Rect{224, 7, 30, 30} : Rect{254, 7, 30, 30});
  remove->SetTag(tagBase + static_cast<int64_t>(index));
  return row;
}

std::optional<LoginPanels::UpstreamSms> LoginPanels::ReadUpstreamSms(
    const platform::phone::Value& reply) {
  if (!reply.is_object()) return std::nullopt;
  const platform::phone::Value data = AESUtil::AesDecryptDic(ReplyText::Format(reply, "data"));
  if (!data.is_object() || !data.contains("code") || !data.contains("moPhone")) {
    return std::nullopt;
  }
  return UpstreamSms{ReplyText::Format(data, "code"), ReplyText::Format(data, "moPhone"),
                     ReplyText::Format(data, "timeout")};
}

void LoginPanels::OpenUpstreamSms(const platform::phone::Value& reply, const std::string& fromPhone,
                                  bool agree) {
  const auto sms = ReadUpstreamSms(reply);
  if (!sms) {
    SdkNotice::Toast("数据解析失败！", 2);
    return;
  }
  auto panel = PanelFactory::Current().MakeUpstreamSmsView(sms->code, fromPhone, sms->moPhone,
                                                           agree, sms->timeout);
  if (panel) ViewManage::ShareInstance().PushView(panel);
}

}  // namespace accountsdk
