#pragma once

// One timed online event in a list of the player's online games (OnlineEntryList): its picture,
// colour, countdown and status, the player's stored result, one row per other participant, and
// a main button that plays the event (its save slot) or, once it is finished, opens its results
// (CollectionPanel, the event result view). Coming back from a result's replay, the entry of
// that event opens its results again with their reveal, once.
//
//   entry->Setup(list, record);
//
// Continuations hold weak handles: an entry destroyed meanwhile is left alone. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/app/online_level_records.h"
#include "frontend/menus/online_campaign_entry.h"
#include "frontend/menus/online_entry_records.h"
#include "frontend/util/promise.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/event_interfaces.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class CollectionPanel;
class OnlineEntryCountdown;

class OnlineEventEntry final : public platform::engine::MonoBehaviour,
                               public platform::engine::IPointerEnterHandler,
                               public platform::engine::IPointerExitHandler {
 public:
  ENGINE_COMPONENT(OnlineEventEntry);

  static constexpr std::string_view kFinishedKey = "online.event.finished";
  static constexpr std::string_view kClosedKey = "online.event.closed";
  static constexpr std::string_view kOpenKey = "online.event.open";
  static constexpr std::string_view kWaitingKey = "online.event.waiting";
  static constexpr std::string_view kSeparator = " · ";
  static constexpr std::string_view kRankPrefix = OnlineCampaignEntry::kRankPrefix;
  static constexpr int32_t kNoWaitingKind = 3;

  // ---- Scene references ----
  std::map<std::string, platform::engine::Ref<platform::engine::Sprite>> spriteMap;
  platform::engine::Ref<platform::engine::Image> picture;
  platform::engine::Ref<platform::engine::Image> background;
  platform::engine::Ref<OnlineEntryCountdown> countdown;
  platform::engine::Ref<platform::engine::GameObject> finishedObject;
  platform::engine::Ref<platform::engine::GameObject> resultObject;
  platform::engine::Ref<platform::engine::Text> statusText;
  platform::engine::Ref<platform::engine::Image> playerRankImage;
  platform::engine::Ref<platform::engine::Text> playerScoreText;
  platform::engine::Ref<platform::engine::GameObject> badgeObject;
  platform::engine::Ref<platform::engine::GameObject> badgeHoverObject;
  // Per row: three state objects (states[0..2]), the extra object, two texts and a rank image.
  std::vector<OnlineEntryRow> rows;
  // Counted from 0.
  std::vector<platform::engine::Ref<platform::engine::Sprite>> rankSprites;
  platform::engine::Ref<platform::engine::Button> mainButton;

  // ---- State ----
  platform::engine::Ref<OnlineEntryList> list;
  OnlineEventRecord record;

  void Setup(const platform::engine::Ref<OnlineEntryList>& owner, OnlineEventRecord value);
  void RefreshRows();
  // Whether the event's end has passed or, before that, it is finished.
  bool IsOver() const;
  void OnMainButton();
  // Fetches the event's results and opens them over the list, revealed or at once.
  Promise<> OpenResultView(bool reveal);
  // The event's level data (its online level: set-up, configuration, result path), behind the
  // busy overlay, which goes when the request settles. The entry keeps the level (LevelData,
  // until its next Setup) and resolves with it; a reply that is no level, or a failed request,
  // rejects and keeps nothing (a network failure shows the shared connection popup).
  Promise<OnlineLevelMenuEntry> RequestLevelData();
  const std::optional<OnlineLevelMenuEntry>& LevelData() const { return levelData_; }
  void OnBadgeEnter();
  void OnBadgeExit();
  // The result view opened last (while it lives).
  platform::engine::Ref<CollectionPanel> ResultView() const { return resultView_; }

  void OnPointerEnter(platform::engine::PointerEventData& e) override;
  void OnPointerExit(platform::engine::PointerEventData& e) override;

 protected:
  void Start() override;

 private:
  const std::vector<ValuePair>* StoredResult() const;
  int64_t NowTicks() const;
  // A part, made by the list when missing (see OnlineEntryList).
  template <class T>
  platform::engine::Ref<T> Part(platform::engine::Ref<T>& slot, OnlineEntryPart part,
                                std::size_t index = 0);
  void ShowPart(platform::engine::Ref<platform::engine::GameObject>& slot, OnlineEntryPart part,
                bool on);

  platform::engine::Ref<CollectionPanel> resultView_;
  std::optional<OnlineLevelMenuEntry> levelData_;
  bool badgeWasShown_ = false;
};

}  // namespace frontend
