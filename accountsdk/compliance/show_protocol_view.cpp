#include "accountsdk/compliance/show_protocol_view.h"

#include <spdlog/spdlog.h>

#include <cstdio>

#include "accountsdk/compliance/consent_refusal.h"
#include "accountsdk/compliance/protocol_texts.h"
#include "accountsdk/foundation/config/quorvel_callback_delegate.h"
#include "accountsdk/foundation/config/qv_reachability.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/services/chn_gdpr_manage.h"
#include "accountsdk/services/logmonitor_manager.h"
#include "accountsdk/ui/tips_view.h"
#include "accountsdk/ui/view_manage.h"
#include "base/logging.h"
#include "platform/phone/application.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/file_util.h"
#include "platform/phone/font.h"
#include "platform/phone/image.h"
#include "platform/phone/json_reader.h"
#include "platform/phone/url.h"

namespace accountsdk {

using namespace platform::phone;

namespace {

std::shared_ptr<spdlog::logger> ShowProtocolLog() { return base::GetLogger("ShowProtocolView"); }

std::string Wrap(const std::string& text) {
  char width[64];
  std::snprintf(width, sizeof width, "%f", QVBaseView::ScreenWidth() - 70);
  return "<head><style>img{width:" + std::string(width) +
         " !important;height:auto}</style></head>" + text;
}

std::shared_ptr<Button> Decision(const std::string& id, const char* title, Color fill) {
  auto b = Button::Make();
  b->SetIdentifier(id);
  b->SetTitle(title, kControlStateNormal);
  b->SetTitleColor(Color::WhiteColor(), kControlStateNormal);
  b->SetBackgroundColor(fill);
  b->TitleLabel()->SetFont(Font::System(16));
  b->GetLayer().cornerRadius = 20;
  return b;
}

// Downloads the images one after another; each that arrives is cached under its number and
// handed to `shown` on the main queue.
void FetchImages(std::vector<std::string> addresses, std::size_t index,
                 std::function<void(std::shared_ptr<const Image>)> shown) {
  if (index >= addresses.size()) return;
  const std::string address = addresses[index];
  ShowProtocolLog()->info("tempStr {}", Url::Parse(address) ? Url::Parse(address)->Host() : "");
  ProtocolTexts::Fetch(address, ProtocolTexts::kMaxImageBytes,
                       [addresses = std::move(addresses), index,
                        shown = std::move(shown)](std::optional<Bytes> data) mutable {
                         if (data) {
                           ProtocolTexts::SaveImage(index + 1, *data);
                           if (auto image = Image::FromData(*data)) {
                             DispatchQueue::Main().Async([shown, image] { shown(image); });
                           }
                         }
                         FetchImages(std::move(addresses), index + 1, std::move(shown));
                       });
}

}  // namespace

ShowProtocolView::ShowProtocolView(int32_t from, int32_t type) : from_(from), type_(type) {}

ShowProtocolView::~ShowProtocolView() {
  if (textView_) textView_->SetDelegate(nullptr);
}

std::weak_ptr<ShowProtocolView> ShowProtocolView::Weak() {
  return std::static_pointer_cast<ShowProtocolView>(shared_from_this());
}

void ShowProtocolView::CreateViews() {
  const LoginBean stored = SqlUtil::GetDataFromDb();
  isLogin_ = stored.userid && !stored.userid->empty();
  TitleLable()->SetHidden(true);
  if (TitleImg()) TitleImg()->SetHidden(true);
  textView_ = std::make_shared<platform::phone::TextView>();
  textView_->SetIdentifier(ElementId("text"));
  textView_->SetEditable(false);
  textView_->SetBackgroundColor(Color::WhiteColor());
  textView_->SetDelegate(this);
  AddSubview(textView_);
  agreeBtn_ = Decision(ElementId("agree"), "同意", Color::FromRgb255(99, 220, 81));
  agreeBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { AgreeBtnClick(); });
  AddSubview(agreeBtn_);
  rejectBtn_ = Decision(ElementId("reject"), "拒绝", Color::FromRgb255(236, 107, 94));
  rejectBtn_->AddTarget(kControlEventTouchUpInside, [this](Control&) { RejectBtnClick(); });
  AddSubview(rejectBtn_);
  indicator_ = std::make_shared<ActivityIndicator>(ActivityIndicator::Style::Gray);
  indicator_->SetIdentifier(ElementId("indicator"));
  indicator_->SetBackgroundColor(Color::Clear());
  AddSubview(indicator_);
}

