// The facade's generic entries (the action dispatcher and the event report), the application
// events and the remaining queries.

#include <spdlog/spdlog.h>

#include <filesystem>
#include <random>

#include "accountsdk/facade/facade_panels.h"
#include "accountsdk/facade/quorvel_sdk_impl.h"
#include "accountsdk/foundation/config/language_manage.h"
#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/config/user_location_manger.h"
#include "accountsdk/foundation/exchange/http_util.h"
#include "accountsdk/foundation/stores/keychain_util.h"
#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/foundation/stores/net_trace_route.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/login/login_reply.h"
#include "accountsdk/services/kochava_manage.h"
#include "accountsdk/services/logmonitor_manager.h"
#include "accountsdk/services/zc_customer_manage.h"
#include "accountsdk/ui/contact_gm_view.h"
#include "accountsdk/ui/log_view.h"
#include "accountsdk/ui/qv_alert_view.h"
#include "accountsdk/ui/tips_view.h"
#include "accountsdk/ui/view_manage.h"
#include "base/atomic_file.h"
#include "base/logging.h"
#include "platform/phone/application.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/sandbox.h"
#include "platform/phone/screen.h"
#include "platform/phone/settings.h"
#include "platform/phone/user_defaults.h"
#include "platform/phone/window.h"

namespace accountsdk {
namespace {

using platform::phone::DispatchQueue;
using platform::phone::Value;

auto Log() { return base::GetLogger("QuorvelSDK"); }

bool Mainland() { return UserLocationManger::ShareInstance().IsCHN(); }

std::string ChineseService() {
  return QVSDKConfigManager::ShareInstance().SdkOnlineConfig()->chineseService.value_or("");
}

// The route trace's delegate: lines and the end notice come on the trace's own thread.
class TraceSink final : public NetTraceRouteDelegate {
 public:
  TraceSink(std::weak_ptr<int> alive, QuorvelSDKImpl* facade, TextCallable callable)
      : alive_(std::move(alive)), facade_(facade), callable_(std::move(callable)) {}
  void AppendRouteLog(const std::string& line) override {
    if (alive_.lock()) facade_->AppendRouteLog(line);
  }
  void AppendRouteLogName(const std::string& line, const std::string&) override {
    AppendRouteLog(line);
  }
  void TraceRouteDidEnd() override { TraceRouteDidEnd("1"); }
  void TraceRouteDidEnd(const std::string& status) override {
    if (alive_.lock()) facade_->TraceRouteDidEnd(status, callable_);
  }

