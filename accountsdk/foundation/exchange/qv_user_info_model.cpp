#include "accountsdk/foundation/exchange/qv_user_info_model.h"

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "platform/phone/json_reader.h"

namespace accountsdk {
namespace {

using platform::phone::Value;

constexpr std::size_t kMaxReplyBytes = 1 << 20;

std::optional<std::string> MemberText(const Value& json, const char* name) {
  const auto it = json.find(name);
  if (it == json.end()) return std::nullopt;
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number() || it->is_boolean()) return it->dump();
  return std::nullopt;
}

bool Flag(const Value& json, const char* name) {
  const auto it = json.find(name);
  if (it == json.end()) return false;
  if (it->is_boolean()) return it->get<bool>();
  if (it->is_number()) return it->get<double>() != 0;
  if (it->is_string()) {
    const auto& s = it->get_ref<const std::string&>();
    return s == "1" || s == "true" || s == "YES" || s == "yes";
  }
  return false;
}

}  // namespace

QVUserInfoModel QVUserInfoModel::MjObjectWithKeyValues(const Value& json) {
  QVUserInfoModel m;
  if (!json.is_object()) return m;
  m.status = MemberText(json, "status");
  m.checkBool = Flag(json, "checkBool");
  m.bind = MemberText(json, "bind");
  m.sid = MemberText(json, "sid");
  m.username = MemberText(json, "username");
  m.userpwd = MemberText(json, "userpwd");
  m.token = MemberText(json, "token");
  m.cookie = MemberText(json, "cookie");
  m.timestamp = MemberText(json, "timestamp");
  m.openKey = MemberText(json, "openKey");
  m.payToken = MemberText(json, "payToken");
  m.userKey = MemberText(json, "userKey");
  m.pf = MemberText(json, "pf");
  m.pfKey = MemberText(json, "pfKey");
  m.type = MemberText(json, "type");
  m.memo = MemberText(json, "memo");
  m.sessionId = MemberText(json, "sessionId");
  m.sessionType = MemberText(json, "sessionType");
  m.statusCode = MemberText(json, "statusCode");
  m.nickName = MemberText(json, "nickName");
  m.game = MemberText(json, "game");
  m.channelNo = MemberText(json, "channelNo");
  m.serverId = MemberText(json, "serverId");
  m.warnEndDate = MemberText(json, "warnEndDate");
  m.priority = MemberText(json, "priority");
  return m;
}

QVUserInfoModel QVUserInfoModel::MjObjectWithKeyValues(std::string_view jsonText) {
  const auto json = platform::phone::ParseJsonBounded(jsonText, kMaxReplyBytes);
  return MjObjectWithKeyValues(json ? *json : Value());
}

std::string QVUserInfoModel::GetNilValue(const std::optional<std::string>& value) {
  return value.value_or(std::string());
}

std::string QVUserInfoModel::MjJSONString() const {
  const auto& config = QVSDKConfigManager::ShareInstance();
  const Value message = {
      {"openKey", GetNilValue(openKey)},
      {"payToken", GetNilValue(payToken)},
      {"userId", GetNilValue(sid)},
      {"userKey", GetNilValue(userKey)},
      {"pf", GetNilValue(pf)},
      {"pfKey", GetNilValue(pfKey)},
      {"status", GetNilValue(status)},
      {"type", GetNilValue(type)},
      {"memo", GetNilValue(memo)},
      {"sessionId", GetNilValue(sessionId)},
      {"sessionType", GetNilValue(sessionType)},
      {"statusCode", GetNilValue(statusCode)},
      {"token", GetNilValue(token)},
      {"bind", GetNilValue(bind)},
      {"userName", GetNilValue(username)},
      {"nickName", GetNilValue(nickName)},
      {"game", GetNilValue(config.QuorvelGame())},
      {"channelNo", GetNilValue(config.ChannelNo())},
      {"serverId", GetNilValue(serverId)},
      {"warnEndDate", GetNilValue(warnEndDate)},
      {"timestamp", GetNilValue(timestamp)},
  };
  // Invalid UTF-8 from a reply is replaced rather than thrown on.
  return message.dump(-1, ' ', false, Value::error_handler_t::replace);
}

}  // namespace accountsdk
