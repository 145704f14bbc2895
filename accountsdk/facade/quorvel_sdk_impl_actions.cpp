// The facade's generic entries (the action dispatcher and the event report), the application
// events and the remaining queries.

#include <spdlog/spdlog.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>

#include "accountsdk/account/bind_phone_service.h"
#include "accountsdk/facade/facade_panels.h"
#include "accountsdk/facade/quorvel_sdk_impl.h"
#include "accountsdk/facade/quorvel_sdk_impl_shared.h"
#include "accountsdk/foundation/config/game_view_util.h"
#include "accountsdk/foundation/config/language_manage.h"
#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/config/user_location_manger.h"
#include "accountsdk/foundation/exchange/http_util.h"
#include "accountsdk/foundation/faces/account_util.h"
#include "accountsdk/foundation/stores/keychain_util.h"
#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/foundation/stores/net_trace_route.h"
#include "accountsdk/foundation/stores/sdk_endpoints.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/login/login_reply.h"
#include "accountsdk/services/kochava_manage.h"
#include "accountsdk/services/logmonitor_manager.h"
#include "accountsdk/services/zc_customer_manage.h"
#include "accountsdk/ui/contact_gm_view.h"
#include "accountsdk/ui/log_view.h"
#include "accountsdk/ui/qv_alert_view.h"
#include "accountsdk/ui/qv_micro_community_view.h"
#include "accountsdk/ui/qv_web_view.h"
#include "accountsdk/ui/tips_view.h"
#include "accountsdk/ui/view_manage.h"
#include "base/atomic_file.h"
#include "base/logging.h"
#include "platform/phone/activity_sheet.h"
#include "platform/phone/application.h"
#include "platform/phone/device.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/image.h"
#include "platform/phone/percent_encoding.h"
#include "platform/phone/sandbox.h"
#include "platform/phone/screen.h"
#include "platform/phone/settings.h"
#include "platform/phone/store_review.h"
#include "platform/phone/url_session.h"
#include "platform/phone/user_defaults.h"
#include "platform/phone/window.h"

namespace accountsdk {
namespace {

using platform::phone::DispatchQueue;
using platform::phone::Value;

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
  if (!QuorvelSdkMainland()) return;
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
      QuorvelSdkLog()->info("game postAdlog: {} characters", result.size());
      if (callable) callable(result);
    });
  } else if (action == "ScreenShot") {
    StartScreenShot(std::move(callable));
  } else if (action == "MicroCommunity") {
    StartMicroCommunity(parameters, std::move(callable));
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

namespace {

constexpr const char* kCommunityBuilding = "社区正在建设中，敬请期待";

// The nickname as the community reads it: first the 29 characters of its own set escaped, then
// the whole escaped again for a query.
std::string CommunityNickname(const std::string& nickname) {
  static constexpr std::string_view kEscaped = "?!@#$^&%*+,:;='\"`<>()[]{}/\\| ";
  std::string once;
  for (const char c : nickname) {
    if (kEscaped.find(c) != std::string_view::npos) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
      once += hex;
    } else {
      once += c;
    }
  }
  return platform::phone::PercentEncode(once, platform::phone::CharacterSet::UrlQueryAllowed());
}

std::string Q(const std::string& value) {
  return platform::phone::PercentEncode(value, platform::phone::CharacterSet::Unreserved());
}

// The community's GET: the token travels in a header, never in the address. Nothing when the
// exchange failed or the reply is not a JSON object.
std::optional<Value> CommunityGet(const std::string& url, const std::string& token) {
  platform::phone::UrlRequest request;
  request.url = url;
  request.timeout = 3;
  request.handleCookies = false;
  request.SetHeader("token", token);
  const platform::phone::UrlResult result =
      platform::phone::UrlSession::Shared()->SendSynchronous(std::move(request));
  if (result.error || !result.response || result.response->status != 200 || !result.data) {
    return std::nullopt;
  }
  Value reply = Value::parse(result.data->begin(), result.data->end(), nullptr, false);
  if (!reply.is_object()) return std::nullopt;
  return reply;
}

std::string CommunityBase(const std::optional<std::string>& online, const char* path) {
  if (online && !online->empty()) return *online;
  return SdkEndpoints::Get(SdkEndpoints::kCommunityUrl) + path;
}

}  // namespace

