#include "accountsdk/foundation/stores/sql_util.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>

#include "accountsdk/foundation/stores/date_util.h"
#include "accountsdk/foundation/stores/keychain_util.h"
#include "base/logging.h"
#include "platform/phone/user_defaults.h"

namespace accountsdk {
namespace {

using platform::phone::Secret;
using platform::phone::UserDefaults;
using platform::phone::Value;

// Guards the read-modify-write of the lists and the password dictionary, so that concurrent
// saves from several threads lose no entry.
std::mutex g_mutex;

std::optional<std::string> Text(const Value& record, const char* name) {
  const auto it = record.find(name);
  if (it == record.end()) return std::nullopt;
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number()) return it->dump();
  return std::nullopt;
}

LoginBean ReadRecord(const char* key, bool withAge) {
  LoginBean bean = LoginBean::Init();
  const auto record = KeychainUtil::Load(key);
  if (!record || !record->is_object()) return bean;
  bean.username = Text(*record, "username");
  if (auto pwd = Text(*record, "userpwd")) bean.userpwd = Secret(std::move(*pwd));
  bean.game = Text(*record, "game");
  bean.userid = Text(*record, "userid");
  if (auto token = Text(*record, "token")) bean.token = Secret(std::move(*token));
  bean.bind = Text(*record, "bind");
  bean.timestamp = Text(*record, "timestamp");
  if (withAge) bean.age = Text(*record, "age");
  return bean;
}

bool WriteRecord(const char* key, const LoginBean& bean, bool withAge) {
  Value record = Value::object();
  if (bean.username) record["username"] = *bean.username;
  if (bean.userpwd) record["userpwd"] = bean.userpwd->Reveal();
  if (bean.userid) record["userid"] = *bean.userid;
  if (bean.game) record["game"] = *bean.game;
  record["createData"] = DateUtil::GetyyyyMMddDate();
  if (bean.token) record["token"] = bean.token->Reveal();
  if (bean.bind) record["bind"] = *bean.bind;
  if (bean.timestamp) record["timestamp"] = *bean.timestamp;
  if (withAge && bean.age) record["age"] = *bean.age;
  return KeychainUtil::Save(key, record);
}

// After a regular save with binding "0": forget the remembered external account.
bool ForgetExternalAccountIfUnbound(const LoginBean& bean) {
  if (bean.bind != "0") return true;
  const bool name = KeychainUtil::Save(SqlUtil::kThirdAccountName, "");
  const bool type = KeychainUtil::Save(SqlUtil::kThirdAccountType, 0);
  return name && type;
}

std::optional<std::vector<std::string>> ReadList(const char* key) {
  const auto stored = UserDefaults::Standard().Get(key);
  if (!stored || !stored->is_array()) return std::nullopt;
  std::vector<std::string> list;
  for (const auto& entry : *stored) {
    if (entry.is_string()) list.push_back(entry.get<std::string>());
  }
  return list;
}

void WriteList(const char* key, const std::vector<std::string>& list) {
  UserDefaults::Standard().Set(key, Value(list));
}

bool Remember(const char* key, std::string_view entry) {
  auto list = ReadList(key).value_or(std::vector<std::string>{});
  std::erase(list, std::string(entry));
  list.emplace_back(entry);
  if (list.size() > SqlUtil::kMaxRemembered) list.erase(list.begin());
  WriteList(key, list);
  UserDefaults::Standard().Synchronize();
  return true;
}

bool Forget(const char* key, std::string_view entry) {
  auto list = ReadList(key);
  if (!list) return true;
  std::erase(*list, std::string(entry));
  WriteList(key, *list);
  return true;
}

// The remembered passwords, from the keychain; a user-defaults copy of earlier versions is moved
// into the keychain when the keychain has none, and deleted from the user defaults once the
// keychain holds the dictionary.
Value LoadPasswords() {
  auto stored = KeychainUtil::Load(SqlUtil::kUserPwdDict);
  auto& defaults = UserDefaults::Standard();
  const auto legacy = defaults.Get(SqlUtil::kUserPwdDict);
  if (legacy) {
    bool keychainHolds = stored && stored->is_object();
    if (!keychainHolds && legacy->is_object()) {
      keychainHolds = KeychainUtil::Save(SqlUtil::kUserPwdDict, *legacy);
      if (keychainHolds) stored = *legacy;
    }
    if (keychainHolds || !legacy->is_object()) {
      defaults.Remove(SqlUtil::kUserPwdDict);
      defaults.Synchronize();
      base::GetLogger("SqlUtil")->info("moved the remembered passwords out of the user defaults");
    }
  }
  if (!stored || !stored->is_object()) return Value();
  return std::move(*stored);
}

}  // namespace

LoginBean SqlUtil::GetChnDataFromDb() { return ReadRecord(kChnUserInfo, true); }

bool SqlUtil::SaveChnLoginData(LoginBean& bean) {
  if (!bean.age) bean.age = "0";
  if (!bean.userpwd || bean.userpwd->empty() || bean.userpwd->Reveal() == kPasswordMarker) {
    return WriteRecord(kChnUserInfo, bean, true);
  }
  // A password text: remembered in the keychain's password table (not for the guest, whose own
  // record holds it), and only the marker goes into the record.
  if (bean.username) {
    const bool guest =
        GetChnFastUserDataFromDb().username == bean.username || GetTempUserName() == bean.username;
    if (!guest && !SaveUserPwd(*bean.userpwd, *bean.username)) {
      base::GetLogger("SqlUtil")->warn("the login record's password could not be remembered");
    }
  }
  LoginBean record = bean;
  record.userpwd = Secret(kPasswordMarker);
  return WriteRecord(kChnUserInfo, record, true);
}

