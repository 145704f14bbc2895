#include "accountsdk/foundation/stores/sdk_install_hooks.h"

#include <spdlog/spdlog.h>

#include <atomic>

#include "base/logging.h"

namespace accountsdk {
namespace {

void NotWired(const char* operation) {
  base::GetLogger("SdkInstallHooks")->warn("{}: no install hooks wired", operation);
}

class UnwiredInstallHooks final : public SdkInstallHooks {
 public:
  bool IsCHN() override {
    NotWired("isCHN");
    return false;
  }
  std::optional<std::string> LaunchCAID() override {
    NotWired("launchCAID");
    return std::nullopt;
  }
  void RemoveLocalConfigFile() override { NotWired("removeLocalConfigFile"); }
  std::optional<std::string> RecordBattery() override {
    NotWired("recordBattery");
    return std::nullopt;
  }
  std::optional<std::string> QuorvelGame() override {
    NotWired("quorvelGame");
    return std::nullopt;
  }
};

std::atomic<SdkInstallHooks*> g_hooks{nullptr};

}  // namespace

SdkInstallHooks& SdkInstallHooks::Current() {
  static UnwiredInstallHooks* unwired = new UnwiredInstallHooks();
  SdkInstallHooks* hooks = g_hooks.load();
  return hooks ? *hooks : *unwired;
}

void SdkInstallHooks::Install(SdkInstallHooks* hooks) { g_hooks = hooks; }

}  // namespace accountsdk
