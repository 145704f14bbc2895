#pragma once

// The friends screen: the player's friends (first list), the friend requests the player has
// received (second list) and sent (third list), a search of users by name after a short pause
// in typing, sending a request by name, the row actions (accept, decline, cancel, remove after a
// confirmation, open the profile) and a picker mode in which a caller chooses one friend.
//
//   users->Open(false, nullptr, {});                         // the friends screen
//   users->Open(true, [](int32_t id) { ... }, {1, 7});        // choose a friend, not 1 or 7
//
// Every change goes through the online service; rows are recreated from each reply, never
// updated. A row's actions hold the row weakly: a row destroyed meanwhile does nothing. Names
// shown in a rich-text template are escaped. Main thread only.

#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/app/profile_picture_view.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"

namespace frontend {

class AccountPanel;
class ToggleOption;

// One row of the friends screen.
class FriendRow final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(FriendRow);

  platform::engine::Ref<platform::engine::Button> FirstButton;
  platform::engine::Ref<platform::engine::Button> SecondButton;
  platform::engine::Ref<platform::engine::Button> ActionButton;
  platform::engine::Ref<platform::engine::Button> PickButton;
  platform::engine::Ref<platform::engine::Button> ProfileButton;
  platform::engine::Ref<platform::engine::Text> NameText;
  platform::engine::Ref<ProfilePictureView> DataView;
  platform::engine::Ref<platform::engine::GameObject> StateMarker;

  int32_t UserId = 0;
  std::string UserName;

  void SetUser(int32_t id);
};

struct OnlineUser {
  int32_t id = 0;
  std::string name;
  static std::vector<OnlineUser> FromJson(const std::vector<nlohmann::json>& list);
};

class OnlineUsersPanel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(OnlineUsersPanel);

  static constexpr std::string_view kHidePreference = "Friends.HideRequests";
  static constexpr std::string_view kFoundKey = "friends.search.found";        // {count}
  static constexpr std::string_view kFoundLimitKey = "friends.search.limit";   // {count} {limit}
  static constexpr std::string_view kFilterCountKey = "friends.filter.count";  // {count}
  static constexpr std::string_view kRemoveTitleKey = "friends.remove.title";  // {name}
  static constexpr std::string_view kRemoveTextKey = "friends.remove.text";
  static constexpr std::string_view kRemoveConfirmKey = "friends.remove.confirm";
  static constexpr std::string_view kCancelKey = "common.cancel";
  static constexpr std::string_view kNotFoundKey = "friends.send.not_found";
  // The service's error key of a request to a name that has no user.
  static constexpr std::string_view kNotFoundError = "error.user_not_found";
  static constexpr std::string_view kRemoveEvent = "friends.remove";
  static constexpr std::string_view kSendEvent = "friends.send";
  static constexpr float kErrorSeconds = 5.0f;
  static constexpr float kNoSearch = std::numeric_limits<float>::max();

  struct Section {
    platform::engine::Ref<platform::engine::GameObject> container;
    platform::engine::Ref<platform::engine::GameObject> listParent;
    platform::engine::Ref<platform::engine::Text> header;
  };

  // ---- Scene references ----
  std::function<void(int32_t)> ProfileCallback;
  // Second list (requests received), third list (requests sent), first list (friends).
  Section Section1;
  Section Section2;
  Section Section3;
  platform::engine::Ref<platform::engine::Text> ResultHeader;
  platform::engine::Ref<platform::engine::GameObject> ResultList;
  platform::engine::Ref<platform::engine::InputField> Input;
  platform::engine::Ref<platform::engine::GameObject> EmptyObject;
  platform::engine::Ref<platform::engine::Text> ErrorText;
  platform::engine::Ref<platform::engine::Toggle> HideToggle;
  platform::engine::Ref<platform::engine::GameObject> SendingObject;
  std::vector<platform::engine::Ref<platform::engine::GameObject>> NormalModeObjects;
  std::vector<platform::engine::Ref<platform::engine::GameObject>> PickerModeObjects;
  platform::engine::Ref<AccountPanel> Account;
  float SearchDelay = 0.6f;
  platform::engine::Ref<ToggleOption> FilterToggles[3];
  // Makes a row under a list parent; by default a name and its buttons.
  std::function<platform::engine::Ref<FriendRow>(
      const platform::engine::Ref<platform::engine::GameObject>& parent)>
      MakeRow;

  // ---- State ----
  bool PickerMode = false;
  std::function<void(int32_t)> PickerCallback;
  // What the picker's own secondary control runs (a seat of the campaign set-up sets it).
  std::function<void()> SecondaryAction;
  std::vector<OnlineUser> FirstList;
  std::vector<OnlineUser> SecondList;
  std::vector<OnlineUser> ThirdList;
  std::vector<int32_t> ExcludedIds;
  float SearchStart = kNoSearch;

  void Open(bool picker, std::function<void(int32_t)> callback, std::vector<int32_t> excluded);
  void Open(std::function<void(int32_t)> callback, std::vector<int32_t> excluded) {
    Open(true, std::move(callback), std::move(excluded));
  }
  void Refresh();
  // The secondary control's click: the caller's secondary action, when one is set.
  void RunSecondaryAction() {
    if (SecondaryAction) SecondaryAction();
  }
  void OnInputChanged();
  void SearchNow();
  void SendRequest(const std::string& text);
  void ToggleHide();
  void OnHideChanged();
  void OnFilterChanged();
  bool IsSection1Visible() const;

  // The replies.
  void OnFirstList(const std::vector<OnlineUser>& users);
  void OnSecondList(const std::vector<OnlineUser>& users);
  void OnThirdList(const std::vector<OnlineUser>& users);
  void OnSearchResult(const nlohmann::json& reply);

  // A name holds the text, in any letter case (ASCII letters folded).
  static bool NameContains(std::string_view name, std::string_view text);
  // '<' and '>' of a user's name become look-alikes, so a name cannot open a tag.
  static std::string EscapeName(std::string_view name);

 protected:
  void Awake() override;
  void Update() override;

 private:
  bool NoFilterOn() const;
  bool FilterOn(int index) const;
  void ShowEverything();
  void Search();
  void ApplySection3Filters();
  static void ClearChildren(const platform::engine::Ref<platform::engine::GameObject>& parent);
  static int32_t ChildCount(const platform::engine::Ref<platform::engine::GameObject>& parent);
  platform::engine::Ref<FriendRow> NewRow(
      const platform::engine::Ref<platform::engine::GameObject>& parent, const OnlineUser& user);
  void RemoveFriend(const platform::engine::Ref<FriendRow>& row);
};

}  // namespace frontend
