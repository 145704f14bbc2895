#pragma once

// One online campaign in a list of the player's online games (OnlineEntryList): its title and
// values, the countdown to its end, the player's stored result, one row per other participant
// with its state and rank, and a main button that plays the campaign or, in the list's removal
// mode, asks to leave it. Leaving posts the request, reloads the player's record and shows how
// many online games the player has in play; the entry goes at once.
//
//   entry->Setup(list, record, /*active=*/true);
//
// Names follow the online service's renames while the entry waits (until it starts or leaves a
// game). Continuations hold weak handles: an entry destroyed meanwhile is left alone. Main
// thread only.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/event.h"
#include "frontend/core/save_profile.h"
#include "frontend/menus/online_entry_list.h"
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

class OnlineEntryCountdown;

// A participant row of an online entry; every part may be missing.
struct OnlineEntryRow {
  platform::engine::Ref<platform::engine::GameObject> root;
  platform::engine::Ref<platform::engine::GameObject> states[5];
  platform::engine::Ref<platform::engine::GameObject> extra;
  platform::engine::Ref<platform::engine::Text> text;
  platform::engine::Ref<platform::engine::Text> secondText;
  platform::engine::Ref<platform::engine::Image> rankImage;
  platform::engine::Ref<platform::engine::Text> rankText;
};

// The rank a stored result gives a rank key: the second value of its first entry whose first
// value is the key. Nothing without one.
std::optional<int32_t> StoredRank(const std::vector<ValuePair>& stored, int32_t rankKey);

// An entry's participant row at `index`: one of `rows`, or the next one after the last, made by
// the list under `entry` (rows are made in order); null beyond, or when the list makes none.
OnlineEntryRow* OnlineEntryRowAt(std::vector<OnlineEntryRow>& rows,
                                 const platform::engine::Ref<OnlineEntryList>& list,
                                 const platform::engine::Ref<platform::engine::GameObject>& entry,
                                 std::size_t index);

class OnlineCampaignEntry final : public platform::engine::MonoBehaviour,
                                  public platform::engine::IPointerEnterHandler,
                                  public platform::engine::IPointerExitHandler {
 public:
  ENGINE_COMPONENT(OnlineCampaignEntry);

  // ---- Fixed texts ----
  static constexpr std::string_view kStoredTitleKey = "online.campaign.over";
  static constexpr std::string_view kPlainTitleKey = "online.campaign.plain";
  static constexpr std::string_view kActiveTitleKey = "online.campaign.active";
  static constexpr std::string_view kWaitingTitleKey = "online.campaign.waiting";
  static constexpr std::string_view kTitleParam = "count";
  static constexpr std::string_view kSecondKey = "online.campaign.second";
  static constexpr std::string_view kSecondParam = "value";
  static constexpr std::string_view kEmptySeatKey = "online.campaign.empty_seat";
  // A row's name is followed by nothing: its state marks say the rest.
  static constexpr std::string_view kRowSuffix = "";
  static constexpr std::string_view kResultPrefix = "online.campaign.result.";
  static constexpr std::string_view kRankPrefix = "online.rank.";
  static constexpr std::string_view kLeaveTitleKey = "online.campaign.leave.title";
  static constexpr std::string_view kLeaveMessageKey = "online.campaign.leave.message";
  static constexpr std::string_view kLeaveConfirmKey = "online.campaign.leave.confirm";
  static constexpr std::string_view kStatusTitleKey = "online.campaign.status.title";
  static constexpr std::string_view kStatusBelowKey = "online.campaign.status.below";
  static constexpr std::string_view kStatusReachedKey = "online.campaign.status.reached";
  // The leave reply's member that reports success.
  static constexpr std::string_view kLeaveSuccess = "ok";

  // ---- Scene references ----
  std::map<std::string, platform::engine::Ref<platform::engine::Sprite>> spriteMap;
  platform::engine::Ref<platform::engine::Image> picture;
  platform::engine::Ref<platform::engine::Text> titleText;
  platform::engine::Ref<platform::engine::Text> valueText;
  platform::engine::Ref<platform::engine::Text> amountText;
  platform::engine::Ref<OnlineEntryCountdown> countdown;
  platform::engine::Ref<platform::engine::GameObject> activeObject;
  platform::engine::Ref<platform::engine::GameObject> inactiveObject;
  platform::engine::Ref<platform::engine::GameObject> badgeObject;
  platform::engine::Ref<platform::engine::GameObject> badgeHoverObject;
  std::vector<OnlineEntryRow> rows;
  std::vector<platform::engine::Ref<platform::engine::Sprite>> rankSprites;
  platform::engine::Ref<platform::engine::Image> playerRankImage;
  platform::engine::Ref<platform::engine::Image> background;
  platform::engine::Ref<platform::engine::Button> mainButton;
  int32_t rowLimit = 0;
  platform::engine::Color positiveColour{1, 1, 1, 1};
  platform::engine::Color otherColour{1, 1, 1, 1};

  // ---- State ----
  platform::engine::Ref<OnlineEntryList> list;
  OnlineCampaignRecord record;
  bool active = false;
  int32_t tierCount = 0;

  void Setup(const platform::engine::Ref<OnlineEntryList>& owner, OnlineCampaignRecord value,
             bool isActive);
  void SetImage(const std::string& key);
  void RefreshRows();
  void OnMainButton();
  // The leave flow (the confirm dialog's action).
  void Leave();
  void OnBadgeEnter();
  void OnBadgeExit();
  // The status message after a leave, from the reloaded user record; nothing for a user value of
  // 0.
  static std::optional<std::string> StatusMessage(const nlohmann::json& user, int32_t secondValue,
                                                  int64_t nowTicks);
  // Whether the entry follows the service's renames.
  bool FollowsRenames() const { return nameUpdates_.IsActive(); }

  void OnPointerEnter(platform::engine::PointerEventData& e) override;
  void OnPointerExit(platform::engine::PointerEventData& e) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void OnUserRenamed(const std::string& oldName, const std::string& newName);
  const std::vector<ValuePair>* StoredResult() const;
  // A part, made by the list when missing (see OnlineEntryList).
  template <class T>
  platform::engine::Ref<T> Part(platform::engine::Ref<T>& slot, OnlineEntryPart part,
                                std::size_t index = 0);
  void ShowPart(platform::engine::Ref<platform::engine::GameObject>& slot, OnlineEntryPart part,
                bool on);

  base::Subscription nameUpdates_;
  bool badgeWasShown_ = false;
};

}  // namespace frontend
