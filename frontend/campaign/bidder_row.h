#pragma once

// BidderRow: one participant on the timed auction screen: portrait and colour from the
// characters' mapping, money and share, a speech bubble that pops in and out with the bidder's
// remarks, and a pile of coins that grows with the bids, one coin at a time, each flying along a
// curve to its column (seven coins a column, the columns used in turn).
//
//   row->Setup(mapping, participant, /*isPlayer=*/true, /*mirrored=*/false);
//   row->ShowSpeech("I bid 5,000");
//   row->SetAmount(5000.0f);   // about (amount / 1000)^0.85 coins in all
//
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/menus/character_select_panel.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "simulation/campaign/participant.h"

namespace frontend {

namespace bidder_coins {
inline constexpr int32_t kPerColumn = 7;
inline constexpr float kCoinHeight = 0.18f;
inline constexpr float kFlightSeconds = 0.5f;
inline constexpr float kBubbleSeconds = 0.5f;

// The coins an amount stands for, in all.
float CoinsFor(float amount);
// The whole coins an amount adds to those spawned and still to spawn (never fewer than 0).
int32_t ExtraCoins(float amount, int32_t pending, int32_t spawned);
// The column the coin after `spawned` coins lands on, and its height in the column (1 for the
// first), over `columns` columns.
struct CoinSlot {
  int32_t Column = 0;
  int32_t Level = 0;
};
// counts: the coins per column so far (updated). Columns wrap after the last.
CoinSlot NextCoinSlot(int32_t spawned, int32_t& columnIndex, std::vector<int32_t>& counts);
// Seconds until the next coin while `pending` are still to spawn.
float CoinWait(int32_t pending);
// The quadratic Bezier curve from start over control to target.
platform::engine::Vector3 CurvePoint(platform::engine::Vector3 start,
                                     platform::engine::Vector3 control,
                                     platform::engine::Vector3 target, float t);
}  // namespace bidder_coins

class BidderRow final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(BidderRow);

  static constexpr const char* kShareLabelKey = "campaign.auction.share";
  static constexpr const char* kShareSeparator = " ";
  // The speech bubble's place beside the row, towards the screen's middle (left of a mirrored
  // row): clear of the row itself and of the seats above and below it.
  static constexpr float kBubbleBesideX = 410.0f;

  platform::engine::Ref<platform::engine::Sprite> playerBorder;
  platform::engine::Ref<platform::engine::Sprite> playerBackground;
  platform::engine::Ref<platform::engine::Sprite> otherBorder;
  platform::engine::Ref<platform::engine::Sprite> otherBackground;
  platform::engine::Ref<platform::engine::Image> portraitImage;
  platform::engine::Ref<platform::engine::Graphic> tintGraphic;
  platform::engine::Ref<platform::engine::Image> backgroundImage;
  platform::engine::Ref<platform::engine::Image> borderImage;
  platform::engine::Ref<platform::engine::Image> bubbleImage;
  platform::engine::Ref<platform::engine::Text> nameText;
  platform::engine::Ref<platform::engine::Text> moneyText;
  platform::engine::Ref<platform::engine::Text> shareText;
  platform::engine::Ref<platform::engine::Text> speechText;
  platform::engine::Ref<platform::engine::Transform> coinStart;
  platform::engine::Ref<platform::engine::Transform> coinControl;
  std::vector<platform::engine::Ref<platform::engine::Transform>> coinColumns;
  platform::engine::Ref<platform::engine::Prefab> coinPrefab;
  platform::engine::Ref<platform::engine::Transform> coinParent;
  platform::engine::Ref<platform::engine::AudioSource> audio;
  std::vector<platform::engine::Ref<platform::engine::AudioClip>> coinSounds;
  std::vector<platform::engine::Ref<platform::engine::AudioClip>> landSounds;

  void Setup(const GuyMapping* mapping, simulation::Participant& participant, bool isPlayer,
             bool mirrored);
  // The text is shown as it is (markup in it is made inert).
  // The participant's money and share again (after a sale changed them).
  void RefreshFigures();
  void ShowSpeech(const std::string& text);
  void HideSpeech();
  float Amount() const { return amount_; }
  void SetAmount(float amount);
  simulation::Participant* Participant() const { return participant_; }
  std::string Name() const { return participant_ != nullptr ? participant_->Name : std::string(); }
  bool IsMirrored() const { return mirrored_; }
  int32_t PendingCoins() const { return pendingCoins_; }
  int32_t SpawnedCoins() const { return spawnedCoins_; }
  bool IsCounting() const { return counting_; }
  int32_t ColumnIndex() const { return columnIndex_; }
  const std::vector<int32_t>& ColumnCounts() const { return columnCounts_; }

 private:
  platform::engine::IEnumerator PopBubble(bool show);
  platform::engine::IEnumerator CountCoins(int32_t n);
  platform::engine::IEnumerator FlyCoin(platform::engine::Ref<platform::engine::Transform> coin,
                                        platform::engine::Vector3 target,
                                        platform::engine::Ref<platform::engine::Transform> column);
  void PlayOne(const std::vector<platform::engine::Ref<platform::engine::AudioClip>>& clips,
               float volume);

  simulation::Participant* participant_ = nullptr;
  float amount_ = 0.0f;
  int32_t pendingCoins_ = 0;
  int32_t spawnedCoins_ = 0;
  bool counting_ = false;
  platform::engine::Coroutine bubbleRoutine_;
  bool bubbleRunning_ = false;
  int32_t columnIndex_ = -1;
  std::vector<int32_t> columnCounts_;
  bool mirrored_ = false;
};

}  // namespace frontend
