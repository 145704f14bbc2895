/*
 * Moves a campaign from one round to the next. ApplyLevelResult books the player's level and calls
 * AdvancePeriod, which books the computed incomes of the others, counts the round up, settles the
 * player's loan, frees the level slots and draws the next round's content from the running Seed.
 * Past the last round AdvancePeriod hands over to EndCampaignRound, which can eliminate the
 * weakest and leave its share as a parcel; AwardLot sells that parcel and advances again, until
 * GetWinner finds someone. Money, shares and FinalRoundValue carry the state between these steps,
 * so their order matters.
 */
#include "simulation/campaign/campaign.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "base/logging.h"
#include "simulation/campaign/campaign_conversions.h"
#include "simulation/campaign/level_map_generator.h"
#include "simulation/campaign/opponent_planner.h"
#include "simulation/core/lcg_random.h"
#include "simulation/level/level_simulation.h"

namespace simulation {

using campaign_conversions::SaturateToInt;

namespace {

constexpr std::string_view kLoggerName = "Campaign";

base::LoggerPtr Logger() { return base::GetLogger(kLoggerName); }

// Money changes saturate: prices, incomes and repayments may each be large, and a wrapped sum
// would turn a fortune into a debt.
void AddMoney(Participant& participant, int64_t amount) {
  // The sum is formed in 64 bits and then cut to the int range: 2,000,000,000 + 500,000,000 gives
  // 2,147,483,647.
  participant.SetMoney(SaturateToInt(static_cast<int64_t>(participant.Money()) + amount));
}

// Names for the log only. The switch has no default, so a compiler that checks enum switches can
// point out a kind that was added without a name.
const char* KindName(CampaignEventKind kind) {
  switch (kind) {
    case CampaignEventKind::PlayerEliminated:
      return "PlayerEliminated";
    case CampaignEventKind::PlayerWon:
      return "PlayerWon";
    case CampaignEventKind::ParticipantEliminated:
      return "ParticipantEliminated";
    case CampaignEventKind::ParticipantWon:
      return "ParticipantWon";
    case CampaignEventKind::MajorityReached:
      return "MajorityReached";
    case CampaignEventKind::DebtLimitReached:
      return "DebtLimitReached";
  }
  return "unknown";
}

// Builds a modifier from its definition for this one call and drops it afterwards. The target is
// either a LevelConfig or an IncomeModel; ComputeParticipantIncome passes its own copies of both.
void Apply(const ModifierDefinition& definition, ModifierTarget target) {
  definition.CreateModifier()->Apply(target);
}

}  // namespace

// --- creation and rounds ---

std::unique_ptr<Campaign> Campaign::Create(std::shared_ptr<const CampaignDefinition> definition,
                                           uint64_t seed) {
  if (!definition) throw std::invalid_argument("Campaign::Create: definition is null");
  auto campaign = std::make_unique<Campaign>(definition);
  campaign->Name = definition->Name;
  campaign->Round = 1;
  campaign->Seed = seed;
  campaign->InitialSeed = seed;
  // Both generators take the same, unadvanced seed.
  campaign->Levels = definition->GetLevelGenerator().Generate(seed);
  campaign->RoundValues = definition->GetRoundValueRule().Generate(seed);
  // Template order becomes participant order, and Player() is the first participant, so the first
  // template is the human player's.
  for (const ParticipantTemplate& participantTemplate : definition->ParticipantTemplates) {
    campaign->Participants.push_back(std::make_unique<Participant>(participantTemplate.Name));
  }
  Logger()->info("campaign {} created with {} round values", campaign->Name,
                 campaign->RoundValues.size());
  for (const auto& participant : campaign->Participants) {
    participant->SetMoney(definition->StartMoney);
  }
  return campaign;
}

// The new seed is the state of a generator made from the old one after a single step. Callers draw
// from their own generator over the old seed; how many numbers they take does not change the seed
// that follows.
void Campaign::AdvanceSeed() {
  LcgRandom random = LcgRandom::Create(Seed);
  random.Step();
  Seed = static_cast<uint64_t>(random.State());
}

void Campaign::AdvancePeriod() {
  // The flag swallows exactly one advance: it is cleared here, and the next call runs in full.
  if (SkipNextAdvance) {
    SkipNextAdvance = false;
    return;
  }
  const CampaignDefinition& d = Def();
  Participant& player = Player();

  // Computed results of the computer participants of the round that ends.
  for (std::size_t i = 0; i < Participants.size(); ++i) {
    Participant& participant = *Participants[i];
    // IsOver is asked again for each participant, because an income booked a moment ago can change
    // which of the last two is the richer and with it the winner.
    if (participant.IsOut || i == 0 || IsOver() || !participant.HasLevel()) continue;
    // This has to come before the round is counted up and the slots are released: the computation
    // reads Round for its period count and multiplier, and it throws for a participant without a
    // slot.
    const int32_t income = ComputeParticipantIncome(participant);
    AddMoney(participant, income);
    participant.LastResult = static_cast<float>(income);
  }
  // A money handler may have asked for the advance to be skipped again.
  if (!SkipNextAdvance) ++Round;

  // The repayment depends on LoanUnits, so the units are cleared only after it has been booked. It
  // is taken even if the player cannot cover it, which is how a loan can lead into the debt count
  // below.
  AddMoney(player, -static_cast<int64_t>(GetLoanRepayment(player)));
  player.LoanUnits = 0;

  const int32_t stage = GetCurrentStageIndex();
  // Outside the stages the index is negative and the offers of the round before stay in the list.
  if (stage >= 0) Offers = d.GenerateOffers(Seed, stage);
  player.AcceptedOffers.clear();
  SideEventDone = false;
  // The round has already been counted up here, so a slot played in round 3 gets CompletedRound 4.
  for (const auto& participant : Participants) ReleaseLevel(*participant);

  // Counted after the incomes and the repayment, so only the balance at the end of the round
  // matters. Balances of -5, -10 and 0 give counts of 1, 2 and 0: a single round without debt
  // starts the count again.
  DebtPeriods = player.Money() < 0 ? DebtPeriods + 1 : 0;
  if (IsDebtLimitReached()) {
    PendingEvents.push_back({&player, CampaignEventKind::DebtLimitReached, -1});
    Logger()->info("{} {} {}", KindName(CampaignEventKind::DebtLimitReached), player.Name, -1);
  }

  if (!IsPastLastRound() || SkipNextAdvance) {
    // The drawn value uses the same seed as the offers above; the deals below use the next one.
    // Both AdvanceSeed calls run whether or not the definition has artifacts, so each such round
    // moves the seed on by two steps. Moving or dropping one would change every later draw.
    DrawnRoundValue = d.DrawRoundValue(Seed);
    AdvanceSeed();
    if (d.Artifacts) {
      std::vector<const ArtifactDefinition*> artifacts;
      for (const ArtifactDefinition& artifact : *d.Artifacts) {
        // An artifact whose stage key names no stage is always offered.
        if (d.IndexOfStageKey(artifact.StageKey) <= stage) artifacts.push_back(&artifact);
      }
      // While every artifact belongs to a later stage there is nothing to trade.
      if (artifacts.empty()) {
        ArtifactDeals.clear();
      } else {
        ArtifactDeals = GenerateArtifactDeals(d.DealsPerRound, artifacts, player.ArtifactCounts,
                                              d.TraderNames, Seed, d.DealDedupChance);
      }
    }
    AdvanceSeed();
    // The slots were just released and the stage may have changed, so the cached number is dropped
    // and found again on demand.
    LatestOpenLevelNumber = -1;
    HoldsEarlierStageArtifact = CheckEarlierStageArtifact(stage);
    if (HoldsEarlierStageArtifact) {
      Logger()->info("the player holds an artifact of a stage before stage {}", stage);
    }
  } else {
    EndCampaignRound();
  }
  Logger()->info("round {} of {}", Round, d.RoundCount());
  Logger()->info("the round's parcel is worth {}", GetCurrentRoundValue());
}

// True just in the first round of a stage after the first, when the player still holds an artifact
// of one of the stages before it. If stage 2 begins in round 5, artifacts of stages 0 and 1 count
// in round 5 and no longer in round 6.
bool Campaign::CheckEarlierStageArtifact(int32_t stageIndex) const {
  const CampaignDefinition& d = Def();
  if (!d.Artifacts || d.Artifacts->empty()) return false;
  Logger()->info("checking the earlier-stage artifacts for stage {}", stageIndex);
  if (stageIndex < 1 || d.GetFirstRoundOfStage(stageIndex) != Round) return false;
  Logger()->info("round {} is the first of stage {}", Round, stageIndex);
  // Keeps the loop inside Stages when the stage index is larger than the list.
  const std::size_t end = std::min(static_cast<std::size_t>(stageIndex), d.Stages.size());
  for (std::size_t i = 0; i < end; ++i) {
    for (const ArtifactDefinition& artifact : *d.Artifacts) {
      if (artifact.StageKey == d.Stages[i].Key && PlayerHoldsArtifact(artifact.Key)) return true;
    }
  }
  return false;
}

void Campaign::EndCampaignRound() {
  // FinalRoundValue is -1 when no eliminated participant's parcel is waiting for a buyer. Only
  // then may anyone go out: first all who hold less than one point, then, if there is still no
  // winner, the weakest of the rest. Without this test a second participant could go out before
  // the first one's parcel is sold.
  if (FinalRoundValue == -1) {
    for (const auto& participant : Participants) {
      if (participant->Share < 1) participant->IsOut = true;
    }
  }
  Participant* winner = GetWinner();
  Participant* eventParticipant = nullptr;
  CampaignEventKind kind = CampaignEventKind::PlayerEliminated;
  if (winner != nullptr) {
    for (const auto& participant : Participants) {
      if (participant.get() != winner) participant->IsOut = true;
    }
    eventParticipant = winner;
    kind = winner == &Player() ? CampaignEventKind::PlayerWon : CampaignEventKind::ParticipantWon;
  } else if (FinalRoundValue == -1) {
    // The weakest: the lowest share, then the least money; list order on ties.
    Participant* weakest = nullptr;
    for (const auto& participant : Participants) {
      if (participant->IsOut) continue;
      if (weakest == nullptr || participant->Share < weakest->Share ||
          (participant->Share == weakest->Share && participant->Money() < weakest->Money())) {
        weakest = participant.get();
      }
    }
    if (weakest != nullptr) {
      // The share of the eliminated becomes the next parcel, which GetCurrentRoundValue reports
      // from now on. With shares of 40, 35 and 25 the last goes out and 25 points are for sale; if
      // the second buys them it holds 60 and wins on the next advance.
      FinalRoundValue = weakest->Share;
      weakest->IsOut = true;
      eventParticipant = weakest;
      kind = weakest == &Player() ? CampaignEventKind::PlayerEliminated
                                  : CampaignEventKind::ParticipantEliminated;
    }
  }
  if (eventParticipant == nullptr) {
    // No winner and nobody to eliminate: the eliminated participant's parcel has not been
    // awarded yet (or everybody is out). Nothing happened, so nothing is reported.
    Logger()->info("round {}: no winner and nobody eliminated", Round);
    return;
  }
  // Counts the advances past the last round: with 12 rounds, the first event comes in round 13 and
  // carries 1.
  const int32_t value = Round - Def().RoundCount();
  PendingEvents.push_back({eventParticipant, kind, value});
  Logger()->info("{} {} {}", KindName(kind), eventParticipant->Name, value);
}

void Campaign::ApplyLevelResult(LevelSimulation& simulation) {
  LevelStatistics* statistics = simulation.Statistics();
  if (statistics == nullptr) {
    throw std::invalid_argument("Campaign::ApplyLevelResult: the level kept no statistics");
  }
  Participant& player = Player();
  const int32_t profit = statistics->ComputeProfit();
  // The profit is booked before AdvancePeriod runs, so that it counts when the round's debt is
  // checked. A loss is a negative profit and lowers the money in the same way.
  AddMoney(player, profit);
  player.ExtensionsLeft = simulation.LevelState().ExtensionsLeft;
  player.AcceptedOffers.clear();
  player.ExtensionUsed = false;
  player.LastResult = static_cast<float>(profit);
  // Cleared before the advance, which may set it again for the new round.
  HoldsEarlierStageArtifact = false;
  const std::string& artifact = statistics->LastArtifactKey;
  if (!artifact.empty()) {
    // The index operator creates the entry at 0 for the first artifact of its kind, so the count
    // then becomes 1.
    int32_t& count = player.ArtifactCounts[artifact];
    count = SaturateToInt(static_cast<int64_t>(count) + 1);
  }
  MergeStatistics(simulation);
  AdvancePeriod();
  Logger()->info("level result applied; round {}", Round);
}

void Campaign::MergeStatistics(LevelSimulation& simulation) {
  const LevelStatistics* statistics = simulation.Statistics();
  if (statistics != nullptr) {
    // A copy: the campaign's sum must not change with the level's object afterwards.
    if (!Statistics) {
      Statistics = std::make_shared<LevelStatistics>(*statistics);
    } else {
      Statistics->MergeFrom(*statistics);
    }
  }
  // The total is computed from the merged sum, so it has to follow the merge. It also runs when
  // the level brought no statistics but earlier levels did.
  if (Statistics) Statistics->ComputeTotalSpending();
}

void Campaign::AwardLot(Participant& participant, int32_t price) {
  // The value must be read before FinalRoundValue is reset, because past the last round it is that
  // very field.
  const int32_t value = GetCurrentRoundValue();
  FinalRoundValue = -1;
  const int32_t old = participant.Share;
  participant.Share = SaturateToInt(static_cast<int64_t>(old) + value);
  // The price is not checked against the participant's money here, so a purchase can leave it in
  // debt.
  AddMoney(participant, -static_cast<int64_t>(price));
  // Reports the crossing, not the state: going from 45 to 51 points queues the event, going from
  // 51 to 56 does not. Past the last round EndCampaignRound reports the winner instead.
  if (old <= 50 && participant.Share >= 51 && !IsPastLastRound()) {
    PendingEvents.push_back({&participant, CampaignEventKind::MajorityReached, -1});
  }
  // Past the last round the sale itself ends the round, and the advance looks for a winner with
  // the new shares. Before that the entry is set to 0, so the parcel reads as sold until the round
  // changes.
  if (IsPastLastRound()) {
    AdvancePeriod();
  } else if (Round >= 1 && static_cast<std::size_t>(Round - 1) < RoundValues.size()) {
    RoundValues[static_cast<std::size_t>(Round - 1)] = 0;
  }
}

// --- queries ---

Participant* Campaign::GetWinner() const {
  for (const auto& participant : Participants) {
    if (participant->Share > 50) return participant.get();
  }
  std::vector<Participant*> active;
  for (const auto& participant : Participants) {
    if (!participant->IsOut) active.push_back(participant.get());
  }
  // Two left are compared by money only when no points are for sale. Past the last round
  // FinalRoundValue is -1 once the parcel is sold, which lets the richer win; while a parcel of,
  // say, 25 points is waiting, its sale comes first.
  if (active.size() == 2 && GetCurrentRoundValue() <= 0) {
    // The richer; the earlier in the list on equal money.
    return active[1]->Money() > active[0]->Money() ? active[1] : active[0];
  }
  if (active.size() == 1) return active[0];
  return nullptr;
}

// A limit of -1 switches the rule off. With a limit of 3 the third round in a row that ends in
// debt reaches it.
bool Campaign::IsDebtLimitReached() const {
  const int32_t limit = Def().DebtPeriodLimit;
  return limit != -1 && DebtPeriods >= limit;
}

// A winner other than the player ends the game for the player in any round, not only after the
// last one.
bool Campaign::HasPlayerLost() const {
  if (IsDebtLimitReached() || Player().IsOut) return true;
  const Participant* winner = GetWinner();
  return winner != nullptr && winner != &Player();
}

// A majority held before the last round is over does not count as won yet; the same test past the
// last round does.
bool Campaign::HasPlayerWon() const { return GetWinner() == &Player() && IsPastLastRound(); }

bool Campaign::IsOver() const { return HasPlayerLost() || (HasPlayerWon() && LevelInProgress); }

bool Campaign::IsDecided() const {
  return HasPlayerLost() || (IsPastLastRound() && GetWinner() != nullptr);
}

bool Campaign::IsPastLastRound() const {
  // Compared in 64 bits so that adding 1 to the largest possible round count cannot overflow. With
  // 12 rounds this is true from round 13 on.
  return static_cast<int64_t>(Round) >= static_cast<int64_t>(Def().RoundCount()) + 1;
}

int32_t Campaign::GetCurrentRoundValue() const {
  if (IsPastLastRound()) return FinalRoundValue;
  if (RoundValues.empty()) throw std::logic_error("the campaign has no round values");
  // Round is 1-based and the list 0-based; round 0 gives index -1 and so the value 0.
  const int64_t index = static_cast<int64_t>(Round) - 1;
  if (index < 0 || index >= static_cast<int64_t>(RoundValues.size())) return 0;
  return RoundValues[static_cast<std::size_t>(index)];
}

int32_t Campaign::GetCurrentStageIndex() const { return Def().GetStageIndexOfRound(Round); }

const std::string& Campaign::GetCurrentStageKey() const {
  return Def().GetStageKey(GetCurrentStageIndex());
}

// A round uses up one level position per participant: 12 positions and 4 participants make 3
// rounds. A remainder is dropped, so 14 positions also make 3. An index outside the stages throws
// from at().
int32_t Campaign::GetStageRoundCount(int32_t stageIndex) const {
  const CampaignDefinition& d = Def();
  const std::size_t participants = d.ParticipantTemplates.size();
  if (participants == 0) return 0;
  return static_cast<int32_t>(
      d.Stages.at(static_cast<std::size_t>(stageIndex)).LevelPositions.size() / participants);
}

// The result is the first round after the given number of stages. With 4 participants, 4 intro
// levels and a first stage of 3 rounds, one stage gives 1 + 1 + 3 = 5. A count beyond the list is
// treated as all stages, and a count of 0 or less leaves just the intro.
int32_t Campaign::GetRoundsUntil(int32_t stageCount) const {
  const CampaignDefinition& d = Def();
  const int64_t participants = static_cast<int64_t>(d.ParticipantTemplates.size());
  int64_t rounds = 1;
  if (participants > 0 && d.IntroLevelCount() != 0) rounds += d.IntroLevelCount() / participants;
  const int32_t end = std::min(stageCount, static_cast<int32_t>(d.Stages.size()));
  for (int32_t i = 0; i < end; ++i) rounds += GetStageRoundCount(i);
  return SaturateToInt(rounds);
}

namespace {

float StageEntry(const std::vector<int32_t>& entries, int32_t stage) {
  // A negative index is caught here with a message of its own, before the cast turns it into a
  // huge one; at() catches an index beyond the list.
  if (stage < 0) throw std::out_of_range("the round lies outside the stages");
  return static_cast<float>(entries.at(static_cast<std::size_t>(stage)));
}

}  // namespace

float Campaign::GetCardGamePrice() const {
  return StageEntry(Def().CardGamePrices, GetCurrentStageIndex());
}

float Campaign::GetCardGameReward() const {
  return StageEntry(Def().CardGameRewards, GetCurrentStageIndex());
}

int32_t Campaign::GetLatestOpenLevelNumber() {
  // Here -1 stands both for not computed and for no open slot, so when nothing is open the search
  // runs again on each call, with the same result.
  if (LatestOpenLevelNumber != -1) return LatestOpenLevelNumber;
  const int32_t stage = GetCurrentStageIndex();
  const CampaignLevel* latest = nullptr;
  for (const CampaignLevel& level : Levels) {
    if (level.StageIndex != stage || level.CompletedRound) continue;
    if (latest == nullptr || level.Number > latest->Number) latest = &level;
  }
  LatestOpenLevelNumber = latest == nullptr ? -1 : latest->Number;
  return LatestOpenLevelNumber;
}

bool Campaign::AnyParticipantHasLevel() const {
  return std::any_of(Participants.begin(), Participants.end(),
                     [](const auto& participant) { return participant->HasLevel(); });
}

bool Campaign::PlayerHoldsArtifact(std::string_view key) const {
  const auto& counts = Player().ArtifactCounts;
  const auto it = counts.find(std::string(key));
  return it != counts.end() && it->second > 0;
}

// One entry per accepted number, in the order of acceptance. A number without an offer in the
// current list gives a null entry. The pointers lead into Offers and must not be kept across an
// advance, which replaces that list.
std::vector<const PricedOffer*> Campaign::AcceptedOffersOf(const Participant& participant) const {
  std::vector<const PricedOffer*> offers;
  offers.reserve(participant.AcceptedOffers.size());
  for (const int32_t number : participant.AcceptedOffers) offers.push_back(FindOffer(number));
  return offers;
}

int32_t Campaign::GetLoanRepayment(const Participant& participant) const {
  return Def().GetLoanRepayment(AcceptedOffersOf(participant), participant.LoanUnits);
}

LoanInterest Campaign::GetLoanInterestWith(const Participant& participant,
                                           int32_t extraUnits) const {
  // The sum is formed in 64 bits, because the accepted units and the extra ones may together
  // exceed the int range.
  return Def().GetLoanInterest(
      AcceptedOffersOf(participant),
      SaturateToInt(static_cast<int64_t>(extraUnits) + participant.LoanUnits));
}

const PricedOffer* Campaign::FindOffer(int32_t number) const {
  for (const PricedOffer& offer : Offers) {
    if (offer.Number == number) return &offer;
  }
  return nullptr;
}

CampaignLevel* Campaign::GetLevel(const Participant& participant) {
  // The search lives in the const overload. Casting const away is allowed because this object is
  // not const when this overload is called.
  return const_cast<CampaignLevel*>(std::as_const(*this).GetLevel(participant));
}

const CampaignLevel* Campaign::GetLevel(const Participant& participant) const {
  // Only -1 means that no slot is held. Any other index outside Levels is a broken state and
  // throws, so it cannot pass for a participant without a level.
  if (participant.LevelIndex == -1) return nullptr;
  if (participant.LevelIndex < 0 ||
      static_cast<std::size_t>(participant.LevelIndex) >= Levels.size()) {
    throw std::out_of_range("participant " + participant.Name + " holds level slot " +
                            std::to_string(participant.LevelIndex) + " of " +
                            std::to_string(Levels.size()));
  }
  return &Levels[static_cast<std::size_t>(participant.LevelIndex)];
}

// --- actions between levels ---

void Campaign::TryAcceptOffer(Participant& participant, const PricedOffer& offer) {
  // A price equal to the money is still accepted and leaves 0. The money is taken first and the
  // number noted after it, and callers get no word of a refusal.
  if (participant.Money() < offer.Price) return;
  AddMoney(participant, -static_cast<int64_t>(offer.Price));
  participant.AcceptedOffers.push_back(offer.Number);
}

bool Campaign::IsItemAvailable(const ShopItem& item, const Participant& participant) const {
  return OpponentPlanner::IsAvailable(item, participant.OwnedItems, Round);
}

bool Campaign::TryBuyItem(Participant& participant, const ShopItem& item) {
  if (!IsItemAvailable(item, participant) || participant.Money() < item.Price) return false;
  AddMoney(participant, -static_cast<int64_t>(item.Price));
  // The position in this list matters later: ComputeParticipantIncome applies the modifiers of the
  // items in purchase order.
  participant.OwnedItems.push_back(item.Id);
  return true;
}

// Without extensions left nothing changes, so the count cannot fall below 0. ExtensionUsed stays
// set until ApplyLevelResult clears it.
void Campaign::UseExtension(Participant& participant) {
  if (participant.ExtensionsLeft <= 0) return;
  participant.ExtensionUsed = true;
  --participant.ExtensionsLeft;
}

void Campaign::PlanOpponents() {
  const CampaignDefinition& d = Def();
  for (std::size_t i = 1; i < Participants.size(); ++i) {
    Participant& participant = *Participants[i];
    // The planner numbers the computer participants from 0, while index 0 in Participants is the
    // player, hence i - 1.
    const std::vector<const ShopItem*> plan =
        OpponentPlanner::Plan(d, participant.OwnedItems, static_cast<int32_t>(i - 1), Round,
                              static_cast<float>(participant.Money()));
    // Bought in shop order.
    std::vector<const ShopItem*> bought;
    for (const ShopItem& item : d.ShopItems) {
      const bool planned = std::any_of(plan.begin(), plan.end(),
                                       [&](const ShopItem* p) { return p->Id == item.Id; });
      // TryBuyItem checks availability and money again for each item. The money falls with every
      // purchase, so a planned item can still be refused, and only items really paid for are
      // reported.
      if (planned && TryBuyItem(participant, item)) bought.push_back(&item);
    }
    if (!bought.empty() && ItemsBought.HasSubscribers()) {
      ItemsBought.Raise(this, ItemsBoughtEventArgs{&participant, std::move(bought), Round});
    }
  }
}

base::Subscription Campaign::AddPlayerMoneyHandler(std::function<void()> handler) {
  return Player().Changed.Subscribe(std::move(handler));
}

// Does nothing for a participant without a slot, so a second call is harmless. The number is kept
// before the index is cleared, as the slot can no longer be found through the participant
// afterwards.
void Campaign::ReleaseLevel(Participant& participant) {
  CampaignLevel* level = GetLevel(participant);
  if (level == nullptr) return;
  participant.LastLevelNumber = level->Number;
  participant.LevelIndex = -1;
  level->CompletedRound = Round;
}

// --- computed results ---

int32_t Campaign::GetIncomeForEntry(Participant& participant) {
  if (GetLevel(participant) == nullptr) return 0;
  // The computation clears the offers; this query must leave them to the round's end.
  std::vector<int32_t> offers = participant.AcceptedOffers;
  const int32_t income = ComputeParticipantIncome(participant);
  participant.AcceptedOffers = std::move(offers);
  return income;
}

int32_t Campaign::ComputeParticipantIncome(Participant& participant) {
  const CampaignLevel* level = GetLevel(participant);
  if (level == nullptr) {
    throw std::invalid_argument("Campaign::ComputeParticipantIncome: " + participant.Name +
                                " holds no level slot");
  }
  const CampaignDefinition& d = Def();
  // A fresh copy of the definition's configuration: the owner's modifiers change this copy only.
  LevelConfig config = d.ParsedLevelConfig();
  // The model is copied as well: the ModelModifiers of the owned items change this copy and leave
  // the definition, which the campaign shares, as it was.
  IncomeModel model = d.IncomeModel;
  for (const ShopItem* item : GetOwnedItems(participant)) {
    // An id the definition no longer knows (a changed definition under a saved campaign)
    // changes nothing.
    if (item == nullptr) continue;
    for (const ModifierDefinition& modifier : item->Modifiers) Apply(modifier, config);
    if (item->ModelModifiers) {
      for (const ModifierDefinition& modifier : *item->ModelModifiers) Apply(modifier, model);
    }
  }
  // Offers come after the shop items, so their modifiers work on a configuration the items have
  // already changed. The accepted numbers can be cleared only once the modifiers have been
  // fetched.
  for (const auto& modifier : GetOfferModifiers(participant)) modifier->Apply(config);
  participant.AcceptedOffers.clear();

  // Without an entry for the round both factors stay 1. A round of 3 periods gets a year fraction
  // of 3/12 = 0.25 and a scale of 0.5, one of 6 periods 0.5 and 0.75; with any other count the
  // scale stays 1.
  FixedQ32 yearFraction = FixedQ32::One;
  FixedQ32 scale = FixedQ32::One;
  if (d.RoundPeriodCounts && Round >= 1 &&
      static_cast<std::size_t>(Round - 1) < d.RoundPeriodCounts->size()) {
    const int32_t periods = (*d.RoundPeriodCounts)[static_cast<std::size_t>(Round - 1)];
    yearFraction = FixedQ32::FromInt(periods) / 12;
    if (periods == 3) scale = FixedQ32::FromDouble(0.5);
    if (periods == 6) scale = FixedQ32::FromDouble(0.75);
  }
  const FixedQ32 multiplier = model.GetRoundMultiplier(Round, d.RoundCount());
  if (multiplier != FixedQ32::One) {
    Logger()->debug("round {} multiplier {}", Round, multiplier.ToDouble());
  }
  // Both computations take the slot's own seed and not the running Seed, so asking for an income
  // early does not shift the random decisions that follow.
  const int32_t c = model.ComputeA(config, level->Seed);
  // The year fraction lowers the cost only; the income gets the scale inside ComputeB. With 3
  // periods, a multiplier of 2 and c = 1000 the cost is 0.25 * 1000 * 2 = 500. Each side is
  // rounded down on its own before the subtraction.
  const int32_t cost = FixedQ32::Mul(yearFraction * c, multiplier).FloorToInt();
  const int32_t i = model.ComputeB(config, level->ValueA, level->ValueB, level->Seed, scale);
  const int32_t income = (multiplier * i).FloorToInt();
  Logger()->debug("{}: year fraction {}, income {}, cost {}", participant.Name,
                  yearFraction.ToDouble(), income, cost);
  return SaturateToInt(static_cast<int64_t>(income) - cost);
}

// --- level starts: the parts the computed results share ---

std::vector<const ShopItem*> Campaign::GetOwnedItems(const Participant& participant) const {
  std::vector<const ShopItem*> items;
  items.reserve(participant.OwnedItems.size());
  for (const std::string& id : participant.OwnedItems) items.push_back(Def().FindShopItem(id));
  return items;
}

// The match is by name, so a player whose name equals no template gets nullptr.
const ParticipantTemplate* Campaign::GetPlayerTemplate() const {
  const std::string& name = Player().Name;
  for (const ParticipantTemplate& participantTemplate : Def().ParticipantTemplates) {
    if (participantTemplate.Name == name) return &participantTemplate;
  }
  return nullptr;
}

}  // namespace simulation

