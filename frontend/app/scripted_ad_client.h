#pragma once

// ScriptedAdClient: the stand-in for the advertising SDK (no real ads here). A load makes the ad
// ready (OnLoaded) unless the script says it fails; a show plays the script's events, in order,
// and leaves the ad unready until the next load. The default script is a
// watched ad: play started, play ended, rewarded, closed with the reward.
//
//   auto client = std::make_shared<ScriptedAdClient>();
//   client->showScript = {ScriptedAdClient::Step::Closed};   // the player closes it early
//   AdService::Initialize(client);

#include <functional>
#include <string>
#include <vector>

#include "frontend/app/ad_client.h"

namespace frontend {

class ScriptedAdClient final : public AdClient {
 public:
  enum class Step {
    PlayStarted,
    PlayEnded,
    Clicked,
    Rewarded,
    ClosedRewarded,
    Closed,
    ShowFailed,
    PlayFailed,
    Failed,
  };

  std::vector<Step> showScript{Step::PlayStarted, Step::PlayEnded, Step::Rewarded,
                               Step::ClosedRewarded};
  // A load answers OnLoadFailed instead of OnLoaded.
  bool loadFails = false;
  // Loads answer at once (OnLoaded during Load); false: only when AnswerLoad is called.
  bool answerLoads = true;
  // The SDK's events come from a thread of its own, as a real SDK's do (joined before the call
  // returns); false: from the calling thread.
  bool eventsOnThread = true;
  bool consentRequired = false;
  int consentLevel = 0;

  // What the service asked, in order: "load", "show", "consent".
  std::vector<std::string> calls;
  std::vector<Extra> loadExtras;

  // Answers the last load (OnLoaded or OnLoadFailed).
  void AnswerLoad();

  void Initialize(const std::string& appId, const std::string& appKey) override;
  void SetListener(AdEvents* listener) override { listener_ = listener; }
  bool ConsentRequired() override { return consentRequired; }
  int ConsentLevel() override { return consentLevel; }
  void ShowConsentDialog() override { calls.emplace_back("consent"); }
  bool IsReady(const std::string&) override { return ready_; }
  void Load(const std::string& placement, const Extra& extra) override;
  void Show(const std::string& placement, const Extra& extra) override;

 private:
  void Play(const std::string& placement);
  void OnEventThread(const std::function<void()>& events) const;

  AdEvents* listener_ = nullptr;
  bool ready_ = false;
  std::string lastPlacement_;
};

}  // namespace frontend
