#pragma once

// The overseas facade beside QuorvelSDKImpl: the overseas automatic login, the overseas login
// and account-centre panels, the account switch, and the forwarding of login, share and binding
// results to its delegate (the QuorvelSDK facade), always on the main queue. Made and installed
// by QuorvelSDKImpl; texts are keys of the SDK's "Localizable" table.
//
//   FQuorvelSDK::ShareInstance().ChangeAccount([](const std::string& r) { ... });
//   FQuorvelSDK::ShareInstance().Share("3", R"({"type":"1","linkUrl":"https://x.test/"})");
//
// Sharing: kind "2" goes to the Facebook adapter, "3" to LINE and "4" to Instagram through
// their URL schemes (Application::CanOpenUrl tells whether the application is installed; the
// photo for Instagram goes through the photo library first). Every share is answered exactly
// once through shareCallBack, with the texts below: a share that cannot even start (no
// parameters for LINE, a kind of none of the three, no photo to hand over, a photo the library
// refused) is answered with a failure instead of nothing or a success.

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

  // The answers of a share.
  static constexpr const char* kShareSucceeded = "{\"status\":\"1\",\"message\":\"分享成功\"}";
  static constexpr const char* kLineMissing = "{\"status\":\"0\",\"message\":\"应用Line未安装\"}";
  static constexpr const char* kInstagramMissing =
      "{\"status\":\"0\",\"message\":\"应用Instagram未安装\"}";
  static constexpr const char* kShareWithoutParameters =
      "{\"status\":\"0\",\"message\":\"分享参数为空\"}";
  static constexpr const char* kShareKindUnknown =
      "{\"status\":\"0\",\"message\":\"不支持的分享类型\"}";
  static constexpr const char* kSharePhotoMissing =
      "{\"status\":\"0\",\"message\":\"分享图片为空\"}";
  static constexpr const char* kShareFailed = "{\"status\":\"0\",\"message\":\"分享失败\"}";
  static constexpr const char* kInstagramCaption = "Some Preloaded Caption";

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
  // Saves the photo at `photoPath` to the photo library and opens Instagram's library view on
  // it; `done` (on the main queue) says whether Instagram was opened.
  void PostShareToInstagram(const std::string& photoPath, std::function<void(bool)> done = {});
  void WelcomBackView(const std::string& text) override;

  void LoginCallBack(const std::string& text);
  void ShareCallBack(const std::string& text);
  void UserBindCallback(const std::string& text) override;

 private:
  void ShareToLine(const std::string& parameters);
  void ShareToInstagram(const std::string& parameters);

  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  std::atomic<QuorvelCallBackDelegate*> delegate_{nullptr};
};

}  // namespace accountsdk
