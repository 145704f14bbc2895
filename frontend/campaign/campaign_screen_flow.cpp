/*
 * Evaluates the round when the campaign screen opens and leads a decided campaign to its closing
 * show. OnEnable subscribes to the screen's two flag events, and either one starts GuidedEntry.
 * Prepare begins two independent jobs, the overlay's load and the fetch of the slot's record, and
 * may be called repeatedly because overlayRequest, slotRecord and recordRequested_ tell it what is
 * under way or done. GuidedEntry polls those same fields and calls ShowOverlay only when both
 * results are there. After their timed waits the coroutines check that the CampaignUI they began
 * with is still the current one.
 */
#include "frontend/campaign/campaign_screen_flow.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "base/logging.h"
#include "frontend/app/campaign_manager.h"
#include "frontend/app/error_popups.h"
#include "frontend/app/game_session.h"
#include "frontend/app/save_manager.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/campaign_end_ceremony.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/participant_marker.h"
#include "frontend/campaign/participant_row.h"
#include "frontend/core/localization.h"
#include "frontend/core/save_game.h"
#include "frontend/core/save_profile.h"
#include "frontend/menus/account_panel.h"
#include "frontend/ui/popups/hint_queue.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/yield_instructions.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/ui/canvas.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Prefab;
using platform::engine::Ref;
using platform::engine::Resources;

namespace {

// The closing show's entries: the running campaign's statistics, with the users and places of
// the slot's final record (members and participants share their order, the player first).
end_ceremony::Results FlowOverlayResults(const simulation::Campaign& campaign,
                                         const CampaignManager* manager,
                                         const OnlineCampaignRecord& record) {
  end_ceremony::Results results = end_ceremony::ResultsOf(campaign);
  const OnlineCampaignState* state =
      manager != nullptr && manager->CampaignState() ? &*manager->CampaignState() : nullptr;
  // Number indexes Members, so an entry outside that range, or any entry when there is no campaign
  // state, keeps what ResultsOf gave it. A negative UserId is copied but gets no place. A
  // progress[3] of 0 or less leaves Place as it was.
  for (end_ceremony::ResultEntry& entry : results.Entries) {
    if (state == nullptr || entry.Number < 0 ||
        static_cast<std::size_t>(entry.Number) >= state->Members.size()) {
      continue;
    }
    entry.UserId = state->Members[static_cast<std::size_t>(entry.Number)].UserId;
    if (entry.UserId < 0) continue;
    for (const OnlineCampaignParticipant& p : record.participants) {
      if (p.userId == entry.UserId && p.progress[3] > 0) entry.Place = p.progress[3];
    }
  }
  return results;
}

}  // namespace

void CampaignScreenFlow::OnEnable() {
  screen_ = CampaignUI::Instance();
  if (screen_ != nullptr) {
    flagOn_ =
        screen_->FlagOnEvent.Subscribe([this](const ScreenEventArgs&) { StartGuidedEntry(); });
    flagOff_ =
        screen_->FlagOffEvent.Subscribe([this](const ScreenEventArgs&) { StartGuidedEntry(); });
  }
  StartCoroutine(EvaluateRound());
  if (!CampaignManager::IsQuitting()) {
    // A campaign that already qualifies as the screen opens starts loading here, ahead of any flag
    // event, which shortens the guided entry's later wait.
    if (const auto manager = CampaignManager::Instance();
        manager && (manager->IsLevelAboveThreshold() || manager->AnyCampaignMatches())) {
      Prepare();
    }
  }
  // A member's page that a launch request left for this screen.
  LaunchState& launch = SceneLoader::State();
  // Both mode and selector must match; any other request stays pending. The user id is copied out
  // before the reset destroys the request, and the reset keeps the page from opening again the
  // next time this screen is enabled.
  if (launch.PendingRequest && launch.PendingRequest->mode == AccountPanel::kUserPageRequestMode &&
      launch.PendingRequest->returnSelector == AccountPanel::kUserPageRequestTarget) {
    const int32_t userId = launch.PendingRequest->value;
    launch.PendingRequest.reset();
    ShowAccountPanel(userId, std::string());
  }
}

// The subscriptions' callbacks capture this, so they end here, paired with OnEnable, which makes
// new ones.
void CampaignScreenFlow::OnDisable() {
  if (overlayPrefab) Resources::UnloadUnusedAssets();
  flagOn_.Reset();
  flagOff_.Reset();
}

