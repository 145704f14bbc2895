#pragma once

// The overseas account controller: every overseas login runs through its one instance (the
// automatic login at start, external sign-in, binding an external account, the account switch),
// and it hands each login's one result to its delegate, the facade.
//
//   QVConnectAccount::ShareInstance().LoginInAutoWithComplete(nullptr);
//   QVConnectAccount::ShareInstance().Connect(QVConnectAccount::kFacebook, 1, onLinked, onFail);
//
// The one-shot success and fail actions belong to the last binding flow started; each runs at
// most once. The automatic-login lock is taken with one compare-exchange, so two callers at the
// same instant cannot both start a login.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "accountsdk/foundation/exchange/qv_user_info_model.h"
#include "accountsdk/foundation/stores/login_bean.h"
#include "accountsdk/login/qv_third_account.h"

namespace accountsdk {

class QuorvelCallBackDelegate;
struct RegisterBean;

class QVConnectAccount {
 public:
  // Login-type codes (the bind-mask bits) and channel numbers of the external kinds.
  static constexpr uint32_t kFacebook = 4;
  static constexpr uint32_t kGameCenter = 8;
  static constexpr uint32_t kTwitter = 16;
  static constexpr uint32_t kApple = 4096;
  // The automatic login's and automatic registration's code.
  static constexpr uint32_t kAutoLogin = 32;
  static constexpr uint32_t kFacebookChannel = 2;
  static constexpr uint32_t kGameCenterChannel = 3;
  static constexpr uint32_t kTwitterChannel = 4;
  static constexpr uint32_t kAppleChannel = 12;

  // Created on first use with the facade as its delegate. Thread-safe.
  static QVConnectAccount& ShareInstance();

  // 0 the automatic Game Center sign-in, 1 linking to the signed-in account, 2 changing account.
  uint32_t BindType() const { return bindType_.load(); }
  void SetBindType(uint32_t type) { bindType_ = type; }
  uint32_t QvLoginType() const { return qvLoginType_.load(); }
  void SetQvLoginType(uint32_t type) { qvLoginType_ = type; }
  // The delegate set, else the facade installed now (read at each use, so a facade that goes
  // is never called).
  QuorvelCallBackDelegate* DelegateCallback() const;
  // Not owned; nullptr goes back to the facade.
  void SetDelegateCallback(QuorvelCallBackDelegate* delegate) { delegate_ = delegate; }

  void SetSuccess(std::function<void()> success);
  void SetFail(std::function<void()> fail);
  // Each runs its action when one is set and then drops it (the other stays).
  void RunSuccess();
  void RunFail();

  bool GetIsLocking() const { return isLocking_.load(); }
  void SetIsLocking(bool locked) { isLocking_ = locked; }
  // Takes the lock when it is free; false when a login holds it.
  bool TryLock();

  // The mode of the open overseas binding panel (FBindView writes it): 0 none, 1 bind mode,
  // 2 change-account mode.
  static uint32_t BindViewType();
  static void SetBindViewType(uint32_t type);

  // The failure texts a login ends with: a blocked or refused account, any other failure.
  static constexpr const char* kBlockedText = "{\"status\": \"2\"}";
  static constexpr const char* kFailedText = "{\"status\": \"0\"}";
  static constexpr const char* kUserInfoForCustomer = "USER_INFO_FOR_CUSTOMER";
  static constexpr const char* kIsFastLogin = "isFastLogin";

  // The localised entry of a key (table "Localizable"; the key itself when it has none).
  static std::string Localized(const std::string& key);
  // The wording of a refused status: the reply-code table's entry, else "QVHttpErrorStatue"
  // filled with the status.
  static std::string RefusedMessage(const std::string& status);
  // Whether the reply-code table has the status (62 codes, keyed by the text as it comes).
  static bool InReplyCodeTable(const std::string& status);
  // A localised format with its one placeholder ("%@", "%ld" or "%d") filled.
  static std::string Fill(const std::string& format, const std::string& argument);