void ShowProtocolView::InterfaceChange() {
  if (!indicator_) return;
  const bool portrait = QuorvelSDK::GetOrientation().value_or("") == "1";
  const double a = ScreenWidth();
  const double b = ScreenHeight();
  const double w = portrait ? std::min(a, b) : std::max(a, b);
  const double h = portrait ? std::max(a, b) : std::min(a, b);
  SetFrame({0, 0, w, h});
  GetLayer().cornerRadius = 0;
  const bool consent = from_ == 2;
  if (BackButton()) {
    if (portrait) {
      BackButton()->SetFrame({0, MobileUtil::IPhoneX() ? 35.0 : 20.0, 50, 50});
    } else {
      BackButton()->SetFrame({10, 15, 50, 50});
      BringSubviewToFront(BackButton());
    }
    BackButton()->SetHidden(consent);
  }
  if (portrait) {
    textView_->SetFrame({30, 80, w - 50, h - (consent ? 150 : 100)});
  } else {
    textView_->SetFrame({50, 20, w - 70, h - (consent ? 130 : 40)});
  }
  agreeBtn_->SetFrame({(w - 250) / 3, h - 60, 125, 40});
  rejectBtn_->SetFrame({2 * (w - 250) / 3 + 125, h - 60, 125, 40});
  agreeBtn_->SetHidden(!consent);
  rejectBtn_->SetHidden(!consent);
  indicator_->SetFrame({w / 2 - 50, h / 2 - 50, 100, 100});
  indicator_->StartAnimating();
}

void ShowProtocolView::StopIndicator() {
  if (indicator_) indicator_->StopAnimating();
}

void ShowProtocolView::Render(const std::string& html) {
  textView_->SetAttributedText(AttributedString::FromHtml(html));
}

void ShowProtocolView::LoadProtocol(const std::string& name) {
  const uint64_t load = ++load_;
  if (ConsentRefusal::Offline()) {
    ShowProtocolLog()->info("loadProtocol");
    if (auto text = ProtocolTexts::Delivered(name)) Render(*text);
    StopIndicator();
    return;
  }
  auto self = Weak();
  ProtocolTexts::FetchSwitchEntry([self, name, load](std::optional<Value> entry) {
    DispatchQueue::Main().Async([self, name, load, entry = std::move(entry)] {
      auto panel = self.lock();
      if (!panel || load != panel->load_) return;
      if (!entry) {
        panel->ShowLocal(name);
        return;
      }
      const bool own = ProtocolTexts::Member(*entry, "hasLicense") == "1" || name == "privacy";
      const std::string file =
          own ? QuorvelSDK::GetQuorvelGame().value_or("") + ".txt" : std::string("common.txt");
      if (ProtocolTexts::IsCached(name) &&
          !ProtocolTexts::ListsThisVersion(*entry).value_or(false)) {
        panel->ShowLocal(name);
        return;
      }
      panel->ShowOnline(name, file);
    });
  });
}

void ShowProtocolView::ShowOnline(const std::string& name, const std::string& file) {
  const uint64_t load = load_;
  auto self = Weak();
  const std::string url = CHNGDPRManage::StaticBaseUrl() + "protocols/quorvel/" + name + "/" + file;
  const std::string wrapHead = Wrap("");
  ProtocolTexts::Fetch(
      url, ProtocolTexts::kMaxTextBytes, [self, name, load, wrapHead](std::optional<Bytes> data) {
        std::optional<std::string> text;
        if (data) {
          text = std::string(data->begin(), data->end());
        } else {
          text = ProtocolTexts::Delivered(name);
        }
        if (!text) return;
        const std::string wrapped = wrapHead + *text;
        const std::string display = ProtocolTexts::RemoveJpg(wrapped);
        DispatchQueue::Main().Async([self, load, display] {
          auto panel = self.lock();
          if (!panel || load != panel->load_) return;
          panel->Render(display);
          panel->StopIndicator();
        });
        ProtocolTexts::SaveText(name, display);
        FetchImages(ProtocolTexts::ImageAddresses(wrapped), 0,
                    [self, load](std::shared_ptr<const Image> image) {
                      auto panel = self.lock();
                      if (!panel || load != panel->load_) return;
                      panel->textView_->Append(AttributedString::WithAttachment(
                          {image, {0, 0, image->PointSize().width, image->PointSize().height}}));
                    });
      });
}

