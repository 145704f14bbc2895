#include "testing/login_fixture/login_world.h"

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/stores/data_util.h"
#include "accountsdk/foundation/stores/des_util.h"
#include "accountsdk/foundation/stores/sdk_settings.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/user_defaults.h"
#include "testing/phone_fixture/sdk_test_settings.h"

namespace accountsdk::testing_support {
namespace {

using platform::phone::Value;

StageOptions Stage(const LoginWorldOptions& o) {
  StageOptions s;
  s.chn = o.chn;
  s.settings = platform::phone::testing_support::SdkTestSettings();
  return s;
}

}  // namespace

LoginWorld::LoginWorld(LoginWorldOptions options) : stage(Stage(options)) {
  server.ApplySettings();
  if (options.recordToasts) notice = std::make_unique<RecordingSdkNotice>();
  Value config = {{"loginUrl", server.BaseUrl("login")},
                  {"fLoginUrl", server.BaseUrl("login")},
                  {"memberUrl", server.BaseUrl("member")}};
  config.update(options.config);
  QVSDKConfigManager::ShareInstance().SetSdkOnlineConfig(*QVSDKConfigModel::FromJson(config));
  platform::phone::UserDefaults::Standard().Set("QV_ISCHN", options.chn);
  DataUtil::ShareInstance().ResetForTesting();
  DataUtil::SetLoginDomainSource(&domains_);
  server.SetRecordChecks(true);
}

LoginWorld::~LoginWorld() {
  platform::phone::MainRunLoop::Shared().Quiesce(5);
  DataUtil::SetLoginDomainSource(nullptr);
}

std::string LoginWorld::DesPassword(const std::string& plain) {
  return DESUtil::EncryptUseDES(plain, *SdkSettings::DesKey()).value_or("");
}

}  // namespace accountsdk::testing_support