void CampaignScreenFlow::Prepare() {
  if (!overlayPrefab && !overlayRequest)
    overlayRequest = Resources::LoadAsync<Prefab>(kOverlayPath);
  // The overlay's load above does not depend on this check: outside a campaign game, or without a
  // manager, the prefab still loads while no record is requested.
  if (slotRecord || recordRequested_ || !SceneLoader::IsCampaignGame() ||
      CampaignManager::IsQuitting()) {
    return;
  }
  const auto manager = CampaignManager::Instance();
  if (!manager) return;
  // Set before the request goes out. A handler that ran at once would clear it, and setting it
  // afterwards would leave GuidedEntry waiting for a reply that had already come.
  recordRequested_ = true;
  // The reply can arrive after this component is gone. The weak pointer expires with alive_, so
  // the handlers test it before they touch self.
  const std::weak_ptr<bool> alive = alive_;
  const Ref<CampaignScreenFlow> self(this);
  manager->FetchSlotRecords().Done(
      [alive, self](const nlohmann::json& reply) {
        if (alive.expired() || !self) return;
        try {
          self->slotRecord = OnlineCampaignRecord::FromJson(reply);
        } catch (const std::exception& e) {
          base::GetLogger("CampaignScreenFlow")
              ->error("the slot's record is unreadable: {}", e.what());
          // Clearing the flag allows a later Prepare to ask again and releases the guided entry's
          // wait, which treats "no record and none requested" as settled. After a success the flag
          // stays set and slotRecord blocks a second request.
          self->recordRequested_ = false;
          return;
        }
        StoreSlotRecord(*self->slotRecord);
      },
      [alive, self](std::exception_ptr error) {
        if (alive.expired() || !self) return;
        // Asked again at the next change; the guided entry does not wait for it.
        self->recordRequested_ = false;
        // Logged only when ShowForException returns false. Rethrowing is how the message is read
        // out of an exception_ptr.
        if (!ErrorPopups::ShowForException(error)) {
          try {
            std::rethrow_exception(error);
          } catch (const std::exception& e) {
            base::GetLogger("CampaignScreenFlow")->error("no slot record: {}", e.what());
          } catch (...) {
            base::GetLogger("CampaignScreenFlow")->error("no slot record");
          }
        }
      });
}

void CampaignScreenFlow::StartGuidedEntry() { guide_ = StartCoroutine(GuidedEntry()); }

platform::engine::IEnumerator CampaignScreenFlow::EvaluateRound() {
  co_yield nullptr;
  CampaignUI* screen = CampaignUI::Instance();
  if (screen == nullptr || CampaignManager::IsQuitting()) co_return;
  const auto manager = CampaignManager::Instance();
  if (!manager || !manager->CampaignState()) co_return;
  manager->EvaluateRound(screen, manager->LevelMembers(), *manager->CampaignState());
  co_await platform::engine::WaitForSeconds{1.0f};
  // The screen may have been replaced during the second's wait, so the pointer is compared with
  // the current instance before it is used again. The campaign state is checked again too, as it
  // is dereferenced below.
  if (CampaignUI::Instance() != screen || CampaignManager::IsQuitting() ||
      !manager->CampaignState()) {
    co_return;
  }
  // The player is out at the campaign's last level and nobody won: the hub says how it ended.
  const OnlineCampaignMember* own = manager->GetCurrentCampaignRecord();
  const auto& members = manager->CampaignState()->Members;
  // Strictly greater: a member holding exactly kWinningShare has no majority, so the last-level
  // message can still show.
  const bool majority = std::any_of(members.begin(), members.end(), [](const auto& m) {
    return m.Share > CampaignManager::kWinningShare;
  });
  if (own == nullptr || !own->ExitRound || !manager->IsLastLevel() || majority) co_return;
  screen->ShowHint(static_cast<int32_t>(CampaignPanel::Kind::Hub), Localization::Get(kLastLevelKey),
                   {});
}

