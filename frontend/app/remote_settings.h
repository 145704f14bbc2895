#pragma once

// RemoteSettings: the game's remote configuration for the player's region, fetched once when the
// process-wide component starts, keeping one configured text. The client is the engine's
// remote-configuration service (RemoteConfigClient); without one installed it is the scripted
// stand-in, which answers the built-in defaults.
//
//   RemoteSettings::SetClient(std::make_shared<ScriptedRemoteConfigClient>());
//   RemoteSettings::Instance();                       // starts and fetches
//   const std::string& text = RemoteSettings::Instance()->ConfiguredText;
//
// Main thread only.

#include <memory>
#include <string>
#include <string_view>

#include "frontend/app/remote_config_client.h"
#include "frontend/util/behaviour_singleton.h"

namespace frontend {

class RemoteSettings final : public BehaviourSingleton<RemoteSettings> {
 public:
  ENGINE_COMPONENT(RemoteSettings);

  static constexpr std::string_view kConfigType = "settings";
  static constexpr std::string_view kDomesticEnvironment = "domestic";
  static constexpr std::string_view kOverseasEnvironment = "overseas";
  static constexpr std::string_view kTextKey = "text";
  static constexpr std::string_view kDefaultText = "";

  std::string ConfigurationId;
  std::string ConfiguredText{kDefaultText};

  static std::string GetEnvironmentId();
  // The client of the components started after this call; null restores the stand-in.
  static void SetClient(std::shared_ptr<RemoteConfigClient> client);
  void OnFetched(const RemoteConfigResponse& response);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<RemoteConfigClient> client_;
};

}  // namespace frontend