namespace simulation {

void Campaign::SettleRemainingRounds() {
  const int32_t rounds = Def().RoundCount();
  const bool open = std::any_of(Levels.begin(), Levels.end(),
                                [](const CampaignLevel& level) { return !level.CompletedRound; });
  if (open || Round >= rounds + 1 || Participants.empty()) return;
  // Set to the last round so that the advance at the end counts up to the first round past it and
  // closes the campaign.
  Round = rounds;
  constexpr int32_t kCap = 49;
  int64_t pool = 0;
  for (int32_t r = 1; r < Round && static_cast<std::size_t>(r - 1) < RoundValues.size(); ++r) {
    pool += std::max(0, RoundValues[static_cast<std::size_t>(r - 1)]);
  }
  for (std::size_t i = 1; i < Participants.size(); ++i) {
    Participant& p = *Participants[i];
    // The loop starts at 1, so the player keeps a larger share. Another participant with 60 points
    // gives 11 to the pool and stays at 49.
    if (p.Share >= kCap + 1) {
      pool += p.Share - kCap;
      p.Share = kCap;
    }
  }
  const auto n = static_cast<int64_t>(Participants.size());
  // Each pass offers everyone the same whole number of points. With 10 points and 4 participants
  // who have room, each gets 2 and the remaining 2 end the loop. Points that found no room stay in
  // the pool for the next pass.
  while (pool / n >= 1) {
    const int64_t each = pool / n;
    int64_t handed = 0;
    for (const auto& p : Participants) {
      // The room is negative for a player above 49; the lower bound of 0 keeps that share from
      // shrinking. With 48 points and 5 on offer just 1 is added.
      const int64_t add = std::max<int64_t>(0, std::min<int64_t>(each, kCap - p->Share));
      p->Share += static_cast<int32_t>(add);
      pool -= add;
      handed += add;
    }
    // Nobody has room left: what remains of the pool is not handed out in passes.
    if (handed == 0) break;
  }
  // Fewer points than participants are left to give here. This step does not look at the cap, so a
  // share of 49 can become 50, which is still no majority, as GetWinner asks for more than 50.
  for (int64_t i = 0; i < pool % n; ++i) Participants[static_cast<std::size_t>(i)]->Share += 1;
  AdvancePeriodEntry();
}

bool Campaign::BeginLocalRound() {
  if (Participants.empty()) return false;
  // GetCurrentRoundValue throws for an empty list; a campaign without round values and without a
  // final parcel counts as having a parcel of 0 here.
  const int32_t value = RoundValues.empty() && FinalRoundValue < 0 ? 0 : GetCurrentRoundValue();
  std::vector<Participant*> eligible;
  for (const auto& p : Participants) {
    // With a parcel of 10 points a share of 39 may still be drawn, while a share of 40 would reach
    // 50 and is left out.
    if (!p->IsOut && static_cast<int64_t>(p->Share) + value < 50) eligible.push_back(p.get());
  }
  bool drawn = false;
  if (!eligible.empty() && Round <= Def().RoundCount()) {
    // The pick uses the seed as it stands, and the seed moves on right after it, so the next
    // decision does not repeat the same draw.
    LcgRandom random = LcgRandom::Create(Seed);
    const int32_t pick = random.NextIntBelow(static_cast<int32_t>(eligible.size()));
    AdvanceSeed();
    eligible[static_cast<std::size_t>(pick)]->Share += value;
    if (Round >= 1 && static_cast<std::size_t>(Round - 1) < RoundValues.size()) {
      // Marks the parcel as handed out: another call in the same round finds a value of 0 and adds
      // no points.
      RoundValues[static_cast<std::size_t>(Round - 1)] = 0;
    }
    drawn = true;
  }
  if (Player().HasLevel()) return drawn;
  const int32_t stage = GetCurrentStageIndex();
  std::vector<int32_t> open;
  for (std::size_t i = 0; i < Levels.size(); ++i) {
    if (!Levels[i].CompletedRound && Levels[i].StageIndex == stage) {
      open.push_back(static_cast<int32_t>(i));
    }
  }
  // Either everybody gets a slot or nobody does. The open slots are taken in the order of Levels,
  // so the player gets the first one.
  if (open.size() >= Participants.size()) {
    for (std::size_t i = 0; i < Participants.size(); ++i) Participants[i]->LevelIndex = open[i];
  }
  return drawn;
}

}  // namespace simulation