platform::engine::IEnumerator CampaignScreenFlow::GuidedEntry() {
  CampaignUI* screen = CampaignUI::Instance();
  if (screen == nullptr) co_return;
  // Compares the pointer without dereferencing it, so it may be called after the screen is gone.
  // It guards the screen, whereas the alive_ member guards this component.
  const std::function<bool()> alive = [screen] { return CampaignUI::Instance() == screen; };
  // 1. The campaign is decided: the rounds' news and the members' level markers are over.
  screen->roundNews = false;
  for (auto& [participant, row] : screen->rows) {
    if (row && row->levelMarker && row->levelMarker->transform()->parent()) {
      // The marker's parent object is destroyed, which takes the marker with it.
      Object::Destroy(Ref<Object>(row->levelMarker->transform()->parent()->gameObject()));
    }
  }
  // 2.
  Prepare();
  // 3. After every hint of the decision.
  const platform::engine::WaitUntil hintsDone([screen, alive] {
    // The alive test comes first so that the rest never reads a screen that is gone; it also ends
    // the wait in that case. A screen without a hint queue counts as done.
    return !alive() || !screen->hintQueue ||
           (!screen->hintQueue->IsShown() && !screen->hintQueue->HasItems() &&
            !screen->hintQueue->HasTarget());
  });
  co_await hintsDone;
  if (!alive()) co_return;
  // 4. The panels rest.
  for (auto& [kind, panel] : screen->panels) {
    if (!panel) continue;
    panel->ClearHighlight();
    panel->UpdateForParticipant(false);
  }
  // 5. The screen dims and the finger shows the hub.
  if (fadePanel) fadePanel->Show();
  if (finger && fingerTarget) {
    finger->gameObject()->SetActive(true);
    const platform::engine::Vector2 at = fingerTarget->anchoredPosition();
    finger->MoveTo(nullptr, at.x, at.y, 0.0f, kFingerSpeed);
  }
  // Loading goes on during this delay. With the default 2 seconds, results that arrive 1.5 seconds
  // into it cost no extra time, while results that need 5 seconds keep the finger up for about 3
  // more.
  co_await platform::engine::WaitForSeconds{entryDelay};
  if (!alive()) co_return;
  // 6. The show and the record, however long they take; without a record there is no show.
  const platform::engine::WaitUntil ready([this, alive] {
    if (!alive()) return true;
    // The finished request is dropped even when it yields no prefab. A failed load then reads as
    // "no prefab, no request" and ends the wait instead of holding the screen dimmed.
    if (!overlayPrefab && overlayRequest && overlayRequest->isDone()) {
      overlayPrefab = overlayRequest->asset().As<Prefab>();
      overlayRequest.reset();
    }
    return (overlayPrefab || !overlayRequest) && (slotRecord || !recordRequested_);
  });
  co_await ready;
  if (!alive()) co_return;
  // The finger and the dimming go before the check for missing results, so the screen is usable
  // again even when no show follows.
  if (finger) finger->gameObject()->SetActive(false);
  if (fadePanel) fadePanel->Hide();
  if (!overlayPrefab || !slotRecord) co_return;
  // 7.
  ShowOverlay();
}

// Needs slotRecord and overlayPrefab to be set, as GuidedEntry has checked. Without level progress
// only overlay_ prevents a second show.
void CampaignScreenFlow::ShowOverlay() {
  std::optional<LevelProgress>& progress = GameSession::GetLevelProgress();
  // Shown once per campaign: the saved game remembers it.
  if (overlay_ || (progress && progress->FlagB)) return;
  const auto campaign = GameSession::Campaign();
  if (!campaign) return;
  const Ref<CampaignEndCeremony> ceremony =
      Object::Instantiate(overlayPrefab->As<CampaignEndCeremony>());
  if (!ceremony) return;
  // While quitting, the manager stays null: the show still opens, but its entries get no users or
  // places and nothing is saved.
  const auto manager =
      CampaignManager::IsQuitting() ? Ref<CampaignManager>() : CampaignManager::Instance();
  ceremony->results = FlowOverlayResults(*campaign, manager.get(), *slotRecord);
  if (const auto canvas = ceremony->gameObject()->GetComponent<platform::engine::Canvas>()) {
    canvas->worldCamera = platform::engine::Camera::main();
  }
  overlay_ = ceremony->gameObject();
  ceremony->gameObject()->SetActive(true);
  // Set ahead of SaveSlot, since a later visit relies on the saved game to know that the show has
  // been seen.
  if (progress) progress->FlagB = true;
  if (const auto& save = GameSession::RunningSaveGame(); save && manager) {
    SaveManager::SaveSlot(*save, manager->CurrentSlot(), true).Done();
  }
}

void CampaignScreenFlow::StoreSlotRecord(const OnlineCampaignRecord& record) {
  if (CampaignManager::IsQuitting()) return;
  const auto manager = CampaignManager::Instance();
  if (!manager) return;
  SaveProfile& profile = SaveProfile::Current();
  const int32_t slot = manager->CurrentSlot();
  profile.CollectionStates.erase(slot);
  std::vector<ValuePair> places;
  for (const OnlineCampaignParticipant& p : record.participants) {
    // Every participant is kept in the record's order, including those whose place is still 0,
    // which the closing show's entries would skip.
    places.push_back({p.rankKey, p.progress[3]});
  }
  profile.CollectionStates[slot] = std::move(places);
  SaveManager::SaveProfileRecord(profile);
}

void CampaignScreenFlow::ShowAccountPanel(int32_t userId, const std::string& name) {
  // An existing panel is reused. With neither a panel nor a prefab the call does nothing, and
  // without a CampaignUI in the scene the panel is created with no parent.
  if (!accountPanel) {
    if (!accountPanelPrefab) return;
    const Ref<CampaignUI> host = Object::FindObjectOfType<CampaignUI>();
    accountPanel = Object::Instantiate(accountPanelPrefab->As<AccountPanel>(),
                                       host ? host->transform() : nullptr);
    if (!accountPanel) return;
  }
  accountPanel->gameObject()->SetActive(true);
  accountPanel->ShowSection(userId, name, true, false);
}

}  // namespace frontend
