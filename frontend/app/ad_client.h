#pragma once

// AdClient: the rewarded-video part of the advertising mediation SDK, as the ad service uses it.
// The SDK raises its events on any thread; AdEvents receives them. ScriptedAdClient is the
// stand-in the game runs with: it shows no ads and answers each show from a script.
//
//   client->SetListener(&events);
//   if (client->IsReady(placement)) client->Show(placement, {});
//   else client->Load(placement, {{"user", id}});     // OnLoaded follows

#include <map>
#include <string>

namespace frontend {

class AdEvents {
 public:
  virtual ~AdEvents() = default;
  // The ad of the placement has loaded and can be shown.
  virtual void OnLoaded(const std::string& placement) = 0;
  virtual void OnLoadFailed(const std::string& placement, const std::string& code,
                            const std::string& message) = 0;
  virtual void OnShowFailed(const std::string& placement, const std::string& code,
                            const std::string& message) = 0;
  virtual void OnPlayFailed(const std::string& placement, const std::string& code,
                            const std::string& message) = 0;
  // A failure the SDK gives no details of (the show ended without playing).
  virtual void OnFailed(const std::string& placement) = 0;
  virtual void OnPlayStarted(const std::string& placement) = 0;
  virtual void OnPlayEnded(const std::string& placement) = 0;
  virtual void OnClicked(const std::string& placement) = 0;
  // The player earned the reward.
  virtual void OnRewarded(const std::string& placement) = 0;
  // The ad was closed; `rewarded` tells whether it was watched to the reward.
  virtual void OnClosed(const std::string& placement, bool rewarded) = 0;
};

class AdClient {
 public:
  using Extra = std::map<std::string, std::string>;
  virtual ~AdClient() = default;

  // The application's id and key, given by the deployment.
  virtual void Initialize(const std::string& appId, const std::string& appKey) = 0;
  // The listener stays the client's until it is replaced (nullptr: none).
  virtual void SetListener(AdEvents* listener) = 0;
  virtual bool ConsentRequired() = 0;
  // The SDK's consent level; 2 asks for the consent dialog.
  virtual int ConsentLevel() = 0;
  virtual void ShowConsentDialog() = 0;
  virtual bool IsReady(const std::string& placement) = 0;
  virtual void Load(const std::string& placement, const Extra& extra) = 0;
  virtual void Show(const std::string& placement, const Extra& extra) = 0;
};

}  // namespace frontend
