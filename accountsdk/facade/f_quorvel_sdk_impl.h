#pragma once

// The overseas facade beside QuorvelSDKImpl: the overseas automatic login, the overseas login
// and account-centre panels, the account switch, and the forwarding of login, share and binding
// results to its delegate (the QuorvelSDK facade), always on the main queue. Made and installed
// by QuorvelSDKImpl; texts are keys of the SDK's "Localizable" table.
//
//   FQuorvelSDK::ShareInstance().ChangeAccount([](const std::string& r) { ... });
//
// The external-account adapters (Facebook, LINE, Instagram sharing, binding to an external
// account) come with their own layer: until then those operations log and report nothing.

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "accountsdk/foundation/faces/quorvel_sdk.h"

namespace accountsdk {

class FQuorvelSDKImpl final : public FQuorvelSDK {
 public:
  static constexpr const char* kSwitched = "{\"status\": \"1\"}";
  static constexpr const char* kSwitchCancelled = "{\"status\": \"0\"}";

  FQuorvelSDKImpl();
  ~FQuorvelSDKImpl() override;
  FQuorvelSDKImpl(const FQuorvelSDKImpl&) = delete;
  FQuorvelSDKImpl& operator=(const FQuorvelSDKImpl&) = delete;

  QuorvelCallBackDelegate* Delegate() const override { return delegate_.load(); }
  void SetDelegate(QuorvelCallBackDelegate* delegate) override { delegate_ = delegate; }

  void LoginInAuto() override;
  void LoginInQuorvel() override;
  void ShowBindAccountPage();
  void AccountCenter() override;
  void ChangeAccount(std::function<void(const std::string&)> completion);
  int64_t GetBindState();
  void DisConnect(uint32_t accountType) override;
  void Share(const std::string& kind, const std::string& parameters) override;
  void WelcomBackView(const std::string& text) override;

  void LoginCallBack(const std::string& text);
  void ShareCallBack(const std::string& text);
  void UserBindCallback(const std::string& text) override;

 private:
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  std::atomic<QuorvelCallBackDelegate*> delegate_{nullptr};
};

}  // namespace accountsdk
