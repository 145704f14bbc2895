/*
 * Apply returns at the first test that lets the object stay and deactivates it only when none
 * does. It never activates anything, so a later change of region does not bring a hidden object
 * back.
 */
#include "frontend/core/region_filter.h"

#include <algorithm>

#include "frontend/core/quorvel_sdk_base.h"
#include "frontend/core/quorvel_sdk_region.h"
#include "platform/engine/core/game_object.h"

namespace frontend {

void RegionFilter::Apply() {
  const QuorvelSdkBase& sdk = QuorvelSdkBase::Instance();
  const std::string& code = sdk.RegionCode();
  if (code.empty()) return;
  if (std::find(RegionCodes.begin(), RegionCodes.end(), code) != RegionCodes.end()) return;
  if (ShowDomestic && QuorvelSdkRegion::IsDomestic(sdk)) return;
  if (ShowGroupA && sdk.IsRegionGroupA()) return;
  if (ShowGroupB && sdk.IsRegionGroupB()) return;
  gameObject()->SetActive(false);
}

}  // namespace frontend
