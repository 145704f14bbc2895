/*
 * Builds the surroundings of a facade test: one configuration record is both served by the
 * loopback server and set in the shared manager, then the facade is made and wired to the
 * recording game and panels. Start, Until and Settle drive the shared main run loop, on which the
 * facade's callbacks are awaited.
 */
#include "testing/facade_fixture/facade_world.h"

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/stores/login_bean.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/login/login_service.h"
#include "accountsdk/services/chn_gdpr_manage.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/settings.h"

namespace accountsdk::testing_support {

using platform::phone::MainRunLoop;
using platform::phone::Value;

LoginWorldOptions FacadeWorld::Login(const FacadeWorldOptions& o) {
  LoginWorldOptions l;
  l.chn = o.chn;
  l.config = o.config;
  l.recordToasts = false;
  l.landscape = o.landscape;
  return l;
}

FacadeWorld::FacadeWorld(FacadeWorldOptions options) : world(Login(options)) {
  // The built-in table (paths and switches as a configuration file carries them), over the
  // local servers.
  auto& manager = QVSDKConfigManager::ShareInstance();
  manager.ConfigFromCode();
  Value record = manager.SdkOnlineConfig()->ToJson();
  record.update(Value{{"loginUrl", world.server.BaseUrl("login")},
                      {"fLoginUrl", world.server.BaseUrl("login")},
                      {"memberUrl", world.server.BaseUrl("member")},
                      {"logmonitorUrl", world.server.BaseUrl("logmonitor")},
                      {"fLogmonitorUrl", world.server.BaseUrl("logmonitor")}});
  // Merged last, so a test's own members win over the loopback URLs as well as the built-in table.
  record.update(options.config);
  world.server.SetConfigRecord(record);
  manager.SetSdkOnlineConfig(*QVSDKConfigModel::FromJson(record));
  if (!options.settings.empty()) platform::phone::Settings::Get().MergeForTesting(options.settings);
  // From here on sdk stays null when the test makes its own facade, so Start, which dereferences
  // it, must not be called then.
  if (!options.facade) return;
  sdk = std::make_unique<QuorvelSDKImpl>();
  FacadePanels::Install(&panels);
  sdk->SetDelegate(&game);
}

FacadeWorld::~FacadeWorld() {
  // Pending work is run down while the facade, the game and the panels still exist; only then is
  // the facade destroyed, ahead of the members it was given.
  MainRunLoop::Shared().Quiesce(5);
  sdk.reset();
}

bool FacadeWorld::Start() {
  sdk->Init();
  // The game's record is never cleared, so a "located" from an earlier Start already satisfies
  // this wait.
  return Until([this] { return game.Count("located") > 0; });
}

bool FacadeWorld::Until(const std::function<bool()>& done) {
  return MainRunLoop::Shared().RunUntil(done, 10);
}

void FacadeWorld::Settle() { MainRunLoop::Shared().Quiesce(10); }

bool FacadeWorld::StoreGuest(const std::string& name, const std::string& password,
                             const std::string& sid, platform::phone::Value extra) {
  // The account must be on the server before the login below asks for it. The server gets the
  // password as given, the local record its DesPassword form.
  world.server.AddAccount({.username = name,
                           .password = password,
                           .sid = sid,
                           .guest = true,
                           .extra = std::move(extra)});
  LoginBean guest = LoginBean::Init();
  guest.username = name;
  guest.userpwd = platform::phone::Secret(LoginWorld::DesPassword(password));
  SqlUtil::SaveChnFastUserData(guest);
  SqlUtil::SaveTempUserName(name);
  return LoginService().SdkGuestLogin(guest).checkBool;
}

void FacadeWorld::AcceptConsents() {
  CHNGDPRManage::AddProtocol();
  CHNGDPRManage::AddPrivacy();
}

}  // namespace accountsdk::testing_support
