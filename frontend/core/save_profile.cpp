/*
 * Keeps the one current profile and the installed saver as function-local statics, and changes,
 * merges and saves profiles. Adding a mark saves at once through the saver, while a merge leaves
 * saving to its caller.
 */
#include "frontend/core/save_profile.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <utility>

#include "base/logging.h"

namespace frontend {
namespace {

// Built on first use, so it is ready even for a call made during static initialisation; empty
// until SetSaver fills it.
SaveProfile::Saver& InstalledSaver() {
  static SaveProfile::Saver saver;
  return saver;
}

// The distinct texts of `mine` followed by those of `other` not yet among them.
std::vector<std::string> DistinctUnion(const std::vector<std::string>& mine,
                                       const std::vector<std::string>& other) {
  std::vector<std::string> out;
  // The views point into the input lists, not into out, so they stay valid when out reallocates.
  std::set<std::string_view> seen;
  for (const auto* list : {&mine, &other}) {
    for (const std::string& text : *list) {
      // Repeats within one list go too: {a, a} and {b, a} give {a, b}.
      if (seen.insert(text).second) out.push_back(text);
    }
  }
  return out;
}

}  // namespace

void SaveProfile::AddUniqueFlag(std::string_view id) {
  if (std::find(MarkedIds.begin(), MarkedIds.end(), id) == MarkedIds.end()) {
    MarkedIds.emplace_back(id);
  }
  Save();
}

void SaveProfile::MergeFrom(const SaveProfile& other) {
  FlagA = FlagA || other.FlagA;
  FlagB = FlagB || other.FlagB;
  FlagC = FlagC || other.FlagC;
  FlagD = FlagD || other.FlagD;
  FlagE = FlagE || other.FlagE;
  MarkedIds = DistinctUnion(MarkedIds, other.MarkedIds);
  UnlockedAchievements = DistinctUnion(UnlockedAchievements, other.UnlockedAchievements);
  FlagI = FlagI || other.FlagI;
  SmallValue = std::max(SmallValue, other.SmallValue);
  // A counter still at its start of -1 loses to any stage: max(-1, 0) is 0.
  ProgressA = std::max(ProgressA, other.ProgressA);
  ProgressB = std::max(ProgressB, other.ProgressB);
  ProgressC = std::max(ProgressC, other.ProgressC);
  IdsC = DistinctUnion(IdsC, other.IdsC);
  ClaimedIdsA.insert(other.ClaimedIdsA.begin(), other.ClaimedIdsA.end());
  ClaimedIdsB.insert(other.ClaimedIdsB.begin(), other.ClaimedIdsB.end());
  for (const std::string& id : other.IdsD) {
    // Unlike DistinctUnion, this keeps repeats already in IdsD.
    if (std::find(IdsD.begin(), IdsD.end(), id) == IdsD.end()) IdsD.push_back(id);
  }
  // insert keeps an existing key's value.
  CollectionStates.insert(other.CollectionStates.begin(), other.CollectionStates.end());
  CollectionLayouts.insert(other.CollectionLayouts.begin(), other.CollectionLayouts.end());
}

void SaveProfile::Save() const {
  const Saver& saver = InstalledSaver();
  if (!saver) {
    base::GetLogger("SaveProfile")->warn("no profile store is installed; the profile is not saved");
    return;
  }
  saver(*this);
}

SaveProfile& SaveProfile::Current() {
  static SaveProfile current;
  return current;
}

// Assigns into the existing object, so references from Current() stay valid and see the new
// profile.
void SaveProfile::SetCurrent(SaveProfile profile) { Current() = std::move(profile); }

void SaveProfile::SetSaver(Saver saver) { InstalledSaver() = std::move(saver); }

}  // namespace frontend
