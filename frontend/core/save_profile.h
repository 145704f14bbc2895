#pragma once

// SaveProfile: the player's profile on this device: unlock flags, progress counters and the id
// collections that outlive single games (unlocked achievements, marks, claimed entries,
// collection states and layouts). One profile is current at a time; the save-file store loads
// it and saves it. A profile downloaded from the cloud is merged into the local one, never
// replacing what the player has here.
//
//   SaveProfile::SetSaver([&store](const SaveProfile& p) { store.SaveProfileRecord(p); });
//   SaveProfile::Current().AddUniqueFlag("upgrade.drill");   // appended once, saved each time
//
// The saver is installed by the save-file store, which lives above this layer.

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"

namespace frontend {

struct ValuePair {
  int32_t First = 0;
  int32_t Second = 0;

  friend bool operator==(const ValuePair&, const ValuePair&) = default;
};

class SaveProfile {
 public:
  using Saver = std::function<void(const SaveProfile&)>;

  // Kept with the profile, stamped by the cloud upload; never merged.
  base::DateTime Stamp;
  // FlagA to FlagD: the campaigns won, by family and variant mark.
  bool FlagA = false;
  bool FlagB = false;
  bool FlagC = false;
  bool FlagD = false;
  bool FlagE = false;
  // Not merged: the local values stay.
  bool FlagF = false;
  // The account panel has been shown once (its first-visit section).
  bool FlagG = false;
  // The account panel's video guide has been finished.
  bool FlagH = false;
  bool FlagI = false;
  uint8_t SmallValue = 0;
  std::vector<std::string> UnlockedAchievements;
  // Marks added once each, such as the title keys of bought upgrades.
  std::vector<std::string> MarkedIds;
  // The highest stage reached in a campaign of family B.
  int32_t ProgressA = 0;
  // The highest stage reached in a campaign of family A.
  int32_t ProgressB = -1;
  int32_t ProgressC = -1;
  std::vector<std::string> IdsC;
  // Ids of claimed list entries of two kinds.
  std::set<int32_t> ClaimedIdsA;
  std::set<int32_t> ClaimedIdsB;
  // Per collection id, pairs kept by the collection screens.
  std::map<int32_t, std::vector<ValuePair>> CollectionStates;
  // Per collection id, the stored order of its items (item id, position).
  std::map<int32_t, std::vector<ValuePair>> CollectionLayouts;
  std::vector<std::string> IdsD;

  // Appends the id to MarkedIds when it is not there yet, then saves the profile in every case.
  void AddUniqueFlag(std::string_view id);

  // Merges the other profile into this one; does not save. Flags A to E and I: either; the
  // counters and SmallValue: the larger; UnlockedAchievements, MarkedIds and IdsC: the distinct
  // texts of both, this profile's first; IdsD: the other's missing items appended; the id sets:
  // the union; the collection maps: the other's keys missing here are added, a key present in
  // both keeps this profile's value. Stamp and flags F to H keep this profile's values.
  void MergeFrom(const SaveProfile& other);

  // Saves this profile through the installed saver; without one it only logs a warning.
  void Save() const;

  // The current profile: a new empty one until the save-file store loads one.
  static SaveProfile& Current();
  static void SetCurrent(SaveProfile profile);
  // An empty saver removes the hook.
  static void SetSaver(Saver saver);

  friend bool operator==(const SaveProfile&, const SaveProfile&) = default;
};

}  // namespace frontend
