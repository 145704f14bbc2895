#include "accountsdk/login/login_reply.h"

#include <charconv>

#include "accountsdk/foundation/faces/login_facts.h"
#include "accountsdk/foundation/stores/aes_util.h"
#include "accountsdk/foundation/stores/login_call_back_bean.h"
#include "accountsdk/foundation/stores/sdk_settings.h"
#include "accountsdk/services/qv_thinking_data_manage.h"
#include "platform/phone/json_reader.h"
#include "platform/phone/user_defaults.h"

namespace accountsdk {
namespace {

using platform::phone::UserDefaults;
using platform::phone::Value;

// Replies are small; anything larger is no reply of the account service.
constexpr std::size_t kMaxReplyBytes = 1 << 20;

}  // namespace

LoginReply LoginReply::Read(const std::optional<std::string>& text) {
  LoginReply reply;
  if (text) {
    if (auto parsed = platform::phone::ParseJsonBounded(*text, kMaxReplyBytes);
        parsed && parsed->is_object()) {
      reply.json = std::move(*parsed);
    }
  }
  reply.status = ReplyText::Format(reply.json, "status");
  reply.message = ReplyText::Format(reply.json, "message");
  if (reply.json.is_object()) {
    const auto data = reply.json.find("data");
    if (data != reply.json.end() && data->is_string()) {
      reply.data = AESUtil::AesDecryptDic(data->get<std::string>());
    }
  }
  return reply;
}

std::string LoginReply::Text(std::string_view member) const {
  return ReplyText::Format(data, member);
}

std::optional<Value> LoginReply::Raw(std::string_view member) const {
  const auto it = data.find(member);
  if (it == data.end()) return std::nullopt;
  return *it;
}

std::optional<std::string> LoginReply::NonEmptyText(std::string_view member) const {
  const auto it = data.find(member);
  if (it == data.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
    return std::nullopt;
  }
  return it->get<std::string>();
}

int64_t LoginReply::Integer(std::string_view member) const {
  const auto it = data.find(member);
  if (it == data.end()) return 0;
  if (it->is_number_integer()) return it->get<int64_t>();
  if (it->is_number_unsigned()) return static_cast<int64_t>(it->get<uint64_t>() & 0x7fffffff);
  if (it->is_number_float()) {
    const double d = it->get<double>();
    return d > -1e15 && d < 1e15 ? static_cast<int64_t>(d) : 0;
  }
  if (it->is_string()) {
    const auto& s = it->get_ref<const std::string&>();
    int64_t n = 0;
    std::from_chars(s.data(), s.data() + s.size(), n);
    return n;
  }
  return 0;
}

Value LoginReply::Age(const std::optional<std::string>& game) const {
  if (SdkSettings::IsGameOf(SdkSettings::kTypedAgeGameSetting, game)) {
    return Raw("age").value_or(Value());
  }
  return Text("age");
}

void LoginFlags::Set(const char* key, const Value& value) {
  UserDefaults::Standard().Set(key, value);
}

std::optional<std::string> LoginFlags::RememberZunid(const std::optional<std::string>& username,
                                                     const LoginReply& reply) {
  const auto zunid = reply.NonEmptyText("zunid");
  if (!zunid) return std::nullopt;
  auto& defaults = UserDefaults::Standard();
  const auto stored = defaults.Get(LoginFacts::kZunidTable);
  Value table = stored && stored->is_object() ? *stored : Value::object();
  table[username.value_or("")] = *zunid;
  defaults.Set(LoginFacts::kZunidTable, table);
  return zunid;
}

void LoginFlags::Synchronize() { UserDefaults::Standard().Synchronize(); }

void ReportLoginEvent(int action, const std::string& reason) {
  QVThinkingDataManage::ShareInstance().LoginWithEventType(action, reason);
}

void ReportLoginAccepted(const std::optional<std::string>& userId,
                         const std::optional<std::string>& userName) {
  QVThinkingDataManage::ShareInstance().SetUserWithAccountID(userId.value_or(""),
                                                             userName.value_or(""));
  ReportLoginEvent(5, "");
}

}  // namespace accountsdk
