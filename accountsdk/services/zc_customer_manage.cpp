#include "accountsdk/services/zc_customer_manage.h"

#include <spdlog/spdlog.h>

#include "accountsdk/foundation/config/game_view_util.h"
#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/faces/account_util.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/md5.h"
#include "accountsdk/foundation/stores/sdk_settings.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/services/zhi_chi_service.h"
#include "base/logging.h"
#include "platform/phone/application.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/settings.h"
#include "platform/phone/user_defaults.h"
#include "platform/phone/view_controller.h"
#include "platform/vendors/registry.h"

namespace accountsdk {
namespace {

using platform::phone::DispatchQueue;
using platform::phone::Value;
using platform::vendors::CustomerChatParameters;
using platform::vendors::CustomerChatSettings;
using platform::vendors::CustomerChatTransferAction;

std::shared_ptr<spdlog::logger> ZCCustomerManageLog() {
  return base::GetLogger("ZCCustomerManage");
}

platform::vendors::CustomerChatClient& Chat() {
  return platform::vendors::Registry::Get().CustomerChat();
}

bool HasText(const std::optional<std::string>& text) { return text && !text->empty(); }

std::string GameName() { return QuorvelSDK::GetGameName().value_or(""); }

// The stored mainland user id when the record has one, else the device identifier.
std::string PartnerId(const LoginBean& record) {
  return HasText(record.userid) ? *record.userid : QuorvelSDK::GetInstance().GetMAC();
}

std::string Nickname(const LoginBean& record) {
  if (HasText(record.username)) {
    return GameName() + (AccountUtil::IsGuestAccount(record.username) ? "游客" : "") +
           record.userid.value_or("");
  }
  const std::string digest = MD5::EncryptUseMDfive(QuorvelSDK::GetInstance().GetMAC());
  return GameName() + "guest" + digest.substr(0, 10);
}

std::optional<std::string> ServiceGroup(std::size_t index) {
  const auto groups =
      platform::phone::Settings::Get().Find(ZCCustomerManage::kServiceGroupsSetting);
  if (!groups || !groups->is_array() || groups->size() <= index || !(*groups)[index].is_string()) {
    return std::nullopt;
  }
  return (*groups)[index].get<std::string>();
}

// The link handler of the chat pages: opens the link as https and reports it handled.
bool OpenLink(const std::string& link) {
  ZCCustomerManage::ShareInstance().OpenURLWithString(ZCCustomerManage::LinkForOpening(link));
  return true;
}

}  // namespace

ZCCustomerManage& ZCCustomerManage::ShareInstance() {
  static ZCCustomerManage* instance = new ZCCustomerManage();
  return *instance;
}

ZCCustomerManage::Callback ZCCustomerManage::CloseBlock() const {
  std::lock_guard lock(mutex_);
  return closeBlock_;
}

void ZCCustomerManage::SetCloseBlock(Callback block) {
  std::lock_guard lock(mutex_);
  closeBlock_ = std::move(block);
}

CustomerChatSettings ZCCustomerManage::MakeChatSettings() {
  CustomerChatSettings s;
  s.activeUserMode = true;
  s.showTransferButton = true;
  s.hideCloseButton = true;
  for (const char* word : {"r", "R", "rg", "rG", "Rg", "RG", "人工", "转人工"}) {
    s.transferKeywords.emplace_back(word, "1");
  }
  s.satisfactionEvaluation = true;
  s.voiceRecording = true;
  s.leaveWithoutEvaluation = false;
  s.closeInSatisfactionView = true;
  s.replyAfterLeftMessage = false;
  s.closeAfterEvaluation = false;
  s.themeStyle = 0;
  s.defaultDarkTheme = true;
  s.returnTips = true;
  s.hideNavigationBar = true;
  s.linkPattern = kLinkPattern;
  return s;
}

std::string ZCCustomerManage::LinkForOpening(std::string_view link) {
  constexpr std::string_view kHttps = "https://";
  constexpr std::string_view kHttp = "http://";
  if (link.starts_with(kHttps)) return std::string(link);
  if (link.starts_with(kHttp)) return std::string(kHttps) + std::string(link.substr(kHttp.size()));
  return std::string(kHttps) + std::string(link);
}

std::vector<CustomerChatTransferAction> ZCCustomerManage::VipTransferActions(
    const std::optional<std::string>& kfId, const std::optional<std::string>& overflow) {
  const std::string option = overflow == "1" ? "3" : overflow == "2" ? "4" : "";
  return {{"to_service", "1", kfId.value_or(""), "3"},
          {"to_group", option, ServiceGroup(0).value_or(""), "7"},
          {"to_group", "3", ServiceGroup(1).value_or(""), "7"}};
}

std::string ZCCustomerManage::GetZCKey() const {
  const auto online = QVSDKConfigManager::ShareInstance().SdkOnlineConfig()->zcKey;
  if (HasText(online)) return *online;
  const auto game = QuorvelSDK::GetQuorvelGame();
  const auto keys = platform::phone::Settings::Get().Find(kAppKeysSetting);
  if (game && keys && keys->is_object()) {
    const auto it = keys->find(*game);
    if (it != keys->end() && it->is_string()) return it->get<std::string>();
  }
  return online.value_or("");
}

void ZCCustomerManage::InitZCSDK() {
  auto& chat = Chat();
  ZCCustomerManageLog()->info("customer-service chat client {}", chat.Version());
  chat.Configure(true, false, true);
  chat.Initialize(GetZCKey(), nullptr);
  const auto languages = platform::phone::UserDefaults::Standard().Get("AppleLanguages");
  if (languages && languages->is_array() && !languages->empty() && (*languages)[0].is_string() &&
      (*languages)[0].get_ref<const std::string&>().starts_with("zh-Hans")) {
    chat.SetFixedLanguage(kFixedLanguage);
  }
  chat.SetUnreadHandler([this](const std::string&, int32_t count, const Value&) {
    if (count <= 0) return;
    DispatchQueue::Main().After(kUnreadDelaySeconds, [this, count] { PassUnreadCount(count); });
  });
  chat.SetBackHandler([this](int32_t actionType) {
    if (actionType == 3) PassUnreadCount(GetUnReadMessage());
  });
}

void ZCCustomerManage::PassUnreadCount(int32_t count) {
  if (QuorvelCallBackDelegate* delegate = delegate_.load()) {
    delegate->UnReadMsg(std::to_string(count));
  }
}

void ZCCustomerManage::CreateZCControllerWithCallback(Callback callback) {
  SetCloseBlock(std::move(callback));
  const LoginBean record = SqlUtil::GetChnDataFromDb();
  CustomerChatParameters parameters = Chat().Parameters();
  parameters.titleType = "4";
  parameters.customTitle = "客服帮助-" + GameName();
  parameters.appKey = GetZCKey();
  parameters.partnerId = PartnerId(record);
  parameters.historyScopeTime = kHistoryScopeTime;
  DispatchQueue::Global().Async([key = parameters.appKey] { Chat().Initialize(key, [](bool) {}); });

  if (!HasText(record.username)) {
    parameters.nickname = Nickname(record);
    parameters.transferActions.clear();
    OpenPages(parameters);
    return;
  }
  parameters.nickname = Nickname(record);
  const bool vipGame = SdkSettings::IsGameOf(kVipGameSetting, QuorvelSDK::GetQuorvelGame()) &&
                       !AccountUtil::IsGuestAccount(record.username);
  if (!vipGame) {
    OpenPages(parameters);
    return;
  }
  ZhiChiService::RequestZCVipWithSid(
      record.userid.value_or(""),
      [this, parameters](const std::optional<std::string>& kfId,
                         const std::optional<std::string>& overflow, int32_t vip) mutable {
        if (vip == 1) {
          parameters.transferActions = VipTransferActions(kfId, overflow);
          parameters.groupId.reset();
        } else {
          parameters.transferActions.clear();
        }
        OpenPages(parameters);
      });
}

void ZCCustomerManage::OpenPages(const CustomerChatParameters& parameters) {
  Chat().SetParameters(parameters);
  StartZhiChiPageWith(MakeChatSettings());
}

void ZCCustomerManage::StartZhiChiPageWith(const CustomerChatSettings& settings) {
  DispatchQueue::Main().Async([this, settings] {
    auto* top = GameViewUtil::ActivityViewController();
    if (!top)
      ZCCustomerManageLog()->warn("no top view controller: the customer-service pages stay closed");
    // The chat opens later, from the same controller while it still lives.
    std::weak_ptr<platform::phone::ViewController> weak =
        top ? top->weak_from_this() : std::weak_ptr<platform::phone::ViewController>();
    OpenZCServiceCenter(&settings, top, [this, settings, weak] {
      DispatchQueue::Main().Async([this, settings, weak] {
        OpenZCChat(
            &settings, weak.lock().get(),
            [this](int32_t state) { SetIsEnterOrLeaveChatPage(state == 2); }, OpenLink);
      });
    });
  });
}

void ZCCustomerManage::OpenZCServiceCenter(const CustomerChatSettings* settings,
                                           platform::phone::ViewController* controller,
                                           Callback onItemClick) {
  if (!settings || !controller) return;
  CustomerChatSettings page = *settings;
  Chat().OpenServiceCenter(page, controller, std::move(onItemClick));
}

void ZCCustomerManage::OpenZCChat(const CustomerChatSettings* settings,
                                  platform::phone::ViewController* controller,
                                  std::function<void(int32_t)> pageBlock,
                                  std::function<bool(const std::string&)> messageLinkClick) {
  if (!settings || !controller) return;
  Chat().OpenChat(*settings, controller, std::move(pageBlock),
                  messageLinkClick ? std::move(messageLinkClick) : OpenLink);
}

int32_t ZCCustomerManage::GetUnReadMessage() { return Chat().UnreadCount(); }

void ZCCustomerManage::SolveUnreadMessage() {
  const LoginBean record = SqlUtil::GetChnDataFromDb();
  auto& chat = Chat();
  CustomerChatParameters parameters = chat.Parameters();
  chat.CheckConnection(parameters.partnerId);
  parameters.partnerId =
      HasText(record.username) ? record.userid.value_or("") : QuorvelSDK::GetInstance().GetMAC();
  chat.SetParameters(parameters);
}

void ZCCustomerManage::OpenURLWithString(const std::string& url) {
  platform::phone::Application::Shared().OpenUrl(url);
}

void ZCCustomerManage::SetPushToken(const platform::phone::Bytes& token) {
  Chat().SetPushToken(token);
}

void ZCCustomerManage::RemoveZCCustomerService() { Chat().Disconnect(); }

void ZCCustomerManage::ReconnectedZCCustomerService() { Chat().Reconnect(); }

void ZCCustomerManage::Logout() {
  auto& chat = Chat();
  CustomerChatParameters parameters = chat.Parameters();
  parameters.appKey = GetZCKey();
  parameters.partnerId = SqlUtil::GetChnDataFromDb().userid.value_or("");
  chat.SetParameters(parameters);
  DispatchQueue::Global().Async([key = parameters.appKey] {
    Chat().Initialize(key, [](bool ok) {
      if (!ok) Chat().CloseAndLeave(true);
    });
  });
}

void ZCCustomerManage::UnLoginLogout() {
  auto& chat = Chat();
  CustomerChatParameters parameters = chat.Parameters();
  parameters.appKey = GetZCKey();
  parameters.partnerId.clear();
  chat.SetParameters(parameters);
  DispatchQueue::Global().Async([key = parameters.appKey] {
    Chat().Initialize(key, [](bool ok) {
      if (!ok) Chat().CloseAndLeave(true);
    });
  });
}

}  // namespace accountsdk
