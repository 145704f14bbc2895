#pragma once

// The signed-in online user's account panel: the user's name, one visible section at a time (the
// account lists, the friends list, a user page and two further sections), three notification
// flags whose union drives the badge, the user's weekly limits, starting online games from
// server records, and the logout. Other screens open it at a user's page:
//
//   accountPanel->ShowSection(userId, name, /*closeOthers=*/true, /*refresh=*/false);
//
// or at a level's online results (the level section, a LeaderboardPanel):
//
//   accountPanel->ShowLevelSection(levelId, definition, heading, /*summaryOnly=*/false);
//
// Sections are child objects the panel switches on and off; what each shows is its own component
// (an AccountSection hook set) so that the panel does not depend on the section panels.
// Show and Hide follow the panel's visibility (OnEnable / OnDisable); the name handler on the
// online service's UserUpdated, and the one on its sign-ins (another user signed in while the
// panel shows: their name, and the lists opened afresh for them), live only while the panel
// shows. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/event.h"
#include "frontend/app/profile_picture_view.h"
#include "frontend/util/promise.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/ui/text.h"
#include "simulation/model/level_definition.h"

namespace frontend {

class LeaderboardPanel;

// What the panel asks of a section's content; every hook may be empty.
class AccountSection final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(AccountSection);

  // Reloads the section's content.
  std::function<Promise<>()> Refresh;
  // Back to its first state (the list section's and the third section's reset, each time
  // they open).
  std::function<void()> Reset;
  // The number of entries the section shows (the main section's marker).
  std::function<int32_t()> EntryCount;
  // Set on the first visit of the account panel (the fourth section's first-visit flag).
  bool FirstVisitShown = false;

  Promise<> RefreshOrResolved() const { return Refresh ? Refresh() : Promise<>::Resolved(); }
};

// Reloads a section's content each time the section is shown.
class RefreshOnEnable final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(RefreshOnEnable);
  platform::engine::Ref<AccountSection> Section;

 protected:
  void OnEnable() override {
    if (Section) Section->RefreshOrResolved().ThenOrReport();
  }
};

// A user's page: the name and the look of one online user.
class AccountUserPage final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(AccountUserPage);

  platform::engine::Ref<platform::engine::Text> NameLabel;
  platform::engine::Ref<ProfilePictureView> PictureView;
  // Called by Load with the page's user (the profile editor, the friend actions).
  std::function<void(int32_t userId, const std::string& name)> Loaded;
  std::function<Promise<>(int32_t userId)> Refreshed;

  int32_t UserId = 0;
  std::string UserName;

  void SetUser(int32_t id, std::string name);
  void Load();
  Promise<> Refresh();
};

class AccountPanel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(AccountPanel);

  // ---- Fixed values ----
  static constexpr std::string_view kLimitTitleKey = "account.limit.title";
  // Placeholders {count} and {max}.
  static constexpr std::string_view kLimitUsedKey = "account.limit.used";
  // Placeholders {count}, {limit} and {days}.
  static constexpr std::string_view kLimitReachedKey = "account.limit.reached";
  static constexpr std::string_view kListEvent = "account.open_list";
  static constexpr std::string_view kSectionThreeEvent = "account.open_section_three";
  static constexpr std::string_view kSectionFourEvent = "account.open_section_four";
  static constexpr std::string_view kOwnPageEvent = "account.open_own_page";
  static constexpr std::string_view kListShownEvent = "account.list_shown";
  // The launch request that opens a user page: its mode and its return selector; its value is
  // the user's id.
  static constexpr int32_t kUserPageRequestMode = 2;
  static constexpr int32_t kUserPageRequestTarget = 2;

  // ---- Scene references ----
  platform::engine::Ref<platform::engine::Text> NameLabel;
  platform::engine::Ref<platform::engine::MonoBehaviour> InputBehaviour;
  platform::engine::Ref<AccountSection> MainSection;
  platform::engine::Ref<AccountSection> ListSection;
  platform::engine::Ref<AccountUserPage> UserPage;
  platform::engine::Ref<AccountSection> SectionThree;
  platform::engine::Ref<AccountSection> SectionFour;
  // A level's online results, shown by ShowLevelSection.
  platform::engine::Ref<LeaderboardPanel> LevelSection;
  platform::engine::Ref<platform::engine::GameObject> LoadingIndicator;
  platform::engine::Ref<platform::engine::GameObject> EntryContainer;
  platform::engine::Ref<platform::engine::GameObject> ShowOnOpen;
  platform::engine::Ref<platform::engine::GameObject> HideOnOpen;
  platform::engine::Ref<platform::engine::GameObject> PageToggle;
  platform::engine::Ref<ProfilePictureView> CachedUserView;
  std::vector<platform::engine::Ref<platform::engine::GameObject>> OpenObjects;
  std::vector<platform::engine::Ref<platform::engine::GameObject>> FirstVisitObjects;
  platform::engine::Ref<platform::engine::GameObject> CountMarker;
  platform::engine::Ref<platform::engine::GameObject> ListMarker;

  // ---- Notification flags ----
  bool FlagA = false;
  bool FlagB = false;
  bool FlagC = false;
  bool HasNotification() const { return FlagA || FlagB || FlagC; }

  // ---- Visibility ----
  void Show();
  void Hide();

  // ---- Sections ----
  void ShowSection(int32_t userId, const std::string& name, bool closeOthers, bool refresh);
  // The level section: the heading, the summary and the results of a level; the summary page
  // alone when summaryOnly.
  void ShowLevelSection(int32_t levelId,
                        std::shared_ptr<const simulation::LevelDefinition> definition,
                        const std::string& heading, bool summaryOnly);
  void ResetEntries();
  void OpenMain();
  void OpenList();
  void OpenOwnPage();
  void OpenSectionThree();
  void OpenSectionFour();
  // Called by the account lists when they have been ordered (the main view, not the older one).
  void OnListShown();

  void Logout();

  // ---- Status and markers ----
  Promise<> RefreshStatus();
  Promise<> RefreshMainMarker();
  // The friends list's continuation: FlagC and ListMarker follow whether it holds anyone.
  void ApplyStatusList(const std::vector<nlohmann::json>& list);

  // ---- Limits ----
  // The limit message of a limit reply at a time (ticks), or nothing when it has no notice.
  static std::optional<std::string> LimitMessage(const nlohmann::json& reply, int64_t nowTicks);
  // Whole days from now to the end, halves to even.
  static int64_t DaysLeft(int64_t endTicks, int64_t nowTicks);

  // ---- Start-game requests ----
  void StartOnlineGame();
  void StartOnlineGameB();
  // The start-game record's entry names by entry id (ids of -1 are left out; the arrays pair up
  // to the shorter one).
  static std::map<int32_t, std::string> EntryNames(const nlohmann::json& record);

 protected:
  void OnEnable() override { Show(); }
  void OnDisable() override { Hide(); }
  void OnDestroy() override { Hide(); }

 private:
  void RunWithIndicator(Promise<> chain);
  void ShowLimitMessage(const nlohmann::json& reply);
  void OnSignedIn();
  static void LogEvent(std::string_view name);
  static void SetActive(const platform::engine::Ref<platform::engine::GameObject>& object,
                        bool active);

  base::Subscription nameChanged_;
  base::Subscription signedIn_;
  int32_t shownUserId_ = 0;
};

}  // namespace frontend
