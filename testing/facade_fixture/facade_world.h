#pragma once

// The facade tests' world: a login world (phone, stage, HTTPS loopback account server), the
// online configuration served by the server's configuration endpoint, the real facade with a
// recording game delegate and recording panels for the layers this build lacks.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "accountsdk/facade/facade_panels.h"
#include "accountsdk/facade/quorvel_sdk_impl.h"
#include "accountsdk/foundation/config/quorvel_callback_delegate.h"
#include "platform/phone/types.h"
#include "testing/login_fixture/login_world.h"
#include "testing/panel_fixture/recording_panel_factory.h"

namespace accountsdk::testing_support {

// The game's side: every callback recorded in order as "name" or "name:text".
class RecordingGame : public QuorvelCallBackDelegate {
 public:
  bool LoginCallBack(const std::string& t) override { return Add("login", t); }
  bool LogoutCallBack(const std::string& t) override { return Add("logout", t); }
  bool QuitCallBack(const std::string& t) override { return Add("quit", t); }
  bool DidLocateUserCallBack() override { return Add("located", ""); }
  bool AgreePrivacy() override { return Add("agreePrivacy", ""); }
  bool BindIdCardCallBack(const std::string& t) override { return Add("bindIdCard", t); }
  bool ShareCallBack(const std::string& t) override { return Add("share", t); }

  std::vector<std::string> Names() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& c : calls_) out.push_back(c.first);
    return out;
  }
  std::vector<std::string> Texts(const std::string& name) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& c : calls_) {
      if (c.first == name) out.push_back(c.second);
    }
    return out;
  }
  std::size_t Count(const std::string& name) const { return Texts(name).size(); }

 private:
  bool Add(std::string name, std::string text) {
    std::lock_guard lock(mutex_);
    calls_.emplace_back(std::move(name), std::move(text));
    return true;
  }
  mutable std::mutex mutex_;
  std::vector<std::pair<std::string, std::string>> calls_;
};

// Stub panels for the facade's own orders, each recorded.
class RecordingFacadePanels : public FacadePanels {
 public:
  ~RecordingFacadePanels() override {
    if (&FacadePanels::Current() == this) FacadePanels::Install(nullptr);
  }
  std::shared_ptr<QVBaseView> Make(const PanelOrder& order) override {
    orders.push_back(order);
    return std::make_shared<StubPanel>(order.name);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& o : orders) out.push_back(o.name);
    return out;
  }
  std::vector<PanelOrder> orders;
};

struct FacadeWorldOptions {
  bool chn = true;
  // Members of the online configuration the server serves (over its base URLs).
  platform::phone::Value config = platform::phone::Value::object();
  // Settings merged in before the facade starts ("device.system_version" and the like).
  platform::phone::Value settings = platform::phone::Value::object();
  // False: the code under test makes the facade and its panels (the game's own run); the world
  // only serves and configures.
  bool facade = true;
  // A landscape game on a 896 x 414 screen (else portrait, 375 x 667).
  bool landscape = false;
};

class FacadeWorld {
 public:
  explicit FacadeWorld(FacadeWorldOptions options = {});
  ~FacadeWorld();
  FacadeWorld(const FacadeWorld&) = delete;
  FacadeWorld& operator=(const FacadeWorld&) = delete;

  // Init, then the main loop until the game heard that the player is located.
  bool Start();
  bool Until(const std::function<bool()>& done);
  // Until nothing is left to run (main items, background work, URL tasks).
  void Settle();
  // A guest account on the server, logged in once so that its record (with a token) is stored.
  bool StoreGuest(const std::string& name, const std::string& password, const std::string& sid,
                  platform::phone::Value extra = platform::phone::Value::object());
  // The agreement and the privacy notice accepted earlier: no consent panel is due.
  static void AcceptConsents();

  LoginWorld world;
  RecordingGame game;
  RecordingFacadePanels panels;
  std::unique_ptr<QuorvelSDKImpl> sdk;

 private:
  static LoginWorldOptions Login(const FacadeWorldOptions& o);
};

}  // namespace accountsdk::testing_support
