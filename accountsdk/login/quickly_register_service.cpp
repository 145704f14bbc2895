#include "accountsdk/login/quickly_register_service.h"

#include "accountsdk/foundation/config/user_location_manger.h"
#include "accountsdk/foundation/faces/login_facts.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/keychain_util.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/foundation/stores/user_default_manage.h"
#include "accountsdk/login/change_bind_tool.h"
#include "accountsdk/services/kochava_manage.h"

namespace accountsdk {
namespace {

using platform::phone::Secret;
using platform::phone::Value;

bool QuickRegisterPresent(const std::optional<std::string>& text) { return text && !text->empty(); }

std::optional<std::string> QuickRegisterMemberText(const Value& reply, const char* name) {
  const auto it = reply.find(name);
  if (it == reply.end() || it->is_null()) return std::nullopt;
  return it->is_string() ? it->get<std::string>() : it->dump();
}

LoginRequestFacts FactsFor(const RegisterBean& bean) {
  LoginBean record = LoginBean::Init();
  record.username = bean.username;
  return LoginFacts::For(record);
}

}  // namespace

void QuicklyRegisterService::RegisterAccount(const RegisterBean& bean, UserInfoResult result) {
  if (!bean.area) {
    // A request without its region flag gets one: the service reads "0" or "1".
    QuicklyLoginService::RegionFlag([bean, result = std::move(result)](const std::string& area) {
      RegisterBean flagged = bean;
      flagged.area = area;
      RegisterAccount(flagged, result);
    });
    return;
  }
  const bool chn = UserLocationManger::ShareInstance().IsCHN();
  QuicklyLoginService::Send(
      QuicklyLoginService::LoginAddress(chn ? "iFRegister" : "ifLGuest"),
      bean.CreateOverseaFastRegosterPostParams(FactsFor(bean)),
      [bean](const std::optional<Value>& reply) { return GetBeanByDict(reply, bean); },
      std::move(result));
}

QVUserInfoModel QuicklyRegisterService::GetBeanByDict(const std::optional<Value>& reply,
                                                      const RegisterBean& request) {
  QVUserInfoModel m;
  m.status = "0";
  if (!reply || !reply->is_object()) return m;
  const std::string status = QuickRegisterMemberText(*reply, "status").value_or("");
  if (status != "1") {
    m.status = status.empty() ? "0" : status;
    return m;
  }
  m = QVUserInfoModel::MjObjectWithKeyValues(
      std::string_view(QuickRegisterMemberText(*reply, "message").value_or("")));
  m.bind = ChangeBindTool::ChangeBindType(m.bind);
  m.status = "1";
  m.game = request.game;
  m.channelNo = QuorvelSDK::GetChannelNo();
  m.checkBool = true;

  // Read before anything is written: no quick record yet means the device's first account.
  const LoginBean quick = SqlUtil::GetForeignFastUserDataFromDb();
  if (!QuickRegisterPresent(m.username)) m.username = request.username;
  if (!QuickRegisterPresent(m.userpwd) && request.userpwd) m.userpwd = request.userpwd->Reveal();

  LoginBean record = LoginBean::Init();
  record.username = m.username;
  if (m.userpwd) record.userpwd = Secret(*m.userpwd);
  if (m.token) record.token = Secret(*m.token);
  record.userid = m.sid;
  record.bind = m.bind;
  record.timestamp = m.timestamp;

  const auto pendingName = KeychainUtil::Load(QuicklyLoginService::kThirdNameTempKey);
  const bool noPending =
      !pendingName || !pendingName->is_string() || pendingName->get<std::string>().empty();
  if (noPending && ChangeBindTool::IntegerValue(record.Bind()) == 0) {
    QuicklyLoginService::ForgetThirdAccount();
  }
  SqlUtil::SaveForeignLoginData(record);
  if (!QuickRegisterPresent(quick.username)) {
    KochavaManage::ShareInstance().RegisterEvent(record.userid.value_or(""));
    SqlUtil::SaveForeignFastUserData(record);
  }
  auto& defaults = UserDefaultManage::ShareInstance();
  const Value name = m.username ? Value(*m.username) : Value();
  defaults.SetValue(name, SqlUtil::kTempUserName);
  if (m.username) SqlUtil::SaveTempUserName(*m.username);
  defaults.SetValue(name, "userName");
  defaults.SetValue(m.bind.value_or("0"), "bind");
  return m;
}

}  // namespace accountsdk
