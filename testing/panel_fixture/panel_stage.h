#pragma once

// One test's stage for SDK panels: a fresh phone (screen size as given), the region
// ("QV_ISCHN") and the configured orientation ("0" a landscape game) chosen, a key window
// whose root controller is the game's, the facade recorded, and an empty panel stack. Put
// back when it goes.
//
//   PanelStage stage({.chn = true, .orientation = "1", .width = 375, .height = 667});
//   ViewManage::ShareInstance().PushView(QVBaseView::Create<MyPanel>());
//   stage.Pump();
//   EXPECT_TRUE(Tap(Find(nullptr, "MyPanel.back")));

#include <memory>
#include <string>

#include "platform/phone/view_controller.h"
#include "platform/phone/window.h"
#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/sdk_fixture/recording_sdk.h"

namespace accountsdk::testing_support {

struct StageOptions {
  bool chn = true;
  std::string orientation = "1";
  double width = 375;
  double height = 667;
  platform::phone::Value settings = platform::phone::Value::object();
};

class PanelStage {
 public:
  explicit PanelStage(StageOptions options = {});
  ~PanelStage();

  platform::phone::testing_support::PhoneTestEnvironment& Env() { return env_; }
  platform::phone::Window& GetWindow() { return *window_; }
  platform::phone::ViewController& Game() { return *game_; }
  RecordingQuorvelSDK& Facade() { return facade_; }
  // Runs the main queue's ready work.
  void Pump();

 private:
  platform::phone::testing_support::PhoneTestEnvironment env_;
  RecordingQuorvelSDK facade_;
  std::shared_ptr<platform::phone::Window> window_;
  std::shared_ptr<platform::phone::ViewController> game_;
};

}  // namespace accountsdk::testing_support
