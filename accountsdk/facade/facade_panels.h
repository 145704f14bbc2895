#pragma once

// The panels the facade opens: the kit's PanelFactory for the layers below (installed while the
// facade lives), and FacadePanels for the panels of the account-centre and compliance layers
// that the facade fills itself (the start-up privacy pop-up, the agreement, the set-password
// suggestion, the real-name panels, the account centres). Each order names the panel's class
// and carries what the facade sets on it; a panel this build does not have yet answers nullptr
// (logged), and the facade then goes on without it: a login is still delivered to the game
// exactly once. Tests install a recording FacadePanels.
//
//   PanelOrder order{.name = PanelOrder::kRealNameGuideView, .type = 2, .text = tip};
//   if (auto panel = FacadePanels::Current().Make(order)) views.push_back(panel);
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "accountsdk/ui/panel_factory.h"
#include "accountsdk/ui/qv_base_view.h"

namespace accountsdk {

class QuorvelCallBackDelegate;
class QVBaseView;

struct PanelOrder {
  static constexpr const char* kProtocolPrivacyPopView = "ProtocolPrivacyPopView";
  static constexpr const char* kShowProtocolView = "ShowProtocolView";
  static constexpr const char* kAskSetPwdView = "AskSetPwdView";
  static constexpr const char* kRealNameGuideView = "RealNameGuideView";
  static constexpr const char* kRegisterAndRealNameView = "RegisterAndRealNameView";
  static constexpr const char* kRealNameViewV24 = "RealNameViewV24";
  static constexpr const char* kBindIdentityView1 = "BindIdentityView1";
  static constexpr const char* kGuestAccountCenterView = "GuestAccountCenterView";
  static constexpr const char* kAccountCenterView = "AccountCenterView";
  static constexpr const char* kTemporaryAccountCenterView = "TemporaryAccountCenterView";
  static constexpr const char* kLoginView = "LoginView";
  static constexpr const char* kFBindView = "FBindView";
  static constexpr const char* kFAccountCenterView = "FAccountCenterView";
  static constexpr const char* kPrivacyProtocolView = "PrivacyProtocolView";

  std::string name;
  // The panel's type (initWithType:, the agreement's type), or its binding type.
  int32_t type = 0;
  // The agreement's "from", the real-name panel's authType, the consent panel's node.
  int64_t from = 0;
  // Tips, the hint label's text, the agreement text to load.
  std::string text;
  std::string phoneNum;
  // Whether the bound phone is shown (the identity panel) / the back button hidden.
  bool flag = false;
  // The object the panel reports to (the game's delegate, or the facade).
  QuorvelCallBackDelegate* delegateCallback = nullptr;
  // The login result the panel holds and hands on when it is the last one.
  std::string callBackStr;
};

class FacadePanels {
 public:
  virtual ~FacadePanels() = default;
  virtual std::shared_ptr<QVBaseView> Make(const PanelOrder& order) = 0;

  // The installed panels (the facade's own while it lives), else one that makes none.
  static FacadePanels& Current();
  // Not owned; nullptr goes back to the default. Keep it alive while installed.
  static void Install(FacadePanels* panels);
};

// The facade's panel factory: the kit's outlet and the facade's own orders.
class FacadePanelFactory final : public PanelFactory, public FacadePanels {
 public:
  FacadePanelFactory();
  ~FacadePanelFactory() override;
  FacadePanelFactory(const FacadePanelFactory&) = delete;
  FacadePanelFactory& operator=(const FacadePanelFactory&) = delete;

  std::shared_ptr<QVBaseView> MakePasswordLoginView(const std::string& account,
                                                    const std::string& area,
                                                    bool oneKeyLoginJoin) override;
  std::shared_ptr<QVBaseView> MakeShowProtocolView(int32_t from, int32_t type,
                                                   const std::string& protocol) override;
  std::shared_ptr<QVBaseView> MakeUpstreamSmsView(const std::string& smsContent,
                                                  const std::string& fromPhone,
                                                  const std::string& toPhone, bool agree,
                                                  const std::string& timeout) override;
  std::shared_ptr<QVBaseView> MakeAccountCenterView() override;
  std::shared_ptr<QVBaseView> MakeTemporaryAccountCenterView() override;
  std::shared_ptr<QVBaseView> MakeFindPasswordView() override;
  std::shared_ptr<QVBaseView> MakeRealNameEntryView() override;
  std::shared_ptr<QVBaseView> MakeRegisterAndVerifyView() override;
  std::shared_ptr<QVBaseView> MakeFProtocolManageView() override;
  std::shared_ptr<QVBaseView> MakePrivacyProtocolView() override;
  std::shared_ptr<QVBaseView> MakeMainLoginView(bool noBackOnekeyLogin) override;
  std::shared_ptr<QVBaseView> MakeOverseasConsentView(const std::string& node,
                                                      int32_t pType) override;
  std::shared_ptr<QVBaseView> MakeFAccountCenterView() override;
  std::shared_ptr<QVBaseView> MakeProtocolView() override;
  void OpenAccountRealNameView(const std::shared_ptr<QVBaseView>& from, bool phoneBound,
                               const std::string& hint, const std::string& phoneNum) override;
  std::shared_ptr<QVBaseView> MakeBindPhoneView2(const std::string& name,
                                                 const std::string& idCard) override;
  std::shared_ptr<QVBaseView> MakeUpgradeView(const std::string& name,
                                              const std::string& idCard) override;
  std::shared_ptr<QVBaseView> MakeUseAccountBindView() override;

  std::shared_ptr<QVBaseView> Make(const PanelOrder& order) override;
};

}  // namespace accountsdk
