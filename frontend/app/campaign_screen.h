#pragma once

// CampaignScreen: what the campaign manager asks of the campaign screen, which lives in a higher
// layer. The screen registers itself when it wakes and clears the registration when it is
// destroyed; while none is registered the manager does without (no hints, no row updates).
//
//   CampaignScreen::Register(this);                  // the screen's Awake
//   CampaignScreen::Clear(this);                     // its OnDestroy
//   if (CampaignScreen* screen = CampaignScreen::Current()) screen->ShowHint(4, text, {});
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <string>

namespace simulation {
class Participant;
}

namespace frontend {

struct OnlineCampaignMember;

class CampaignScreen {
 public:
  // Panel ids the manager's hints anchor at: the campaign hub, and the panel of the score
  // announcements.
  static constexpr int32_t kHubPanel = 4;
  static constexpr int32_t kAnnouncementPanel = 6;

  virtual ~CampaignScreen() = default;

  // Lets the participant's row (when it has one) fill itself from its online member.
  virtual void FillRow(const simulation::Participant& participant,
                       const OnlineCampaignMember& member) = 0;
  // Refreshes the campaign list of the participant's row, when it has one.
  virtual void RefreshRowList(const simulation::Participant& participant) = 0;
  // Queues a pointer hint at a panel; the action (may be empty) runs when the player follows it.
  // False when the queue refused it (an equal text is queued already).
  virtual bool ShowHint(int32_t panelId, const std::string& text, std::function<void()> action) = 0;
  // The round the screen shows (-1 until one is shown).
  virtual int32_t CurrentRound() const = 0;
  virtual void SetCurrentRound(int32_t round) = 0;
  // Enters a round.
  virtual void RefreshPanels(int32_t round, bool skipHints) = 0;
  // Enters a round the members' progress has reached (as RefreshPanels): a screen with something
  // to show of the round just over first (an online auction round's review) shows it, and enters
  // the round when it closes.
  virtual void EnterReachedRound(int32_t round, bool skipHints) { RefreshPanels(round, skipHints); }
  // Applies the session's pending participant changes to the rows.
  virtual void ApplyPendingChanges() = 0;
  // Stores the round and runs the stage board's round animation.
  virtual void ShowRound(int32_t round, bool a, bool b, bool c) = 0;
  // The screen's result events: the player won (FlagOn) or another won (FlagOff).
  virtual void FlagOn() = 0;
  virtual void FlagOff() = 0;
  // Opens the campaign result on the hub panel.
  virtual void ShowResult() = 0;

  // The registered screen, or null.
  static CampaignScreen* Current();
  static void Register(CampaignScreen* screen);
  // Clears the registration when it is this screen's (a newer screen's stays).
  static void Clear(CampaignScreen* screen);
};

}  // namespace frontend
