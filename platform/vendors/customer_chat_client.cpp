#include "platform/vendors/customer_chat_client.h"

namespace platform::vendors {
namespace {

using platform::phone::Value;

// The handler, taken under the lock and called outside it.
template <typename Fn>
Fn Copy(std::mutex& mutex, const Fn& fn) {
  std::lock_guard lock(mutex);
  return fn;
}

}  // namespace

Value CustomerChatSettings::ToValue() const {
  Value keywords = Value::object();
  for (const auto& [word, value] : transferKeywords) keywords[word] = value;
  return {{"activeUserMode", activeUserMode},
          {"showTransferButton", showTransferButton},
          {"hideCloseButton", hideCloseButton},
          {"transferKeywords", keywords},
          {"satisfactionEvaluation", satisfactionEvaluation},
          {"voiceRecording", voiceRecording},
          {"leaveWithoutEvaluation", leaveWithoutEvaluation},
          {"closeInSatisfactionView", closeInSatisfactionView},
          {"replyAfterLeftMessage", replyAfterLeftMessage},
          {"closeAfterEvaluation", closeAfterEvaluation},
          {"themeStyle", themeStyle},
          {"defaultDarkTheme", defaultDarkTheme},
          {"returnTips", returnTips},
          {"hideNavigationBar", hideNavigationBar},
          {"linkPattern", linkPattern},
          {"hideBottomBar", hideBottomBar}};
}

std::string RecordingCustomerChatClient::Version() {
  Record("version");
  const auto answer = Answer("version");
  return answer && answer->is_string() ? answer->get<std::string>() : "3.0.0";
}

void RecordingCustomerChatClient::Configure(bool autoNotification, bool debug,
                                            bool catchExceptions) {
  Record("configure", {{"autoNotification", autoNotification},
                       {"debug", debug},
                       {"catchExceptions", catchExceptions}});
}

void RecordingCustomerChatClient::Initialize(const std::string& appKey, Done done) {
  Record("initialize", {{"appKey", appKey.empty() ? "" : "***"}, {"done", bool(done)}});
  const auto answer = Answer("initialize");
  const bool ok = !answer || !answer->is_boolean() || answer->get<bool>();
  if (done) done(ok);
}

void RecordingCustomerChatClient::SetFixedLanguage(const std::string& language) {
  Record("setFixedLanguage", language);
}

void RecordingCustomerChatClient::SetParameters(const CustomerChatParameters& p) {
  Value actions = Value::array();
  for (const auto& a : p.transferActions) {
    actions.push_back({{"actionType", a.actionType},
                       {"optionId", a.optionId},
                       {"deciId", a.deciId},
                       {"spillId", a.spillId}});
  }
  Record("setParameters", {{"titleType", p.titleType},
                           {"customTitle", p.customTitle},
                           {"appKey", p.appKey.empty() ? "" : "***"},
                           {"partnerId", p.partnerId},
                           {"historyScopeTime", p.historyScopeTime},
                           {"nickname", p.nickname},
                           {"groupId", p.groupId ? Value(*p.groupId) : Value()},
                           {"transferActions", actions}});
  std::lock_guard lock(mutex_);
  parameters_ = p;
}

CustomerChatParameters RecordingCustomerChatClient::Parameters() {
  std::lock_guard lock(mutex_);
  return parameters_;
}

void RecordingCustomerChatClient::SetUnreadHandler(UnreadHandler handler) {
  Record("setUnreadHandler");
  std::lock_guard lock(mutex_);
  unread_ = std::move(handler);
}

void RecordingCustomerChatClient::SetBackHandler(std::function<void(int32_t)> handler) {
  Record("setBackHandler");
  std::lock_guard lock(mutex_);
  back_ = std::move(handler);
}

void RecordingCustomerChatClient::OpenServiceCenter(const CustomerChatSettings& settings,
                                                    platform::phone::ViewController* presenter,
                                                    std::function<void()> onItem) {
  Record("openServiceCenter",
         {{"settings", settings.ToValue()}, {"presenter", presenter != nullptr}});
  std::lock_guard lock(mutex_);
  onItem_ = std::move(onItem);
}

void RecordingCustomerChatClient::OpenChat(const CustomerChatSettings& settings,
                                           platform::phone::ViewController* presenter,
                                           std::function<void(int32_t)> onPage,
                                           std::function<bool(const std::string&)> onLink) {
  Record("openChat", {{"settings", settings.ToValue()}, {"presenter", presenter != nullptr}});
  std::lock_guard lock(mutex_);
  onPage_ = std::move(onPage);
  onLink_ = std::move(onLink);
}

int32_t RecordingCustomerChatClient::UnreadCount() {
  Record("unreadCount");
  const auto answer = Answer("unreadCount");
  return answer && answer->is_number_integer() ? answer->get<int32_t>() : 0;
}

void RecordingCustomerChatClient::CheckConnection(const std::string& partnerId) {
  Record("checkConnection", partnerId);
}

void RecordingCustomerChatClient::CloseAndLeave(bool leave) { Record("closeAndLeave", leave); }

void RecordingCustomerChatClient::Disconnect() { Record("disconnect"); }

void RecordingCustomerChatClient::Reconnect() { Record("reconnect"); }

void RecordingCustomerChatClient::SetPushToken(const platform::phone::Bytes& token) {
  Record("setPushToken", token.empty() ? "" : "***");
}

bool RecordingCustomerChatClient::TapServiceCenterItem() {
  const auto fn = Copy(mutex_, onItem_);
  if (!fn) return false;
  fn();
  return true;
}

bool RecordingCustomerChatClient::ReportPageState(int32_t state) {
  const auto fn = Copy(mutex_, onPage_);
  if (!fn) return false;
  fn(state);
  return true;
}

std::optional<bool> RecordingCustomerChatClient::TapLink(const std::string& link) {
  const auto fn = Copy(mutex_, onLink_);
  if (!fn) return std::nullopt;
  return fn(link);
}

bool RecordingCustomerChatClient::ReceiveMessage(const std::string& message, int32_t unread) {
  const auto fn = Copy(mutex_, unread_);
  if (!fn) return false;
  fn(message, unread, Value::object());
  return true;
}

bool RecordingCustomerChatClient::PressBack(int32_t actionType) {
  const auto fn = Copy(mutex_, back_);
  if (!fn) return false;
  fn(actionType);
  return true;
}

}  // namespace platform::vendors
