#pragma once

// The region codes the account SDK reports (its channel numbers) and the domestic test. Codes are
// compared by exact text equality; the values are the game's data and live only here, but for
// the account SDK's channel numbers (data/phone/bundle/quorvel_Config.plist), which are codes 1
// and 3: the SDK reports the one of the region it decided.
//
//   if (QuorvelSdkRegion::IsDomestic(QuorvelSdkBase::Instance())) { ... }
//
//   code    meaning                                domestic  group A  group B
//   "1001"  region code 1: mainland                yes       -        -
//   "1002"  region code 2: mainland, second store  yes       -        -
//   "2001"  region code 3: overseas                -         yes      yes
//   "2002"  overseas, second store                 -         yes      yes
//   "2003"  overseas, third store                  -         -        yes
//   "2101".."2104"  regional overseas stores       -         -        yes
//   ""      not located yet                        -         -        -   (counts as overseas)

#include <array>
#include <string_view>

namespace frontend {

class QuorvelSdkBase;

class QuorvelSdkRegion {
 public:
  static constexpr std::string_view kRegionCode1 = "1001";
  static constexpr std::string_view kRegionCode2 = "1002";
  static constexpr std::string_view kRegionCode3 = "2001";
  static constexpr std::string_view kGroupACode = "2002";
  static constexpr std::array<std::string_view, 7> kGroupBCodes = {"2101", "2102", "2103", "2104",
                                                                   "2001", "2002", "2003"};

  // The manager's region code is region code 1 or region code 2.
  static bool IsDomestic(const QuorvelSdkBase& sdk);
};

}  // namespace frontend
