#pragma once

// What the SDK shows the player from below its UI kit: toasts (a text for some seconds) and the
// loading indicator. The UI kit installs its implementation at start-up and moves the work to
// the main queue itself, so these may be called from any thread. Until something is installed
// each call is only logged (with a note that no notice is wired).
//
//   SdkNotice::Toast("网络问题，请重新尝试！ -1001", 2);
//   SdkNotice::ShowLoading("loading...");   ...   SdkNotice::HideLoading();

#include <string>

namespace accountsdk {

class SdkNotice {
 public:
  virtual ~SdkNotice() = default;
  virtual void ShowToast(const std::string& text, double seconds) = 0;
  virtual void StartLoading(const std::string& text) = 0;
  virtual void StopLoading() = 0;

  // Not owned; nullptr removes it. Keep the object alive while it is installed.
  static void Install(SdkNotice* notice);
  static void Toast(const std::string& text, double seconds);
  static void ShowLoading(const std::string& text);
  static void HideLoading();
};

}  // namespace accountsdk
