#include "accountsdk/login/quickly_bind_account_service.h"

#include <utility>
#include <vector>

#include "accountsdk/foundation/faces/login_facts.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/data_util.h"
#include "accountsdk/foundation/stores/keychain_util.h"
#include "accountsdk/foundation/stores/md5.h"
#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/foundation/stores/user_default_manage.h"
#include "accountsdk/login/change_bind_tool.h"
#include "accountsdk/login/quickly_login_service.h"
#include "accountsdk/login/qv_connect_account.h"
#include "platform/phone/bundle.h"
#include "platform/phone/json_reader.h"
#include "platform/phone/percent_encoding.h"
#include "platform/phone/user_defaults.h"

namespace accountsdk {
namespace {

using platform::phone::Value;
using Pairs = std::vector<std::pair<std::string, std::string>>;

constexpr std::size_t kMaxMessage = 1 << 16;

std::string Text(const std::optional<std::string>& v) { return v.value_or(""); }

std::optional<std::string> MemberText(const Value& reply, const char* name) {
  const auto it = reply.find(name);
  if (it == reply.end() || it->is_null()) return std::nullopt;
  return it->is_string() ? it->get<std::string>() : it->dump();
}

// The reply's "message", itself a JSON object as text (bounded), else an empty object.
Value MessageObject(const Value& reply) {
  const auto text = MemberText(reply, "message");
  if (!text) return Value::object();
  auto parsed = platform::phone::ParseJsonBounded(*text, kMaxMessage);
  return parsed && parsed->is_object() ? *parsed : Value::object();
}

// "(" parts joined by "%" ")" with the salt and date, as MD5; nothing without the salt.
std::optional<std::string> Cookie(std::vector<std::string> parts) {
  const LoginRequestFacts facts = LoginFacts::For(LoginBean::Init());
  if (!facts.signSalt) return std::nullopt;
  parts.push_back(facts.signSalt->Reveal());
  parts.push_back(facts.date);
  std::string text = "(";
  for (std::size_t i = 0; i < parts.size(); ++i) text += (i ? "%" : "") + parts[i];
  return MD5::EncryptUseMDfive(text + ")");
}

std::string Address(const char* field) { return QuicklyLoginService::LoginAddress(field); }

std::string OtherText(const Value& other, const char* name) {
  const auto it = other.find(name);
  if (it == other.end() || it->is_null()) return "";
  return it->is_string() ? it->get<std::string>() : it->dump();
}

// The stored login record as the game's binding report carries it. The password stays out:
// the game has no use for it and it must not leave the keychain.
std::string RecordJson(const LoginBean& record) {
  Value out = Value::object();
  auto put = [&](const char* name, const std::optional<std::string>& v) {
    if (v) out[name] = *v;
  };
  put("userid", record.userid);
  put("username", record.username);
  put("channelNo", record.channelNo);
  put("game", record.game);
  if (record.token) out["token"] = record.token->Reveal();
  put("bind", record.bind);
  put("versionCode", record.versionCode);
  put("versionName", record.versionName);
  put("timestamp", record.timestamp);
  put("age", record.age);
  put("type", record.type);
  put("area", record.area);
  return out.dump();
}

}  // namespace

std::optional<std::string> QuicklyBindAccountService::BindForm(const std::string& userName,
                                                               const std::string& game,
                                                               const QVThirdAccount& account,
                                                               uint32_t channel,
                                                               const std::string& area) {
  const std::string cid = Text(account.userID);
  const auto cookie = Cookie({userName, cid});
  if (!cookie) return std::nullopt;
  return platform::phone::FormUrlEncode(Pairs{{"username", userName},
                                              {"game", game},
                                              {"cid", cid},
                                              {"channelType", std::to_string(channel)},
                                              {"cookie", *cookie},
                                              {"area", area}});
}

std::optional<std::string> QuicklyBindAccountService::StatusForm(const QVThirdAccount& account,
                                                                 uint32_t channel,
                                                                 const std::string& game) {
  const std::string cid = Text(account.userID);
  const auto cookie = Cookie({cid});
  if (!cookie) return std::nullopt;
  return platform::phone::FormUrlEncode(Pairs{
      {"cid", cid}, {"game", game}, {"channelType", std::to_string(channel)}, {"cookie", *cookie}});
}

std::string QuicklyBindAccountService::LoginPath(uint32_t type) {
  switch (type) {
    case 12:
      return "phoneLoginVerify/apple.do";
    case 4:
      return QuicklyLoginService::EndpointName("ifLTWVer");
    case 2:
      return QuicklyLoginService::EndpointName("ifLFBVer");
    default:
      return QuicklyLoginService::EndpointName("ifLGCVer");
  }
}

std::string QuicklyBindAccountService::LoginForm(const QVThirdAccount& account,
                                                 const std::string& game,
                                                 const std::string& channelNo, uint32_t type,
                                                 const std::string& area) {
  Pairs form = {{"token", account.token ? account.token->Reveal() : std::string()},
                {"game", game},
                {"channelNo", channelNo},
                {"serial", MobileUtil::GetPhoneSerial()}};
  const Value& other = account.otherDict;
  const bool hasOther = other.is_object();
  if (type == 4 && hasOther) form.emplace_back("secret", OtherText(other, "authTokenSecret"));
  if (type != 2 && type != 4 && type != 12 && hasOther) {
    form.emplace_back("playerId", Text(account.userID));
    form.emplace_back(
        "packageName",
        platform::phone::Bundle::Main().InfoString("CFBundleIdentifier").value_or(""));
    form.emplace_back("signature", OtherText(other, "signature"));
    form.emplace_back("publicKeyUrl", OtherText(other, "publicKeyUrl"));
    form.emplace_back("salt", OtherText(other, "salt"));
    form.emplace_back("timestamp", OtherText(other, "timestamp"));
  }
  form.emplace_back("area", area);
  return platform::phone::FormUrlEncode(form);
}

void QuicklyBindAccountService::BindAccount(const std::string& userName, const std::string& game,
                                            const QVThirdAccount& account, uint32_t channel,
                                            BindResult result) {
  QuicklyLoginService::RegionFlag([=](const std::string& area) {
    QuicklyLoginService::PostForm(Address("ifLBind"),
                                  BindForm(userName, game, account, channel, area),
                                  [account, channel, result](const std::optional<Value>& reply) {
                                    // Without a block the reply is dropped: nothing stored, nobody
                                    // told.
                                    if (result) result(GetCheckBeanByDict(reply, account, channel));
                                  });
  });
}

void QuicklyBindAccountService::IsBindStatue(const QVThirdAccount& account, uint32_t channel,
                                             const std::string& game, StatusResult result) {
  QuicklyLoginService::PostForm(Address("ifLBindStatus"), StatusForm(account, channel, game),
                                [result](const std::optional<Value>& reply) {
                                  if (!result) return;
                                  const auto [ok, bound] = ReadBindStatus(reply);
                                  result(ok, bound);
                                });
}

void QuicklyBindAccountService::Login(const QVThirdAccount& account, const std::string& game,
                                      const std::string& channelNo, uint32_t type, bool save,
                                      LoginResult result) {
  QuicklyLoginService::RegionFlag([=](const std::string& area) {
    QuicklyLoginService::PostForm(DataUtil::GetLoginDomainByType(0) + "login/" + LoginPath(type),
                                  LoginForm(account, game, channelNo, type, area),
                                  [save, result](const std::optional<Value>& reply) {
                                    if (result) result(GetBeanByDict(reply, save));
                                  });
  });
}

std::string QuicklyBindAccountService::GetCheckBeanByDict(const std::optional<Value>& reply,
                                                          const QVThirdAccount& account,
                                                          uint32_t channel) {
  if (!reply || !reply->is_object()) return kNoReply;
  if (MemberText(*reply, "status") == "1") {
    LoginBean login = SqlUtil::GetForeignDataFromDb();
    login.bind = ChangeBindTool::WithChannel(login.Bind(), channel);
    SqlUtil::SaveForeignLoginData(login);
    LoginBean quick = SqlUtil::GetForeignFastUserDataFromDb();
    if (quick.username && quick.username == login.username) {
      quick.bind = login.bind;
      SqlUtil::SaveForeignFastUserData(quick);
    }
    const uint32_t bit = ChangeBindTool::Bit(channel);
    KeychainUtil::Save(QuicklyLoginService::kThirdNameTempKey, Text(login.username));
    KeychainUtil::Save(QuicklyLoginService::kThirdTypeTempKey, bit);
    const uint32_t bindType = QVConnectAccount::ShareInstance().BindType();
    if (bindType == 1) {
      KeychainUtil::Save(kFirstFastNameKey, Text(account.userName));
      KeychainUtil::Save(kFirstFastTypeKey, bit);
    } else if (bindType == 2) {
      platform::phone::UserDefaults::Standard().Set(kIsFastLogin, false);
    }
    FQuorvelSDK::ShareInstance().UserBindCallback(RecordJson(login));
  }
  return reply->dump();
}

std::pair<bool, bool> QuicklyBindAccountService::ReadBindStatus(const std::optional<Value>& reply) {
  if (!reply || !reply->is_object() || MemberText(*reply, "status") != "1") return {false, false};
  return {true, MemberText(MessageObject(*reply), "bindStatus") == "1"};
}

QVUserInfoModel QuicklyBindAccountService::GetBeanByDict(const std::optional<Value>& reply,
                                                         bool save) {
  QVUserInfoModel m;
  m.status = "0";
  if (!reply || !reply->is_object()) return m;
  const std::string status = MemberText(*reply, "status").value_or("");
  if (status.empty()) return m;
  if (status == "1") {
    UserDefaultManage::ShareInstance().SetValue("", kUserInfoForCustomer);
    m = QVUserInfoModel::MjObjectWithKeyValues(MessageObject(*reply));
    m.bind = ChangeBindTool::ChangeBindType(m.bind);
    m.status = "1";
    m.channelNo = QuorvelSDK::GetChannelNo();
    m.game = QuorvelSDK::GetQuorvelGame();
    m.checkBool = true;
    if (save) {
      LoginBean record = LoginBean::Init();
      record.userid = m.sid;
      const std::optional<std::string>& token = m.cookie && !m.cookie->empty() ? m.cookie : m.token;
      if (token) record.token = platform::phone::Secret(*token);
      record.username = m.username;
      if (m.token) record.userpwd = platform::phone::Secret(*m.token);
      record.bind = m.bind;
      record.timestamp = m.timestamp;
      SqlUtil::ClearChnLoginData();
      SqlUtil::SaveChnLoginData(record);
      if (m.username) SqlUtil::SaveUserName(*m.username);
      auto& defaults = UserDefaultManage::ShareInstance();
      defaults.SetValue(m.username ? Value(*m.username) : Value(), "userName");
      defaults.SetValue(*m.bind, "bind");
    }
    return m;
  }
  if (status == "70024") {
    m = QVUserInfoModel::MjObjectWithKeyValues(MessageObject(*reply));
  }
  m.status = status;
  return m;
}

}  // namespace accountsdk
