#pragma once

// LevelExitDialog: closes a campaign level. It tells the player in one message what the campaign
// screen will offer next (the next level, the round's results), and its confirm saves the
// campaign and returns to the campaign screen (a managed campaign game: to the menu's online
// page). Where the screen would offer nothing, the level is left at
// once, without the dialog; in round 1 the dialog always shows its first-round text.
//
//   exit->Show();                    // the level's leave button
//   LevelExitDialog::SaveAndLeave(); // straight out
//
// Main thread only.

#include <string>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class LevelExitDialog final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LevelExitDialog);

  // The campaign manager's selected value under which nothing is posted.
  static constexpr int32_t kQuietSelectedValue = 3;
  static constexpr const char* kFirstRoundKey = "campaign.exit.first_round";
  static constexpr const char* kBaseKey = "campaign.exit.base";
  static constexpr const char* kPlayNextKey = "campaign.exit.play_next";
  static constexpr const char* kResultsKey = "campaign.exit.results";
  static constexpr const char* kLeaveTitleKey = "campaign.exit.leave.title";
  static constexpr const char* kLeaveMessageKey = "campaign.exit.leave.message";
  static constexpr const char* kLeaveButtonKey = "campaign.exit.leave.button";
  static constexpr const char* kSeparator = "\n";

  // The dialog view: its object, its text and its one button.
  platform::engine::Ref<platform::engine::GameObject> dialogView;
  platform::engine::Ref<platform::engine::Text> dialogText;
  platform::engine::Ref<platform::engine::Button> dialogButton;

  void Show();
  // The message Show would give; empty when the level is left without the dialog.
  static std::string Message(bool& postResult);
  static void SaveAndLeave();
  // The leave-the-campaign popup of an online campaign.
  void ShowLeavePopup();
  void Close();
  static void StopTime();
  static void StartTime();
  // Tells the online service that the player leaves the campaign's slot; a failure is logged.
  // A local campaign holds no slot, and nothing is posted.
  static void PostSlot();
};

}  // namespace frontend
