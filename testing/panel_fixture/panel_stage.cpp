#include "testing/panel_fixture/panel_stage.h"

#include <fstream>
#include <sstream>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/bundle.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/user_defaults.h"

namespace accountsdk::testing_support {

using namespace platform::phone;

namespace {

Value Settings(const StageOptions& o) {
  Value s = o.settings;
  s["screen"]["bounds"] = {o.width, o.height};
  return s;
}

}  // namespace

PanelStage::PanelStage(StageOptions options) : env_(Settings(options)) {
  UserDefaults::Standard().Set("QV_ISCHN", options.chn);
  // The bundle's configuration with the orientation asked for.
  std::ifstream in(Bundle::Main().Root() / "quorvel_Config.plist");
  std::stringstream text;
  text << in.rdbuf();
  std::string plist = text.str();
  const std::string key = "<key>ORIENTATION</key>";
  std::size_t at = plist.find(key);
  if (at != std::string::npos) {
    std::size_t open = plist.find("<string>", at);
    std::size_t close = plist.find("</string>", open);
    if (open != std::string::npos && close != std::string::npos) {
      plist.replace(open + 8, close - open - 8, options.orientation);
    }
  }
  auto path = env_.Root() / "quorvel_Config.plist";
  std::ofstream(path) << plist;
  QVSDKConfigManager::ResetForTesting(path);
  ViewManage::ShareInstance().ResetForTesting();
  window_ = std::make_shared<Window>(Rect{0, 0, options.width, options.height});
  game_ = std::make_shared<ViewController>();
  window_->SetRootViewController(game_);
  window_->MakeKeyAndVisible();
}

PanelStage::~PanelStage() {
  ViewManage::ShareInstance().ResetForTesting();
  QVSDKConfigManager::ResetForTesting();
}

void PanelStage::Pump() { MainRunLoop::Shared().Pump(); }

}  // namespace accountsdk::testing_support
