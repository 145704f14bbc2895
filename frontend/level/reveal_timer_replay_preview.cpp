/*
 * Finds or makes one component under the level; at Start it takes the recorded placements of a
 * strict level, and from then on it plays them back through a single ring. Update first grows or
 * hides the ring in use, then takes from the pending list the commands whose lead has begun. A
 * previewTick_ of -1 means that no preview runs. Clearing has to come before the next build,
 * because For hands back a component that still sits under the level, with its old commands.
 */
#include "frontend/level/reveal_timer_replay_preview.h"

#include <algorithm>
#include <cmath>

#include "frontend/level/grid_math.h"
#include "frontend/level/level_script.h"
#include "frontend/level/level_view_prefabs.h"
#include "frontend/level/range_ring.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/transform.h"
#include "simulation/model/fixed_vector2.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Ref;
using simulation::FixedQ16;

RevealTimerReplayPreview& RevealTimerReplayPreview::For(LevelScript& level) {
  if (const Ref<RevealTimerReplayPreview> existing =
          level.GetComponentInChildren<RevealTimerReplayPreview>(true)) {
    return *existing;
  }
  const Ref<GameObject> go = GameObject::Create(kObjectName);
  go->transform()->SetParent(level.transform(), false);
  const Ref<RevealTimerReplayPreview> preview = go->AddComponent<RevealTimerReplayPreview>();
  preview->levelScript = Ref<LevelScript>(&level);
  // Without a registered prefab the ring stays null; Update still works through the pending
  // commands, but draws nothing.
  if (platform::engine::PrefabRegistry::Contains(level_view_prefabs::kRangeRing)) {
    preview->ringPrefab =
        platform::engine::Resources::Load<platform::engine::Prefab>(level_view_prefabs::kRangeRing);
  }
  return *preview;
}

void RevealTimerReplayPreview::Start() {
  if (ringPrefab) {
    instance_ = platform::engine::Object::Instantiate(ringPrefab->As<GameObject>(), transform());
    if (instance_) {
      ring_ = instance_->GetComponentInChildren<RangeRing>(true);
      instance_->SetActive(false);
    }
  }
  if (!levelScript || !levelScript->Query().HasLevel() || !levelScript->Query().IsStrict()) return;
  pending_ = levelScript->Query().RecordedCommandsOf(simulation::CommandType::PlaceRevealTimer);
}

void RevealTimerReplayPreview::SetRadiusForAmount(int64_t amount) {
  if (!ring_ || !levelScript) return;
  // Held amounts are whole ticks; a hand-made log cannot push the amount past the fixed range.
  const int64_t limit = FixedQ16::MaxValue.FloorToInt();
  const int32_t held = static_cast<int32_t>(std::clamp<int64_t>(amount, 0, limit));
  ring_->SetRadius(levelScript->Query().GetRevealRadius(FixedQ16::FromInt(held)).ToFloat());
}

void RevealTimerReplayPreview::Hide() {
  if (instance_) instance_->SetActive(false);
  previewTick_ = -1;
}

void RevealTimerReplayPreview::Update() {
  if (!levelScript || !levelScript->Query().HasLevel()) return;
  const int32_t tick = levelScript->Query().Tick();
  if (previewTick_ != -1) {
    // The amount held so far: for a placement at tick 100 with a lead of 40, tick 75 gives 40 + 75
    // - 100 = 15. The sum is made in 64 bits so that it cannot overflow.
    SetRadiusForAmount(static_cast<int64_t>(previewLead_) + tick - previewTick_);
    if (previewTick_ < tick) Hide();
  }
  for (auto it = pending_.begin(); it != pending_.end();) {
    const simulation::RecordedCommand& c = *it;
    // A log that passed the replayer's checks has a point and an amount.
    if (c.Args.size() < 3) {
      it = pending_.erase(it);
      continue;
    }
    const float lead = FixedQ16::FromRaw(c.Args[2]).ToFloat();
    // A placement at tick 100 with a lead of 40 is due from tick 60; until then it stays in the
    // list for a later frame.
    if (static_cast<float>(c.Tick) - lead > static_cast<float>(tick)) {
      ++it;
      continue;
    }
    previewTick_ = c.Tick;
    previewLead_ = static_cast<int32_t>(std::trunc(lead));
    // The point is copied out before the erase, which ends the life of what c refers to.
    const simulation::FixedVector2 at(FixedQ16::FromRaw(c.Args[0]), FixedQ16::FromRaw(c.Args[1]));
    it = pending_.erase(it);
    SetRadiusForAmount(0);
    if (instance_) {
      instance_->SetActive(true);
      const platform::engine::Vector3 world = GridMath::GridToWorld(at.ToPacked());
      instance_->transform()->SetLocalPosition(world);
    }
    // A placement already reached when it is taken up is used up without staying on show.
    if (tick >= previewTick_) Hide();
  }
}

void BuildRevealTimerPreviewViews(LevelScript& level) { RevealTimerReplayPreview::For(level); }

void ClearRevealTimerPreviewViews(LevelScript& level) {
  if (const Ref<RevealTimerReplayPreview> preview =
          level.GetComponentInChildren<RevealTimerReplayPreview>(true)) {
    // Out of the level at once: the rebuild that follows makes the new level's own.
    preview->transform()->SetParent(nullptr, false);
    preview->gameObject()->SetActive(false);
    platform::engine::Object::Destroy(Ref<platform::engine::Object>(preview->gameObject()));
  }
}

}  // namespace frontend
