#include "accountsdk/ui/panel_factory.h"

#include <spdlog/spdlog.h>

#include <atomic>

#include "accountsdk/ui/qv_base_view.h"
#include "base/logging.h"

namespace accountsdk {

namespace {

class UnwiredPanelFactory final : public PanelFactory {
 public:
  std::shared_ptr<QVBaseView> MakePasswordLoginView(const std::string&, const std::string&,
                                                    bool) override {
    return NotWired("MakePasswordLoginView");
  }
  std::shared_ptr<QVBaseView> MakeShowProtocolView(int32_t, int32_t, const std::string&) override {
    return NotWired("MakeShowProtocolView");
  }
  std::shared_ptr<QVBaseView> MakeUpstreamSmsView(const std::string&, const std::string&,
                                                  const std::string&, bool,
                                                  const std::string&) override {
    return NotWired("MakeUpstreamSmsView");
  }
  std::shared_ptr<QVBaseView> MakeAccountCenterView() override {
    return NotWired("MakeAccountCenterView");
  }
  std::shared_ptr<QVBaseView> MakeTemporaryAccountCenterView() override {
    return NotWired("MakeTemporaryAccountCenterView");
  }
  std::shared_ptr<QVBaseView> MakeFindPasswordView() override {
    return NotWired("MakeFindPasswordView");
  }
  std::shared_ptr<QVBaseView> MakeRealNameEntryView() override {
    return NotWired("MakeRealNameEntryView");
  }
  std::shared_ptr<QVBaseView> MakeRegisterAndVerifyView() override {
    return NotWired("MakeRegisterAndVerifyView");
  }
  std::shared_ptr<QVBaseView> MakeFProtocolManageView() override {
    return NotWired("MakeFProtocolManageView");
  }
  std::shared_ptr<QVBaseView> MakePrivacyProtocolView() override {
    return NotWired("MakePrivacyProtocolView");
  }
  std::shared_ptr<QVBaseView> MakeMainLoginView(bool) override {
    return NotWired("MakeMainLoginView");
  }
  std::shared_ptr<QVBaseView> MakeBindPhoneView2(const std::string&, const std::string&) override {
    return NotWired("MakeBindPhoneView2");
  }
  std::shared_ptr<QVBaseView> MakeUpgradeView(const std::string&, const std::string&) override {
    return NotWired("MakeUpgradeView");
  }
  std::shared_ptr<QVBaseView> MakeUseAccountBindView() override {
    return NotWired("MakeUseAccountBindView");
  }

 private:
  static std::shared_ptr<QVBaseView> NotWired(const char* what) {
    base::GetLogger("PanelFactory")->warn("{}: not wired", what);
    return nullptr;
  }
};

std::atomic<PanelFactory*> g_factory{nullptr};

std::shared_ptr<QVBaseView> NotWiredHere(const char* what) {
  base::GetLogger("PanelFactory")->warn("{}: not wired", what);
  return nullptr;
}

}  // namespace

PanelFactory& PanelFactory::Current() {
  static UnwiredPanelFactory* unwired = new UnwiredPanelFactory();
  PanelFactory* f = g_factory.load();
  return f != nullptr ? *f : *unwired;
}

void PanelFactory::Install(PanelFactory* factory) { g_factory.store(factory); }

std::shared_ptr<QVBaseView> PanelFactory::MakeOverseasConsentView(const std::string&, int32_t) {
  return NotWiredHere("MakeOverseasConsentView");
}

void PanelFactory::OpenAccountRealNameView(const std::shared_ptr<QVBaseView>&, bool,
                                           const std::string&, const std::string&) {
  NotWiredHere("OpenAccountRealNameView");
}

std::shared_ptr<QVBaseView> PanelFactory::MakeFAccountCenterView() {
  return NotWiredHere("MakeFAccountCenterView");
}

std::shared_ptr<QVBaseView> PanelFactory::MakeProtocolView() {
  return NotWiredHere("MakeProtocolView");
}

}  // namespace accountsdk
