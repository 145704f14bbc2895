#include "accountsdk/foundation/exchange/qv_user_info_model.h"

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "platform/phone/json_reader.h"

namespace accountsdk {
namespace {

using platform::phone::Value;

constexpr std::size_t kMaxReplyBytes = 1 << 20;

std::optional<std::string> Text(const Value& json, const char* name) {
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
  m.status = Text(json, "status");
  m.checkBool = Flag(json, "checkBool");
  m.bind = Text(json, "bind");
  m.sid = Text(json, "sid");
  m.username = Text(json, "username");
  m.userpwd = Text(json, "userpwd");
  m.token = Text(json, "token");
  m.cookie = Text(json, "cookie");
  m.timestamp = Text(json, "timestamp");
  m.openKey = Text(json, "openKey");
  m.payToken = Text(json, "payToken");
  m.userKey = Text(json, "userKey");
  m.pf = Text(json, "pf");
  m.pfKey = Text(json, "pfKey");
  m.type = Text(json, "type");
  m.memo = Text(json, "memo");
  m.sessionId = Text(json, "sessionId");
  m.sessionType = Text(json, "sessionType");
  m.statusCode = Text(json, "statusCode");
  m.nickName = Text(json, "nickName");
  m.game = Text(json, "game");
  m.channelNo = Text(json, "channelNo");
  m.serverId = Text(json, "serverId");
  m.warnEndDate = Text(json, "warnEndDate");
  m.priority = Text(json, "priority");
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
