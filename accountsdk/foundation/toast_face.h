#pragma once

// The toast of the SDK's UI kit as the foundation reaches it: a text shown for some seconds,
// from any thread (the UI kit moves the work to the main queue). The UI kit installs its
// implementation; until then a toast is only logged.
//
//   ToastFace::Show("密码长度至少6位,请重新输入", 1.5f);

#include <string>

namespace accountsdk {

class ToastFace {
 public:
  virtual ~ToastFace() = default;
  virtual void ShowAlter(const std::string& text, float seconds) = 0;

  // Not owned; nullptr removes it.
  static void Install(ToastFace* face);
  static void Show(const std::string& text, float seconds);
};

}  // namespace accountsdk
