#include "accountsdk/facade/quorvel_sdk_impl.h"

#include <spdlog/spdlog.h>

#include <cstdlib>

#include "accountsdk/facade/f_quorvel_sdk_impl.h"
#include "accountsdk/facade/facade_panels.h"
#include "accountsdk/facade/quorvel_sdk_impl_shared.h"
#include "accountsdk/foundation/config/config_install_hooks.h"
#include "accountsdk/foundation/config/game_view_util.h"
#include "accountsdk/foundation/config/language_manage.h"
#include "accountsdk/foundation/config/qv_reachability.h"
#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/config/user_location_manger.h"
#include "accountsdk/foundation/exchange/custom_url_protocol.h"
#include "accountsdk/foundation/faces/account_util.h"
#include "accountsdk/foundation/stores/data_util.h"
#include "accountsdk/foundation/stores/keychain_util.h"
#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/foundation/stores/user_default_manage.h"
#include "accountsdk/login/online_login_domains.h"
#include "accountsdk/services/chn_gdpr_manage.h"
#include "accountsdk/services/kochava_manage.h"
#include "accountsdk/services/privacy_consent.h"
#include "accountsdk/services/qv_thinking_data_manage.h"
#include "accountsdk/services/services_reports.h"
#include "accountsdk/services/zc_customer_manage.h"
#include "accountsdk/ui/area_manager.h"
#include "accountsdk/ui/image_extension.h"
#include "accountsdk/ui/jy_manage.h"
#include "accountsdk/ui/qv_alert_view.h"
#include "accountsdk/ui/view_manage.h"
#include "base/logging.h"
#include "platform/phone/application.h"
#include "platform/phone/device.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/settings.h"
#include "platform/phone/tracking_authorization.h"
#include "platform/phone/user_defaults.h"
#include "platform/phone/user_notification_center.h"
#include "platform/phone/view_controller.h"
#include "platform/phone/window.h"

