#pragma once

// The customer-service chat's client, as the SDK's customer-service bridge calls it; and its
// stand-in (service name "customer_chat"), which records every call (app keys and push tokens
// as "***") and lets a test play the player and the chat: tap an item of the service centre,
// tap a link in the chat, report a page state, a received message or a back action.
//
//   auto& chat = Registry::Get().CustomerChat();
//   chat.Initialize(appKey, [](bool ok) { ... });
//   chat.OpenServiceCenter(settings, top, [] { /* the player chose to chat */ });
//
// The pages are the client's own; the presenting view controller is only recorded here.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/phone/types.h"
#include "platform/vendors/stand_in.h"

namespace platform::phone {
class ViewController;
}

namespace platform::vendors {

// The chat page settings, made anew for every opening.
struct CustomerChatSettings {
  bool activeUserMode = false;
  bool showTransferButton = false;
  bool hideCloseButton = false;
  // Keywords that hand the player to a human agent, each with its value.
  std::vector<std::pair<std::string, std::string>> transferKeywords;
  bool satisfactionEvaluation = false;
  bool voiceRecording = false;
  bool leaveWithoutEvaluation = true;
  bool closeInSatisfactionView = false;
  bool replyAfterLeftMessage = true;
  bool closeAfterEvaluation = true;
  int32_t themeStyle = 0;
  bool defaultDarkTheme = false;
  bool returnTips = false;
  bool hideNavigationBar = false;
  // The regular expression that marks links in messages.
  std::string linkPattern;
  bool hideBottomBar = false;

  platform::phone::Value ToValue() const;
};

// One transfer action of the initialisation parameters (every field a text).
struct CustomerChatTransferAction {
  std::string actionType;
  std::string optionId;
  std::string deciId;
  std::string spillId;
  friend bool operator==(const CustomerChatTransferAction&,
                         const CustomerChatTransferAction&) = default;
};

// Who the player is and how the chat is titled.
struct CustomerChatParameters {
  std::string titleType;
  std::string customTitle;
  std::string appKey;
  std::string partnerId;
  int64_t historyScopeTime = 0;
  std::string nickname;
  std::optional<std::string> groupId;
  std::vector<CustomerChatTransferAction> transferActions;
};

class CustomerChatClient {
 public:
  using Done = std::function<void(bool ok)>;
  // The message, the count of unread messages, extra data.
  using UnreadHandler =
      std::function<void(const std::string&, int32_t, const platform::phone::Value&)>;

  virtual ~CustomerChatClient() = default;
  virtual std::string Version() = 0;
  // Automatic notifications, debug mode, the client's handler of uncaught exceptions.
  virtual void Configure(bool autoNotification, bool debug, bool catchExceptions) = 0;
  // `done` may be empty.
  virtual void Initialize(const std::string& appKey, Done done) = 0;
  virtual void SetFixedLanguage(const std::string& language) = 0;
  virtual void SetParameters(const CustomerChatParameters& parameters) = 0;
  virtual CustomerChatParameters Parameters() = 0;
  virtual void SetUnreadHandler(UnreadHandler handler) = 0;
  // The action type of the back button of the client's pages.
  virtual void SetBackHandler(std::function<void(int32_t)> handler) = 0;
  virtual void OpenServiceCenter(const CustomerChatSettings& settings,
                                 platform::phone::ViewController* presenter,
                                 std::function<void()> onItem) = 0;
  // `onLink` answers whether it handled the link.
  virtual void OpenChat(const CustomerChatSettings& settings,
                        platform::phone::ViewController* presenter,
                        std::function<void(int32_t)> onPage,
                        std::function<bool(const std::string&)> onLink) = 0;
  virtual int32_t UnreadCount() = 0;
  virtual void CheckConnection(const std::string& partnerId) = 0;
  virtual void CloseAndLeave(bool leave) = 0;
  // Closes the connection and removes the client's observers; Reconnect checks the connection
  // and registers them again.
  virtual void Disconnect() = 0;
  virtual void Reconnect() = 0;
  virtual void SetPushToken(const platform::phone::Bytes& token) = 0;
};

// Answers "version" ("3.0.0"), "initialize" (true) and "unreadCount" (0) from its script or
// settings. Completions run inline, on the calling thread.
class RecordingCustomerChatClient final : public CustomerChatClient, public StandIn {
 public:
  RecordingCustomerChatClient() : StandIn("customer_chat") {}

  std::string Version() override;
  void Configure(bool autoNotification, bool debug, bool catchExceptions) override;
  void Initialize(const std::string& appKey, Done done) override;
  void SetFixedLanguage(const std::string& language) override;
  void SetParameters(const CustomerChatParameters& parameters) override;
  CustomerChatParameters Parameters() override;
  void SetUnreadHandler(UnreadHandler handler) override;
  void SetBackHandler(std::function<void(int32_t)> handler) override;
  void OpenServiceCenter(const CustomerChatSettings& settings,
                         platform::phone::ViewController* presenter,
                         std::function<void()> onItem) override;
  void OpenChat(const CustomerChatSettings& settings, platform::phone::ViewController* presenter,
                std::function<void(int32_t)> onPage,
                std::function<bool(const std::string&)> onLink) override;
  int32_t UnreadCount() override;
  void CheckConnection(const std::string& partnerId) override;
  void CloseAndLeave(bool leave) override;
  void Disconnect() override;
  void Reconnect() override;
  void SetPushToken(const platform::phone::Bytes& token) override;

  // Test controls: each does nothing (false) when the page or handler is not there.
  bool TapServiceCenterItem();
  bool ReportPageState(int32_t state);
  // The chat's answer whether the link was handled; nothing without an open chat.
  std::optional<bool> TapLink(const std::string& link);
  bool ReceiveMessage(const std::string& message, int32_t unread);
  bool PressBack(int32_t actionType);

 private:
  std::mutex mutex_;
  CustomerChatParameters parameters_;
  UnreadHandler unread_;
  std::function<void(int32_t)> back_;
  std::function<void()> onItem_;
  std::function<void(int32_t)> onPage_;
  std::function<bool(const std::string&)> onLink_;
};

}  // namespace platform::vendors
