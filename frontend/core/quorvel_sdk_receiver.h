#pragma once

// The component that receives the account SDK's results. Every result reaches the front end as an
// engine message to the persistent object "QuorvelSdk" (posted from any thread, delivered on the
// main thread in a later frame); each handler below is named after its message and hands the
// text to the callback the SDK manager stores for it.
//
//   QuorvelSdkReceiver::SetStartupPromise(startup);    // resolved by "DidLocateUserCallBack"
//   NativeMessageQueue::Post("QuorvelSdk", "DidLocateUserCallBack", "");   // any thread
//   ...next frame: RegionCode set, IsLocated() true, `startup` resolved, LocateCallback run
//
// Login and logout texts carry tokens and ids: the handlers log that such a result arrived, never
// its text. A missing callback is never an error: the handler logs a line instead.

#include <string>
#include <string_view>

#include "frontend/util/promise.h"
#include "platform/engine/core/mono_behaviour.h"

namespace frontend {

class QuorvelSdkReceiver final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(QuorvelSdkReceiver);

  static constexpr std::string_view kObjectName = "QuorvelSdk";
  // The message of StartWithCallback's result, and the messages of the further result callbacks.
  static constexpr std::string_view kStartActionMessage = "StartActionCallBack";
  static constexpr std::string_view kSwitchAccountMessage = "SwitchAccountCallBack";
  static constexpr std::string_view kAccountCenterMessage = "AccountCenterCallBack";
  static constexpr std::string_view kBindPhoneMessage = "BindPhoneCallBack";
  static constexpr std::string_view kRealNameMessage = "RealNameCallBack";
  // Two messages that are only logged.
  static constexpr std::string_view kInitMessage = "InitCallBack";
  static constexpr std::string_view kHelperMessage = "HelperCallBack";

  // Finds or creates the object "QuorvelSdk" with this component, kept across scene loads.
  static platform::engine::Ref<QuorvelSdkReceiver> EnsureCreated();
  // True once a "DidLocateUserCallBack" was handled (never reset).
  static bool IsLocated();
  static void SetLocated(bool located);
  // The start-up sequence's promise that the located message resolves (none: nullptr).
  static void SetStartupPromise(Promise<> promise);
  static Promise<> StartupPromise();

  bool created() const { return created_; }

  // The message handlers.
  void LoginCallBack(const std::string& text);
  void LogoutCallBack(const std::string& text);
  void QuitCallBack(const std::string& text);
  void DidLocateUserCallBack(const std::string& text);
  void AgreePrivacy(const std::string& text);
  void PayCallBack(const std::string& text);
  void StartActionCallBack(const std::string& text);
  void SwitchAccountCallBack(const std::string& text);
  void AccountCenterCallBack(const std::string& text);
  void BindPhoneCallBack(const std::string& text);
  void RealNameCallBack(const std::string& text);
  void InitCallBack(const std::string& text);
  void HelperCallBack(const std::string& text);

 protected:
  void Awake() override;

 private:
  bool created_ = false;
};

}  // namespace frontend
