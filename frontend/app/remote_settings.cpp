/*
 * Asks the remote-configuration client for the region's settings when the component starts and
 * keeps the text and id of a fresh answer. SetClient puts a client in a process-wide slot, Start
 * takes it from there, and the answer comes back through OnFetched.
 */
#include "frontend/app/remote_settings.h"

#include <spdlog/spdlog.h>

#include "base/logging.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "frontend/core/quorvel_sdk_region.h"

namespace frontend {

namespace {

// A function-local static, so the slot is created on first use and shared by SetClient and Start.
std::shared_ptr<RemoteConfigClient>& InstalledClient() {
  static std::shared_ptr<RemoteConfigClient> client;
  return client;
}

base::LoggerPtr RemoteSettingsLog() {
  static const base::LoggerPtr logger = base::GetLogger("RemoteSettings");
  return logger;
}

}  // namespace

std::string RemoteSettings::GetEnvironmentId() {
  return std::string(QuorvelSdkRegion::IsDomestic(QuorvelSdkBase::Instance())
                         ? kDomesticEnvironment
                         : kOverseasEnvironment);
}

void RemoteSettings::SetClient(std::shared_ptr<RemoteConfigClient> client) {
  InstalledClient() = std::move(client);
}

void RemoteSettings::Start() {
  client_ = InstalledClient();
  if (!client_) client_ = std::make_shared<ScriptedRemoteConfigClient>();
  const platform::engine::Ref<RemoteSettings> self(this);
  // The handler has to be in place before Fetch, since the scripted client answers inside that
  // call; the type and environment are set first for the same reason.
  client_->SetFetchCompleted([self](const RemoteConfigResponse& response) {
    if (self) self->OnFetched(response);
  });
  client_->SetConfigType(std::string(kConfigType));
  client_->SetEnvironmentId(GetEnvironmentId());
  client_->Fetch();
}

void RemoteSettings::OnDestroy() {
  // The client is shared and can outlive this component, so its handler is removed here. client_
  // is null if Start did not run.
  if (client_) client_->SetFetchCompleted(nullptr);
}

void RemoteSettings::OnFetched(const RemoteConfigResponse& response) {
  switch (response.origin) {
    case RemoteConfigResponse::Origin::Default:
      RemoteSettingsLog()->info("no remote settings: the defaults apply");
      break;
    case RemoteConfigResponse::Origin::Cached:
      RemoteSettingsLog()->info("the remote settings come from the cache");
      break;
    case RemoteConfigResponse::Origin::Remote:
      RemoteSettingsLog()->info("remote settings fetched");
      // Text and id change only for this origin; a response without the text key sets the default
      // text but still stores its id.
      ConfiguredText = response.GetString(std::string(kTextKey), std::string(kDefaultText));
      ConfigurationId = response.configId;
      RemoteSettingsLog()->info("remote settings text: {}", ConfiguredText);
      break;
  }
}

}  // namespace frontend
