// CampaignManager: opening a slot, loading its online data, and rebuilding the running campaign
// from the fetched state.
//
// The campaign's records as the online state names them: an entry is one of the campaign's
// Levels (its result: CompletedRound; its online value: OptionalValue; its owner: OwnerName), a
// participant's link to an entry is its LevelIndex.

#include <algorithm>
#include <utility>

#include "frontend/app/campaign_manager.h"
#include "frontend/app/campaign_screen.h"
#include "frontend/app/game_session.h"
#include "frontend/app/loading_screen.h"
#include "frontend/app/online_data_cache.h"
#include "frontend/app/online_level_records.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/app/save_manager.h"
#include "frontend/app/scene_loader.h"
#include "frontend/app/versioned_file_cache.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/scene_manager.h"
#include "simulation/campaign/campaign.h"
#include "simulation/campaign/campaign_definition_json.h"
#include "simulation/campaign/campaign_level_entry.h"
#include "simulation/campaign/level_map_generator.h"
#include "simulation/level/command_replayer.h"
#include "simulation/model/command_recorder.h"

namespace frontend {
namespace {

using platform::engine::Debug;
using platform::engine::Ref;
using J = OnlineServiceProtocol::CampaignJson;

// Opens a campaign slot from its save and fills the running Campaign with what the online service
// reports. StartGame registers LoadSlotData with the LoadingScreen, then sends a finished level's
// result, returns to an interrupted level or simply continues. LoadSlotData starts the campaign
// from its downloaded definition before it gathers the state and the level records, because
// ApplyLoadedState needs all of them. ApplyLoadedState rebuilds participants, entries and offers
// and ends in OnLevelFinished, which can also run alone on an existing campaign. These steps meet
// in slot_, campaignState_ and levelRecords_, and they rely on participants standing in the same
// order as the state's members.
constexpr std::string_view kStartFailedLine = "CampaignManager: the slot could not be opened";
constexpr std::string_view kNoStateMessage = "CampaignManager: no campaign state to apply";
constexpr std::string_view kNoProgressMessage =
    "CampaignManager: the running saved game has no level progress";
constexpr std::string_view kNoCampaignMessage = "CampaignManager: no running campaign";
constexpr std::string_view kNoSlotEntryMessage =
    "CampaignManager: the online service lists no campaign of this slot";
constexpr std::string_view kResultFailedLine = "CampaignManager: the level result was not taken";

// Wraps the text in an exception_ptr so that a precondition can reject a promise without throwing.
std::exception_ptr Failure(std::string_view message) {
  return std::make_exception_ptr(std::runtime_error(std::string(message)));
}

// Must pass before ApplyEntry, which indexes Levels unchecked. The sign is tested before the cast,
// since -1 would turn into a huge size_t. With 12 levels, 0 to 11 pass, while 12 is logged and
// skipped.
bool ValidEntry(const simulation::Campaign& campaign, const OnlineEntryState& e) {
  if (e.EntryIndex >= 0 && static_cast<std::size_t>(e.EntryIndex) < campaign.Levels.size()) {
    return true;
  }
  Debug::LogWarning("CampaignManager: skipped the state of entry " + std::to_string(e.EntryIndex) +
                    " of " + std::to_string(campaign.Levels.size()));
  return false;
}

// An absent member and one that is not a string both read as empty, so a malformed list entry does
// not throw here.
std::string TextMember(const nlohmann::json& entry, std::string_view name) {
  const auto it = entry.find(name);
  return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Falls back to 0 when the member is absent or Int32Of yields no value, so callers cannot tell
// such a member from a real 0.
int32_t IntMember(const nlohmann::json& entry, std::string_view name) {
  const auto it = entry.find(name);
  return it != entry.end() ? Int32Of(*it).value_or(0) : 0;
}

// Gives the entry its value and its owner's current name, links the owner when the entry is not
// released, and answers the owner's participant index (-1 for none).
int32_t ApplyEntry(simulation::Campaign& campaign, const std::vector<OnlineCampaignMember>& members,
                   const OnlineEntryState& e) {
  simulation::CampaignLevel& level = campaign.Levels[static_cast<std::size_t>(e.EntryIndex)];
  // Set before the owner is looked up, so an entry without a known owner still gets its value.
  level.OptionalValue = e.Value;
  const int32_t j = MemberIndexAt(members, e.OwnerSlotPosition);
  // A member's index doubles as the participant's index. The upper bound matters when the state
  // lists more members than the campaign has participants.
  if (j < 0 || static_cast<std::size_t>(j) >= campaign.Participants.size()) return -1;
  simulation::Participant& owner = *campaign.Participants[static_cast<std::size_t>(j)];
  level.OwnerName = owner.Name;
  // A released entry keeps its owner's name for display but does not become the owner's
  // LevelIndex.
  if (!e.Released) owner.LevelIndex = e.EntryIndex;
  return j;
}

}  // namespace

// ---- Opening a slot ----

Promise<> CampaignManager::StartGame(int32_t slot, std::string basePath, int32_t selectedValue,
                                     NameCache names) {
  // Turns whatever is thrown while the slot is being opened into a rejected promise. Failures
  // inside the asynchronous callbacks below do not reach this catch; they travel through their own
  // promise chains.
  try {
    // The level records belong to the slot they were fetched for: another campaign's would stand
    // in for this one's (its members would keep no money, and its levels would not be fetched).
    if (slot != slot_) levelRecords_.clear();
    slot_ = slot;
    slotOpen_ = true;
    basePath_ = std::move(basePath);
    names_ = std::move(names);
    selectedValue_ = selectedValue;
    auto save = std::make_shared<SaveGame>(SaveManager::LoadSlot(slot));
    GameSession::SetRunningSaveGame(save);
    // The callback looks the manager up when it runs instead of capturing this, so a manager
    // destroyed in the meantime gives a rejection, not a dangling pointer.
    LoadingScreen::Register([] {
      const Ref<CampaignManager> manager = Instance();
      return manager ? manager->LoadSlotData() : Promise<>::Rejected(Failure(kNoCampaignMessage));
    });
    // A second owner of the record: save->replayRecord can be reset in the callbacks while the
    // commands stay alive for whoever still holds this pointer.
    const std::shared_ptr<ReplayRecord> replay = save->replayRecord;
    if (replay && !replay->Commands.empty()) {
      if (replay->Finished) {
        // The finished level's result goes first; the campaign continues once it is taken.
        return CreateLevelResult(replay->Profit, replay->Commands, replay->ArtifactsFound ? 1 : 0,
                                 replay->ArtifactKey)
            .Then([save, slot](const HttpResponse&) {
              // Both save and slot are captured, so the cleaned save is written to the slot it
              // came from even if slot_ has changed by the time the reply arrives.
              SceneLoader::ContinueCampaign();
              save->replayRecord.reset();
              SaveManager::SaveSlot(*save, slot, true).ThenOrReport();
            })
            .Catch([](const std::exception_ptr& error) {
              // A result the service has taken already ends well; anything else stays a failure.
              const Ref<CampaignManager> manager = Instance();
              if (!manager || !manager->ResultFailure(error)) std::rethrow_exception(error);
            });
      }
      // An unfinished level is resumed only if the service still has the player in the same round.
      // A replay of round 3 is dropped when the player's record says round 4, and also when there
      // is no such record.
      FetchLevelState()
          .Then([save, replay](const OnlineLevelState&) {
            const Ref<CampaignManager> manager = Instance();
            const OnlineLevelMember* me = manager ? manager->GetCurrentLevelRecord() : nullptr;
            if (me == nullptr || me->Round != replay->CampaignRound) {
              save->replayRecord.reset();
              SceneLoader::ContinueCampaign();
            } else {
              SceneLoader::LaunchCampaignLevel(std::nullopt, replay->LaunchSlot);
            }
          })
          .ThenOrReport();
      // Resolves without waiting for the round check above, whose failures are reported by
      // ThenOrReport and not passed to the caller.
      return Promise<>::Resolved();
    }
    SceneLoader::ContinueCampaign();
    return Promise<>::Resolved();
  } catch (const std::exception& e) {
    // The save folders stay: a failed start must not cost the player the slot's saves.
    Debug::LogError(std::string(kStartFailedLine) + ": " + e.what());
    return Promise<>::Rejected(std::current_exception());
  }
}

// Rethrows the error to sort it by type. True means the service already had the result and the
// campaign goes on; on false, StartGame rethrows, so its promise stays rejected.
bool CampaignManager::ResultFailure(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const HttpRequestException& e) {
    Debug::LogWarning(std::string(kResultFailedLine) + ": " + e.what());
    // The result is already stored online, so the replay is dropped and the save rewritten.
    // Otherwise the next StartGame would find the finished replay and send it again.
    if (e.ErrorKey() == kResultTakenKey) {
      if (const std::shared_ptr<SaveGame>& save = GameSession::RunningSaveGame()) {
        save->replayRecord.reset();
        SaveManager::SaveSlot(*save, slot_, true).ThenOrReport();
      }
      SceneLoader::ContinueCampaign();
      return true;
    }
    // Other request failures lead back to the menu, but the scene is left alone if the menu is
    // already active.
    if (platform::engine::SceneManager::GetActiveScene().name() != SceneLoader::kMenuScene) {
      SceneLoader::ReturnToMenu(kMenuPage);
    }
  } catch (const std::exception& e) {
    Debug::LogError(std::string(kResultFailedLine) + ": " + e.what());
  }
  return false;
}

// Runs in stages: find the slot in the cached list, fetch the config and then the definition,
// start the campaign, gather the online state, apply it. A stage that rejects keeps the later ones
// from running.
Promise<> CampaignManager::LoadSlotData() {
  const Ref<OnlineService> service = OnlineService::Instance();
  if (!service) return Promise<>::Rejected(Failure("CampaignManager: no online service"));
  const nlohmann::json* entry = nullptr;
  for (const nlohmann::json& candidate : service->CachedList()) {
    if (candidate.is_object() && IntMember(candidate, J::kId) == slot_) {
      entry = &candidate;
      break;
    }
  }
  if (entry == nullptr) return Promise<>::Rejected(Failure(kNoSlotEntryMessage));
  // Everything needed from the entry is copied out here, because entry points into the service's
  // cached list and the callbacks below run later.
  const std::string configFile = TextMember(*entry, J::kConfigFile);
  const int32_t configVersion = IntMember(*entry, J::kConfigVersion);
  const std::string definitionFile = TextMember(*entry, J::kDefinitionFile);
  const int32_t definitionVersion = IntMember(*entry, J::kDefinitionVersion);
  std::vector<int32_t> memberIds;
  if (const auto it = entry->find(J::kMemberIds); it != entry->end() && it->is_array()) {
    for (const nlohmann::json& id : *it) {
      if (id.is_number_integer()) memberIds.push_back(Int32Of(id).value_or(0));
    }
  }
  VersionedFileCache& cache = VersionedFileCache::Shared();
  return cache.GetCampaignFile<nlohmann::json>(configFile, configVersion)
      .ThenChain([&cache, definitionFile, definitionVersion](const nlohmann::json& config) {
        // Nested inside the config's callback so that both documents are at hand when they are
        // merged.
        return cache.GetServiceFile<nlohmann::json>(definitionFile, definitionVersion)
            .Then([config](const nlohmann::json& record) {
              nlohmann::json definition = record;
              // The record arrives as a const reference, so the config is inserted into a copy.
              // This has to precede dump(), as the definition reader is given one text holding
              // both.
              definition["LevelConfig"] = config;
              GameSession::StartCampaignFromRecord(
                  std::make_shared<const simulation::CampaignDefinition>(
                      simulation::ReadCampaignDefinitionJson(definition.dump())));
            });
      })
      .ThenChain([memberIds] {
        const Ref<CampaignManager> manager = Instance();
        if (!manager) return Promise<>::Rejected(Failure(kNoCampaignMessage));
        // The empty Then drops the value, giving a plain Promise<> that can stand in the list with
        // the other two.
        Promise<> state =
            manager->RequestById(manager->slot_).Then([](const OnlineCampaignState&) {});
        // The three requests run side by side. The next stage needs the state and the level
        // records together, so it waits for the whole group.
        return Promise<>::All({manager->SyncLevelEntries(), state, FetchMemberProfiles(memberIds)});
      })
      .ThenChain([] {
        const Ref<CampaignManager> manager = Instance();
        if (!manager) return Promise<>::Rejected(Failure(kNoCampaignMessage));
        // The state and the level state are asked for together and come back in either order;
        // the player's own level record gives the round, whichever came last (a state stored
        // after it would otherwise put the round back).
        manager->TakeOwnLevelRound();
        return manager->ApplyLoadedState();
      });
}

// Changes nothing while either the state or the player's own level record is absent, so it can be
// called before both have arrived.
void CampaignManager::TakeOwnLevelRound() {
  if (!campaignState_) return;
  if (const OnlineLevelMember* me = GetCurrentLevelRecord()) campaignState_->Round = me->Round;
}

// Fetches the level state first, since the number of rounds so far decides which level records are
// needed, then asks only for those not yet held.
Promise<> CampaignManager::SyncLevelEntries() {
  return FetchLevelState().ThenChain([](const OnlineLevelState&) -> Promise<> {
    const Ref<CampaignManager> manager = Instance();
    if (!manager) return Promise<>::Resolved();
    const int32_t n = manager->RoundsSoFar();
    manager->TakeOwnLevelRound();
    std::vector<Promise<>> fetches;
    // Levels count from 1. With three rounds so far and records 1 and 2 held, only level 3 is
    // requested.
    for (int32_t k = 1; k <= n; ++k) {
      const auto& records = manager->levelRecords_;
      const bool held = std::any_of(records.begin(), records.end(),
                                    [k](const OnlineLevelRecord& r) { return r.LevelNumber == k; });
      if (held) continue;
      fetches.push_back(FetchLevelEntryAt(manager->slot_, k).Then([k](const OnlineLevelRecord& r) {
        const Ref<CampaignManager> current = Instance();
        if (!current) return;
        auto& list = current->levelRecords_;
        // Checked again on arrival, because an overlapping sync may have fetched the same level
        // since the request went out. A duplicate would put its ItemId into the owner's OwnedItems
        // twice.
        const bool arrived = std::any_of(
            list.begin(), list.end(),
            [&r](const OnlineLevelRecord& x) { return x.LevelNumber == r.LevelNumber; });
        // A record under another number is not stored, so level k still counts as missing and the
        // next sync asks for it again.
        if (r.LevelNumber != k) {
          Debug::LogWarning("CampaignManager: skipped a level record numbered " +
                            std::to_string(r.LevelNumber) + " for level " + std::to_string(k));
          return;
        }
        if (!arrived) list.push_back(r);
      }));
    }
    return Promise<>::All(std::move(fetches));
  });
}

// The returned ids are discarded; callers learn only when the lookups are done or that one failed.
Promise<> CampaignManager::FetchMemberProfiles(const std::vector<int32_t>& userIds) {
  std::vector<Promise<>> loads;
  for (const int32_t id : userIds) {
    loads.push_back(OnlineDataCache::GetById(id, true).Then([](const std::vector<int32_t>&) {}));
  }
  return Promise<>::All(std::move(loads));
}

// ---- Rebuilding the campaign ----

Promise<> CampaignManager::ApplyLoadedState() {
  // The state, the level progress and a campaign with a definition must all exist before anything
  // is changed. LoadSlotData provides the campaign by starting it earlier in its chain.
  if (!campaignState_) return Promise<>::Rejected(Failure(kNoStateMessage));
  if (!GameSession::GetLevelProgress()) return Promise<>::Rejected(Failure(kNoProgressMessage));
  const std::shared_ptr<simulation::Campaign> campaign = GameSession::Campaign();
  if (!campaign || !campaign->Definition) return Promise<>::Rejected(Failure(kNoCampaignMessage));
  try {
    simulation::Campaign& c = *campaign;
    const OnlineCampaignState& state = *campaignState_;
    c.Round = state.Round;
    // Earlier values are not restored: StoreRoundValue pads the list with zeros again. After
    // loading round 3 of a campaign not on its last level, it holds 0, 0 and the state's
    // FinalValue.
    c.RoundValues.clear();
    // The marks are reset along with the campaign, so that none from before the load is taken for
    // one of the rebuilt rounds.
    lastEvaluatedMark_ = kNoMark;
    evaluatingMark_ = kNoMark;
    highestAnnouncedMark_ = kNoMark;

    c.Participants.clear();
    // Participants are created in member order, and this order must not change: ApplyEntry and
    // UpdateOtherParticipants use a member's index directly as a participant's index.
    for (const OnlineCampaignMember& member : state.Members) {
      auto participant = std::make_unique<simulation::Participant>(member.Name);
      participant->Share = member.Share;
      for (const OnlineLevelRecord& record : levelRecords_) {
        if (record.Result.OwnerSlotPosition == member.SlotPosition) {
          participant->OwnedItems.push_back(record.Result.ItemId);
        }
      }
      c.Participants.push_back(std::move(participant));
    }
    // Every member generates the same entries: the slot id is the map's seed.
    c.Levels =
        c.Def().GetLevelGenerator().Generate(static_cast<uint64_t>(static_cast<uint32_t>(slot_)));

    // Comes after both Participants and Levels are rebuilt, because ApplyEntry writes into the two
    // of them.
    for (const OnlineEntryState& e : state.EntryStates) {
      if (ValidEntry(c, e)) ApplyEntry(c, state.Members, e);
    }

    c.Offers.clear();
    const int32_t stage = c.Def().GetStageIndexOfRound(state.Round);
    for (const OnlineCampaignOffer& offer : state.Offers) {
      // An offer whose template the definition does not know is logged and left out, while the
      // remaining offers still load.
      const simulation::OfferTemplate* found = c.Def().FindOfferTemplate(offer.TemplateKey);
      if (found == nullptr) {
        Debug::LogWarning("CampaignManager: skipped an offer of the unknown template '" +
                          offer.TemplateKey + "'");
        continue;
      }
      std::vector<simulation::FixedQ16> draws;
      for (const int32_t raw : offer.RawValues) draws.push_back(simulation::FixedQ16::FromRaw(raw));
      // Catches a failure per offer; without this inner try, one bad offer would reach the outer
      // catch and reject the whole load.
      try {
        c.Offers.emplace_back(offer.Id, *found, stage, offer.Count,
                              simulation::FixedQ16::FromRaw(offer.RawValue), std::move(draws));
      } catch (const std::exception& e) {
        Debug::LogWarning(std::string("CampaignManager: skipped an offer: ") + e.what());
      }
    }
    // Finishes the load with the same steps that apply a later state, so player money, names,
    // links and round values are set in one place.
    OnLevelFinished(c);
  } catch (const std::exception&) {
    return Promise<>::Rejected(std::current_exception());
  }

  const std::shared_ptr<ReplayRecord> replay =
      GameSession::RunningSaveGame() ? GameSession::RunningSaveGame()->replayRecord : nullptr;
  // A finished replay is excluded here, since StartGame sends it as a result instead of playing it
  // again.
  if (replay && !replay->Commands.empty() && !replay->Finished) {
    // The level in progress resumes by replaying its commands on the entry's level.
    return FetchLevelEntry().Then([campaign, replay](const nlohmann::json& reply) {
      simulation::CampaignLevelEntry entry = DownloadedLevelRecord::FromJson(reply).Entry;
      // The setup comes from the downloaded entry, and the same object goes to the recorder and
      // the launch state, so the replayed commands meet the level they are launched with.
      const simulation::LevelSetup setup = entry.ToLevelSetup(campaign->Def());
      auto recorder =
          SceneLoader::RecorderOf(*replay, campaign->BuildLevelConfig(campaign->Player()), setup,
                                  simulation::LevelDefinition::CreateDefault());
      LaunchState& state = SceneLoader::State();
      state.IsReplay = true;
      state.Replayer = std::make_shared<simulation::CommandReplayer>(
          simulation::CommandReplayer::FromReplayData(std::move(recorder), replay->LaunchSlot));
      state.LevelSetup = setup;
      state.HasLevelSetup = true;
    });
  }
  return Promise<>::Resolved();
}

// Brings an existing campaign in line with campaignState_: first the player, then names, entry
// links, the round value and the other participants. Without a state or participants it leaves the
// campaign untouched.
void CampaignManager::OnLevelFinished(simulation::Campaign& campaign) {
  if (!campaignState_ || campaign.Participants.empty()) return;
  const OnlineCampaignState& state = *campaignState_;
  simulation::Participant& player = campaign.Player();
  // The player's figures come from the state's own fields. UpdateOtherParticipants starts at index
  // 1 and leaves them as set here.
  player.SetMoney(state.PlayerMoney);
  player.LoanUnits = state.PlayerLoanUnits;
  player.OwnedItems = state.PlayerOwnedIds;
  // Links are cleared first because ApplyEntry only sets them; an entry released since the last
  // state would otherwise stay linked to its owner.
  for (const auto& p : campaign.Participants) p->LevelIndex = -1;

  // Names first, so that the entries name their owners as they are now.
  bool anyNamed = false;
  // Bounded by both lists, as a newer state may have a different number of members than the
  // campaign has participants.
  for (std::size_t i = 0; i < state.Members.size() && i < campaign.Participants.size(); ++i) {
    const OnlineCampaignMember& member = state.Members[i];
    simulation::Participant& p = *campaign.Participants[i];
    if (member.ExitRound) p.IsOut = true;
    if (!member.Seated && member.IsComputer()) {
      // An empty seat: no name, and its share stays as it was.
      p.Name.clear();
      continue;
    }
    p.Name = member.Name;
    p.Share = member.Share;
    if (!p.Name.empty()) anyNamed = true;
  }
  if (anyNamed && !IsLastLevel()) StopLevelStatePolling();

  // Starts at the lowest int32_t so that even negative sequence numbers raise it.
  int32_t lastSequence = INT32_MIN;
  for (const OnlineEntryState& e : state.EntryStates)
    lastSequence = std::max(lastSequence, e.Sequence);
  // One cell per participant, with -1 for no change. Resizing to the current participants makes
  // the index returned by ApplyEntry valid here.
  lastChangedEntries_.assign(campaign.Participants.size(), -1);
  for (const OnlineEntryState& e : state.EntryStates) {
    if (!ValidEntry(campaign, e)) continue;
    const int32_t j = ApplyEntry(campaign, state.Members, e);
    if (j >= 0 && e.Sequence == lastSequence) {
      lastChangedEntries_[static_cast<std::size_t>(j)] = e.EntryIndex;
      break;
    }
  }
  campaign.Round = state.Round;
  StoreRoundValue(campaign);
  UpdateOtherParticipants(campaign);
}

// Puts FinalValue into FinalRoundValue on the last level, and otherwise into the current round's
// cell of RoundValues.
void CampaignManager::StoreRoundValue(simulation::Campaign& campaign) const {
  if (!campaignState_) return;
  const OnlineCampaignState& state = *campaignState_;
  // One value per round so far: padded, not appended again on every poll.
  while (static_cast<int64_t>(campaign.RoundValues.size()) < state.Round) {
    campaign.RoundValues.push_back(0);
  }
  if (IsLastLevel()) {
    campaign.FinalRoundValue = state.FinalValue;
  } else if (state.Round >= 1) {
    // Rounds count from 1 and cells from 0, so round 4 writes cell 3. Overwriting the cell lets
    // repeated calls for one round leave the list's length unchanged.
    const auto index = static_cast<std::size_t>(state.Round - 1);
    if (index < campaign.RoundValues.size()) {
      campaign.RoundValues[index] = state.FinalValue;
    } else {
      campaign.RoundValues.push_back(state.FinalValue);
    }
  }
}

// Fills in money and items for everyone but the player from the level records, then redraws the
// rows. The campaign is updated even when no CampaignScreen exists.
void CampaignManager::UpdateOtherParticipants(simulation::Campaign& campaign) {
  if (!campaignState_ || campaign.Participants.empty()) return;
  const OnlineCampaignState& state = *campaignState_;
  CampaignScreen* screen = CampaignScreen::Current();
  if (levelRecords_.empty()) {
    // With no level record yet, the others hold their starting money: the state's figure if it has
    // one, else the definition's, else 0.
    const int32_t money = state.StartMoney ? *state.StartMoney
                                           : (campaign.Definition ? campaign.Def().StartMoney : 0);
    for (std::size_t i = 1; i < campaign.Participants.size(); ++i) {
      campaign.Participants[i]->SetMoney(money);
    }
  } else {
    const int32_t me = PlayerUserId();
    // Emptied before the records are added again; ApplyLoadedState has already filled these lists,
    // and repeated calls would otherwise multiply the items.
    for (std::size_t i = 1; i < campaign.Participants.size(); ++i) {
      campaign.Participants[i]->OwnedItems.clear();
    }
    const int32_t a = RoundsSoFar();
    for (const OnlineLevelRecord& record : levelRecords_) {
      const OnlineLevelResult& o = record.Result;
      if (o.UserId == me) continue;
      // Participants stand in member order, so the member's index is the participant's.
      const int32_t j = MemberIndexAt(state.Members, o.OwnerSlotPosition);
      // Rejects -1, an unknown member, and 0, the player's own place, whose items were taken from
      // the state.
      if (j <= 0 || static_cast<std::size_t>(j) >= campaign.Participants.size()) continue;
      simulation::Participant& p = *campaign.Participants[static_cast<std::size_t>(j)];
      p.OwnedItems.push_back(o.ItemId);
      // Each record adds its item, but only one from the current round sets the money. With a at
      // 4, a record of round 3 leaves the money alone.
      if (o.Round == a) p.SetMoney(o.Money);
      const bool finished = std::any_of(
          LevelMembers().begin(), LevelMembers().end(), [&o](const OnlineLevelMember& m) {
            return m.SlotPosition == o.OwnerSlotPosition && m.FinishedCount > 0;
          });
      // The row list is refreshed only for owners with no finished level among the current level's
      // members, and after the item was added, so that it shows up.
      if (!finished && screen != nullptr) screen->RefreshRowList(p);
    }
  }
  if (screen == nullptr) return;
  // Rows are filled last, once money and items are final, and include the player's at index 0.
  for (std::size_t i = 0; i < state.Members.size() && i < campaign.Participants.size(); ++i) {
    screen->FillRow(*campaign.Participants[i], state.Members[i]);
  }
}

}  // namespace frontend
