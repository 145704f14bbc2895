/*
 * Records each call for a test to inspect, then replays scripted answers to the registered
 * listener. Load and Show both send their events through OnEventThread, which returns only once
 * the events have run. The ready flag changes before the events go out, so a listener that asks
 * IsReady from inside one sees the new state.
 */
#include "frontend/app/scripted_ad_client.h"

#include <thread>

namespace frontend {

void ScriptedAdClient::Initialize(const std::string&, const std::string&) {
  calls.emplace_back("initialize");
}

void ScriptedAdClient::Load(const std::string& placement, const Extra& extra) {
  calls.emplace_back("load");
  loadExtras.push_back(extra);
  lastPlacement_ = placement;
  if (answerLoads) AnswerLoad();
}

void ScriptedAdClient::OnEventThread(const std::function<void()>& events) const {
  if (!eventsOnThread) {
    events();
    return;
  }
  std::thread thread(events);
  thread.join();
}

void ScriptedAdClient::AnswerLoad() {
  // With no listener the load goes unanswered and ready_ is not set either.
  if (!listener_) return;
  // A failed load leaves ready_ as it was.
  if (!loadFails) ready_ = true;
  OnEventThread([this] {
    if (loadFails) {
      listener_->OnLoadFailed(lastPlacement_, "3001", "no fill");
    } else {
      listener_->OnLoaded(lastPlacement_);
    }
  });
}

void ScriptedAdClient::Show(const std::string& placement, const Extra&) {
  calls.emplace_back("show");
  // Cleared before the events: a listener may load again from OnClosed, and clearing afterwards
  // would wipe out that load's readiness.
  ready_ = false;
  if (!listener_) return;
  OnEventThread([this, &placement] { Play(placement); });
}

void ScriptedAdClient::Play(const std::string& placement) {
  // The script is walked in place, so a listener must not change showScript during a show.
  for (const Step step : showScript) {
    switch (step) {
      case Step::PlayStarted:
        listener_->OnPlayStarted(placement);
        break;
      case Step::PlayEnded:
        listener_->OnPlayEnded(placement);
        break;
      case Step::Clicked:
        listener_->OnClicked(placement);
        break;
      case Step::Rewarded:
        listener_->OnRewarded(placement);
        break;
      case Step::ClosedRewarded:
        listener_->OnClosed(placement, true);
        break;
      case Step::Closed:
        listener_->OnClosed(placement, false);
        break;
      case Step::ShowFailed:
        listener_->OnShowFailed(placement, "2001", "show failed");
        break;
      case Step::PlayFailed:
        listener_->OnPlayFailed(placement, "2002", "play failed");
        break;
      case Step::Failed:
        listener_->OnFailed(placement);
        break;
    }
  }
}

}  // namespace frontend