 private:
  std::weak_ptr<int> alive_;
  QuorvelSDKImpl* facade_;
  TextCallable callable_;
};

}  // namespace

// ---- The action dispatcher.

void QuorvelSDKImpl::Start(const std::string& action, const std::string& parameters,
                           TextCallable callable) {
  if (!Mainland()) return;
  if (action == "CheckNet") {
    StartCheckNet(parameters, std::move(callable));
  } else if (action == "Tips") {
    StartTips(parameters, std::move(callable));
  } else if (action == "Protocol" || action == "Privacy" || action == "License") {
    const int32_t type = action == "Protocol" ? 1 : action == "Privacy" ? 2 : 3;
    const char* text = action == "Protocol"  ? "protocol"
                       : action == "Privacy" ? "privacy"
                                             : "license";
    if (auto panel = PanelFactory::Current().MakeShowProtocolView(1, type, text)) {
      ViewManage::ShareInstance().PushView(panel);
    }
  } else if (action == "CancelAccount") {
    const std::string site = platform::phone::Settings::Get().String("sdk.account_site_url");
    if (!site.empty()) platform::phone::Application::Shared().OpenUrl(site + "/account_destroy");
  } else if (action == "ReportAdEventLog") {
    {
      std::lock_guard lock(callableMutex_);
      if (!callable_) callable_ = callable;
    }
    EventReport("EncodeLogMonitor", "7", parameters, [callable](const std::string& result) {
      Log()->info("game postAdlog: {} characters", result.size());
      if (callable) callable(result);
    });
  } else if (action == "ScreenShot") {
    StartScreenShot(std::move(callable));
  }
  // "Auth", "OfficialAd", "RecordScreen" and any other action: nothing.
}

std::pair<std::string, int32_t> QuorvelSDKImpl::CheckNetTarget(const std::string& parameters) {
  const std::size_t colon = parameters.find(':');
  int32_t port = kDefaultTracePort;
  if (colon != std::string::npos) {
    const long value = std::strtol(parameters.c_str() + colon + 1, nullptr, 10);
    port = value > 0 && value <= 65535 ? static_cast<int32_t>(value) : 0;
  }
  return {parameters.substr(0, colon), port};
}

void QuorvelSDKImpl::StartCheckNet(const std::string& parameters, TextCallable callable) {
  const auto [address, port] = CheckNetTarget(parameters);
  {
    std::lock_guard lock(callableMutex_);
    currentIP_ = address;
    callable_ = callable;
    traceroutLog_ = "--------------------------------------\n开始traceroute " + address + "\n\n";
  }
  auto tracer = std::make_shared<NetTraceRoute>(20, 50000, 3, port);
  auto sink = std::make_shared<TraceSink>(alive_, this, callable);
  tracer->SetDelegate(sink);
  DispatchQueue::DetachThread("QuorvelSDK.traceroute",
                              [tracer, sink, address] { tracer->DoTraceRoute(address); });
}

void QuorvelSDKImpl::AppendRouteLog(const std::string& line) {
  std::lock_guard lock(callableMutex_);
  std::string::size_type at = 0;
  while ((at = traceroutLog_.find("\r\n", at)) != std::string::npos) traceroutLog_.erase(at, 2);
  traceroutLog_ += line + "\n\n";
}

void QuorvelSDKImpl::TraceRouteDidEnd(const std::string& status, TextCallable callable) {
  if (!callable) return;
  if (status != "1") {
    callable("{\"status\":\"0\", \"checkId\":\"\", \"content\":\"\"}");
    return;
  }
  std::string log;
  {
    std::lock_guard lock(callableMutex_);
    log = traceroutLog_;
  }
  std::random_device device;
  const int random = static_cast<int>(std::uniform_int_distribution<int>(0, 999999)(device));
  const std::string checkId = GetQuorvelGame().value_or("") + std::to_string(random);
  // The answer carries the trace as one JSON text (its lines escaped, so the game can read it).
  callable(Value{{"status", "1"}, {"checkId", checkId}, {"content", log}}.dump());
  KeychainUtil::Save(kCheckNetKey, Value{{"checkId", checkId}, {"content", log}});
}

void QuorvelSDKImpl::StartTips(const std::string& parameters, TextCallable callable) {
  const Value json = Value::parse(parameters, nullptr, false);
  if (!json.is_object()) return;
  auto text = [&json](const char* key) {
    auto it = json.find(key);
    return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  auto tips = TipsView::Make(text("btnCount") == "1" ? 5 : 6, text("title"), text("tips"));
  tips->SetClickCallBack([callable](const std::string& answer) {
    if (callable) callable(answer);
  });
  ViewManage::ShareInstance().PushView(tips);
}

void QuorvelSDKImpl::StartScreenShot(TextCallable callable) {
  const std::filesystem::path file = platform::phone::Sandbox::Documents() / kScreenShotFile;
  std::error_code error;
  if (std::filesystem::exists(file, error) && !std::filesystem::remove(file, error)) {
    Log()->warn("Could not delete old recording:{}", error.message());
  }
  bool written = false;
  if (auto* window = platform::phone::Window::KeyWindow()) {
    const auto bounds = platform::phone::Screen::Bounds();
    auto image = window->Snapshot({bounds.width, bounds.height}, platform::phone::Screen::Scale());
    if (image) {
      const platform::phone::Bytes png = image->EncodePng();
      std::string why;
      written = !png.empty() && base::TryWriteFileAtomically(file, png, {}, &why);
    }
  }
  if (!callable) return;
  Value answer = written ? Value{{"status", "1"}, {"message", file.string()}}
                         : Value{{"status", "0"}, {"message", "保存图片出错"}};
  callable(answer.dump());
}

// ---- The event report.

void QuorvelSDKImpl::EventReport(const std::string& channel, const std::string& key,
                                 const std::string& value, TextCallable callable) {
  if (key == "6") {
    LogmonitorManager::ShareInstance().PostTracerouteLog([callable](const std::string& result) {
      if (callable) callable(result);
    });
  } else if (channel == "Kochava") {
    KochavaManage::ShareInstance().CustomEventName(key, value);
  } else if (channel == "Firebase" || channel == "Adjust" || channel == "AF" || channel == "FF") {
    // Channels this SDK does not serve.
  } else {
    LogmonitorManager::ShareInstance().PostMGLog(channel, key, value,
                                                 [callable](const std::string& result) {
                                                   if (callable) callable(result);
                                                 });
  }
}

void QuorvelSDKImpl::Share(const std::string& kind, const std::string& parameters) {
  FQuorvelSDK::ShareInstance().Share(kind, parameters);
}

// ---- Application events.

bool QuorvelSDKImpl::DidFinishLaunching(const Value&) {
  // The external-account adapters would take the launch options; none is in this build.
  return true;
}

bool QuorvelSDKImpl::OpenUrl(const std::string&, const Value&) { return false; }

bool QuorvelSDKImpl::OpenUrlFromSource(const std::string&, const std::string&, const Value&) {
  return false;
}

void QuorvelSDKImpl::ApplicationDidBecomeActive() {
  if (ChineseService() == "2") ZCCustomerManage::ShareInstance().ReconnectedZCCustomerService();
}

void QuorvelSDKImpl::ApplicationDidEnterBackground() {
  if (ChineseService() == "2") ZCCustomerManage::ShareInstance().RemoveZCCustomerService();
}

void QuorvelSDKImpl::ApplicationWillResignActive() {
  auto& app = platform::phone::Application::Shared();
  if (taskIdentifier_ >= 0) {
    app.EndBackgroundTask(taskIdentifier_);
    taskIdentifier_ = -1;
  }
  taskIdentifier_ = app.BeginBackgroundTask("");
}

void QuorvelSDKImpl::UpdateToken(const platform::phone::Bytes& token) {
  ZCCustomerManage::ShareInstance().SetPushToken(token);
}

// ---- Queries.

void QuorvelSDKImpl::SetLanguageType(uint64_t type) {
  LanguageManage::ShareInstance().SetLanguage(static_cast<uint32_t>(type));
}

uint64_t QuorvelSDKImpl::GetLanguage() { return LanguageManage::ShareInstance().GetLanguage(); }

bool QuorvelSDKImpl::IsCHN() { return UserLocationManger::ShareInstance().IsCHN(); }

std::optional<std::string> QuorvelSDKImpl::GetDeviceInfo(const std::string& mode) {
  return MobileUtil::GetDeviceInfo(mode);
}

std::string QuorvelSDKImpl::GetMAC() { return MobileUtil::GetMac(); }

std::string QuorvelSDKImpl::GetPropertiesValue(const std::string& key) {
  Log()->info("getPropertiesValue = {}", key);
  // The game code is the mainland one in both regions; the channel follows the region.
  if (key == "game" || key == "QUORVEL_GAME") {
    return QVSDKConfigManager::ShareInstance().LocalConfig().quorvelGame.value_or("");
  }
  return PropertiesValueOf(key);
}

void QuorvelSDKImpl::ShowWebView(const std::string& parameters) {
  // The web page panel comes with the web view of its own layer.
  Log()->warn("showWebView: the web page panel is not part of the build yet ({} characters)",
              parameters.size());
}

void QuorvelSDKImpl::ShowHelpPage() {
  ViewManage::ShareInstance().PushView(QVBaseView::Create<ContactGMView>());
}

void QuorvelSDKImpl::Helper(const std::string&) {
  auto config = QVSDKConfigManager::ShareInstance().SdkOnlineConfig();
  const std::string service =
      Mainland() ? config->chineseService.value_or("") : config->overseaService.value_or("");
  if (service == "1") {
    Log()->info("使用AIHelp");
  } else if (service == "2") {
    Log()->info("使用智齿");
    ZCCustomerManage::ShareInstance().CreateZCControllerWithCallback(nullptr);
  } else if (service == "3" && !Mainland()) {
    ShowHelpPage();
  }
}

void QuorvelSDKImpl::ShowStoreReview() {
  // The phone layer has no store-review controller yet: nothing answers the request.
  if (auto* window = platform::phone::Window::KeyWindow()) window->EndEditing(true);
  Log()->info("showStoreReview: no store review on this platform");
}

void QuorvelSDKImpl::SetTopView() { ViewManage::ShareInstance().SetTopView(); }

bool QuorvelSDKImpl::HasView() { return ViewManage::ShareInstance().HasView(); }

PhoneBean QuorvelSDKImpl::HasBindPhone() {
  const LoginBean record = SqlUtil::GetChnDataFromDb();
  PhoneBean bean;
  bean.sid = record.userid;
  bean.username = record.username;
  PhoneBean answer;
  const std::string base =
      QVSDKConfigManager::ShareInstance().SdkOnlineConfig()->memberUrl.value_or("");
  if (base.empty()) return answer;
  HttpBean http;
  http.url = base + "aes/phone/get_bind_status";
  http.paramsDic = bean.CreateGetPhoneBindParams();
  HttpUtil::DealHttpAlertNew(http);
  if (!http.status) return answer;
  const LoginReply reply = LoginReply::Read(http.result);
  if (reply.status != "0" || !reply.Opened()) return answer;
  answer.isBindPhone = reply.Text("isBind") == "1";
  if (auto phone = reply.NonEmptyText("phone")) answer.phone = *phone;
  answer.isLimit = reply.Text("isLimit") == "1";
  return answer;
}

std::optional<std::string> QuorvelSDKImpl::GetPhoneBindMessage() {
  const PhoneBean bound = HasBindPhone();
  const Value answer = bound.isBindPhone
                           ? Value{{"bindPhone", bound.phone.value_or("")}, {"status", "1"}}
                           : Value{{"bindPhone", "0"}, {"status", "2"}};
  return answer.dump();
}

bool QuorvelSDKImpl::IsFastAccount() {
  const LoginBean record = SqlUtil::GetChnDataFromDb();
  if (!record.username) return false;
  auto templet = platform::phone::UserDefaults::Standard().Get("templetUsername");
  if (templet && templet->is_string() && templet->get<std::string>() == *record.username) {
    return true;
  }
  return SqlUtil::GetTempUserName() == record.username;
}

void QuorvelSDKImpl::ShowText(const std::string& text) {
  if (isShowText_ && logView_) {
    logView_->ShowText(text);
    return;
  }
  if (!logView_) {
    logView_ = QVBaseView::Create<LogView>();
    logView_->SetDelegateCallback(this);
  }
  ViewManage::ShareInstance().PushView(logView_);
  logView_->ShowText(text);
  isShowText_ = true;
}

bool QuorvelSDKImpl::DisMisLogViewCallBack() {
  if (logView_ && logView_->TextView()) logView_->TextView()->SetText("");
  isShowText_ = false;
  return true;
}

void QuorvelSDKImpl::ChangeScreen() {
  auto& app = platform::phone::Application::Shared();
  const int32_t orientation = app.StatusBarOrientation();
  Log()->info("statusBarOrientation ：{}", orientation);
  if (orientation >= 1 && orientation <= 4) app.SetStatusBarOrientation(orientation);
}

}  // namespace accountsdk
