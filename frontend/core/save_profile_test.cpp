/*
 * Checks how one player profile absorbs another, how adding a marked id reports to the installed
 * saver, and how the shared current profile is replaced. The merge rules are a table of cases:
 * each row prepares two new profiles, one loop merges the remote into the local, and the row then
 * checks the local. The saver and the current profile are static state shared between tests, so
 * the tests that change them put them back to no saver and a default profile at their end.
 */
#include "frontend/core/save_profile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace frontend {
namespace {

using ProfileTexts = std::vector<std::string>;
using Pairs = std::map<int32_t, std::vector<ValuePair>>;

TEST(SaveProfileTest, MergeKeepsWhatEitherProfileReached) {
  struct Case {
    const char* name;
    std::function<void(SaveProfile& local, SaveProfile& remote)> arrange;
    std::function<void(const SaveProfile& merged)> check;
  };
  const Case kCases[] = {
      {"flags A to E and I: either is enough, a true local flag is never cleared",
       [](SaveProfile& l, SaveProfile& r) {
         l.FlagA = true;
         r.FlagB = true;
         l.FlagC = r.FlagC = true;
         r.FlagE = true;
         r.FlagI = true;
       },
       [](const SaveProfile& m) {
         EXPECT_TRUE(m.FlagA && m.FlagB && m.FlagC && m.FlagE && m.FlagI);
         // Neither side sets FlagD, so this shows that the merge does not raise a flag by itself.
         EXPECT_FALSE(m.FlagD);
       }},
      {"flags F to H keep the local values",
       [](SaveProfile& l, SaveProfile& r) {
         // Remote true against local false would come out true under the either-is-enough rule;
         // FlagH, true only here, shows that a remote false does not clear it.
         r.FlagF = r.FlagG = true;
         l.FlagH = true;
       },
       [](const SaveProfile& m) {
         EXPECT_FALSE(m.FlagF);
         EXPECT_FALSE(m.FlagG);
         EXPECT_TRUE(m.FlagH);
       }},
      {"counters take the larger, -1 included",
       [](SaveProfile& l, SaveProfile& r) {
         l.ProgressA = 2;
         r.ProgressA = 1;
         l.ProgressB = 3;  // remote keeps -1
         r.ProgressC = 5;  // local keeps -1
       },
       [](const SaveProfile& m) {
         EXPECT_EQ(m.ProgressA, 2);
         EXPECT_EQ(m.ProgressB, 3);
         EXPECT_EQ(m.ProgressC, 5);
       }},
      {"the small value is compared unsigned",
       [](SaveProfile& l, SaveProfile& r) {
         // As a signed byte 200 would read as -56, and 100 would win.
         l.SmallValue = 100;
         r.SmallValue = 200;
       },
       [](const SaveProfile& m) { EXPECT_EQ(m.SmallValue, 200); }},
      {"text lists: the distinct texts, the local ones first; a local duplicate goes",
       [](SaveProfile& l, SaveProfile& r) {
         l.MarkedIds = {"b", "a", "b"};
         r.MarkedIds = {"c", "a"};
         l.UnlockedAchievements = {"x"};
         r.UnlockedAchievements = {"y", "x", "y"};
         l.IdsC = {"k", "k"};
         r.IdsC = {"m"};
       },
       [](const SaveProfile& m) {
         EXPECT_EQ(m.MarkedIds, (ProfileTexts{"b", "a", "c"}));
         EXPECT_EQ(m.UnlockedAchievements, (ProfileTexts{"x", "y"}));
         EXPECT_EQ(m.IdsC, (ProfileTexts{"k", "m"}));
       }},
      {"IdsD: the remote items missing here are appended; the local list stays as it is",
       [](SaveProfile& l, SaveProfile& r) {
         l.IdsD = {"p", "p"};
         r.IdsD = {"q", "p", "q"};
       },
       [](const SaveProfile& m) {
         // Unlike the lists in the case before, the doubled local "p" survives; "q" is added once
         // although the remote holds it twice.
         EXPECT_EQ(m.IdsD, (ProfileTexts{"p", "p", "q"}));
       }},
      {"id sets: the union",
       [](SaveProfile& l, SaveProfile& r) {
         l.ClaimedIdsA = {1, 2};
         r.ClaimedIdsA = {2, 3};
         r.ClaimedIdsB = {9};
       },
       [](const SaveProfile& m) {
         EXPECT_EQ(m.ClaimedIdsA, (std::set<int32_t>{1, 2, 3}));
         EXPECT_EQ(m.ClaimedIdsB, (std::set<int32_t>{9}));
       }},
      {"collections: a key in both keeps the local value, remote-only keys are added",
       [](SaveProfile& l, SaveProfile& r) {
         l.CollectionLayouts = {{1, {{10, 0}}}};
         // Key 1 differs on the two sides, so the check also shows that pairs are not merged
         // within a key: neither the value 5 nor the pair {11, 6} comes over.
         r.CollectionLayouts = {{1, {{10, 5}, {11, 6}}}, {2, {{20, 0}}}};
         r.CollectionStates = {{3, {}}};
       },
       [](const SaveProfile& m) {
         EXPECT_EQ(m.CollectionLayouts, (Pairs{{1, {{10, 0}}}, {2, {{20, 0}}}}));
         EXPECT_EQ(m.CollectionStates, (Pairs{{3, {}}}));
       }},
      {"the stamp is not merged",
       [](SaveProfile& l, SaveProfile& r) {
         // The remote stamp is the later one, so a newest-wins rule would fail here.
         l.Stamp = base::DateTime::FromCivil(2024, 1, 1);
         r.Stamp = base::DateTime::FromCivil(2025, 1, 1);
       },
       [](const SaveProfile& m) { EXPECT_EQ(m.Stamp, base::DateTime::FromCivil(2024, 1, 1)); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SaveProfile local;
    SaveProfile remote;
    c.arrange(local, remote);
    // MergeFrom gets the remote by reference; this copy lets the last check show that merging
    // leaves its source unchanged.
    const SaveProfile remoteBefore = remote;
    local.MergeFrom(remote);
    c.check(local);
    EXPECT_EQ(remote, remoteBefore);
  }
}

TEST(SaveProfileTest, AddUniqueFlagAppendsOnceAndSavesEveryTime) {
  std::vector<ProfileTexts> saved;
  // The list is copied at the moment of each call, so every entry of saved shows what the store
  // would have received then. The third entry equals the second: a repeated id adds nothing but is
  // saved again.
  SaveProfile::SetSaver([&](const SaveProfile& p) { saved.push_back(p.MarkedIds); });
  SaveProfile profile;
  profile.AddUniqueFlag("upgrade.drill");
  profile.AddUniqueFlag("upgrade.pump");
  profile.AddUniqueFlag("upgrade.drill");
  // The saver outlives this test and its lambda refers to the local vector, so it has to be
  // removed before the vector goes.
  SaveProfile::SetSaver(nullptr);
  EXPECT_EQ(profile.MarkedIds, (ProfileTexts{"upgrade.drill", "upgrade.pump"}));
  EXPECT_EQ(saved, (std::vector<ProfileTexts>{{"upgrade.drill"},
                                              {"upgrade.drill", "upgrade.pump"},
                                              {"upgrade.drill", "upgrade.pump"}}));
  // Without a store the change stays in memory.
  profile.AddUniqueFlag("upgrade.lamp");
  EXPECT_EQ(profile.MarkedIds.back(), "upgrade.lamp");
}

TEST(SaveProfileTest, TheCurrentProfileIsReplacedWhenOneIsLoaded) {
  EXPECT_EQ(SaveProfile::Current().ProgressB, -1);
  SaveProfile loaded;
  loaded.ProgressA = 7;
  // The reference is taken before the replacement: reading 7 through it shows that SetCurrent
  // assigns into the same object, so references held elsewhere see the loaded profile.
  SaveProfile& current = SaveProfile::Current();
  SaveProfile::SetCurrent(loaded);
  EXPECT_EQ(current.ProgressA, 7);
  SaveProfile::SetCurrent(SaveProfile());
}

}  // namespace
}  // namespace frontend