  // Results. LoginCallBack passes the text to the delegate on the caller's queue;
  // BindStatueCallBack on the main queue.
  void LoginCallBack(const std::string& text);
  void BindStatueCallBack(const std::string& text);
  // A stored overseas login or quick record with a user id.
  bool HasLocalAccount() const;

  // The automatic login: the stored login record's token check, else the quick record's
  // login, else Game Center, else a new account. `complete` gets the reply's JSON text after
  // the reply was handled (not on the Game Center path, nor when a login is running).
  void LoginInAutoWithComplete(std::function<void(const std::string&)> complete);
  void LoginInAutoGameCenterFail();
  void Extracted(std::function<void(const std::string&)> complete, const RegisterBean& bean);

  // Reply handling of the automatic login; each ends the login with one result and frees the
  // lock.
  void MobileInResultBean(const QVUserInfoModel& reply);
  void LoginInResultBean(const QVUserInfoModel& reply, const LoginBean& quick);
  void RegisterInResultBean(const QVUserInfoModel& reply);
  // `record` absent: a new registration.
  void LoginCallbackSuccess(const QVUserInfoModel& reply, const std::optional<LoginBean>& record);
  void LoginCallbackFailure();
  void HandleNoSimCard(const QVUserInfoModel& reply, const std::optional<LoginBean>& record);
  void WelcomBackView(const std::string& name);

  // External sign-in and binding.
  void Connect(uint32_t loginType, uint32_t bindType, std::function<void()> success,
               std::function<void()> fail);
  void BindWith(uint32_t channel);
  void ThirdAccountId(const QVThirdAccount& account, uint32_t channel);
  void HasBindQVAccount(const QVThirdAccount& account, uint32_t channel);
  void LoginFacebookAccount(const QVThirdAccount& account) { LoginByKind(account, 2); }
  void LoginGameCenterAccount(const QVThirdAccount& account) { LoginByKind(account, 3); }
  void LoginTwitterAccount(const QVThirdAccount& account) { LoginByKind(account, 4); }
  void LoginAppleAccount(const QVThirdAccount& account) { LoginByKind(account, 12); }
  void LoginByKind(const QVThirdAccount& account, uint32_t channel);
  void LoginbythirdAccount(const QVThirdAccount& account, const std::string& game,
                           const std::string& channelNo, uint32_t channel,
                           std::function<void(const std::string&)> result);
  void BindThirdAccountId(const QVThirdAccount& account, uint32_t channel);
  void BindNewAccount(const QVThirdAccount& account, uint32_t channel);
  void RegisterAndBindAccount(const QVThirdAccount& account, uint32_t channel);
  void BindAccountRequest(const std::string& userName, const QVThirdAccount& account,
                          uint32_t channel, std::function<void(const std::string&)> complete);
  // 1: the external account signs in to another account than the stored one; 10012: none.
  void CheckCurrentAccount(const QVThirdAccount& account, uint32_t channel,
                           std::function<void(int32_t)> result);
  void SwitchQVAccount(const QVThirdAccount& account, uint32_t channel);
  void BindByAccount(const QVThirdAccount& account, uint32_t channel, const LoginBean& stored);

  // The channel of a login-type code, 0 for none.
  static uint32_t ChannelOf(uint32_t loginType);

  // The alerts the flows share: a blocked account (OK, contact us), an account held for the
  // customer service (contact us, with a back button), a failed login (the same, the service's
  // entry); and the overseas consent panel as the only panel when one is due.
  static void ViolationAlert();
  static void RefusalAlert();
  static void FailureAlert();
  static void ConsentCheck(const std::string& node);

 private:
  // Makes the reply's account the stored overseas login record.
  static void StoreForeignLogin(const QVUserInfoModel& reply);
  QVConnectAccount();

  std::atomic<bool> isLocking_{false};
  std::atomic<uint32_t> bindType_{0};
  std::atomic<QuorvelCallBackDelegate*> delegate_{nullptr};
  std::atomic<uint32_t> qvLoginType_{0};
  mutable std::mutex actionsMutex_;
  std::function<void()> success_;
  std::function<void()> fail_;
};

}  // namespace accountsdk
