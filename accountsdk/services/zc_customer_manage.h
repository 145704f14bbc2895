#pragma once

// The SDK's bridge to the customer-service chat (platform::vendors::CustomerChatClient): it
// initialises the client with the game's app key and language, opens the service centre (from
// which the player reaches the chat), tells the client who the player is, hands it the push
// token, follows logins and logouts and closes the connection in the background.
//
//   ZCCustomerManage::ShareInstance().InitZCSDK();                     // once, at start
//   ZCCustomerManage::ShareInstance().CreateZCControllerWithCallback(nullptr);   // the help button
//
// Identity: the partner id is the stored mainland record's user id, else the device identifier;
// the nickname is the game name, "游客" for the guest account and the user id, or, without a
// stored user name, the game name, "guest" and the first 10 hex digits of the device
// identifier's MD5. For the one game the setting sdk.zc_vip_game names, a signed-in ordinary
// account is looked up first (ZhiChiService) and VIP players are routed to their agent.
//
// Links tapped in the chat are opened only as https: "https://" is put in front of a link
// without a scheme, and an "http://" link is opened as "https://" (a chat message must not open
// a cleartext page).
//
// Settings the deployment provides: sdk.zc_app_keys ({game code: app key}, used when the online
// zcKey is empty), sdk.zc_vip_game, sdk.zc_service_groups (the two VIP service groups) and the
// VIP lookup's sdk.vip_salt. Any thread; the pages open on the main queue, on the controller
// GameViewUtil finds (none without a key window: then nothing opens, and that is logged).

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "accountsdk/foundation/config/quorvel_callback_delegate.h"
#include "platform/phone/types.h"
#include "platform/vendors/customer_chat_client.h"

namespace accountsdk {

class ZCCustomerManage {
 public:
  static constexpr const char* kAppKeysSetting = "sdk.zc_app_keys";
  static constexpr const char* kVipGameSetting = "sdk.zc_vip_game";
  static constexpr const char* kServiceGroupsSetting = "sdk.zc_service_groups";
  // The user-defaults key of the chat's current sign-in.
  static constexpr const char* kCurrentLogin = "QYCurrentLogin";
  static constexpr const char* kFixedLanguage = "zh-Hans_lproj";
  static constexpr int64_t kHistoryScopeTime = 7200;
  static constexpr double kUnreadDelaySeconds = 2;
  // The chat page's link pattern.
  static constexpr const char* kLinkPattern =
      R"(((http[s]{0,1}|ftp)://[a-zA-Z0-9\.\-]+\.([a-zA-Z]{2,4})(:\d+)?(/[a-zA-Z0-9\.\-~!@#$%^&*+?:_/=<>]*)?)|(www.[a-zA-Z0-9\.\-]+\.([a-zA-Z]{2,4})(:\d+)?(/[a-zA-Z0-9\.\-~!@#$%^&*+?:_/=<>]*)?))";

  using Callback = std::function<void()>;

  static ZCCustomerManage& ShareInstance();

  void InitZCSDK();
  // Keeps the callback (it is not called) and opens the customer-service pages.
  void CreateZCControllerWithCallback(Callback callback);
  // On the main queue: the service centre from the top controller; its item opens the chat.
  void StartZhiChiPageWith(const platform::vendors::CustomerChatSettings& settings);
  // Nothing without settings or a controller.
  void OpenZCServiceCenter(const platform::vendors::CustomerChatSettings* settings,
                           platform::phone::ViewController* controller, Callback onItemClick);
  void OpenZCChat(const platform::vendors::CustomerChatSettings* settings,
                  platform::phone::ViewController* controller,
                  std::function<void(int32_t)> pageBlock,
                  std::function<bool(const std::string&)> messageLinkClick);
  int32_t GetUnReadMessage();
  // After a mainland login: checks the connection and sets the partner id.
  void SolveUnreadMessage();
  void OpenURLWithString(const std::string& url);
  void SetPushToken(const platform::phone::Bytes& token);
  void RemoveZCCustomerService();
  void ReconnectedZCCustomerService();
  // Re-initialises the client for the stored user; without a user.
  void Logout();
  void UnLoginLogout();
  // The online zcKey when non-empty, else the built-in key of the game, else the online value.
  std::string GetZCKey() const;

  bool IsEnterOrLeaveChatPage() const { return isEnterOrLeaveChatPage_; }
  void SetIsEnterOrLeaveChatPage(bool on) { isEnterOrLeaveChatPage_ = on; }
  Callback CloseBlock() const;
  void SetCloseBlock(Callback block);
  // Not owned; receives the unread count through UnReadMsg.
  QuorvelCallBackDelegate* Delegate() const { return delegate_; }
  void SetDelegate(QuorvelCallBackDelegate* delegate) { delegate_ = delegate; }

  // The chat page settings of every opening.
  static platform::vendors::CustomerChatSettings MakeChatSettings();
  // The address a tapped link is opened at (always https).
  static std::string LinkForOpening(std::string_view link);
  // The three VIP transfer actions for the reply's agent id and overflow mode ("1" gives the
  // option "3", "2" gives "4", anything else the empty text).
  static std::vector<platform::vendors::CustomerChatTransferAction> VipTransferActions(
      const std::optional<std::string>& kfId, const std::optional<std::string>& overflow);

 private:
  ZCCustomerManage() = default;
  void PassUnreadCount(int32_t count);
  void OpenPages(const platform::vendors::CustomerChatParameters& parameters);

  std::atomic<bool> isEnterOrLeaveChatPage_{false};
  std::atomic<QuorvelCallBackDelegate*> delegate_{nullptr};
  mutable std::mutex mutex_;
  Callback closeBlock_;
};

}  // namespace accountsdk
