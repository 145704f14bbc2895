#pragma once

// The online campaign set-up screen inside the account panel: the player and up to three invited
// users (ParticipantSlot rows; a pick goes into the first empty row), then either the standard
// settings (kind, fill level, start money, time limit, fill empty seats) or a seed code of
// kCodeLength digits whose last digit picks one of five presets and whose three digits before it
// set the preset's parameter sliders. Create posts the matching record to the online service
// (CreateCampaign: PostToPathW, CreateSeedCampaign: PostToPathW2); on success the account panel
// shows its main section again.
//
//   setup->Init();                      // the player in row 0, a fresh code for preset 0
//   setup->Rows[1]->SetUser(7, "Bea");  // an invited user
//   setup->Create();
//
// Codes are digits only and exactly kCodeLength long; a digit that is not one reads as -1 and
// indexes nothing. Codes are drawn from a generator of the screen's own (never the engine's
// shared random). Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/app/profile_picture_view.h"
#include "frontend/menus/artifact_mapping.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/dropdown.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"

namespace frontend {

class AccountPanel;
class OnlineCampaignSetup;
class OnlineUsersPanel;
class ToggleOption;

// The standard creation record (CreateCampaign).
struct OnlineCampaignSettings {
  std::vector<int32_t> participantIds;
  std::string kindKey;
  int32_t fillLevel = -1;
  int32_t startMoney = 0;
  int32_t timeLimit = -1;
  bool fillEmptySeats = true;
  nlohmann::json ToJson() const;
};

// The seed-mode creation record (CreateSeedCampaign).
struct OnlineSeedCampaignSettings {
  std::vector<int32_t> participantIds;
  int64_t seed = 0;
  std::string presetKey;
  int32_t a = 0;
  int32_t b = 0;
  int32_t c = 0;
  int32_t d = 0;
  nlohmann::json ToJson() const;
};

// One seat of the set-up: the chosen user or an empty seat that opens the friend picker. Its id
// is reserved in the set-up at once, also while its name is loading. Two looks: with a profile
// view (usesProfileView: the user's picture, an empty and a filled marker) or with sprites (the
// state image and the button's face and sprite set swap between empty, filled and locked; the
// set-up hides while the picker is open). A filled seat's click clears it, an empty one's opens
// the picker; from the picker the player can search a user by name instead (OpenSearch).
class ParticipantSlot final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ParticipantSlot);

  static constexpr std::string_view kNotFoundError = "error.user_not_found";
  static constexpr std::string_view kNotFoundKey = "setup.search.not_found";
  static constexpr int32_t kEmpty = -1;

  bool usesProfileView = true;
  platform::engine::Ref<platform::engine::Image> stateImage;
  platform::engine::Ref<platform::engine::Button> slotButton;
  platform::engine::Ref<platform::engine::Text> nameLabel;
  platform::engine::Ref<ProfilePictureView> profileView;
  platform::engine::Ref<platform::engine::Text> hintLabel;
  platform::engine::Ref<platform::engine::Sprite> filledSprite;
  platform::engine::Ref<platform::engine::Sprite> emptySprite;
  platform::engine::Ref<platform::engine::Sprite> lockedButtonSprite;
  platform::engine::SpriteState filledButtonStates;
  platform::engine::Ref<platform::engine::Sprite> filledButtonSprite;
  platform::engine::SpriteState emptyButtonStates;
  platform::engine::Ref<platform::engine::Sprite> emptyButtonSprite;
  platform::engine::Ref<platform::engine::GameObject> emptyMarker;
  platform::engine::Ref<platform::engine::GameObject> filledMarker;
  int32_t userId = kEmpty;
  std::string userName;
  platform::engine::Ref<OnlineCampaignSetup> setupPanel;
  platform::engine::Ref<platform::engine::GameObject> lockHidden;
  platform::engine::Ref<platform::engine::Text> fillLabel;
  std::vector<platform::engine::Ref<platform::engine::GameObject>> extraObjects;
  bool locked = false;

  // Fills the first empty slot of the set-up (refused for a chosen id or a fifth user); without
  // a name the name is asked of the online service.
  void SetUser(int32_t id, std::optional<std::string> name);
  void Lock();
  void Clear();
  void OpenPicker();
  void ChooseFromPicker(int32_t id);
  // The friend picker's secondary action: the set-up's search box instead of the picker.
  void OpenSearch();
  // Searches the text of the set-up's search input.
  void SearchFromInput();
  // The user of that name into the first empty seat (the reply's own name is shown); a name
  // with no user shows the not-found text, a network failure the connection-error popup.
  void Search(const std::string& text);
  // Search, and back from the picker to the set-up at once.
  void SearchAndReturn(const std::string& text);

 protected:
  void Start() override;

 private:
  void Fill(int32_t id, const std::string& name);
  // The sprite look of the button: its face, its sprite set and what its click does.
  void SetButtonLook(const platform::engine::Ref<platform::engine::Sprite>& face,
                     const platform::engine::SpriteState& states, bool filled);
  void ShowSetup(bool shown);
};

