#include "accountsdk/foundation/stores/login_call_back_bean.h"

#include <array>
#include <utility>

#include "platform/phone/json_reader.h"

namespace accountsdk {
namespace {

using platform::phone::Secret;
using platform::phone::Value;

constexpr std::size_t kMaxReplyBytes = 1 << 20;
constexpr std::string_view kTestPrefix = "test_";

using TextMember = std::optional<std::string> LoginCallBackBean::*;

// The text fields the mapper fills from the member of the same name.
struct MappedText {
  const char* member;
  TextMember field;
};

constexpr std::array kMappedTexts = {
    MappedText{"openKey", &LoginCallBackBean::openKey},
    MappedText{"payToken", &LoginCallBackBean::payToken},
    MappedText{"sid", &LoginCallBackBean::userId},
    MappedText{"userKey", &LoginCallBackBean::userKey},
    MappedText{"pf", &LoginCallBackBean::pf},
    MappedText{"pfKey", &LoginCallBackBean::pfKey},
    MappedText{"status", &LoginCallBackBean::status},
    MappedText{"type", &LoginCallBackBean::type},
    MappedText{"memo", &LoginCallBackBean::memo},
    MappedText{"sessionId", &LoginCallBackBean::sessionId},
    MappedText{"sessionType", &LoginCallBackBean::sessionType},
    MappedText{"statusCode", &LoginCallBackBean::statusCode},
    MappedText{"bind", &LoginCallBackBean::bind},
    MappedText{"username", &LoginCallBackBean::userName},
    MappedText{"nickName", &LoginCallBackBean::nickName},
    MappedText{"game", &LoginCallBackBean::game},
    MappedText{"channelNo", &LoginCallBackBean::channelNo},
    MappedText{"serverId", &LoginCallBackBean::serverId},
    MappedText{"warnEndDate", &LoginCallBackBean::warnEndDate},
    MappedText{"adult", &LoginCallBackBean::adult},
    MappedText{"realAuthType", &LoginCallBackBean::realAuthType},
    MappedText{"isGuest", &LoginCallBackBean::isGuest},
    MappedText{"destroyTip", &LoginCallBackBean::destroyTip},
    MappedText{"usableTime", &LoginCallBackBean::usableTime},
    MappedText{"isSetPwd", &LoginCallBackBean::isSetPwd},
    MappedText{"tip", &LoginCallBackBean::tip},
    MappedText{"isCodeLogin", &LoginCallBackBean::isCodeLogin},
    MappedText{"guestUpgrade", &LoginCallBackBean::guestUpgrade},
};

// The mapper's reading of a member: texts and numbers as text; anything else stays absent.
std::optional<std::string> Mapped(const Value& json, const char* name) {
  const auto it = json.find(name);
  if (it == json.end()) return std::nullopt;
  if (it->is_string()) return it->get<std::string>();
  if (it->is_boolean()) return std::string(it->get<bool>() ? "1" : "0");
  if (it->is_number()) return it->dump();
  return std::nullopt;
}

std::optional<Secret> MappedSecret(const Value& json, const char* name) {
  auto text = Mapped(json, name);
  if (!text) return std::nullopt;
  return Secret(std::move(*text));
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

std::string Nil(const std::optional<std::string>& value) { return value.value_or(std::string()); }

}  // namespace

std::string ReplyText::Format(const Value& reply, std::string_view member) {
  if (!reply.is_object()) return kMissing;
  const auto it = reply.find(member);
  if (it == reply.end()) return kMissing;
  if (it->is_string()) return it->get<std::string>();
  if (it->is_boolean()) return it->get<bool>() ? "1" : "0";
  if (it->is_null()) return "<null>";
  return it->dump();
}

// One pass from left to right, as a replace-all does: each "test_" found is dropped and the
// scan goes on after it, so the letters left around a dropped one may spell a new "test_"
// ("testest_t_x" keeps "test_x").
void LoginCallBackBean::SetZunid(std::string_view memberNumber) {
  std::string text;
  text.reserve(memberNumber.size());
  for (auto found = memberNumber.find(kTestPrefix); found != std::string_view::npos;
       found = memberNumber.find(kTestPrefix)) {
    text.append(memberNumber.substr(0, found));
    memberNumber.remove_prefix(found + kTestPrefix.size());
  }
  text.append(memberNumber);
  zunid = std::move(text);
}

LoginCallBackBean LoginCallBackBean::MjObjectWithKeyValues(const Value& json, bool keepAgeType) {
  LoginCallBackBean bean;
  if (!json.is_object()) return bean;
  for (const auto& mapped : kMappedTexts) bean.*(mapped.field) = Mapped(json, mapped.member);
  bean.userpwd = MappedSecret(json, "userpwd");
  bean.token = MappedSecret(json, "token");
  bean.cookie = MappedSecret(json, "cookie");
  bean.checkBool = Flag(json, "checkBool");
  if (auto zunid = Mapped(json, "zunid")) bean.SetZunid(*zunid);
  const auto age = json.find("age");
  if (age != json.end()) {
    if (keepAgeType && !age->is_null()) {
      bean.age = *age;
    } else if (auto text = Mapped(json, "age")) {
      bean.age = Value(std::move(*text));
    }
  }
  return bean;
}

LoginCallBackBean LoginCallBackBean::MjObjectWithKeyValues(std::string_view jsonText,
                                                           bool keepAgeType) {
  const auto json = platform::phone::ParseJsonBounded(jsonText, kMaxReplyBytes);
  return MjObjectWithKeyValues(json ? *json : Value(), keepAgeType);
}

std::string LoginCallBackBean::GetNilValue(const std::optional<std::string>& value) {
  return Nil(value);
}

Value LoginCallBackBean::CreateJsonValue() const {
  return Value{
      {"openKey", Nil(openKey)},
      {"payToken", Nil(payToken)},
      {"userId", Nil(userId)},
      {"userKey", Nil(userKey)},
      {"pf", Nil(pf)},
      {"pfKey", Nil(pfKey)},
      {"status", Nil(status)},
      {"type", Nil(type)},
      {"memo", Nil(memo)},
      {"sessionId", Nil(sessionId)},
      {"sessionType", Nil(sessionType)},
      {"statusCode", Nil(statusCode)},
      {"token", token ? token->Reveal() : std::string()},
      {"bind", Nil(bind)},
      {"nickName", Nil(nickName)},
      {"userName", ""},
      {"game", Nil(game)},
      {"channelNo", Nil(channelNo)},
      {"serverId", Nil(serverId)},
      {"warnEndDate", Nil(warnEndDate)},
      {"adult", Nil(adult)},
      {"realNameAuth", Nil(realAuthType)},
      {"isGuest", Nil(isGuest)},
      {"age", age && !age->is_null() ? *age : Value("")},
      {"destroyTip", Nil(destroyTip)},
      {"isSetPwd", Nil(isSetPwd)},
      {"usableTime", Nil(usableTime)},
      {"tip", Nil(tip)},
      {"isCodeLogin", Nil(isCodeLogin)},
      {"zunid", Nil(zunid)},
      {"guestUpgrade", Nil(guestUpgrade)},
  };
}

std::string LoginCallBackBean::CreateJson() const {
  return CreateJsonValue().dump(-1, ' ', false, Value::error_handler_t::replace);
}

}  // namespace accountsdk