void ShowProtocolView::ShowLocal(const std::string& name) {
  auto text = ProtocolTexts::Cached(name);
  if (!text) text = ProtocolTexts::Delivered(name);
  if (!text) return;
  ShowProtocolLog()->info("showLocalProtocl");
  const std::string display = ProtocolTexts::RemoveJpg(*text);
  Render(display);
  const std::size_t images = ProtocolTexts::ImageAddresses(display).size();
  for (std::size_t n = 1; n <= images; ++n) {
    if (auto image = Image::FromFile(ProtocolTexts::ImagePath(n))) {
      textView_->Append(AttributedString::WithAttachment(
          {image, {0, 0, image->PointSize().width, image->PointSize().height}}));
    }
  }
  StopIndicator();
}

void ShowProtocolView::SwitchTo(int32_t type, const std::string& name) {
  type_ = type;
  isJump_ = true;
  if (BackButton()) BackButton()->SetHidden(false);
  textView_->SetContentOffset({0, 0});
  LoadProtocol(name);
  InterfaceChange();
  StopIndicator();
}

bool ShowProtocolView::ShouldInteractWithUrl(platform::phone::TextView&, const std::string& url,
                                             Utf16Range) {
  if (url.find("switchToLicense") != std::string::npos) {
    ShowProtocolLog()->info("switchToLicense");
    SwitchTo(3, "license");
    return false;
  }
  if (url.find("switchToPrivacy") != std::string::npos) {
    ShowProtocolLog()->info("switchToPrivacy");
    SwitchTo(4, "privacy");
    return false;
  }
  // Other links leave the SDK only for https pages.
  const auto parsed = Url::Parse(url);
  if (parsed && parsed->Scheme() == "https") Application::Shared().OpenUrl(url);
  return false;
}

void ShowProtocolView::BackButtonClick() {
  if (!isJump_) {
    ViewManage::ShareInstance().PopView();
    return;
  }
  if (isLogin_ && from_ != 1 && BackButton()) BackButton()->SetHidden(true);
  isJump_ = false;
  if (type_ == 3) {
    type_ = 2;
    TitleLable()->SetText(kPrivacyTitle);
    LoadProtocol("privacy");
  } else {
    type_ = 1;
    TitleLable()->SetText(kProtocolTitle);
    LoadProtocol("protocol");
  }
  InterfaceChange();
  StopIndicator();
}

void ShowProtocolView::AgreeBtnClick() {
  ViewManage::ShareInstance().PopView();
  if (handedOn_) return;
  handedOn_ = true;
  // Agreeing while a linked privacy text is shown accepts it too, and the login goes on.
  if (type_ != 3) CHNGDPRManage::AddPrivacy();
  CHNGDPRManage::AddProtocol();
  if (CHNGDPRManage::NeedPostProtocolLog()) {
    LogmonitorManager::ShareInstance().PostGDPRLog("1", "1", [](const std::string& result) {
      ShowProtocolLog()->info("agree Protocol resultStr {}", result);
      // Marked only once the service took it, so a failed log is sent again later.
      const auto answer = platform::phone::ParseJsonBounded(result, 1024);
      if (answer && answer->is_object() && answer->value("status", "") == "1") {
        CHNGDPRManage::AddProtocolLog();
      }
    });
  }
  if (CHNGDPRManage::NeedShowAgainProtocol()) CHNGDPRManage::DeleteShowAgainProtocol();
  if (delegateCallback_ != nullptr) delegateCallback_->LoginCallBack(loginCallBackString_);
}

void ShowProtocolView::RejectBtnClick() {
  auto self = Weak();
  ConsentRefusal::Ask(kRejectTip, [self] {
    if (auto panel = self.lock()) panel->Refused();
  });
}

void ShowProtocolView::Refused() {
  // The log is best effort: the refusal goes on whatever becomes of it.
  LogmonitorManager::ShareInstance().PostGDPRLog("2", "1", [](const std::string& result) {
    ShowProtocolLog()->info("reject gdpr resultStr {}", result);
  });
  QuorvelSDK::GetInstance().Logout();
  ConsentRefusal::ExitUnlessDeclined(delegateCallback_);
}

}  // namespace accountsdk