bool SqlUtil::ClearChnLoginData() { return KeychainUtil::Delete(kChnUserInfo); }

LoginBean SqlUtil::GetChnFastUserDataFromDb() { return ReadRecord(kChnFastUserInfo, false); }

bool SqlUtil::SaveChnFastUserData(const LoginBean& bean) {
  return WriteRecord(kChnFastUserInfo, bean, false);
}

bool SqlUtil::ClearFastUserData() {
  const bool chn = KeychainUtil::Delete(kChnFastUserInfo);
  const bool foreign = KeychainUtil::Delete(kForinFastUserInfo);
  return chn && foreign;
}

LoginBean SqlUtil::GetForeignDataFromDb() { return ReadRecord(kForeignUserInfo, false); }

bool SqlUtil::SaveForeignLoginData(const LoginBean& bean) {
  return WriteRecord(kForeignUserInfo, bean, false) && ForgetExternalAccountIfUnbound(bean);
}

bool SqlUtil::ClearForeignLoginData() { return KeychainUtil::Delete(kForeignUserInfo); }

LoginBean SqlUtil::GetForeignFastUserDataFromDb() { return ReadRecord(kForinFastUserInfo, false); }

bool SqlUtil::SaveForeignFastUserData(const LoginBean& bean) {
  return WriteRecord(kForinFastUserInfo, bean, false);
}

LoginBean SqlUtil::GetDataFromDb() { return ReadRecord(kUserInfo, false); }

bool SqlUtil::SaveLoginData(const LoginBean& bean) {
  return WriteRecord(kUserInfo, bean, false) && ForgetExternalAccountIfUnbound(bean);
}

bool SqlUtil::ClearLoginData() { return KeychainUtil::Delete(kUserInfo); }

LoginBean SqlUtil::GetFastUserDataFromDb() { return ReadRecord(kFastUserInfo, false); }

bool SqlUtil::SaveFastUserData(const LoginBean& bean) {
  return WriteRecord(kFastUserInfo, bean, false);
}

bool SqlUtil::SaveUserName(std::string_view name) {
  if (GetChnFastUserDataFromDb().username == name) return false;
  std::lock_guard lock(g_mutex);
  return Remember(kUserNameArr, name);
}

bool SqlUtil::SavePhone(std::string_view phone) {
  std::lock_guard lock(g_mutex);
  return Remember(kPhoneArr, phone);
}

bool SqlUtil::DeleteUserName(std::string_view name) {
  std::lock_guard lock(g_mutex);
  return Forget(kUserNameArr, name);
}

bool SqlUtil::DeletePhone(std::string_view phone) {
  std::lock_guard lock(g_mutex);
  return Forget(kPhoneArr, phone);
}

std::optional<std::vector<std::string>> SqlUtil::GetUserNameFromDb() {
  return ReadList(kUserNameArr);
}

std::optional<std::vector<std::string>> SqlUtil::GetPhoneFromDb() { return ReadList(kPhoneArr); }

bool SqlUtil::SaveUserPwd(const Secret& password, std::string_view name) {
  if (GetFastUserDataFromDb().username == name) return false;
  std::lock_guard lock(g_mutex);
  Value passwords = LoadPasswords();
  if (!passwords.is_object()) passwords = Value::object();
  passwords[std::string(name)] = password.Reveal();
  return KeychainUtil::Save(kUserPwdDict, passwords);
}

std::optional<std::map<std::string, Secret>> SqlUtil::GetUserPwdFromDb() {
  std::lock_guard lock(g_mutex);
  const Value passwords = LoadPasswords();
  if (!passwords.is_object()) return std::nullopt;
  std::map<std::string, Secret> out;
  for (auto it = passwords.begin(); it != passwords.end(); ++it) {
    if (it.value().is_string()) out.emplace(it.key(), Secret(it.value().get<std::string>()));
  }
  return out;
}

bool SqlUtil::DeleteUserPwd(std::string_view name) {
  std::lock_guard lock(g_mutex);
  Value passwords = LoadPasswords();
  if (!passwords.is_object()) return true;
  passwords.erase(std::string(name));
  return KeychainUtil::Save(kUserPwdDict, passwords);
}

bool SqlUtil::SaveTempUserName(std::string_view name) {
  return KeychainUtil::Save(kTempUserName, std::string(name));
}

std::optional<std::string> SqlUtil::GetTempUserName() {
  const auto v = KeychainUtil::Load(kTempUserName);
  if (!v || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}

bool SqlUtil::SetUUID(std::string_view identifier) {
  return KeychainUtil::Save(kUuid, std::string(identifier));
}

std::optional<std::string> SqlUtil::GetUUID() {
  const auto v = KeychainUtil::Load(kUuid);
  if (!v || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}

bool SqlUtil::SetSQLValue(const Value& value, std::string_view key) {
  return KeychainUtil::Save(key, value);
}

std::optional<Value> SqlUtil::GetSQLValueForKey(std::string_view key) {
  return KeychainUtil::Load(key);
}

}  // namespace accountsdk