void QuorvelSDKImpl::StartMicroCommunity(const std::string& parameters, TextCallable callable) {
  const Value json = Value::parse(parameters, nullptr, false);
  auto text = [&json](const char* key) {
    if (!json.is_object()) return std::string();
    auto it = json.find(key);
    return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  const std::string action = text("action");
  const std::string userId = text("userId");
  const std::string token = text("token");
  const auto config = QVSDKConfigManager::ShareInstance().SdkOnlineConfig();
  const std::string channel = Q(GetChannelNo().value_or(""));
  const std::string game = Q(GetQuorvelGame().value_or(""));
  std::weak_ptr<int> alive = alive_;
  if (action == "1") {
    const std::string nickname = userId.empty() && token.empty() ? "" : text("nickname");
    const bool guest = AccountUtil::IsGuestAccount(SqlUtil::GetChnDataFromDb().username);
    std::string url = CommunityBase(config->microCommuUrl, "api/micro/login/enter_info") +
                      "?channelNo=" + channel + "&game=" + game +
                      "&nickname=" + CommunityNickname(nickname) + "&userId=" + Q(userId) +
                      "&clientType=sdk_ios&userType=" + (guest ? "0" : "1");
    if (!text("config").empty()) url += "&config=" + Q(text("config"));
    Worker().Async([alive, url, token] {
      const auto reply = CommunityGet(url, token);
      DispatchQueue::Main().Async([alive, reply] {
        if (!alive.lock()) return;
        if (!reply) {
          SdkNotice::Toast(kCommunityBuilding, 1);
          return;
        }
        if (reply->value("code", 0) != 2000) {
          const std::string msg = reply->value("msg", std::string());
          if (!msg.empty()) SdkNotice::Toast(msg, 1);
          return;
        }
        const Value data = reply->value("data", Value::object());
        const std::string enter = data.is_object() ? data.value("enterUrl", std::string()) : "";
        QuorvelSdkLog()->info("微社区地址: {} characters", enter.size());
        auto page = std::make_shared<QVMicroCommunityView>();
        page->SetMicroCommunityUrl(enter);
        if (auto* top = GameViewUtil::ActivityViewController()) top->Present(page, true, {});
      });
    });
  } else if (action == "2") {
    if (userId.empty() || token.empty()) {
      if (callable) callable("0");
      return;
    }
    const std::string url =
        CommunityBase(config->microCommuRedDotUrl, "api/micro/micro_red/enter_position") +
        "?channelNo=" + channel + "&game=" + game + "&userId=" + Q(userId);
    Worker().Async([alive, url, token, callable] {
      const auto reply = CommunityGet(url, token);
      DispatchQueue::Main().Async([alive, reply, callable] {
        if (!alive.lock()) return;
        if (!reply) {
          SdkNotice::Toast(kCommunityBuilding, 1);
          return;
        }
        const auto data = reply->find("data");
        if (reply->value("code", 0) == 2000 && data != reply->end() && data->is_object()) {
          const auto shown = data->find("isShow");
          const bool isShow = shown != data->end() && shown->is_boolean() && shown->get<bool>();
          if (callable) callable(isShow ? "1" : "0");
          return;
        }
        const std::string msg = reply->value("msg", std::string());
        if (!msg.empty()) SdkNotice::Toast(msg, 1);
      });
    });
  }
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
    QuorvelSdkLog()->warn("Could not delete old recording:{}", error.message());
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
  Share(kind, parameters, [this](const std::string& result) {
    QuorvelCallBackDelegate* game = Delegate();
    if (!game || !game->ShareCallBack(result)) {
      QuorvelCallBackDelegate::LogNotImplemented("shareCallBack");
    }
  });
}

void QuorvelSDKImpl::Share(const std::string& kind, const std::string& parameters,
                           TextCallable callable) {
  if (!QuorvelSdkMainland()) {
    FQuorvelSDK::ShareInstance().Share(kind, parameters);
    return;
  }
  if (kind != "qvshare") return;
  const Value json = Value::parse(parameters, nullptr, false);
  auto text = [&json](const char* key) {
    if (!json.is_object()) return std::string();
    auto it = json.find(key);
    return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  const std::string type = text("type");
  const bool photo = type == "photo";
  if (!photo && type != "video") return;
  auto answer = [&callable](const char* status, const char* message) {
    if (std::string_view(status) == "0") SdkNotice::Toast(message, 1.5);
    if (callable) callable(Value{{"status", status}, {"message", message}}.dump(4));
  };
  const std::string path = text(photo ? "photoUri" : "videoUri");
  if (path.empty()) {
    answer("0", photo ? "分享的图片地址为空" : "分享的视频地址为空");
    return;
  }
  // The file is read at the path as given: an escaped path names no file.
  platform::phone::ActivitySheet::Item item;
  if (photo) {
    item.image = platform::phone::Image::FromFile(path);
  } else if (std::error_code error; std::filesystem::is_regular_file(path, error)) {
    item.fileUrl = "file://" + platform::phone::PercentEncode(
                                   path, platform::phone::CharacterSet::UrlQueryAllowed());
  }
  if (!item.image && !item.fileUrl) {
    answer("0", photo ? "分享图片为空" : "分享视频为空");
    return;
  }
  platform::phone::ViewController* top = GameViewUtil::ActivityViewController();
  if (top == nullptr) return;
  auto sheet = std::make_shared<platform::phone::ActivitySheet>(std::move(item));
  using Sheet = platform::phone::ActivitySheet;
  sheet->SetExcludedActivityTypes({Sheet::kMessage, Sheet::kAirDrop, Sheet::kPostToFacebook,
                                   Sheet::kPostToTwitter, Sheet::kMail, Sheet::kAssignToContact});
  const std::string model = platform::phone::Device::Model();
  QuorvelSdkLog()->info("model {}", model);
  if (platform::phone::Device::Idiom() == "pad" || model == "iPad") {
    const auto screen = platform::phone::Screen::Bounds();
    sheet->SetPopover({.sourceView = top->GetView(),
                       .sourceRect = {screen.width / 2, screen.height / 2, 1, 1},
                       .arrowDirections = Sheet::kArrowUp});
  }
  top->Present(sheet, true);
  // Offered is as far as the game hears: the player's choice is the system's.
  answer("1", photo ? "分享图片成功" : "分享视频成功");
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
  QuorvelSdkLog()->info("getPropertiesValue = {}", key);
  // The game code is the mainland one in both regions; the channel follows the region.
  if (key == "game" || key == "QUORVEL_GAME") {
    return QVSDKConfigManager::ShareInstance().LocalConfig().quorvelGame.value_or("");
  }
  return PropertiesValueOf(key);
}

void QuorvelSDKImpl::ShowWebView(const std::string& parameters) {
  if (!platform::phone::Device::SystemVersionAtLeast(8)) {
    SdkNotice::Toast("您当前系统不支持此功能", 2);
    return;
  }
  OnMain([parameters] {
    auto page = std::make_shared<QVWebView>();
    page->SetParametersStr(parameters);
    if (auto* top = GameViewUtil::ActivityViewController()) top->Present(page, true, {});
  });
}

void QuorvelSDKImpl::ShowHelpPage() {
  ViewManage::ShareInstance().PushView(QVBaseView::Create<ContactGMView>());
}

void QuorvelSDKImpl::Helper(const std::string&) {
  auto config = QVSDKConfigManager::ShareInstance().SdkOnlineConfig();
  const std::string service = QuorvelSdkMainland() ? config->chineseService.value_or("")
                                                   : config->overseaService.value_or("");
  if (service == "1") {
    QuorvelSdkLog()->info("使用AIHelp");
  } else if (service == "2") {
    QuorvelSdkLog()->info("使用智齿");
    ZCCustomerManage::ShareInstance().CreateZCControllerWithCallback(nullptr);
  } else if (service == "3" && !QuorvelSdkMainland()) {
    ShowHelpPage();
  }
}

void QuorvelSDKImpl::ShowStoreReview() {
  if (!platform::phone::StoreReview::Available()) return;
  if (auto* window = platform::phone::Window::KeyWindow()) window->EndEditing(true);
  platform::phone::StoreReview::RequestReview();
}

void QuorvelSDKImpl::SetTopView() { ViewManage::ShareInstance().SetTopView(); }

bool QuorvelSDKImpl::HasView() { return ViewManage::ShareInstance().HasView(); }

PhoneBean QuorvelSDKImpl::HasBindPhone() {
  const LoginBean record = SqlUtil::GetChnDataFromDb();
  PhoneBean query;
  query.sid = record.userid;
  query.username = record.username;
  return BindPhoneService().GetPhoneBind(query);
}

std::optional<std::string> QuorvelSDKImpl::GetPhoneBindMessage() {
  const PhoneBean bound = HasBindPhone();
  // A limited query is no answer about a phone: not bound as far as the game can tell.
  const bool isBound = BindPhoneService::StateOf(bound) == BindPhoneService::State::kBound;
  const Value answer = isBound ? Value{{"bindPhone", bound.phone.value_or("")}, {"status", "1"}}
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
  QuorvelSdkLog()->info("statusBarOrientation ：{}", orientation);
  if (orientation >= 1 && orientation <= 4) app.SetStatusBarOrientation(orientation);
}

}  // namespace accountsdk
