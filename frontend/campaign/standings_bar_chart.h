#pragma once

// StandingsBarChart: a campaign panel that compares the participants as stacks of blocks. When
// it is shown every participant's column fills block by block with a clink (at most 13 blocks,
// scaled to the best; a column takes 1 s and then 1.5 s to fill, whatever its size), and once all
// are full a StandingsBarRow with the participant's portrait, colour and amount sits on top of
// each. Every showing starts from empty columns. Closing it resumes the owner's hint queue.
//
//   chart->owner = screen->hintQueue;
//   chart->gameObject()->SetActive(true);     // fills from the running campaign
//
// Main thread only.

#include <cstdint>
#include <vector>

#include "frontend/menus/character_select_panel.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "simulation/campaign/campaign.h"
#include "simulation/core/lcg_random.h"

namespace frontend {

class HintQueue;

class StandingsBarRow final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(StandingsBarRow);
  static constexpr const char* kNegativePrefix = "-";
  platform::engine::Ref<platform::engine::Sprite> playerBackground;
  platform::engine::Ref<platform::engine::Sprite> otherBackground;
  platform::engine::Ref<platform::engine::Sprite> playerFrame;
  platform::engine::Ref<platform::engine::Sprite> otherFrame;
  platform::engine::Ref<platform::engine::Image> portraitImage;
  platform::engine::Ref<platform::engine::Graphic> colourGraphic;
  platform::engine::Ref<platform::engine::Image> backgroundImage;
  platform::engine::Ref<platform::engine::Image> frameImage;
  platform::engine::Ref<platform::engine::Text> amountText;

  // `value` is the participant's amount as the chart compares it.
  void Set(const GuyMapping* looks, const simulation::Participant& participant, bool isPlayer,
           float value);
};

class StandingsBarChart final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(StandingsBarChart);
  std::vector<platform::engine::Ref<platform::engine::Transform>> columns;
  platform::engine::Ref<platform::engine::Prefab> blockPrefab;
  platform::engine::Ref<platform::engine::Prefab> rowPrefab;
  platform::engine::Ref<HintQueue> owner;
  platform::engine::Ref<GuyMapping> looks;
  std::vector<platform::engine::Ref<platform::engine::AudioClip>> blockClips;
  std::shared_ptr<simulation::Campaign> campaign;
  int32_t finishedColumns = 0;
  std::vector<int32_t> blockCounts;

  // The participant's amount; the player's less the session's player adjustment.
  float ValueOf(const simulation::Participant& participant) const;
  void Close();

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  platform::engine::IEnumerator Column(int32_t blocks, std::size_t index);
  platform::engine::IEnumerator Rows(std::size_t count);
  platform::engine::Ref<platform::engine::AudioSource> audio_;
  simulation::LcgRandom random_ = simulation::LcgRandom::CreateFromInt(1);
  std::vector<platform::engine::Ref<platform::engine::GameObject>> made_;
};

}  // namespace frontend
