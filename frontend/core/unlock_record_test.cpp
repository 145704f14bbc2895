#include "frontend/core/unlock_record.h"

#include <gtest/gtest.h>

#include <vector>

namespace frontend {
namespace {

TEST(UnlockRecordTest, MergeKeepsEveryBestAtItsHighest) {
  UnlockRecord local;
  local.SeedBests = {{7, 1500}, {8, 200}};
  local.ChallengeBests = {{"Lowlands", ChallengeOptions{1, 2}, 9000},
                          {"Lowlands", ChallengeOptions{1, 3}, 100},
                          {"Heights", std::nullopt, 50}};
  UnlockRecord remote;
  remote.SeedBests = {{7, 1000}, {8, 900}, {9, -5}};
  remote.ChallengeBests = {{"Lowlands", ChallengeOptions{1, 2}, 8000},  // lower: kept 9000
                           {"Lowlands", ChallengeOptions{1, 3}, 700},   // higher: raised
                           {"Lowlands", ChallengeOptions{2, 1}, 10},    // other options: added
                           {"Heights", std::nullopt, 40},               // lower: kept 50
                           {"heights", std::nullopt, 60}};              // names are ordinal
  local.MergeFrom(remote);
  EXPECT_EQ(local.SeedBests, (std::vector<SeedBestEntry>{{7, 1500}, {8, 900}, {9, -5}}));
  EXPECT_EQ(local.ChallengeBests,
            (std::vector<ChallengeBestEntry>{{"Lowlands", ChallengeOptions{1, 2}, 9000},
                                             {"Lowlands", ChallengeOptions{1, 3}, 700},
                                             {"Heights", std::nullopt, 50},
                                             {"Lowlands", ChallengeOptions{2, 1}, 10},
                                             {"heights", std::nullopt, 60}}));
  // Merging the same record again changes nothing.
  const UnlockRecord once = local;
  local.MergeFrom(remote);
  EXPECT_EQ(local, once);
}

TEST(UnlockRecordTest, InstanceLoadsOnceThroughTheInstalledLoader) {
  int loads = 0;
  UnlockRecord::SetLoader([&] {
    ++loads;
    UnlockRecord stored;
    stored.SeedBests = {{42, 10}};
    return stored;
  });
  UnlockRecord& record = UnlockRecord::Instance();
  EXPECT_EQ(record.SeedBests, (std::vector<SeedBestEntry>{{42, 10}}));
  record.SeedBests[0].BestProfit = 11;
  EXPECT_EQ(UnlockRecord::Instance().SeedBests[0].BestProfit, 11);
  EXPECT_EQ(loads, 1);

  // Without a store there is nothing to load: an empty record, in the same place.
  UnlockRecord::SetLoader(nullptr);
  EXPECT_EQ(&UnlockRecord::Instance(), &record);
  EXPECT_EQ(record, UnlockRecord());
}

}  // namespace
}  // namespace frontend
