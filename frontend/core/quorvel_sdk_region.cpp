/*
 * Codes 1001 and 1002 count as domestic; empty and unknown codes do not.
 */
#include "frontend/core/quorvel_sdk_region.h"

#include "frontend/core/quorvel_sdk_base.h"

namespace frontend {

bool QuorvelSdkRegion::IsDomestic(const QuorvelSdkBase& sdk) {
  return sdk.IsRegionCode1() || sdk.IsRegionCode2();
}

}  // namespace frontend
