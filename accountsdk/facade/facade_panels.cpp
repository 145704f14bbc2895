#include "accountsdk/facade/facade_panels.h"

#include <spdlog/spdlog.h>

#include <atomic>

#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/login/login_view.h"
#include "accountsdk/login/main_login_view.h"
#include "accountsdk/ui/qv_base_view.h"
#include "base/logging.h"

namespace accountsdk {
namespace {

std::shared_ptr<QVBaseView> NotBuilt(const std::string& what) {
  base::GetLogger("FacadePanels")->warn("{}: this panel is not part of the build yet", what);
  return nullptr;
}

// Makes none: while no facade is alive.
class NoFacadePanels final : public FacadePanels {
 public:
  std::shared_ptr<QVBaseView> Make(const PanelOrder& order) override {
    return NotBuilt(order.name);
  }
};

std::atomic<FacadePanels*> g_panels{nullptr};

}  // namespace

FacadePanels& FacadePanels::Current() {
  static NoFacadePanels* none = new NoFacadePanels();
  FacadePanels* panels = g_panels.load();
  return panels ? *panels : *none;
}

void FacadePanels::Install(FacadePanels* panels) { g_panels = panels; }

FacadePanelFactory::FacadePanelFactory() {
  PanelFactory::Install(this);
  FacadePanels::Install(this);
}

FacadePanelFactory::~FacadePanelFactory() {
  if (&PanelFactory::Current() == this) PanelFactory::Install(nullptr);
  if (g_panels.load() == this) FacadePanels::Install(nullptr);
}

std::shared_ptr<QVBaseView> FacadePanelFactory::MakePasswordLoginView(const std::string& account,
                                                                      const std::string& area,
                                                                      bool oneKeyLoginJoin) {
  auto panel = QVBaseView::Create<LoginView>(account, area);
  panel->SetIsOneKeyLoginJoin(oneKeyLoginJoin);
  panel->SetDelegateCallback(&QuorvelSDK::GetInstance());
  return panel;
}

std::shared_ptr<QVBaseView> FacadePanelFactory::MakeShowProtocolView(int32_t, int32_t,
                                                                     const std::string&) {
  return NotBuilt(PanelOrder::kShowProtocolView);
}

std::shared_ptr<QVBaseView> FacadePanelFactory::MakeUpstreamSmsView(const std::string&,
                                                                    const std::string&,
                                                                    const std::string&, bool,
                                                                    const std::string&) {
  return NotBuilt("UpstreamSmsView");
}

std::shared_ptr<QVBaseView> FacadePanelFactory::MakeAccountCenterView() {
  return NotBuilt(PanelOrder::kAccountCenterView);
}

std::shared_ptr<QVBaseView> FacadePanelFactory::MakeTemporaryAccountCenterView() {
  return NotBuilt(PanelOrder::kTemporaryAccountCenterView);
}

std::shared_ptr<QVBaseView> FacadePanelFactory::MakeFindPasswordView() {
  return NotBuilt("FindPasswordView");
}

std::shared_ptr<QVBaseView> FacadePanelFactory::MakeRealNameEntryView() {
  return NotBuilt(PanelOrder::kRealNameViewV24);
}

std::shared_ptr<QVBaseView> FacadePanelFactory::MakeRegisterAndVerifyView() {
  return NotBuilt(PanelOrder::kRegisterAndRealNameView);
}

std::shared_ptr<QVBaseView> FacadePanelFactory::MakeFProtocolManageView() {
  return NotBuilt("FProtocolManageView");
}

std::shared_ptr<QVBaseView> FacadePanelFactory::MakePrivacyProtocolView() {
  return NotBuilt(PanelOrder::kPrivacyProtocolView);
}

std::shared_ptr<QVBaseView> FacadePanelFactory::MakeMainLoginView(bool noBackOnekeyLogin) {
  auto panel = QVBaseView::Create<MainLoginView>();
  panel->SetIsNoBackOnekeyLogin(noBackOnekeyLogin);
  return panel;
}

std::shared_ptr<QVBaseView> FacadePanelFactory::Make(const PanelOrder& order) {
  // The account-centre, consent and real-name panels come with their own layers.
  return NotBuilt(order.name);
}

}  // namespace accountsdk
