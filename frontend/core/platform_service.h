#pragma once

// What the front end tells a hosting platform (a store client or overlay with presence and
// progress displays): the screen or activity, the campaign and level background, year, share,
// money, seed, a user name and counters. Nothing is read back. The one implementation is
// NullPlatformService, whose operations do nothing.
//
//   PlatformService::Instance().SetActivity(PlatformActivity::CampaignState);
//   PlatformService::Instance().SetBackgroundCode(PlatformService::GetBackgroundCode(name));
//
// Callers fetch the instance again for each call. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace frontend {

// The codes of SetActivity, in a namespace of their own: as plain enumerators of frontend, the
// code CampaignPanel would hide the class of that name wherever this header is seen first.
namespace PlatformActivity {
enum : int32_t {
  LevelStarted = 1,     // a level simulation was created; a non-challenge level set-up
  AuctionSetup = 2,     // the auction set-up screen was prepared
  CampaignPanel = 3,    // a campaign panel is shown; the auction view starts its auction
  RecordLevel = 4,      // a level opened from a campaign record; a seed challenge launched
  LevelSideScreen = 5,  // a screen of the level side starts
  CampaignState = 6,    // the session context reports the campaign state
  RoundEvaluated = 7,   // the campaign manager evaluated a round
  RecordChallenge = 8,  // a challenge from a challenge record; a challenge level set-up
};
}  // namespace PlatformActivity

// The nineteen operations, in slot order.
class IPlatformService {
 public:
  virtual ~IPlatformService() = default;
  virtual void OnMainMenuEntered() = 0;                   // 0
  virtual void SetBackgroundCode(int32_t code) = 0;       // 1
  virtual void SetCampaignCode(int32_t code) = 0;         // 2
  virtual void SetActivity(int32_t activity) = 0;         // 3
  virtual void ReservedSlot4() = 0;                       // 4: never called
  virtual void OnChallengeLaunch() = 0;                   // 5
  virtual void OnMainMenuReady() = 0;                     // 6
  virtual void OnRoundEvaluated() = 0;                    // 7
  virtual void OnFreeGameLaunch() = 0;                    // 8
  virtual void OnCampaignLevelLaunch() = 0;               // 9
  virtual void OnCampaignState() = 0;                     // 10
  virtual void SetPlayerShare(int32_t percent) = 0;       // 11
  virtual void SetUserName(const std::string& name) = 0;  // 12
  virtual void SetYear(int32_t year) = 0;                 // 13: 1900 + the round
  virtual void SetPlayerMoney(int32_t money) = 0;         // 14
  virtual void SetSeed(uint64_t seed) = 0;                // 15
  virtual void SetSlotText(const std::string& slot) = 0;  // 16
  virtual void SetRecordCount(int32_t count) = 0;         // 17
  virtual void ReservedSlot18() = 0;                      // 18: never called
};

class NullPlatformService : public IPlatformService {
 public:
  void OnMainMenuEntered() override {}
  void SetBackgroundCode(int32_t) override {}
  void SetCampaignCode(int32_t) override {}
  void SetActivity(int32_t) override {}
  void ReservedSlot4() override {}
  void OnChallengeLaunch() override {}
  void OnMainMenuReady() override {}
  void OnRoundEvaluated() override {}
  void OnFreeGameLaunch() override {}
  void OnCampaignLevelLaunch() override {}
  void OnCampaignState() override {}
  void SetPlayerShare(int32_t) override {}
  void SetUserName(const std::string&) override {}
  void SetYear(int32_t) override {}
  void SetPlayerMoney(int32_t) override {}
  void SetSeed(uint64_t) override {}
  void SetSlotText(const std::string&) override {}
  void SetRecordCount(int32_t) override {}
  void ReservedSlot18() override {}
};

class PlatformService {
 public:
  // The mark a variant definition's name carries after its campaign's name.
  static constexpr std::string_view kVariantSuffix = "_variant";
  // The campaign definitions' names, codes 0 to 3: the two campaigns (also their saves' names
  // and their families' texts) and their variants (the campaign's name + kVariantSuffix).
  static constexpr std::array<std::string_view, 4> kCampaignNames = {
      "campaign_a", "campaign_b", "campaign_a_variant", "campaign_b_variant"};
  // The level set-ups' background names and their codes: two names share code 4.
  struct Background {
    std::string_view name;
    int32_t code;
  };
  static constexpr std::array<Background, 7> kBackgrounds = {{{"standard", 0},
                                                              {"small", 1},
                                                              {"large", 2},
                                                              {"canyon", 3},
                                                              {"snow", 4},
                                                              {"coast", 5},
                                                              {"glacier", 4}}};

  // The running engine's instance, a NullPlatformService created on first use; never empty.
  static IPlatformService& Instance();
  // Tests only: the instance that records what the front end reports (null: the null one again).
  static void SetInstanceForTesting(std::unique_ptr<IPlatformService> instance);
  // 0 to 3 for the four campaign names (exact text); else 0 with an error line.
  static int32_t GetCampaignCode(std::string_view name);
  // The background's code (exact text); else 0 with an error line. Logs the name first.
  static int32_t GetBackgroundCode(std::string_view name);
};

}  // namespace frontend
