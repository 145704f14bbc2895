/*
 * Fills one bidder's row and animates its speech bubble and its pile of coins. Setup binds the
 * participant and sizes the per-column counts, so it comes before the figures and coins are used.
 * SetAmount turns a bid into whole coins still owed; a single CountCoins coroutine pays them out,
 * faster the more are pending, and sends each coin it can create on its way with FlyCoin. Bids
 * that arrive meanwhile only raise the pending count, and a lower bid removes nothing. ShowSpeech
 * and HideSpeech share one bubble coroutine, the newer call replacing the older.
 */
#include "frontend/campaign/bidder_row.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/participant_row.h"
#include "frontend/campaign/round_summary_card.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/core/wait_cache.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/time.h"
#include "platform/engine/render/particle_system.h"

namespace frontend {

using platform::engine::Ref;
using platform::engine::Time;
using platform::engine::Transform;
using platform::engine::Vector3;

namespace bidder_coins {

// The exponent below 1 flattens the pile for high bids: 5000 gives 5^0.85, about 3.9 coins, and
// 10000 about 7.1 rather than twice as many.
float CoinsFor(float amount) { return amount > 0.0f ? std::pow(amount / 1000.0f, 0.85f) : 0.0f; }

int32_t ExtraCoins(float amount, int32_t pending, int32_t spawned) {
  // Pending and spawned coins both count as paid, so no bid is stacked twice: 10000 with 2 pending
  // and 1 spawned leaves about 7.08 - 3 = 4.08, so 4 more coins. A lower bid leaves a negative
  // rest, which gives 0.
  const float extra = CoinsFor(amount) - static_cast<float>(pending) - static_cast<float>(spawned);
  if (!(extra > 0.0f)) return 0;
  // Far beyond any price: the pile stops growing rather than overflowing the count.
  return static_cast<int32_t>(std::min(extra, 100000.0f));
}

CoinSlot NextCoinSlot(int32_t spawned, int32_t& columnIndex, std::vector<int32_t>& counts) {
  if (counts.empty()) return {};
  // The index moves on at each multiple of 7, coin 0 included, which is why it begins at -1. With
  // 3 columns, index 2 is followed by 0.
  if (spawned % kPerColumn == 0) {
    columnIndex = columnIndex + 1 >= static_cast<int32_t>(counts.size()) ? 0 : columnIndex + 1;
  }
  columnIndex = std::clamp(columnIndex, 0, static_cast<int32_t>(counts.size()) - 1);
  int32_t& count = counts[static_cast<std::size_t>(columnIndex)];
  ++count;
  return {columnIndex, count};
}

float CoinWait(int32_t pending) {
  // The wait is 0.35 s with 1 pending, about 0.32 s with 2 and about 0.13 s with 20, so a big
  // raise does not take proportionally longer.
  return pending >= 2 ? 0.35f * std::pow(0.95f, static_cast<float>(pending)) : 0.35f;
}

Vector3 CurvePoint(Vector3 start, Vector3 control, Vector3 target, float t) {
  const float s = std::clamp(t, 0.0f, 1.0f);
  const float u = 1.0f - s;
  return start * (u * u) + control * (2.0f * u * s) + target * (s * s);
}

}  // namespace bidder_coins

void BidderRow::RefreshFigures() {
  // Before Setup there is no participant to read, and the texts stay as they are.
  if (participant_ == nullptr) return;
  if (moneyText) {
    moneyText->SetText(
        PlatformHelpers::FormatMoneyRounded(static_cast<float>(participant_->Money())));
  }
  if (shareText) {
    shareText->SetText(std::to_string(participant_->Share) + kShareSeparator +
                       CampaignText(kShareLabelKey));
  }
}

void BidderRow::Setup(const GuyMapping* mapping, simulation::Participant& participant,
                      bool isPlayer, bool mirrored) {
  // Kept as a bare pointer: the participant has to outlive the row's use of it.
  participant_ = &participant;
  mirrored_ = mirrored;
  if (backgroundImage) backgroundImage->SetSprite(isPlayer ? playerBackground : otherBackground);
  if (borderImage) borderImage->SetSprite(isPlayer ? playerBorder : otherBorder);
  GuyMap entry;
  if (mapping != nullptr) {
    for (const GuyMap& map : mapping->entries) {
      // The first match wins, by character name or by key. Without one the portrait stays as it is
      // and the tint takes the colour of a default GuyMap.
      if (map.characterName.value_or(map.key) == participant.Name || map.key == participant.Name) {
        entry = map;
        break;
      }
    }
  }
  if (portraitImage && entry.portraitSprite) portraitImage->SetSprite(entry.portraitSprite);
  if (tintGraphic) tintGraphic->SetColor(entry.itemColor);
  if (nameText)
    nameText->SetText(RoundSummaryCard::EscapeMarkup(ParticipantRow::DisplayName(participant)));
  RefreshFigures();
  // One zero count per column, so coinColumns has to be filled before this call.
  columnCounts_.assign(coinColumns.size(), 0);
  // A mirrored bubble opens at an x scale of -1; the text's own -1 offsets that, so the letters
  // read the right way round.
  if (mirrored && speechText) speechText->transform()->SetLocalScale(Vector3(-1.0f, 1.0f, 1.0f));
  if (bubbleImage) {
    const Ref<Transform> bubble = bubbleImage->transform();
    // A bubble beside the row goes to the mirrored row's other side.
    if (const auto rect = bubble.As<platform::engine::RectTransform>(); rect && mirrored) {
      platform::engine::Vector2 at = rect->anchoredPosition();
      // The negated absolute value keeps the bubble on the left even if Setup runs again.
      at.x = -std::abs(at.x);
      rect->SetAnchoredPosition(at);
    }
    bubble->SetLocalScale(Vector3(0.0f, 0.0f, 0.0f));
  }
}

void BidderRow::ShowSpeech(const std::string& text) {
  if (speechText) speechText->SetText(RoundSummaryCard::EscapeMarkup(text));
  if (bubbleRunning_) StopCoroutine(bubbleRoutine_);
  // Set before the start, because PopBubble clears the flag itself and ends at once when there is
  // no bubble image.
  bubbleRunning_ = true;
  bubbleRoutine_ = StartCoroutine(PopBubble(true));
}

void BidderRow::HideSpeech() {
  if (bubbleRunning_) StopCoroutine(bubbleRoutine_);
  bubbleRunning_ = true;
  bubbleRoutine_ = StartCoroutine(PopBubble(false));
}

platform::engine::IEnumerator BidderRow::PopBubble(bool show) {
  if (!bubbleImage) {
    bubbleRunning_ = false;
    co_return;
  }
  const Ref<Transform> target = bubbleImage->transform();
  const Vector3 full(mirrored_ ? -1.0f : 1.0f, 1.0f, 1.0f);
  const Vector3 from = show ? Vector3(0.0f, 0.0f, 0.0f) : full;
  const Vector3 to = show ? full : Vector3(0.0f, 0.0f, 0.0f);
  // The height is read because a mirrored bubble's x is negative. A hide that cuts in at height
  // 0.4 starts at c = (1 - 0.4) * 0.5 = 0.3, where the Lerp gives 0.4 again, so nothing jumps.
  const float y = target->localScale().y;
  // From where the bubble stands: progress c in [0, 0.5] covers the whole pop.
  float c = (show ? y : 1.0f - y) * bidder_coins::kBubbleSeconds;
  while (c <= bidder_coins::kBubbleSeconds) {
    target->SetLocalScale(Vector3::Lerp(from, to, c / bidder_coins::kBubbleSeconds));
    co_yield nullptr;
    c += Time::deltaTime();
  }
  // The last frame seldom falls exactly on the end time, so the final scale is set outright.
  target->SetLocalScale(to);
  bubbleRunning_ = false;
}

void BidderRow::SetAmount(float amount) {
  amount_ = amount;
  const int32_t extra = bidder_coins::ExtraCoins(amount, pendingCoins_, spawnedCoins_);
  // Nothing to stack the coins on: the amount is kept, no coin flies.
  if (coinColumns.empty() || !coinPrefab) return;
  // The running coroutine finds the raised count in its loop; a second one would spawn coins
  // alongside it.
  if (counting_) {
    pendingCoins_ += extra;
    return;
  }
  if (extra <= 0) return;
  counting_ = true;
  StartCoroutine(CountCoins(extra));
}

void BidderRow::PlayOne(const std::vector<Ref<platform::engine::AudioClip>>& clips, float volume) {
  if (!audio || clips.empty()) return;
  const auto index = static_cast<std::size_t>(
      platform::engine::Random::Range(0, static_cast<int32_t>(clips.size())));
  if (clips[index]) audio->PlayOneShot(clips[index], volume);
}

platform::engine::IEnumerator BidderRow::CountCoins(int32_t n) {
  // SetAmount does not add n when it starts this coroutine, so it is counted here, once.
  pendingCoins_ += n;
  if (spawnedCoins_ % bidder_coins::kPerColumn == 0) {
    columnIndex_ = spawnedCoins_ < bidder_coins::kPerColumn ? -1 : 0;
  }
  while (pendingCoins_ >= 1) {
    PlayOne(coinSounds, 1.0f);
    const bidder_coins::CoinSlot slot =
        bidder_coins::NextCoinSlot(spawnedCoins_, columnIndex_, columnCounts_);
    const Ref<Transform> column = coinColumns[static_cast<std::size_t>(slot.Column)];
    // The curve's control point climbs with the pile, by 0.06 a coin with 3 columns. SetAmount has
    // already ruled out an empty column list, so the division holds.
    if (coinControl) {
      coinControl->SetPosition(coinControl->position() +
                               Vector3(0.0f, bidder_coins::kCoinHeight, 0.0f) /
                                   static_cast<float>(coinColumns.size()));
    }
    const Ref<platform::engine::GameObject> coin =
        platform::engine::detail::InstantiatePrefab(coinPrefab, coinParent, false);
    if (coin && column) {
      const Vector3 base = column->position();
      const Vector3 target(
          base.x, base.y + static_cast<float>(slot.Level) * bidder_coins::kCoinHeight, base.z);
      StartCoroutine(FlyCoin(coin->transform(), target, column));
    }
    // A coin that could not be created is counted too, so the loop still ends. Both counts change
    // before the wait, since a bid that arrives during it works out its extra coins from them.
    --pendingCoins_;
    ++spawnedCoins_;
    co_await *WaitCache::ForSeconds(bidder_coins::CoinWait(pendingCoins_));
  }
  counting_ = false;
}

platform::engine::IEnumerator BidderRow::FlyCoin(Ref<Transform> coin, Vector3 target,
                                                 Ref<Transform> column) {
  // std::functions, not bare lambdas: the coroutine's frame keeps them, and GCC refuses a frame
  // member of a type without linkage once the source is compiled inside a combined batch.
  const std::function<Vector3()> start = [this] {
    return coinStart ? coinStart->position() : Vector3();
  };
  const std::function<Vector3()> control = [this] {
    return coinControl ? coinControl->position() : Vector3();
  };
  float elapsed = 0.0f;
  // Placed on the curve before the first yield, so the coin does not spend a frame at the prefab's
  // own position.
  if (coin) coin->SetPosition(bidder_coins::CurvePoint(start(), control(), target, 0.0f));
  while (true) {
    co_yield nullptr;
    elapsed += Time::deltaTime();
    // The coin can be destroyed between two frames, so it is tested after each yield.
    if (!coin) co_return;
    if (elapsed > bidder_coins::kFlightSeconds) break;
    // Start and control are read anew each frame, while the target stays as computed at the spawn.
    coin->SetPosition(bidder_coins::CurvePoint(start(), control(), target,
                                               elapsed / bidder_coins::kFlightSeconds));
  }
  coin->SetPosition(target);
  if (const auto particles = coin->GetComponent<platform::engine::ParticleSystem>()) {
    particles->Play();
  }
  if (column) coin->SetParent(column, true);
  PlayOne(landSounds, 0.5f);
}

}  // namespace frontend