class OnlineCampaignSetup final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(OnlineCampaignSetup);

  static constexpr int32_t kCodeLength = 10;
  static constexpr std::size_t kMaxParticipants = 4;
  static constexpr std::size_t kPresetCount = 5;
  static constexpr std::string_view kKindKeys[3] = {"classic", "rush", "marathon"};
  static constexpr std::string_view kKindLabelPrefix = "setup.kind.";
  static constexpr std::string_view kFillLevelFormat = "setup.fill_level";  // {level}
  static constexpr std::string_view kFillOptionKeys[3] = {"setup.fill.low", "setup.fill.medium",
                                                          "setup.fill.high"};
  static constexpr std::string_view kFillLabelPrefix = "setup.fill_label.";
  static constexpr std::string_view kSliderFormat = "setup.slider";  // {value}
  static constexpr std::string_view kMinutesKey = "setup.time.minutes";
  static constexpr std::string_view kSecondsKey = "setup.time.seconds";
  static constexpr std::string_view kNoLimitKey = "setup.time.none";
  static constexpr std::string_view kTimeSeparator = " ";
  // What Create still waits for, a line each: a second participant, a complete code ({count}:
  // its length).
  static constexpr std::string_view kMissingFriendKey = "setup.missing.friend";
  static constexpr std::string_view kMissingCodeKey = "setup.missing.code";

  // ---- Scene references ----
  bool autoInitialise = false;
  platform::engine::Ref<platform::engine::GameObject> seedModeObjects;
  platform::engine::Ref<platform::engine::GameObject> standardModeObjects;
  platform::engine::Ref<platform::engine::GameObject> rowsParent;
  platform::engine::Ref<platform::engine::GameObject> pickHint;
  // Also where a seat's search writes that no user has the name.
  platform::engine::Ref<platform::engine::Text> messageText;
  std::function<platform::engine::Ref<ParticipantSlot>(
      const platform::engine::Ref<platform::engine::GameObject>& parent)>
      MakeRow;
  platform::engine::Ref<AccountPanel> accountPanel;
  platform::engine::Ref<OnlineUsersPanel> friendPicker;
  // A seat's search by name: the box, its input and its button (ParticipantSlot::OpenSearch).
  platform::engine::Ref<platform::engine::GameObject> searchBox;
  platform::engine::Ref<platform::engine::InputField> searchInput;
  platform::engine::Ref<platform::engine::Button> searchButton;
  platform::engine::Ref<platform::engine::Image> createImage;
  platform::engine::Ref<platform::engine::Button> createButton;
  platform::engine::Ref<platform::engine::Sprite> createSpriteOn;
  platform::engine::Ref<platform::engine::Sprite> createSpriteOff;
  // Says why Create cannot be pressed (kMissing*Key); hidden while it can.
  platform::engine::Ref<platform::engine::Text> missingText;
  platform::engine::Ref<platform::engine::GameObject> autoHidden;
  platform::engine::Ref<platform::engine::Text> kindLabel;
  platform::engine::Ref<platform::engine::Text> fillLevelLabel;
  platform::engine::Ref<platform::engine::Text> startMoneyLabel;
  platform::engine::Ref<platform::engine::Text> timeLabel;
  platform::engine::Ref<platform::engine::Slider> startMoneySlider;
  platform::engine::Ref<platform::engine::Slider> timeSlider;
  platform::engine::Ref<platform::engine::Dropdown> kindDropdown;
  platform::engine::Ref<platform::engine::Dropdown> fillLevelDropdown;
  platform::engine::Ref<platform::engine::Toggle> fillSeatsToggle;
  platform::engine::Ref<platform::engine::GameObject> busyOverlay;
  platform::engine::Ref<platform::engine::GameObject> incompleteMarker;
  std::array<ArtifactMapping, kPresetCount> presets{};
  platform::engine::Ref<platform::engine::Slider> sliders[4];
  platform::engine::Ref<platform::engine::Text> sliderLabels[4];
  platform::engine::Ref<platform::engine::GameObject> fixedPresetNote;
  platform::engine::Ref<platform::engine::InputField> codeField;
  std::vector<platform::engine::Ref<ToggleOption>> presetToggles;

  // ---- State ----
  std::vector<int32_t> participantIds;
  bool seedMode = true;
  // The index of the current preset; -1 before the first selection.
  int32_t currentPreset = -1;
  std::array<platform::engine::Ref<ParticipantSlot>, kMaxParticipants> rows{};
  OnlineCampaignSettings standardSettings;

  void Init();
  void AddParticipant(int32_t id);
  void RemoveParticipant(int32_t id);
  bool HasParticipant(int32_t id) const;
  void RefreshRows();
  void RefreshCreateButton();
  // What Create still waits for, in the order the missing line names it; empty once it can.
  enum class Missing { kFriend, kCode };
  std::vector<Missing> WhatIsMissing() const;
  bool CanCreate() const;

  void SetStartMoney(float x);
  void SetTimeLimitMinutes(float x);
  void SetTimeLimit(float x);
  void SetKind(int32_t index);
  void SetFillLevel(int32_t index);
  void SetFillSeats(bool on);
  static std::string KindKey(int32_t index);
  static int32_t FillLevelForIndex(int32_t index);

  void ShowSeedMode();
  void ShowStandardMode();
  void SelectPreset(int32_t index);
  void OnSliderChanged();
  void OnCodeEdited();

  // ---- Seed codes ----
  std::string Code() const;
  bool IsCodeComplete() const;
  // The digit at a position of a code; -1 for a position outside it or a character that is not
  // a digit.
  static int32_t DigitAt(std::string_view code, int32_t position);
  // Exactly kCodeLength decimal digits.
  static bool IsValidCode(std::string_view code);
  std::string GenerateCode(bool keepPreset);
  void NewCode(bool keepPreset);
  void ApplyCodeToSliders();
  void WriteSlidersToCode();
  void RefreshSliders();

  void Create();
  // The seed record of the current code and sliders; nothing for a code that is not digits.
  std::optional<OnlineSeedCampaignSettings> SeedSettings();

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void OnCreated();
  void OnCreateFailed();
  const ArtifactMapping* Preset() const;
  static int32_t RoundHalfEven(float x);
  std::mt19937 random_{std::random_device{}()};
};

}  // namespace frontend
