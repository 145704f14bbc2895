#include "testing/login_fixture/login_world.h"

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/stores/data_util.h"
#include "accountsdk/foundation/stores/des_util.h"
#include "accountsdk/foundation/stores/sdk_settings.h"
#include "accountsdk/ui/jy_manage.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/user_defaults.h"
#include "platform/vendors/registry.h"
#include "testing/phone_fixture/sdk_test_settings.h"
#include "testing/phone_ui/phone_ui.h"

namespace accountsdk::testing_support {
namespace {

using platform::phone::Value;

StageOptions Stage(const LoginWorldOptions& o) {
  StageOptions s;
  s.chn = o.chn;
  s.settings = platform::phone::testing_support::SdkTestSettings();
  if (o.landscape) {
    s.orientation = "0";
    s.width = 896;
    s.height = 414;
  }
  return s;
}

}  // namespace

LoginWorld::LoginWorld(LoginWorldOptions options) : stage(Stage(options)) {
  server.ApplySettings();
  if (options.recordToasts) notice = std::make_unique<RecordingSdkNotice>();
  Value config = {{"loginUrl", server.BaseUrl("login")},
                  {"fLoginUrl", server.BaseUrl("login")},
                  {"memberUrl", server.BaseUrl("member")}};
  // Merged last, so a test's own member replaces a default of the same name: a config with only
  // memberUrl keeps both login addresses above.
  config.update(options.config);
  QVSDKConfigManager::ShareInstance().SetSdkOnlineConfig(*QVSDKConfigModel::FromJson(config));
  platform::phone::UserDefaults::Standard().Set("QV_ISCHN", options.chn);
  DataUtil::ShareInstance().ResetForTesting();
  DataUtil::SetLoginDomainSource(&domains_);
  server.SetRecordChecks(true);
}

LoginWorld::~LoginWorld() {
  // The loop is quiesced while the members still exist. The domain source points at domains_, so
  // it is cleared before that member is destroyed.
  platform::phone::MainRunLoop::Shared().Quiesce(5);
  DataUtil::SetLoginDomainSource(nullptr);
}

std::string LoginWorld::DesPassword(const std::string& plain) {
  return DESUtil::EncryptUseDES(plain, *SdkSettings::DesKey()).value_or("");
}

std::vector<Value> LoginWorld::LoginCallBacks() {
  std::vector<Value> out;
  for (const auto& call : stage.Facade().log.Calls()) {
    if (call.operation == "loginCallBack") {
      // The recorded argument is itself a JSON text, so it is read as a string first and then
      // parsed.
      out.push_back(Value::parse(call.arguments.get<std::string>()));
    }
  }
  return out;
}

OneTapPageUp::OneTapPageUp() {
  platform::vendors::Registry::Get().InstallForTesting(&stand_in);
  JYManage::ResetForTesting();
  QVSDKConfigManager::ShareInstance().UpdateSdkOnlineConfig([](QVSDKConfigModel& m) {
    m.mobileAppID = "m-id", m.mobileAppKey = "m-key", m.mobileAppSecret = "m-sec";
  });
}

OneTapPageUp::~OneTapPageUp() {
  platform::phone::MainRunLoop::Shared().Quiesce(5);
  JYManage::ResetForTesting();
  platform::vendors::Registry::Get().InstallForTesting(
      static_cast<platform::vendors::OneTapLogin*>(nullptr));
}

// Walks the carrier login in order: pre-login, page request, tap on the other-login control. A
// wait or tap that fails ends it with false, so no later step starts on a missing page.
bool OneTapPageUp::Up() {
  auto& loop = platform::phone::MainRunLoop::Shared();
  auto& manager = JYManage::ShareInstance();
  manager.InitializeXWSDKWithAppInfo();
  if (!loop.RunUntil([&] { return manager.HoldsPreLogin(); })) return false;
  loop.Quiesce(5);
  manager.GetPhoneTokenFromCarrier([](bool, std::optional<platform::phone::Value>, bool) {});
  if (!loop.RunUntil([&] { return stand_in.Page() != nullptr; })) return false;
  if (!platform::phone::testing_support::Tap(
          platform::phone::testing_support::Find(stand_in.Page(), "JYManage.otherLogin"))) {
    return false;
  }
  // Lets work started by the tap finish, so that a page closed by it is seen as gone in the final
  // check.
  loop.Quiesce(5);
  return stand_in.Page() != nullptr && manager.AuthIsPullup();
}

ExternalStandIns::ExternalStandIns() {
  auto& registry = platform::vendors::Registry::Get();
  registry.InstallForTesting(&facebook);
  registry.InstallForTesting(&twitter);
  registry.InstallForTesting(&gameCenter);
  registry.InstallForTesting(&apple);
}

ExternalStandIns::~ExternalStandIns() {
  platform::phone::MainRunLoop::Shared().Quiesce(5);
  auto& registry = platform::vendors::Registry::Get();
  // The cast picks the overload by client type; a bare nullptr would fit several and not compile.
  registry.InstallForTesting(static_cast<platform::vendors::FacebookClient*>(nullptr));
  registry.InstallForTesting(static_cast<platform::vendors::TwitterClient*>(nullptr));
  registry.InstallForTesting(static_cast<platform::vendors::GameCenterClient*>(nullptr));
  registry.InstallForTesting(static_cast<platform::vendors::AppleIdSignIn*>(nullptr));
}

void ExternalStandIns::SetCompletionQueue(platform::vendors::StandIn::CompletionQueue queue) {
  facebook.SetCompletionQueue(queue);
  twitter.SetCompletionQueue(queue);
  gameCenter.SetCompletionQueue(queue);
  apple.SetCompletionQueue(queue);
}

}  // namespace accountsdk::testing_support