namespace accountsdk {
namespace {

using platform::phone::DispatchQueue;
using platform::phone::Value;

std::atomic<QuorvelSDKImpl*> g_current{nullptr};

std::optional<std::string> Online(std::optional<std::string> QVSDKConfigModel::*field) {
  return (*QVSDKConfigManager::ShareInstance().SdkOnlineConfig()).*field;
}

bool OnlineIs(std::optional<std::string> QVSDKConfigModel::*field, const char* value) {
  return Online(field).value_or("") == value;
}

}  // namespace

QuorvelSDKImpl::QuorvelSDKImpl()
    : overseas_(std::make_unique<FQuorvelSDKImpl>()),
      panelFactory_(std::make_unique<FacadePanelFactory>()) {
  g_current = this;
  QuorvelSDK::Install(this);
  overseas_->SetDelegate(this);
  // The carrier's answers come on any thread; the facade takes them on the main one.
  oneTap_.getPhoneTokenFromCarrier = [](OneTapService::TokenHandler handler) {
    JYManage::ShareInstance().GetPhoneTokenFromCarrier(
        [handler](bool success, std::optional<Value> answer, bool pageShown) {
          DispatchQueue::Main().Async([handler, success, answer, pageShown] {
            handler(success, answer.value_or(Value()), pageShown);
          });
        });
  };
  oneTap_.close = [](std::function<void()> done) {
    JYManage::ShareInstance().Close(std::move(done));
  };
}

QuorvelSDKImpl::~QuorvelSDKImpl() {
  reachabilityObserver_.Reset();
  if (reachability_) reachability_->StopNotifier();
  auto& finder = UserLocationManger::ShareInstance();
  if (finder.DelegateCallback() == this) finder.SetDelegateCallback(nullptr);
  if (initialised_) {
    DataUtil::SetLoginDomainSource(nullptr);
    SdkNotice::Install(nullptr);
    ZCCustomerManage::ShareInstance().SetDelegate(nullptr);
  }
  if (g_current.load() == this) g_current = nullptr;
  if (&QuorvelSDK::GetInstance() == this) QuorvelSDK::Install(nullptr);
}

QuorvelSDKImpl* QuorvelSDKImpl::Current() { return g_current.load(); }

DispatchQueue& QuorvelSDKImpl::Worker() {
  static std::shared_ptr<DispatchQueue> worker = DispatchQueue::Serial("QuorvelSDK.worker");
  return *worker;
}

void QuorvelSDKImpl::OnMain(std::function<void()> fn) {
  std::weak_ptr<int> alive = alive_;
  DispatchQueue::Main().Async([alive, fn = std::move(fn)] {
    if (alive.lock()) fn();
  });
}

void QuorvelSDKImpl::AfterOnMain(double seconds, std::function<void()> fn) {
  std::weak_ptr<int> alive = alive_;
  DispatchQueue::Main().After(seconds, [alive, fn = std::move(fn)] {
    if (alive.lock()) fn();
  });
}

std::function<void(bool)> QuorvelSDKImpl::InitCallable() const {
  std::lock_guard lock(callableMutex_);
  return initCallable_;
}

void QuorvelSDKImpl::SetInitCallable(std::function<void(bool)> callable) {
  std::lock_guard lock(callableMutex_);
  initCallable_ = std::move(callable);
}

// ---- Start-up.

void QuorvelSDKImpl::Init() {
  QuorvelSdkLog()->info("开始初始化Quorvelsdk");
  if (!initialised_) {
    // What the layers below report through, for the life of the SDK.
    initialised_ = true;
    QVAlertView::InstallAsNotice();
    ImageExtension::Install();
    reports_ = std::make_unique<ServicesReports>();
    consent_ = std::make_unique<PrivacyConsent>();
    loginDomains_ = std::make_unique<OnlineLoginDomains>();
    DataUtil::SetLoginDomainSource(loginDomains_.get());
    installHooks_ = std::make_unique<ConfigInstallHooks>();
    ZCCustomerManage::ShareInstance().SetDelegate(this);
  }
  CheckVersion();
  overseas_->SetDelegate(this);
  auto& finder = UserLocationManger::ShareInstance();
  finder.SetDelegateCallback(this);
  finder.StartLocation();
  AddNetOberver();
}

void QuorvelSDKImpl::CheckVersion() {
  std::optional<std::string> version = Online(&QVSDKConfigModel::version);
  if (!version || version->empty()) return;
  char* end = nullptr;
  const double value = std::strtod(version->c_str(), &end);
  if (!(1.0 < value)) return;
  QVAlertView::ShowAlter(std::string(kVersionToast), static_cast<float>(kVersionToastSeconds));
  // The application's own exit, so the game's quit-and-save path runs.
  AfterOnMain(kVersionExitSeconds, [] { platform::phone::Application::Shared().Exit(0); });
}

void QuorvelSDKImpl::AddNetOberver() {
  if (reachability_) return;
  reachabilityObserver_ = platform::phone::NotificationCenter::Default().AddObserver(
      QVReachability::kChangedNotification, nullptr,
      [this](const platform::phone::Notification&) { NetworkStateChange(); });
  reachability_ = QVReachability::ReachabilityForInternetConnection();
  if (reachability_) reachability_->StartNotifier();
}

void QuorvelSDKImpl::NetworkStateChange() {
  if (!reachability_ ||
      reachability_->CurrentReachabilityStatus() == QVReachability::kNotReachable) {
    QuorvelSdkLog()->info("当前设备无网络");
    return;
  }
  QuorvelSdkLog()->info("当前设备有网络");
  auto& defaults = UserDefaultManage::ShareInstance();
  if (!defaults.GetValueForKey(UserLocationManger::kIsChnKey)) {
    UserLocationManger::ShareInstance().StartLocation();
  }
  AfterOnMain(kReachReportDelaySeconds, [] {
    auto& store = UserDefaultManage::ShareInstance();
    if (UserLocationManger::ShareInstance().IsCHN()) {
      QVSDKConfigManager::ShareInstance().GetAdConfig();
      QVSDKConfigManager::ShareInstance().GetSkanDetail();
      if (!store.GetValueForKey(kReportWhenReachKey)) {
        store.SetValue("1", kReportWhenReachKey);
        if (store.GetValueForKey("REPORT_MG_ACTIVATE_FAIL")) {
          SdkReports::ReportInstall(SdkReports::InstallReport::kMainlandAttribution);
        }
      }
    } else if (store.GetValueForKey(UserDefaultManage::kUploadGdprFail)) {
      SdkReports::ReportInstall(SdkReports::InstallReport::kConsentLogResend);
    }
  });
}

bool QuorvelSDKImpl::DidLocateUserCallBack() {
  // The download blocks for up to three attempts: off the main thread, then on in order.
  std::weak_ptr<int> alive = alive_;
  Worker().Async([this, alive] {
    const int32_t code = QVSDKConfigManager::ShareInstance().LoadALLSDKConfig();
    QuorvelSdkLog()->info("configuration loaded: {}", code);
    DispatchQueue::Main().Async([this, alive] {
      if (alive.lock()) ContinueLocated();
    });
  });
  return true;
}

void QuorvelSDKImpl::ContinueLocated() {
  TransferUserData();
  if (UserLocationManger::ShareInstance().IsCHN()) {
    MainlandSetUp();
  } else {
    OverseasSetUp();
  }
  InitCustomerSDK();
  CheckVersion();
}

void QuorvelSDKImpl::TransferUserData() {
  auto migrate = [](LoginBean bean, bool (*chn)(LoginBean&), bool (*foreign)(const LoginBean&),
                    const char* item) {
    if (!bean.userid || bean.userid->empty()) return;
    const bool saved = bean.Token().Reveal().empty() ? chn(bean) : foreign(bean);
    if (saved) KeychainUtil::Delete(item);
  };
  migrate(SqlUtil::GetDataFromDb(), &SqlUtil::SaveChnLoginData, &SqlUtil::SaveForeignLoginData,
          SqlUtil::kUserInfo);
  migrate(
      SqlUtil::GetFastUserDataFromDb(),
      [](LoginBean& b) { return SqlUtil::SaveChnFastUserData(b); },
      &SqlUtil::SaveForeignFastUserData, SqlUtil::kFastUserInfo);
}

void QuorvelSDKImpl::MainlandSetUp() {
  JYManage::ShareInstance().InitializeXWSDKWithAppInfo();
  if (CHNGDPRManage::NeedShowPrivacyProtocolView() || CHNGDPRManage::NeedShowAgainPrivacy()) {
    // The pop-up asks for push and tracking and tells the game itself once the player agrees.
    PanelOrder order;
    order.name = PanelOrder::kProtocolPrivacyPopView;
    order.delegateCallback = this;
    if (auto popup = FacadePanels::Current().Make(order)) {
      ViewManage::ShareInstance().PushView(popup);
      if (!hasAllViews_) {
        allViews_ = {popup};
        hasAllViews_ = true;
      }
    }
    OnMain([this] {
      QuorvelCallBackDelegate* game = Delegate();
      if (!game || !game->DidLocateUserCallBack()) LogNotImplemented("didLocateUserCallBack");
    });
  } else {
    RegisterPushNotification();
    AskTracking();
  }
  CHNGDPRManage::UpdateProtocolVersion();
  MobileUtil::ShareInstance().StartRecordBattery();
  QVThinkingDataManage::ShareInstance().InitSDK();
  QVSDKConfigManager::ShareInstance().GetAdConfig();
  AreaManager::SharedInstance().StartConfig();
  QVSDKConfigManager::ShareInstance().GetSkanDetail();
  CustomURLProtocol::RegisterIfConfigured(Online(&QVSDKConfigModel::catchAllRequest));
}

void QuorvelSDKImpl::AskTracking() {
  std::optional<std::string> version = Online(&QVSDKConfigModel::trackingVersion);
  if (!version || version->empty()) {
    QVSDKConfigManager::ShareInstance().UpdateSdkOnlineConfig(
        [](QVSDKConfigModel& m) { m.trackingVersion = kDefaultTrackingVersion; });
    version = kDefaultTrackingVersion;
  }
  const double system = std::strtod(platform::phone::Device::SystemVersion().c_str(), nullptr);
  const double lowest = std::strtod(version->c_str(), nullptr);
  if (OnlineIs(&QVSDKConfigModel::showTracking, "1") && system >= lowest) {
    std::weak_ptr<int> alive = alive_;
    platform::phone::TrackingAuthorization::Request([this, alive](int status) {
      // The answer comes on a system queue; the game hears from the main thread.
      DispatchQueue::Main().Async([this, alive, status] {
        if (!alive.lock()) return;
        if (status == platform::phone::TrackingAuthorization::kAuthorized) {
          QuorvelSdkLog()->info("tracking authorised (identifier of {} characters)",
                                MobileUtil::GetIMEI().size());
        } else {
          QuorvelSdkLog()->info("请在设置-隐私-跟踪中允许App请求跟踪");
        }
        UserDefaultManage::ShareInstance().FirstInstall();
        CallBackToGame();
      });
    });
    return;
  }
  UserDefaultManage::ShareInstance().FirstInstall();
  CallBackToGame();
}

void QuorvelSDKImpl::OverseasSetUp() {
  OnMain([] {
    // The browser identification the attribution logs carry.
    platform::phone::UserDefaults::Standard().Set(
        "userAgent", platform::phone::Settings::Get().String("webview.user_agent"));
    UserDefaultManage::ShareInstance().FirstInstall();
  });
  auto& language = LanguageManage::ShareInstance();
  if (!language.GetLanguageStr()) language.SetLanguage(0);
  KochavaManage::ShareInstance().RunStartSequence();
  // No external-account adapters in this build: the Twitter keys and the Game Center change
  // handler have nothing to go to.
  CallBackToGame();
}

void QuorvelSDKImpl::InitCustomerSDK() {
  if (OnlineIs(&QVSDKConfigModel::chineseService, "2"))
    ZCCustomerManage::ShareInstance().InitZCSDK();
}

void QuorvelSDKImpl::CallBackToGame() {
  if (QuorvelCallBackDelegate* game = Delegate()) game->AgreePrivacy();
  if (auto callable = InitCallable()) callable(true);
  OnMain([this] {
    QuorvelCallBackDelegate* game = Delegate();
    if (!game || !game->DidLocateUserCallBack()) LogNotImplemented("didLocateUserCallBack");
  });
}

void QuorvelSDKImpl::RegisterPushNotification() {
  auto& app = platform::phone::Application::Shared();
  if (!platform::phone::Device::SystemVersionAtLeast(10)) {
    if (app.AnswersRegisterUserNotificationSettings()) {
      app.RegisterUserNotificationSettings(
          platform::phone::UserNotificationCenter::kBadgeSoundAlert);
    } else {
      app.RegisterForRemoteNotificationTypes(
          platform::phone::UserNotificationCenter::kBadgeSoundAlert);
    }
    return;
  }
  platform::phone::UserNotificationCenter::Current().RequestAuthorization(
      platform::phone::UserNotificationCenter::kBadgeSoundAlert,
      [](bool, const std::optional<std::string>& error) {
        if (error) return;
        DispatchQueue::Main().Async(
            [] { platform::phone::Application::Shared().RegisterForRemoteNotifications(); });
      });
}

// ---- Forwarding to the game.

bool QuorvelSDKImpl::BindIdCardCallBack(const std::string& text) {
  QuorvelCallBackDelegate* game = Delegate();
  if (!game || !game->BindIdCardCallBack(text)) LogNotImplemented("bindIdCardCallBack");
  return true;
}

bool QuorvelSDKImpl::QuitCallBack(const std::string& text) {
  QuorvelCallBackDelegate* game = Delegate();
  if (!game || !game->QuitCallBack(text)) LogNotImplemented("quitCallBack");
  return true;
}

bool QuorvelSDKImpl::DisMisGMContractCallBack() {
  QuorvelCallBackDelegate* game = Delegate();
  if (!game || !game->DisMisGMContractCallBack()) LogNotImplemented("disMisGMContractCallBack");
  return true;
}

bool QuorvelSDKImpl::AgreePrivacy() {
  QuorvelCallBackDelegate* game = Delegate();
  if (!game || !game->AgreePrivacy()) LogNotImplemented("agreePrivacy");
  return true;
}

bool QuorvelSDKImpl::CloseHomeViewCallBack() {
  QuorvelCallBackDelegate* game = Delegate();
  if (!game || !game->CloseHomeViewCallBack()) LogNotImplemented("closeHomeViewCallBack");
  return true;
}

bool QuorvelSDKImpl::ShareCallBack(const std::string& text) {
  QuorvelSdkLog()->info("shareCallBack: {} characters", text.size());
  OnMain([this, text] {
    if (QuorvelCallBackDelegate* game = Delegate()) game->ShareCallBack(text);
  });
  return true;
}

void QuorvelSDKImpl::MovePendingThirdAccount() {
  std::optional<Value> name = KeychainUtil::Load("qv_third_acountName_key_temp");
  if (!name || !name->is_string() || name->get<std::string>().empty()) return;
  KeychainUtil::Save("qv_third_acountName_key", *name);
  KeychainUtil::Save("qv_third_acountType_key",
                     KeychainUtil::Load("qv_third_acountType_key_temp").value_or(Value()));
  KeychainUtil::Save("qv_third_acountName_key_temp", "");
  KeychainUtil::Save("qv_third_acountType_key_temp", 0);
}

bool QuorvelSDKImpl::BindStatueCallBack(const std::string& text) {
  OnMain([this, text] {
    MovePendingThirdAccount();
    QuorvelCallBackDelegate* game = Delegate();
    if (!game || !game->BindStatueCallBack(text)) LogNotImplemented("bindStatueCallBack");
  });
  return true;
}

bool QuorvelSDKImpl::UserBindCallback(const std::string& text) {
  OnMain([this, text] {
    QuorvelCallBackDelegate* game = Delegate();
    if (!game || !game->UserBindCallback(text)) LogNotImplemented("userBindCallback");
  });
  return true;
}

std::optional<bool> QuorvelSDKImpl::WillExitAppCallBack() {
  QuorvelCallBackDelegate* game = Delegate();
  std::optional<bool> answer = game ? game->WillExitAppCallBack() : std::nullopt;
  if (!answer) {
    QuorvelSdkLog()->info("willExitAppCallBack");
    return true;
  }
  return answer;
}

bool QuorvelSDKImpl::AdCallBack(const std::string& text) {
  TextCallable callable;
  {
    std::lock_guard lock(callableMutex_);
    callable = callable_;
  }
  if (callable) callable(text);
  return true;
}

}  // namespace accountsdk
