#pragma once

// The panels that the kit (and the layers between it and the facade) open but that live in
// higher layers: one Make… for each. The facade installs the implementation at start-up; until
// then each Make… logs that it is not wired and gives nullptr, and callers open nothing. Tests
// install a recording one (testing/panel_fixture).
//
//   if (auto centre = PanelFactory::Current().MakeTemporaryAccountCenterView())
//     ViewManage::ShareInstance().SetViews({centre});
//
// Later layers add their panels here as they need them.

#include <cstdint>
#include <memory>
#include <string>

namespace accountsdk {

class QVBaseView;

class PanelFactory {
 public:
  virtual ~PanelFactory() = default;

  // The account-password login, for a number that should sign in with its password.
  virtual std::shared_ptr<QVBaseView> MakePasswordLoginView(const std::string& account,
                                                            const std::string& area,
                                                            bool oneKeyLoginJoin) = 0;
  // An agreement text: from 1 the help panel, type 2 privacy or 3 user agreement; `protocol`
  // names the text to load ("privacy", "license").
  virtual std::shared_ptr<QVBaseView> MakeShowProtocolView(int32_t from, int32_t type,
                                                           const std::string& protocol) = 0;
  // The upstream-SMS verification for a number that has no downstream SMS left: the text the
  // player must send, the player's phone as sent, the service number to send it to, whether the
  // agreement box starts ticked, and the refresh countdown in seconds (as text).
  virtual std::shared_ptr<QVBaseView> MakeUpstreamSmsView(const std::string& smsContent,
                                                          const std::string& fromPhone,
                                                          const std::string& toPhone, bool agree,
                                                          const std::string& timeout) = 0;
  virtual std::shared_ptr<QVBaseView> MakeAccountCenterView() = 0;
  virtual std::shared_ptr<QVBaseView> MakeTemporaryAccountCenterView() = 0;
  virtual std::shared_ptr<QVBaseView> MakeFindPasswordView() = 0;
  virtual std::shared_ptr<QVBaseView> MakeRealNameEntryView() = 0;
  virtual std::shared_ptr<QVBaseView> MakeRegisterAndVerifyView() = 0;
  virtual std::shared_ptr<QVBaseView> MakeFProtocolManageView() = 0;
  virtual std::shared_ptr<QVBaseView> MakePrivacyProtocolView() = 0;
  // The main login panel (no way back to the one-tap page when `noBackOnekeyLogin`).
  virtual std::shared_ptr<QVBaseView> MakeMainLoginView(bool noBackOnekeyLogin) = 0;
  // The overseas consent panel with the node its consent is recorded with and its form (0 the
  // consent, 1 the review). Unwired by default.
  virtual std::shared_ptr<QVBaseView> MakeOverseasConsentView(const std::string& node,
                                                              int32_t pType);
  // The account centre's real-name step for the signed-in account, pushed over `from` once the
  // identity query (off the main thread, behind the loading layer) has answered: with a bound
  // phone (its number without area, and the hint naming it) the entry panel of type 0; without,
  // the panel of type 1 only while the account has no identity card yet (the query shows why
  // otherwise). Unwired by default.
  virtual void OpenAccountRealNameView(const std::shared_ptr<QVBaseView>& from, bool phoneBound,
                                       const std::string& hint, const std::string& phoneNum);
  // The overseas account centre. Unwired by default.
  virtual std::shared_ptr<QVBaseView> MakeFAccountCenterView();
  // The small reading panel of the pass-account terms (the bundle's copy). Unwired by default.
  virtual std::shared_ptr<QVBaseView> MakeProtocolView();
  // The real-name panels' hand-overs: the bind-phone step of a verification (the name and the
  // identity number checked), a guest's upgrade carrying them, a guest's binding to an existing
  // account. Each reports to the facade.
  virtual std::shared_ptr<QVBaseView> MakeBindPhoneView2(const std::string& name,
                                                         const std::string& idCard) = 0;
  virtual std::shared_ptr<QVBaseView> MakeUpgradeView(const std::string& name,
                                                      const std::string& idCard) = 0;
  virtual std::shared_ptr<QVBaseView> MakeUseAccountBindView() = 0;

  // The installed factory, else the logging stand-in. Main thread.
  static PanelFactory& Current();
  // Not owned; nullptr goes back to the stand-in. Keep it alive while installed.
  static void Install(PanelFactory* factory);
};

}  // namespace accountsdk
