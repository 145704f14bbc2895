#pragma once

// A component of test scenes that starts a campaign straight from a campaign definition (a JSON
// text asset), at a chosen round and with a chosen start money, without the menus. It acts only
// outside campaign mode and when no campaign definition is running, so a scene started through
// the menus is left alone.
//
//   Ref<CampaignQuickStart> quick = go->AddComponent<CampaignQuickStart>();
//   quick->definitionText = Resources::Load<TextAsset>("campaigns/full");
//   quick->startRound = 4;   // rounds 1 to 3 become history; their round values, share points
//
// Without a random seed the campaign's seed is kFixedSeed, so two quick starts of one definition
// give the same campaign. From round 2 on, the round values of the earlier rounds are handed out
// as share points, one at a time, each to a participant the engine's random generator picks.
// After a start round other than 0 the campaign is advanced by one period and the launch state's
// LevelEnded is set, as after a level played in that round. Main thread only.

#include <cstdint>

#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/text_asset.h"

namespace frontend {

class CampaignQuickStart final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(CampaignQuickStart);

  static constexpr uint64_t kFixedSeed = 2347689;

  // JSON of a campaign definition.
  platform::engine::Ref<platform::engine::TextAsset> definitionText;
  int64_t sessionValue = 0;
  bool randomSeed = false;
  int32_t startRound = 1;
  bool planOpponents = false;
  int32_t startMoney = 20000;
  bool noTips = false;
  bool giveShopItems = false;
  // The participant who plays; it swaps places with the first one.
  int32_t playerIndex = 0;

  // The start step (run by Start); public for the scene's debug tools.
  void Run();

 protected:
  void Start() override { Run(); }
};

}  // namespace frontend
