#pragma once

// The protocol of the game's callback object, and of every object the SDK reports a result to
// (the facade itself is the callback object of its panels and of the region finder). Every
// operation is optional: the default answers false ("not implemented"), and the caller then
// writes "未实现<name>回调" to the log and drops the call. An implementation returns true for the
// operations it answers. Texts are JSON texts or plain texts made by the SDK.

#include <optional>
#include <string>

#include "accountsdk/foundation/stores/login_call_back_bean.h"

namespace accountsdk {

class QuorvelCallBackDelegate {
 public:
  virtual ~QuorvelCallBackDelegate() = default;

  virtual bool LoginCallBack(const std::string& /*text*/) { return false; }
  virtual bool LogoutCallBack(const std::string& /*text*/) { return false; }
  virtual bool QuitCallBack(const std::string& /*text*/) { return false; }
  virtual bool BindIdCardCallBack(const std::string& /*text*/) { return false; }
  virtual bool DisMisGMContractCallBack() { return false; }
  virtual bool DidLocateUserCallBack() { return false; }
  virtual bool BindStatueCallBack(const std::string& /*text*/) { return false; }
  virtual bool UserBindCallback(const std::string& /*text*/) { return false; }
  virtual bool QvAdCallback(const std::string& /*text*/) { return false; }
  virtual bool ShareCallBack(const std::string& /*text*/) { return false; }
  virtual bool DisMisLogViewCallBack() { return false; }
  virtual bool CloseHomeViewCallBack() { return false; }
  virtual bool AdCallBack(const std::string& /*text*/) { return false; }
  virtual bool AgreePrivacy() { return false; }
  // Whether the application may end; nothing when not implemented.
  virtual std::optional<bool> WillExitAppCallBack() { return std::nullopt; }
  virtual bool UnReadMsg(const std::string& /*text*/) { return false; }

  // The log line of a call the object did not answer: "未实现" + name + "回调".
  static void LogNotImplemented(const char* name);
  // Hands a login to `delegate` (none: nothing), logging when it does not answer.
  static void HandLogin(QuorvelCallBackDelegate* delegate, const LoginCallBackBean& result);
};

}  // namespace accountsdk
