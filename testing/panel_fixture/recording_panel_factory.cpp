#include "testing/panel_fixture/recording_panel_factory.h"

namespace accountsdk::testing_support {

RecordingPanelFactory::RecordingPanelFactory() { PanelFactory::Install(this); }

RecordingPanelFactory::~RecordingPanelFactory() { PanelFactory::Install(nullptr); }

std::shared_ptr<QVBaseView> RecordingPanelFactory::Record(const char* name,
                                                          platform::phone::Value args) {
  made.emplace_back(name);
  arguments.push_back(std::move(args));
  return QVBaseView::Create<StubPanel>(name);
}

std::shared_ptr<QVBaseView> RecordingPanelFactory::MakePasswordLoginView(const std::string& account,
                                                                         const std::string& area,
                                                                         bool oneKeyLoginJoin) {
  return Record("MakePasswordLoginView", {account, area, oneKeyLoginJoin});
}
std::shared_ptr<QVBaseView> RecordingPanelFactory::MakeShowProtocolView(
    int32_t from, int32_t type, const std::string& protocol) {
  return Record("MakeShowProtocolView", {from, type, protocol});
}
std::shared_ptr<QVBaseView> RecordingPanelFactory::MakeUpstreamSmsView(
    const std::string& smsContent, const std::string& fromPhone, const std::string& toPhone,
    bool agree, const std::string& timeout) {
  return Record("MakeUpstreamSmsView", {smsContent, fromPhone, toPhone, agree, timeout});
}
std::shared_ptr<QVBaseView> RecordingPanelFactory::MakeAccountCenterView() {
  return Record("MakeAccountCenterView");
}
std::shared_ptr<QVBaseView> RecordingPanelFactory::MakeTemporaryAccountCenterView() {
  return Record("MakeTemporaryAccountCenterView");
}
std::shared_ptr<QVBaseView> RecordingPanelFactory::MakeFindPasswordView() {
  return Record("MakeFindPasswordView");
}
std::shared_ptr<QVBaseView> RecordingPanelFactory::MakeRealNameEntryView() {
  return Record("MakeRealNameEntryView");
}
std::shared_ptr<QVBaseView> RecordingPanelFactory::MakeRegisterAndVerifyView() {
  return Record("MakeRegisterAndVerifyView");
}
std::shared_ptr<QVBaseView> RecordingPanelFactory::MakeFProtocolManageView() {
  return Record("MakeFProtocolManageView");
}
std::shared_ptr<QVBaseView> RecordingPanelFactory::MakeOverseasConsentView(const std::string& node,
                                                                           int32_t pType) {
  return Record("MakeOverseasConsentView", {node, pType});
}
std::shared_ptr<QVBaseView> RecordingPanelFactory::MakeFAccountCenterView() {
  return Record("MakeFAccountCenterView");
}
std::shared_ptr<QVBaseView> RecordingPanelFactory::MakeProtocolView() {
  return Record("MakeProtocolView");
}
void RecordingPanelFactory::OpenAccountRealNameView(const std::shared_ptr<QVBaseView>&,
                                                    bool phoneBound, const std::string& hint,
                                                    const std::string& phoneNum) {
  Record("OpenAccountRealNameView", {phoneBound, hint, phoneNum});
}
std::shared_ptr<QVBaseView> RecordingPanelFactory::MakePrivacyProtocolView() {
  return Record("MakePrivacyProtocolView");
}
std::shared_ptr<QVBaseView> RecordingPanelFactory::MakeMainLoginView(bool noBackOnekeyLogin) {
  return Record("MakeMainLoginView", noBackOnekeyLogin);
}
std::shared_ptr<QVBaseView> RecordingPanelFactory::MakeBindPhoneView2(const std::string& name,
                                                                      const std::string& idCard) {
  return Record("MakeBindPhoneView2", {name, idCard});
}
std::shared_ptr<QVBaseView> RecordingPanelFactory::MakeUpgradeView(const std::string& name,
                                                                   const std::string& idCard) {
  return Record("MakeUpgradeView", {name, idCard});
}
std::shared_ptr<QVBaseView> RecordingPanelFactory::MakeUseAccountBindView() {
  return Record("MakeUseAccountBindView");
}

}  // namespace accountsdk::testing_support
