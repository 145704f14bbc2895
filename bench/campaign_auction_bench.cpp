// Campaign auctions and records: a stage auction of computer turns played to its end (seven
// computer bidders over a stage of 21 open and 14 played levels scattered over a 60 x 40 map,
// every turn scoring every open level against every played one; the played levels' values
// start bidding wars), and the write and read of a full campaign's save section and
// campaign record.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "simulation/campaign/campaign_record_io.h"
#include "simulation/campaign/stage_auction.h"

namespace campaign_auction_bench {

namespace {

using namespace simulation;

constexpr int kComputers = 7;

// prefix + n, appended: g++ 12 at -O3 warns falsely (-Wrestrict) on "text" + std::string.
std::string Numbered(const char* prefix, int n) {
  std::string text(prefix);
  text += std::to_string(n);
  return text;
}
constexpr int kOpenLevels = 21;
constexpr int kPlayedLevels = 14;

std::shared_ptr<CampaignDefinition> AuctionDefinition() {
  auto d = std::make_shared<CampaignDefinition>();
  d->Name = "Bench";
  d->StartMoney = 20000;
  // The inclusive bound makes eight templates, P0 to P7: one for each computer bidder and one for
  // the player.
  for (int i = 0; i <= kComputers; ++i) d->ParticipantTemplates.push_back({Numbered("P", i), {}});
  Stage stage;
  stage.Key = "hills";
  stage.Points.push_back(ControlPoint{});
  for (int i = 0; i < kOpenLevels + kPlayedLevels; ++i) {
    // 37 shares no factor with 60, so the x values differ for all 35 levels and no two levels land
    // on the same spot; level 2, for example, lies at (14, 6).
    stage.LevelPositions.emplace_back(FixedQ16::FromInt((i * 37) % 60),
                                      FixedQ16::FromInt((i * 23) % 40));
  }
  d->Stages.push_back(stage);
  // The settings have to be emplaced before their fields can be written through the arrow.
  d->RoundValueSettings.emplace();
  d->RoundValueSettings->Kind = std::string(RoundValueSettings::FixedKind);
  d->RoundValueSettings->Counts = {4};
  d->RoundValueSettings->Values = {25};
  d->GeneratorSettings.emplace();
  d->GeneratorSettings->Kind = std::string(GeneratorSettings::StagePointsKind);
  return d;
}

std::unique_ptr<Campaign> AuctionCampaign() {
  auto campaign = Campaign::Create(AuctionDefinition(), 7);
  // Whatever levels Create made are dropped, so that the list holds just the 35 below and each
  // Number equals its index.
  campaign->Levels.clear();
  const Stage& stage = campaign->Def().Stages[0];
  for (int i = 0; i < kOpenLevels + kPlayedLevels; ++i) {
    CampaignLevel level(stage.LevelPositions[static_cast<std::size_t>(i)]);
    level.Number = i;
    level.StageKey = "hills";
    // The values run from -50000 at level 0 up to 147975 at level 25, then wrap to -44106 at level
    // 26, so the stage mixes losses and gains, the same on every run.
    level.ValueA = (i * 7919) % 200000 - 50000;
    // Two of every five levels are marked as played: 14 of 35, which matches kPlayedLevels. The
    // split comes from this test and not from the constants, so changing either count means
    // changing the test too.
    if (i % 5 < 2) level.CompletedRound = 1;
    campaign->Levels.push_back(level);
  }
  // The benchmark's loop plays computer turns only, so the player is marked out rather than left
  // as a bidder nobody plays for.
  campaign->Player().IsOut = true;
  return campaign;
}

// One iteration is a whole auction, from the reset of the campaign to the last turn; the reset is
// inside the timed part.
void BM_StageAuctionComputerTurnsToTheEnd(benchmark::State& state) {
  auto campaign = AuctionCampaign();
  int64_t turns = 0;
  for (auto _ : state) {
    // The campaign is built once and shared by the iterations, so money, held level and prices are
    // put back before each auction; otherwise an auction would start from what the last one left.
    // Money rises by 1500 per participant from 9000, which gives the bidders unequal means.
    for (std::size_t i = 0; i < campaign->Participants.size(); ++i) {
      campaign->Participants[i]->SetMoney(9000 + static_cast<int32_t>(i) * 1500);
      campaign->Participants[i]->LevelIndex = -1;
    }
    for (CampaignLevel& level : campaign->Levels) level.Price = 0;
    StageAuction auction(StageAuctionSettings::CreateDefault(),
                         StageAuctionBidderSettings::CreateDefault(), *campaign, campaign->Player(),
                         11);
    auction.Start();
    while (!auction.IsFinished) {
      auction.PlayComputerTurn();
      ++turns;
    }
    benchmark::DoNotOptimize(campaign->Levels.data());
  }
  // `turns` adds up over all iterations, so it is divided by their number to report the turns of
  // one auction.
  state.counters["turns"] =
      benchmark::Counter(static_cast<double>(turns) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_StageAuctionComputerTurnsToTheEnd)->Unit(benchmark::kMicrosecond);

// A save section as a campaign of 36 level slots leaves it: one entry per slot with its texts,
// items and values, and a round's offers.
SaveSection FullCampaignSection() {
  SaveSection section;
  section.ValueA = 3;
  section.ValueE = 12;
  for (int32_t i = 0; i < 36; ++i) {
    SaveSectionEntry entry;
    entry.Id = i;
    entry.ValueA = i * 100;
    entry.Texts = {Numbered("level_", i), Numbered("owner_", i % 4)};
    // Six items in each of 36 entries put 216 items in the section, so a change to an item's
    // encoding weighs heavily in the timing and in the byte count.
    for (int32_t k = 0; k < 6; ++k) entry.Items.push_back({i, k, i * k, -k});
    entry.IntList = {i, i + 1, i + 2, i + 3};
    entry.Text = Numbered("background_", i % 5);
    section.Entries.push_back(entry);
  }
  for (int32_t i = 0; i < 8; ++i) {
    section.Offers.push_back(
        {i, 0x8000 + i, i % 3, {0x1000, 0x2000, 0x3000}, Numbered("offer_", i)});
  }
  return section;
}

void BM_SaveSectionWriteRead(benchmark::State& state) {
  const SaveSection section = FullCampaignSection();
  std::size_t bytes = 0;
  for (auto _ : state) {
    // A new writer for each iteration keeps `bytes` at the size of one section and makes the
    // buffer's growth part of the measured time.
    BinaryWriter writer;
    CampaignRecordIO::WriteSaveSection(writer, section);
    BinaryReader reader(writer.Bytes());
    SaveSection back = CampaignRecordIO::ReadSaveSection(reader);
    bytes = writer.Bytes().size();
    benchmark::DoNotOptimize(back.Entries.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveSectionWriteRead)->Unit(benchmark::kMicrosecond);

void BM_CampaignRecordWriteRead(benchmark::State& state) {
  auto campaign = AuctionCampaign();
  for (int i = 0; i < 3; ++i) {
    // Each event is given a bare pointer to a participant, so it has to come from this same
    // campaign, which owns them; the loop needs at least three participants.
    campaign->PendingEvents.push_back({campaign->Participants[static_cast<std::size_t>(i)].get(),
                                       CampaignEventKind::MajorityReached, -1});
  }
  // Items and artifacts are given to every participant, so that the record carries filled lists
  // and maps instead of empty ones.
  for (const auto& p : campaign->Participants) {
    p->OwnedItems = {"drill", "pump_2", "scanner"};
    p->ArtifactCounts = {{"lamp", 1}, {"relic", 2}};
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    BinaryWriter writer;
    CampaignRecordIO::WriteCampaign(writer, *campaign);
    BinaryReader reader(writer.Bytes());
    // The campaign read back is built and destroyed within the iteration, so the time covers
    // writing, reading and freeing it.
    auto back = CampaignRecordIO::ReadCampaign(reader);
    bytes = writer.Bytes().size();
    benchmark::DoNotOptimize(back.get());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_CampaignRecordWriteRead)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace campaign_auction_bench
