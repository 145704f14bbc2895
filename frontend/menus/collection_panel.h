#pragma once

// CollectionPanel (EventResultView is the same panel): the panel that lists the results of one
// challenge or timed online event, one view per result entry. Its set-up keeps, the first time a
// challenge's results are shown, the ranking they had then (per entry: its id and its place by
// score, highest first, equal scores in list order) in the save profile, so that every later
// showing is revealed against the first one. It is opened from the account lists (an event's
// list entry), and closing it shows and reloads those lists.
//
//   panel->Setup(results, challengeId, challengeText, accountLists);   // then the reveal
//   panel->ShowFinal();                                                 // no reveal: the row
//
// The reveal lays the row out, then drops the views in from above one after the other (lowest
// score first, the best last), stamps the views that want it (the player's own) and opens the
// best one with its two wings; the skip object hides when it ends. A view's click fetches that
// result's game (the event id, the entry's index and the challenge text as the base) and
// watches it as a replay; the menu then comes back to this event's results. Times are seconds of
// scaled time. Main thread only.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "frontend/core/save_profile.h"
#include "platform/engine/core/animation_curve.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/text.h"
#include "simulation/core/lcg_random.h"

namespace frontend {

class AccountListsPanel;
class ToggleGroupState;

// entryId is also the entry's index in the replay request; score orders the entries.
struct ChallengeResultEntry {
  int32_t entryId = 0;
  int32_t score = 0;
  int32_t userId = -1;
  std::string text = {};
  std::string secondText = {};
};

struct ChallengeResults {
  std::vector<ChallengeResultEntry> entries;
  // An event result reply: "items", each {"userId", "index", "text", "key", "message"}. Members
  // that are missing or of another type keep their defaults; numbers outside 32 bits are
  // refused with std::invalid_argument.
  static ChallengeResults FromJson(const nlohmann::json& reply);
};

class CollectionPanel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(CollectionPanel);

  // The views' objects (one per entry; empty slots until the items are built).
  std::vector<platform::engine::Ref<platform::engine::GameObject>> rows;
  // The views, in entry order.
  std::vector<platform::engine::Ref<ToggleGroupState>> views;
  std::optional<simulation::LcgRandom> random;
  // The lists shown and reloaded again on Close.
  platform::engine::Ref<AccountListsPanel> returnPanel;
  ChallengeResults results;
  int32_t challengeId = 0;
  std::string challengeText;

  // ---- Layout ----
  // The view's prefab (a ToggleGroupState on its root; a plain view when empty) and its parent.
  std::string viewPrefab;
  platform::engine::Ref<platform::engine::GameObject> viewParent;
  // Lays the row out; on while the views stand still.
  platform::engine::Ref<platform::engine::Behaviour> layoutGroup;
  platform::engine::Ref<platform::engine::GameObject> skipObject;
  platform::engine::Ref<platform::engine::GameObject> busyObject;
  platform::engine::Ref<platform::engine::Text> messageText;

  // ---- Drop-in ----
  platform::engine::AnimationCurve dropCurve =
      platform::engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  float dropDuration = 0.4f;
  // The fraction of the drop after which the particles play.
  float particleThreshold = 0.8f;
  float soundDelay = 0.0f;
  float restY = 0.0f;
  float dropOffset = 600.0f;
  float startDelay = 0.3f;
  float dropInterval = 0.25f;
  float stampPause = 0.3f;
  float stampInterval = 0.2f;
  float endPause = 0.5f;

  // ---- Stamp ----
  platform::engine::AnimationCurve stampScaleCurve =
      platform::engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  float stampStartScale = 3.0f;
  float stampScaleJitter = 0.1f;
  float stampDuration = 0.3f;
  platform::engine::AnimationCurve stampAlphaCurve =
      platform::engine::AnimationCurve::Linear(0, 0, 1, 1);
  float stampAngleJitter = 12.0f;
  std::vector<float> stampAngleMin{-20.0f};
  std::vector<float> stampAngleMax{20.0f};
  std::vector<platform::engine::Ref<platform::engine::Sprite>> stampSprites;

  // ---- Opening of the best view ----
  platform::engine::AnimationCurve wingCurve =
      platform::engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  float wingDuration = 0.4f;
  float wingDelay = 0.2f;
  platform::engine::AnimationCurve scaleCurve =
      platform::engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  float scaleDuration = 0.3f;
  float scaleDelay = 0.0f;
  float wingAngle = 60.0f;
  float slideDelay = 0.3f;
  float slideDuration = 0.3f;

  void Setup(ChallengeResults challengeResults, int32_t id, std::string text,
             platform::engine::Ref<AccountListsPanel> returnTo);
  void Close();
  // Each entry's id and its place by score (highest first; ties keep their order), in list order.
  static std::vector<ValuePair> RankingOf(const std::vector<ChallengeResultEntry>& entries);
  // How many times the reveal started.
  int32_t RevealCount() const { return revealCount_; }
  // Whether a reveal is running.
  bool IsRevealing() const { return revealing_; }

  // Makes and fills one view per entry; the best entry's view is activated.
  void BuildItems();
  // Ends a running reveal and shows the laid-out row at once.
  void ShowFinal();
  // The best entry: the first of the highest score; -1 without entries.
  int32_t BestIndex() const;
  // Entry indices from the lowest score to the highest (equal scores in list order).
  std::vector<std::size_t> AscendingOrder() const;
  // The view's click: fetches the entry's game and watches it.
  void OnItemClicked(int32_t entryIndex);

  platform::engine::IEnumerator Reveal();
  platform::engine::IEnumerator DropIn(platform::engine::Ref<ToggleGroupState> view);
  platform::engine::IEnumerator Stamp(platform::engine::Ref<ToggleGroupState> view);
  platform::engine::IEnumerator Open(platform::engine::Ref<ToggleGroupState> view);

 protected:
  void Start() override;

 private:
  platform::engine::Ref<ToggleGroupState> MakeView();
  void DestroyViews();

  int32_t revealCount_ = 0;
  bool revealing_ = false;
};

// The same panel under the name its opener, an event's list entry, knows it by.
using EventResultView = CollectionPanel;

}  // namespace frontend
