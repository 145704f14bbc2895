// CampaignManager: the refresh after a poll, the round's outcome and its messages, and the
// announcements of scores, member events and the campaign's end. Messages are pointer hints of
// the campaign screen (CampaignScreen::ShowHint); their texts are looked up by key.

#include <algorithm>
#include <utility>

#include "frontend/app/campaign_manager.h"
#include "frontend/app/campaign_screen.h"
#include "frontend/app/game_session.h"
#include "frontend/core/localization.h"
#include "platform/engine/core/debug.h"
#include "simulation/campaign/campaign.h"

namespace frontend {
namespace {

using platform::engine::Debug;
using platform::engine::Ref;

// Localisation keys and placeholders of the manager's messages (texts: data/localization).
namespace keys {
// The member's own name is appended to form the full key, so each computer name in use needs a
// text. The event prefix below is completed in the same way.
constexpr std::string_view kComputerNamePrefix = "campaign.computer.";
constexpr std::string_view kOwnScore = "campaign.online.score_own";
constexpr std::string_view kOtherScore = "campaign.online.score_other";
constexpr std::string_view kWon = "campaign.online.won";
constexpr std::string_view kSecondFinished = "campaign.online.second_finished";
// Filled with b.
constexpr std::string_view kMemberFinishedFormat = "campaign.online.member_finished_";
constexpr std::string_view kOtherWon = "campaign.online.other_won";
constexpr std::string_view kEarlyOwn = "campaign.online.early_own";
constexpr std::string_view kEarlyOther = "campaign.online.early_other";
// Filled with b.
constexpr std::string_view kPlayerOutFormat = "campaign.online.player_out_";
constexpr std::string_view kPlayerOutAfter = "campaign.online.player_out_after";
constexpr std::string_view kEventPrefix = "campaign.event.";
constexpr std::string_view kEventKind2 = "campaign.online.event_a";
constexpr std::string_view kEventKind1 = "campaign.online.event_b";
constexpr std::string_view kEventLastSeat = "campaign.online.event_last_seat";
constexpr std::string_view kEventSeparator = " ";
constexpr std::string_view kCampaignEnd = "campaign.online.end";
// Placeholder names. In the parameter lists they alternate with their values, name first.
constexpr const char* kName = "name";
constexpr const char* kValue = "value";
constexpr const char* kPartner = "partner";
constexpr const char* kText = "text";
}  // namespace keys

// Returns the first match in list order, or null. The pointer refers into the given list, so a
// result that has to outlive the list must be copied.
const OnlineCampaignMember* FindBy(const std::vector<OnlineCampaignMember>& members,
                                   const std::function<bool(const OnlineCampaignMember&)>& test) {
  for (const OnlineCampaignMember& m : members) {
    if (test(m)) return &m;
  }
  return nullptr;
}

// A copy of the member at a slot position; none without one.
std::optional<OnlineCampaignMember> MemberAtSlot(const std::vector<OnlineCampaignMember>& members,
                                                 int32_t slotPosition) {
  // The copy matters to the callers: the member is shown after a request has been answered, when
  // the state it came from may have been replaced.
  const int32_t i = MemberIndexAt(members, slotPosition);
  if (i < 0) return std::nullopt;
  return members[static_cast<std::size_t>(i)];
}

// Without a definition the count is 0, so every round then counts as past the end.
int32_t RoundCount() {
  const auto definition = GameSession::CampaignDefinition();
  return definition ? definition->RoundCount() : 0;
}

}  // namespace

// A computer member's name is a localised text looked up by its key, and no name is requested from
// the service for it.
std::string CampaignManager::DisplayName(const OnlineCampaignMember& member) {
  if (member.IsComputer()) {
    return Localization::Get(std::string(keys::kComputerNamePrefix) + member.Name);
  }
  // While the cache has no name yet (its fetch starts here) the member's own name stands in.
  const std::string cached = GetName(member.UserId);
  return cached.empty() ? member.Name : cached;
}

// Fetches the level entries, then announces events, evaluates the round, updates the other
// participants and moves the screen on. A campaign other than the running one is not kept alive
// here, so its owner must hold it until the promise has ended.
Promise<> CampaignManager::RefreshCampaign(simulation::Campaign& campaign) {
  simulation::Campaign* target = &campaign;
  // The running campaign is kept alive until the refresh ends (a scene change may drop it).
  std::shared_ptr<simulation::Campaign> keep = GameSession::Campaign();
  if (keep.get() != target) keep.reset();
  return SyncLevelEntries().Then([target, keep] {
    (void)keep;
    // The manager and the screen are looked up again once the entries have arrived, because either
    // may have gone while the request ran. A missing screen still lets the data be updated.
    const Ref<CampaignManager> manager = Instance();
    if (!manager) return;
    CampaignScreen* screen = CampaignScreen::Current();
    const std::vector<OnlineLevelMember> members = manager->LevelMembers();
    int32_t a = GetOnlineRound(members);
    manager->AnnounceMemberEvents();
    // The check of the state comes first because the call dereferences it. True means that an
    // outcome was taken up in this refresh, and the round to show is then the count of played
    // rounds instead of the level members' round.
    const bool decided = manager->campaignState_ &&
                         manager->EvaluateRound(screen, members, *manager->campaignState_);
    if (decided) a = manager->CountPlayedRounds();
    manager->UpdateOtherParticipants(*target);
    if (decided) manager->StartLevelStatePolling();
    std::optional<LevelProgress>& progress = GameSession::GetLevelProgress();
    // The screen only moves forward. With ShownRound at 2, a poll that finds round 2 changes
    // nothing, while one that finds round 3 goes on.
    if (!progress || a <= progress->ShownRound || screen == nullptr) return;
    screen->SetCurrentRound(a);
    if (!decided) {
      screen->EnterReachedRound(a, false);
      screen->ApplyPendingChanges();
    } else if (a > RoundCount()) {
      screen->ShowRound(a, true, false, true);
    } else {
      screen->RefreshPanels(a, false);
    }
  });
}

// Decides at most one outcome per call and returns true when it has started the request that leads
// to showing it. The score announcements come before that decision, so they can appear even when
// the result is false. The given screen serves those announcements only, as ShowOutcome looks up
// the screen current at its own time.
bool CampaignManager::EvaluateRound(CampaignScreen* screen,
                                    const std::vector<OnlineLevelMember>& levelMembers,
                                    const OnlineCampaignState& state) {
  const int32_t me = PlayerUserId();
  const auto meL = std::find_if(levelMembers.begin(), levelMembers.end(),
                                [me](const OnlineLevelMember& m) { return m.UserId == me; });
  // Without the player's own records there is nothing to decide.
  if (meL == levelMembers.end() || meL->Round != state.Round) return false;
  // Reached only when the level state and the campaign state are in the same round. Two states
  // fetched on either side of a round change would otherwise be judged together.
  const OnlineCampaignMember* meS =
      FindBy(state.Members, [me](const OnlineCampaignMember& m) { return m.UserId == me; });
  if (meS == nullptr) return false;
  const int32_t n = GetCurrentLevelNumber();
  // How far the current level lies past the last round. With 10 rounds, level 1 gives -9, level 10
  // gives 0 and level 13 gives 3. The marks below compare this value to act once for each step.
  const int32_t b = n - RoundCount();
  std::vector<OnlineLevelMember> othersL;
  for (const OnlineLevelMember& m : levelMembers) {
    // Compares addresses, not ids, to leave out the player's own entry. This works because the
    // loop variable is a reference into the same list that was searched.
    if (&m != &*meL) othersL.push_back(m);
  }
  std::optional<OnlineCampaignMember> chosen;
  std::optional<OnlineCampaignMember> second;

  // Scores past the threshold, each member once.
  std::optional<LevelProgress>& progress = GameSession::GetLevelProgress();
  // Scores are looked through once for each new value of b. The list in the level progress also
  // keeps a member announced at an earlier b from being announced again.
  if (b > highestAnnouncedMark_) {
    highestAnnouncedMark_ = b;
    const int32_t threshold = GameSession::CampaignDefinition()
                                  ? GameSession::CampaignDefinition()->AnnouncementThreshold
                                  : 0;
    // A definition without a threshold announces nobody.
    for (const OnlineLevelMember& v : levelMembers) {
      if (threshold <= 0 || v.Score < threshold || !progress) continue;
      std::vector<int32_t>& announced = progress->IdListA;
      if (std::find(announced.begin(), announced.end(), v.SlotPosition) != announced.end()) {
        continue;
      }
      announced.push_back(v.SlotPosition);
      const OnlineCampaignMember* c = FindBy(
          state.Members, [&v](const OnlineCampaignMember& m) { return m.UserId == v.UserId; });
      if (c == nullptr) continue;
      chosen = *c;
      const std::string text =
          v.UserId == me
              ? Localization::Get(keys::kOwnScore)
              : Localization::GetWithParams(keys::kOtherScore, {keys::kName, DisplayName(*c)});
      if (screen != nullptr) screen->ShowHint(CampaignScreen::kAnnouncementPanel, text, {});
    }
  }
  // The first mark stands for outcomes already shown, the second for one whose state request is
  // still open. Only a b above both is acted on.
  if (b <= lastEvaluatedMark_ || b <= evaluatingMark_) return false;

  OnlineRoundOutcome kind;
  // The cases are tried in a fixed order: the player's majority, another member's, a member who
  // finished, and last the player's own exit. A majority at b = 1 or later ends the campaign, and
  // one before that is an early decision. With 10 rounds, level 4 gives b = -6 and so an early
  // decision.
  if (IsLevelAboveThreshold()) {
    Debug::Log("CampaignManager: the player holds the majority");
    kind = b >= 1 ? OnlineRoundOutcome::PlayerWon : OnlineRoundOutcome::EarlyDecision;
    chosen = *meS;
  } else if (AnyCampaignMatches()) {
    Debug::Log("CampaignManager: another member holds the majority");
    kind = b >= 1 ? OnlineRoundOutcome::OtherWon : OnlineRoundOutcome::EarlyDecision;
    const OnlineCampaignMember* c = FindBy(state.Members, [me](const OnlineCampaignMember& m) {
      return m.UserId != me && m.Share > kWinningShare;
    });
    // Left empty when no other member's share is above the limit. ShowOutcome then logs a warning
    // and shows nothing.
    chosen = c ? std::optional(*c) : std::nullopt;
  } else {
    // A member has finished when the finished count equals the current level number. The test for
    // at least 1 keeps a count of 0 from matching a level number of 0.
    const auto finisher = std::find_if(
        othersL.begin(), othersL.end(),
        [n](const OnlineLevelMember& m) { return m.FinishedCount >= 1 && m.FinishedCount == n; });
    if (finisher != othersL.end() && b >= 1) {
      Debug::Log("CampaignManager: another member finished the campaign's levels");
      kind = OnlineRoundOutcome::MemberFinished;
      chosen = MemberAtSlot(state.Members, finisher->SlotPosition);
      std::vector<int32_t> finished;
      for (const OnlineLevelMember& m : othersL) {
        if (m.FinishedCount == n) finished.push_back(m.SlotPosition);
      }
      // With several finishers the choice made above is replaced. The first one holding a share
      // becomes the chosen member and the first one without a share becomes the second. Of two
      // finishers with shares 30 and 0, the message names the 30 as the winner and the 0
      // separately.
      if (finished.size() > 1) {
        Debug::Log("CampaignManager: several members finished together");
        const auto among = [&finished](const OnlineCampaignMember& m) {
          return std::find(finished.begin(), finished.end(), m.SlotPosition) != finished.end();
        };
        const OnlineCampaignMember* first = FindBy(
            state.Members, [&](const OnlineCampaignMember& m) { return m.Share != 0 && among(m); });
        const OnlineCampaignMember* zero = FindBy(
            state.Members, [&](const OnlineCampaignMember& m) { return m.Share == 0 && among(m); });
        chosen = first ? std::optional(*first) : std::nullopt;
        second = zero ? std::optional(*zero) : std::nullopt;
      }
    } else {
      if (!HasFinishedLevel() || b < 0) return false;
      // One exit round matches at two values of b. With 10 rounds and an exit in round 12, level
      // 12 (b = 2) compares with 12, and level 13 (b = 3) compares with 13 - 1 = 12.
      const int32_t exitAt = n - (b == 3 ? 1 : 0);
      if (!meS->ExitRound || *meS->ExitRound != exitAt) return false;
      Debug::Log("CampaignManager: the player left the campaign");
      kind = OnlineRoundOutcome::PlayerOut;
      chosen = MemberAtSlot(state.Members, meL->SlotPosition);
    }
  }
  // Set before the request goes out, so polls that arrive while it is open do not start the same
  // outcome again.
  evaluatingMark_ = b;
  RequestById(slot_)
      .Then([kind, b, chosen, second](const OnlineCampaignState&) {
        const Ref<CampaignManager> manager = Instance();
        // A full load since forgot the marks: this outcome is not shown.
        if (!manager || manager->evaluatingMark_ != b) return;
        // The order is deliberate. The open mark is released first, and the shown mark rises only
        // after ShowOutcome has returned, so an outcome that was not shown does not count as
        // shown. The maximum keeps the mark from falling.
        manager->evaluatingMark_ = kNoMark;
        manager->ShowOutcome(kind, b, chosen, second);
        manager->lastEvaluatedMark_ = std::max(manager->lastEvaluatedMark_, b);
      })
      .Catch([b](const std::exception_ptr& error) {
        // Not shown: the next poll acts on this outcome again.
        const Ref<CampaignManager> manager = Instance();
        if (manager && manager->evaluatingMark_ == b) manager->evaluatingMark_ = kNoMark;
        // Thrown on so that the failure still reaches the report at the end of the chain. The
        // handler only releases the mark.
        std::rethrow_exception(error);
      })
      .ThenOrReport();
  return true;
}

// Copies the state into the campaign first, so the panels refreshed below show current figures. It
// then collects the messages, moves the screen to the new round and only after that shows the
// hints and sets the flag.
void CampaignManager::ShowOutcome(OnlineRoundOutcome kind, int32_t b,
                                  std::optional<OnlineCampaignMember> chosen,
                                  std::optional<OnlineCampaignMember> second) {
  if (const std::shared_ptr<simulation::Campaign> campaign = GameSession::Campaign()) {
    OnLevelFinished(*campaign);
  }
  Debug::Log("CampaignManager: outcome " + std::to_string(static_cast<int32_t>(kind)) +
             " with b = " + std::to_string(b));
  if (!chosen) {
    Debug::LogWarning("CampaignManager: the outcome names no member; nothing shown");
    return;
  }
  CampaignScreen* screen = CampaignScreen::Current();
  struct Message {
    std::string key;
    std::vector<std::string> params;
    int32_t panel = CampaignScreen::kHubPanel;
    std::function<void()> action;
  };
  std::vector<Message> messages;
  const std::string name = DisplayName(*chosen);
  // b = 1 is the first level past the last round. The end is announced directly, so its hint comes
  // before the messages collected here.
  if (b == 1) AnnounceCampaignEnd();
  const bool isPlayer = chosen->UserId == PlayerUserId();
  switch (kind) {
    case OnlineRoundOutcome::PlayerWon:
      messages.push_back({std::string(keys::kWon), {}, CampaignScreen::kHubPanel, {}});
      break;
    case OnlineRoundOutcome::MemberFinished:
      // Leaves out the messages only. The move to the new round further down still takes place.
      if (IsAvailableByPeriod()) break;
      if (second) {
        messages.push_back({std::string(keys::kSecondFinished),
                            {keys::kName, GetName(second->UserId)},
                            CampaignScreen::kHubPanel,
                            {}});
      }
      // b completes the key, so b = 2 asks for the text ending in member_finished_2.
      messages.push_back({std::string(keys::kMemberFinishedFormat) + std::to_string(b),
                          {keys::kName, name, keys::kValue,
                           std::to_string(campaignState_ ? campaignState_->FinalValue : 0)},
                          CampaignScreen::kHubPanel,
                          [] {
                            if (CampaignScreen* current = CampaignScreen::Current())
                              current->ShowResult();
                          }});
      break;
    case OnlineRoundOutcome::OtherWon:
      messages.push_back({std::string(keys::kOtherWon),
                          {keys::kName, name, keys::kValue, std::to_string(chosen->Share)},
                          CampaignScreen::kHubPanel,
                          {}});
      break;
    case OnlineRoundOutcome::EarlyDecision:
      messages.push_back({std::string(isPlayer ? keys::kEarlyOwn : keys::kEarlyOther),
                          {},
                          CampaignScreen::kHubPanel,
                          {}});
      break;
    case OnlineRoundOutcome::PlayerOut: {
      // There are texts for 1 and 2. b = 0 uses the first and b = 3 the second, so 0, 1, 2 and 3
      // become 1, 1, 2 and 2.
      const int32_t shown = b == 0 ? 1 : (b == 3 ? 2 : b);
      messages.push_back({std::string(keys::kPlayerOutFormat) + std::to_string(shown),
                          {keys::kName, name},
                          CampaignScreen::kHubPanel,
                          {}});
      messages.push_back({std::string(keys::kPlayerOutAfter), {}, CampaignScreen::kHubPanel, {}});
      break;
    }
    default:
      // Reached only by a value outside the listed outcomes, for example one cast from a number.
      throw std::invalid_argument("CampaignManager: invalid outcome " +
                                  std::to_string(static_cast<int32_t>(kind)));
  }
  // An early decision, or an outcome at b = 0 or below, leaves the screen in its round, as the
  // campaign is still being played.
  if (b > 0 && kind != OnlineRoundOutcome::EarlyDecision) {
    const OnlineLevelMember* me = GetCurrentLevelRecord();
    std::optional<LevelProgress>& progress = GameSession::GetLevelProgress();
    if (me != nullptr && me->Round != RoundCount() + 1 && progress && screen != nullptr) {
      const int32_t o = CountPlayedRounds();
      if (progress->ShownRound < o) {
        screen->SetCurrentRound(o);
        // Takes the round that the screen reports after the change. Once it is raised, a later
        // RefreshCampaign does not move to the same round again.
        progress->ShownRound = screen->CurrentRound();
        if (RoundCount() < o) {
          screen->ShowRound(o, true, false, true);
        } else {
          screen->RefreshPanels(o, false);
        }
      }
    }
  }
  // Without a screen the campaign has still been updated above, but the collected messages are
  // dropped.
  if (screen == nullptr) return;
  for (Message& m : messages) {
    screen->ShowHint(m.panel, Localization::GetWithParams(m.key, m.params), std::move(m.action));
  }
  // The flag follows who holds the majority. The other two outcomes, a finished member and the
  // player's exit, leave it as it is.
  if (kind == OnlineRoundOutcome::EarlyDecision) {
    isPlayer ? screen->FlagOn() : screen->FlagOff();
  } else if (kind == OnlineRoundOutcome::PlayerWon) {
    screen->FlagOn();
  } else if (kind == OnlineRoundOutcome::OtherWon) {
    screen->FlagOff();
  }
}

// Announces each member's event once, with the slot positions already handled kept in the level
// progress. An event partner of -1 means that there is nothing to announce.
void CampaignManager::AnnounceMemberEvents() {
  if (!campaignState_) return;
  std::optional<LevelProgress>& progress = GameSession::GetLevelProgress();
  if (!progress) return;
  const std::vector<OnlineCampaignMember>& members = campaignState_->Members;
  // Counted once over all members before the loop, so each message of this pass uses the same
  // number of empty seats.
  const auto unseated = std::count_if(members.begin(), members.end(),
                                      [](const OnlineCampaignMember& m) { return !m.Seated; });
  for (const OnlineCampaignMember& m : members) {
    std::vector<int32_t>& shown = progress->AnnouncedIds;
    if (m.EventPartner == -1 ||
        std::find(shown.begin(), shown.end(), m.SlotPosition) != shown.end()) {
      continue;
    }
    // Noted before the partner's name is requested, so a poll during that request does not
    // announce the event twice. An unknown kind is noted too and is therefore logged once, not at
    // every poll.
    shown.push_back(m.SlotPosition);
    const int32_t kind = m.EventKind;
    if (kind != 1 && kind != 2) {
      Debug::LogError("CampaignManager: unknown member event kind " + std::to_string(kind));
      continue;
    }
    const std::string text = Localization::Get(std::string(keys::kEventPrefix) + m.Name);
    const bool lastSeat = unseated <= 1;
    // The continuation holds copies only. The members belong to the campaign state, which may be
    // replaced before the name arrives.
    FetchName(m.EventPartner)
        .Then([kind, text, lastSeat](const std::string& partner) {
          CampaignScreen* screen = CampaignScreen::Current();
          if (screen == nullptr) return;
          std::string message =
              Localization::GetWithParams(kind == 2 ? keys::kEventKind2 : keys::kEventKind1,
                                          {keys::kPartner, partner, keys::kText, text});
          // The extra sentence belongs to kind 1 only, and is added when at most one seat was
          // empty as this pass began.
          if (kind == 1 && lastSeat) {
            message += std::string(keys::kEventSeparator) + Localization::Get(keys::kEventLastSeat);
          }
          screen->ShowHint(CampaignScreen::kHubPanel, message, {});
        })
        .ThenOrReport();
  }
}

void CampaignManager::AnnounceCampaignEnd() {
  if (!levelState_ || endAnnounced_) return;
  // Holds for exactly one level number: with 10 rounds, level 11. Any other leaves the
  // announcement unmade and the flag unset, so a later call can still make it.
  if (GetCurrentLevelNumber() != RoundCount() + 1) return;
  endAnnounced_ = true;
  if (CampaignScreen* screen = CampaignScreen::Current()) {
    screen->ShowHint(CampaignScreen::kHubPanel, Localization::Get(keys::kCampaignEnd), {});
  }
}

}  // namespace frontend
