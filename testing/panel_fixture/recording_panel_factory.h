#pragma once

// A panel factory that records each Make… and answers a stub panel named after it, installed
// while it lives.
//
//   RecordingPanelFactory factory;
//   RunTheCode();
//   EXPECT_EQ(factory.made, (std::vector<std::string>{"MakeTemporaryAccountCenterView"}));

#include <memory>
#include <string>
#include <vector>

#include "accountsdk/ui/panel_factory.h"
#include "accountsdk/ui/qv_base_view.h"
#include "platform/phone/types.h"

namespace accountsdk::testing_support {

// A bare panel whose class name is the Make… that made it.
class StubPanel : public QVBaseView {
 public:
  explicit StubPanel(std::string name) : name_(std::move(name)) {}
  const char* ClassName() const override { return name_.c_str(); }
  void InterfacePortrait() override { SetFrame({0, 0, 300, 200}); }

 private:
  std::string name_;
};

class RecordingPanelFactory : public PanelFactory {
 public:
  RecordingPanelFactory();
  ~RecordingPanelFactory() override;

  std::vector<std::string> made;
  std::vector<platform::phone::Value> arguments;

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

 private:
  std::shared_ptr<QVBaseView> Record(const char* name, platform::phone::Value args = nullptr);
};

}  // namespace accountsdk::testing_support
