/*
 * Draws a round's results as columns of stacked blocks, then puts a row with portrait and amount
 * above each stack. Enabling the chart clears what the last showing made, turns the participants'
 * values into block counts, and starts one coroutine per count plus one for the rows. The columns
 * fill at their own pace and share a finished counter, which the rows wait on. One index ties
 * together a participant, its block count and its column.
 */
#include "frontend/campaign/standings_bar_chart.h"

#include <cmath>

#include "frontend/app/game_session.h"
#include "frontend/campaign/campaign_charts.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/core/wait_cache.h"
#include "frontend/ui/popups/hint_queue.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/yield_instructions.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Random;
using platform::engine::RectTransform;
using platform::engine::Ref;
using platform::engine::Vector2;
using platform::engine::Vector3;

// The look is found by exact name and the first match wins. With no mapping or no match, a default
// GuyMap supplies the portrait and colour.
void StandingsBarRow::Set(const GuyMapping* looks, const simulation::Participant& participant,
                          bool isPlayer, float value) {
  if (backgroundImage) backgroundImage->SetSprite(isPlayer ? playerBackground : otherBackground);
  if (frameImage) {
    frameImage->SetSprite(isPlayer ? playerBackground : otherBackground);
    frameImage->SetSprite(isPlayer ? playerFrame : otherFrame);
  }
  GuyMap look;
  if (looks != nullptr) {
    for (const GuyMap& entry : looks->entries) {
      if (entry.key == participant.Name) {
        look = entry;
        break;
      }
    }
  }
  if (portraitImage) portraitImage->SetSprite(look.portraitSprite);
  if (colourGraphic) colourGraphic->SetColor(look.itemColor);
  if (!amountText) return;
  if (participant.LastResult < 0.0f) {
    amountText->SetColor(Color(1, 0, 0, 1));
    amountText->SetText(std::string(kNegativePrefix) + PlatformHelpers::FormatMoneyRounded(-value));
  } else {
    amountText->SetColor(look.itemColor);
    amountText->SetText(PlatformHelpers::FormatMoneyRounded(value));
  }
}

// The player is recognised by address, so pass the campaign's own object: a copy would keep the
// entry income. With a LastResult of 5000 and an income of 2000, the player's value is 3000.
float StandingsBarChart::ValueOf(const simulation::Participant& participant) const {
  float value = participant.LastResult;
  if (campaign && !campaign->Participants.empty() && &campaign->Player() == &participant) {
    value -= static_cast<float>(GameSession::CampaignEntryIncome());
  }
  return value;
}

void StandingsBarChart::Awake() {
  audio_ = GetComponent<platform::engine::AudioSource>();
  random_ = simulation::LcgRandom::CreateFromInt(Random::Range(0, 2147483647));
}

void StandingsBarChart::OnEnable() {
  finishedColumns = 0;
  campaign = GameSession::Campaign();
  // Every showing starts from empty columns: the rows read this showing's counts.
  for (const Ref<GameObject>& go : made_) {
    if (go) Object::Destroy(Ref<Object>(go));
  }
  made_.clear();
  blockCounts.clear();
  // Without a campaign the chart stays empty, as the old objects and counts are already gone.
  if (!campaign) return;
  std::vector<float> values;
  for (const auto& participant : campaign->Participants) values.push_back(ValueOf(*participant));
  blockCounts = charts::StandingsBlocks(values);
  for (std::size_t j = 0; j < blockCounts.size(); ++j) StartCoroutine(Column(blockCounts[j], j));
  StartCoroutine(Rows(blockCounts.size()));
}

platform::engine::IEnumerator StandingsBarChart::Column(int32_t blocks, std::size_t index) {
  const float delay = charts::BlockDelay(blocks);
  co_await *WaitCache::ForSeconds(1.0f);
  for (int32_t k = 0; k < blocks; ++k) {
    if (audio_ && !blockClips.empty()) {
      audio_->pitch = random_.Range(0.8f, 1.2f);
      audio_->volume = random_.Range(0.8f, 1.0f);
      const int32_t pick = random_.NextInt(0.0f, static_cast<float>(blockClips.size() - 1));
      audio_->PlayOneShot(blockClips[static_cast<std::size_t>(pick)]);
    }
    if (index < columns.size() && blockPrefab) {
      const Ref<GameObject> block =
          Object::Instantiate(blockPrefab->As<GameObject>(), columns[index]);
      if (block) {
        made_.push_back(block);
        // About half the blocks get a tilt that varies with height: with d at 1, block 0 stays
        // level because sin(0) is 0, and block 1 turns about 8.4 degrees.
        if (Random::value() >= 0.5f) {
          const int32_t d = Random::Range(-1, 2);
          block->transform()->SetLocalEulerAngles(
              Vector3(0, 0, std::sin(static_cast<float>(k)) * static_cast<float>(d) * 10.0f));
        }
        if (RectTransform* rt = block->EnsureRectTransform()) {
          float x = rt->anchoredPosition().x;
          if (Random::value() <= 0.5f) x += Random::Range(-18.0f, 18.0f);
          rt->SetAnchoredPosition(Vector2(x, static_cast<float>(k) * charts::kBlockStep));
        }
      }
    }
    co_await *WaitCache::ForSeconds(delay);
  }
  // Reached even with zero blocks or no matching column; a column that skipped it would keep the
  // rows waiting forever.
  ++finishedColumns;
}

platform::engine::IEnumerator StandingsBarChart::Rows(std::size_t count) {
  const platform::engine::WaitUntil full(
      [this, count] { return finishedColumns >= static_cast<int32_t>(count); });
  co_await full;
  if (!campaign) co_return;
  for (std::size_t i = 0; i < count && i < campaign->Participants.size(); ++i) {
    // Participants beyond the last column get no row, though their coroutines still counted
    // towards the finish.
    if (i >= columns.size() || !rowPrefab) break;
    const Ref<StandingsBarRow> row =
        Object::Instantiate(rowPrefab->As<StandingsBarRow>(), columns[i]);
    if (!row) continue;
    made_.push_back(row->gameObject());
    if (RectTransform* rt = row->gameObject()->EnsureRectTransform()) {
      // Six steps are added to the block count: four blocks sit at steps 0 to 3 and their row at
      // step 10.
      rt->SetAnchoredPosition(Vector2(rt->anchoredPosition().x,
                                      static_cast<float>(blockCounts[i] + 6) * charts::kBlockStep));
    }
    const simulation::Participant& participant = *campaign->Participants[i];
    // Index 0 gets the player's look while ValueOf compares addresses, so the two agree only while
    // the player is first in Participants.
    row->Set(looks.get(), participant, i == 0, ValueOf(participant));
  }
}

// Blocks and rows stay in made_ until the next OnEnable destroys them.
void StandingsBarChart::Close() {
  gameObject()->SetActive(false);
  if (owner) owner->Resume();
}

}  // namespace frontend
