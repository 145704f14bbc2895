#pragma once

// What the stores band needs from the configuration above it: for the install bookkeeping
// (UserDefaultManage's FirstInstall and UpdateInstallConfig) the region decision, the online
// launchCAID switch and the removal of the cached online configuration; for the device facts
// (MobileUtil) the online recordBattery switch and the game code of the region. The
// configuration band implements it
// (ConfigInstallHooks); the facade installs that at start-up, before the bookkeeping runs. Until
// something is installed the stand-in logs each call as not wired and answers neutral values
// (overseas, no switch, nothing removed). Any thread.
//
//   if (SdkInstallHooks::Current().IsCHN()) { ... }

#include <optional>
#include <string>

namespace accountsdk {

class SdkInstallHooks {
 public:
  virtual ~SdkInstallHooks() = default;
  // The region decision: the mainland (true) or overseas.
  virtual bool IsCHN() = 0;
  // The online configuration's launchCAID, when it has one.
  virtual std::optional<std::string> LaunchCAID() = 0;
  // Deletes the cached online configuration file.
  virtual void RemoveLocalConfigFile() = 0;
  // The online configuration's recordBattery, when it has one.
  virtual std::optional<std::string> RecordBattery() = 0;
  // The game code of the decided region (the facade's getQuorvelGame).
  virtual std::optional<std::string> QuorvelGame() = 0;

  // The installed hooks, else the logging stand-in.
  static SdkInstallHooks& Current();
  // Not owned; nullptr goes back to the stand-in. Keep the object alive while it is installed.
  static void Install(SdkInstallHooks* hooks);
};

}  // namespace accountsdk
