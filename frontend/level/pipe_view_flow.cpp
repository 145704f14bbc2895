// PipeView's flow: what moves through a dug pipe, smoothed from the link's last tick.

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "frontend/level/grid_math.h"
#include "frontend/level/object_pool.h"
#include "frontend/level/pipe_view.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/quaternion.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/sprite_renderer.h"
#include "simulation/model/level_link.h"
#include "simulation/model/level_node.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Quaternion;
using platform::engine::Ref;
using platform::engine::SpriteRenderer;
using platform::engine::Transform;
using platform::engine::Vector3;

namespace {

// An amount over a capacity; nothing flows through a pipe without capacity.
float Share(simulation::FixedQ32 amount, simulation::FixedQ16 capacity) {
  // The exact zero test keeps the division defined; a small but non-zero capacity still divides.
  if (capacity.raw == 0) return 0.0f;
  return amount.ToFloat() / capacity.ToFloat();
}

// One smoothing step: with kept 0.85 and added 0.15, a flow of 0.5 toward 1 becomes 0.425 + 0.15 =
// 0.575. The two factors must add up to 1 for the flow to settle on its target. The snap needs the
// target to be nearer 0 than the result, so a flow starting from 0 is not held there.
float Smooth(float current, float target, float kept, float added, float limit, float snap) {
  float next = std::clamp(current * kept + target * added, -limit, limit);
  // A flow dying away ends at 0 rather than creeping toward it.
  if (std::fabs(target) < std::fabs(next) && std::fabs(next) < snap) next = 0.0f;
  return next;
}

// The x half-extent of a piece's sprite at scale 1.
float HalfWidthAtUnitScale(const Ref<Transform>& piece) {
  // Leaves the piece at scale 1, so a caller must set its scale again afterwards.
  piece->SetLocalScale(Vector3::one());
  const Ref<SpriteRenderer> r = piece->GetComponent<SpriteRenderer>();
  const float e = r ? r->bounds().extents.x : 0.0f;
  // Callers divide by this, so a missing renderer or an empty sprite counts as 1.
  return e > 0.0f ? e : 1.0f;
}

}  // namespace

// Signed: above 0 the oil moves from the start node to the end node, below 0 the other way.
float PipeView::OilTarget() const {
  return link_ != nullptr ? Share(link_->Contents.First, link_->FirstFlowCapacity()) : 0.0f;
}

float PipeView::SecondTarget() const {
  return link_ != nullptr ? Share(link_->Contents.Second, link_->FlowCapacity()) : 0.0f;
}

// The oil stops at 0.98 so that a gap stays between segments at full flow; the dots may reach 1.
void PipeView::SmoothFlows(float oilTarget, float secondTarget) {
  previousOilFlow_ = oilFlow_;
  oilFlow_ = Smooth(oilFlow_, oilTarget, keptFlux, newFlux, kOilFlowLimit, snapThreshold);
  previousSecondFlow_ = secondFlow_;
  secondFlow_ = Smooth(secondFlow_, secondTarget, keptFlux, newFlux, 1.0f, snapThreshold);
}

// Splits one period into a drawn part and a gap: a flow of 0.5 with segments of 5 gives 2.5 and
// 2.5, the limit 0.98 gives 4.9 and 0.1. Run it after SmoothFlows and before UpdateOilSegments,
// which takes its lengths from here.
void PipeView::SetOilPattern() {
  const float share = std::fabs(oilFlow_);
  oilPattern_[0] = share * segmentLength;
  oilPattern_[1] = (1.0f - share) * segmentLength;
}

// Lays the periods from the node the oil flows to, back toward its source, and reuses the segments
// of the last frame in order. The growing phase pulls the pattern toward that node.
void PipeView::UpdateOilSegments(float frameTime) {
  const float period = oilPattern_[0] + oilPattern_[1];
  const float p = oilPhase_;
  // A whole phase is a whole period, so the wrap at 1 shows no jump. This frame still draws with
  // the phase read before the step.
  oilPhase_ = std::fmod(oilPhase_ + phaseSpeed * frameTime, 1.0f);
  // With a period of 0 the walk below would not advance and so would not end.
  if (!(period > 0.0f) || link_ == nullptr) return;
  const float scale = GridMath::GetScale();
  const bool forward = oilFlow_ > 0.0f;
  const Vector3 anchor = forward ? endPosition_ : startPosition_;
  const Vector3 direction = forward ? (startPosition_ - endPosition_).normalized()
                                    : (endPosition_ - startPosition_).normalized();
  Vector3 euler = body1 ? body1->transform()->localEulerAngles() : rotation_.eulerAngles();
  // Laid from the end node, a segment has to point back along the pipe.
  if (forward) euler.z += 180.0f;
  const Quaternion rotation = Quaternion::Euler(euler);
  const float width = scale * (width2 + widthPerLevel * static_cast<float>(link_->Level));

  // Starts up to one period before the pipe, so that a segment leaving it is cut and does not
  // vanish at once: at flow 0.5, period 5 and phase 0.25 the first one spans -1.25 to 1.25 and is
  // drawn from 0 to 1.25.
  float d = -p * period;
  std::size_t k = 0;
  std::size_t used = 0;
  while (d < linkLength_) {
    const float entry = oilPattern_[k];
    // Entry 0 is the oil and entry 1 the gap, which moves the walk on but draws nothing.
    if (entry > 0.0f && k != 1) {
      const float a = std::clamp(d, 0.0f, linkLength_);
      const float b = std::clamp(d + entry, 0.0f, linkLength_);
      if (a < b) {
        Ref<Transform> segment = used < oilSegments_.size() ? oilSegments_[used] : nullptr;
        if (!segment && pool && oilSegmentPrefab) {
          Ref<GameObject> made = pool->Spawn(oilSegmentPrefab);
          if (made) {
            made->transform()->SetParent(Ref<Transform>(PieceParent()), false);
            if (Ref<SpriteRenderer> r = made->GetComponent<SpriteRenderer>()) {
              r->SetSortingOrder(sortingBase_ + 3);
            }
            segment = made->transform();
            oilSegments_.push_back(segment);
          }
        }
        if (segment) {
          segment->SetLocalScale(Vector3((b - a) * scale, width, segment->localScale().z));
          // Placed by its near edge, so the sprite has to extend from its pivot along x.
          segment->SetLocalPosition(anchor + direction * (scale * a));
          segment->SetLocalRotation(rotation);
          ++used;
        }
      }
    }
    if (entry > 0.0f) d += entry;
    k = (k + 1) % 2;
  }
  // What this frame did not use goes back, all of it when there is no flow.
  while (oilSegments_.size() > used) {
    Ref<GameObject> piece = oilSegments_.back() ? oilSegments_.back()->gameObject() : nullptr;
    oilSegments_.pop_back();
    ReturnToPool(piece);
  }
}

// Places groups of m dots along the pipe, spacing apart, all shifted by one moving offset. Lengths
// are in simulation units until a dot is placed.
void PipeView::UpdateDots(float frameTime) {
  if (link_ == nullptr) return;
  const float scale = GridMath::GetScale();
  const int32_t level = link_->Level;
  // A pipe without dot groups draws none.
  if (dotsPerGroup <= 0) {
    while (!dots_.empty()) {
      Ref<GameObject> piece = dots_.back() ? dots_.back()->gameObject() : nullptr;
      dots_.pop_back();
      ReturnToPool(piece);
    }
    return;
  }
  // Five dots at level 1 give 30 + 15 = 45 between groups and 9 between dots. The product is taken
  // in 64 bits so that it cannot overflow.
  const float spacing =
      groupSpacing + static_cast<float>(int64_t{dotsPerGroup} * int64_t{level} * 3);
  const float step = spacing / static_cast<float>(dotsPerGroup);
  const float strength = std::fabs(secondFlow_);
  // A strength of 0.3 with five dots gives 1.5, so two dots, the second of them partial.
  const int32_t m = static_cast<int32_t>(std::ceil(strength * static_cast<float>(dotsPerGroup)));
  const float dx = link_->To->Position.X.ToFloat() - link_->From->Position.X.ToFloat();
  const float dy = link_->To->Position.Y.ToFloat() - link_->From->Position.Y.ToFloat();
  const float length = std::sqrt(dx * dx + dy * dy);
  const int32_t groups = spacing > 0.0f ? static_cast<int32_t>(std::ceil(length / spacing)) : 0;
  const float size = scale * static_cast<float>(level + 2);
  // One group more than fits, because the offset shifts them all back by up to one spacing: a
  // length of 100 at spacing 45 takes 3 + 1 groups, which still reach the far end at offset -45.
  const std::size_t wanted =
      static_cast<std::size_t>(std::max(0, m)) * static_cast<std::size_t>(std::max(0, groups) + 1);

  while (dots_.size() < wanted && pool && dotPrefab) {
    Ref<GameObject> made = pool->Spawn(dotPrefab);
    if (!made) break;
    made->transform()->SetParent(Ref<Transform>(PieceParent()), false);
    const float e = HalfWidthAtUnitScale(made->transform());
    made->transform()->SetLocalScale(Vector3(size / e, size / e, 1.0f));
    if (Ref<SpriteRenderer> r = made->GetComponent<SpriteRenderer>()) {
      r->SetSortingOrder(sortingBase_ + 4);
    }
    dots_.push_back(made->transform());
  }
  while (dots_.size() > wanted) {
    Ref<GameObject> piece = dots_.back() ? dots_.back()->gameObject() : nullptr;
    dots_.pop_back();
    ReturnToPool(piece);
  }
  // A new level changes the dot size. The first dot is measured for all, since they share a
  // prefab, and the loop then restores the scale that measuring reset.
  if (level != lastLevel_ && !dots_.empty() && dots_.front()) {
    const float e = HalfWidthAtUnitScale(dots_.front());
    for (const Ref<Transform>& dot : dots_) {
      if (dot) dot->SetLocalScale(Vector3(size / e, size / e, 1.0f));
    }
  }
  lastLevel_ = level;

  dotOffset_ += (secondFlow_ >= 0.0f ? 1.0f : -1.0f) * frameTime * dotSpeed;
  // Keeps the offset between -spacing and 0, as long as a frame moves less than one spacing. A
  // shift by a whole spacing puts each group where its neighbour was, so nothing jumps.
  if (dotOffset_ < -spacing) dotOffset_ += spacing;
  if (dotOffset_ > 0.0f) dotOffset_ -= spacing;

  if (m <= 0) return;
  const Vector3 direction = (endPosition_ - startPosition_).normalized();
  // The part of a dot left over after the m - 1 full ones: at 0.3 with five dots, (0.3 - 0.2) x 5
  // = 0.5.
  const float lastShare =
      (strength - static_cast<float>(m - 1) / static_cast<float>(dotsPerGroup)) *
      static_cast<float>(dotsPerGroup);
  for (int32_t g = 0; g <= groups; ++g) {
    for (int32_t j = 0; j < m; ++j) {
      // Dots are stored group by group, so a change of m gives them new places; activity, position
      // and alpha are therefore set again each frame.
      const std::size_t index =
          static_cast<std::size_t>(g) * static_cast<std::size_t>(m) + static_cast<std::size_t>(j);
      // The pool may have given fewer dots than wanted.
      if (index >= dots_.size() || !dots_[index]) continue;
      const Ref<Transform>& dot = dots_[index];
      const float n = dotOffset_ + static_cast<float>(g) * spacing + static_cast<float>(j) * step;
      if (n < 0.0f || n > length) {
        // Hidden but kept, as the moving offset can bring it back onto the pipe.
        dot->gameObject()->SetActive(false);
        continue;
      }
      dot->gameObject()->SetActive(true);
      dot->SetLocalPosition(startPosition_ + direction * (n * scale));
      // The rear dot of a group, in the direction of motion, shows the part of a dot left over.
      const bool rear = secondFlow_ > 0.0f ? j == 0 : (secondFlow_ < 0.0f && j == m - 1);
      if (Ref<SpriteRenderer> r = dot->GetComponent<SpriteRenderer>()) {
        r->color.a = rear ? lastShare : 1.0f;
      }
    }
  }
}

// Both lists end empty while the flows and the phase stay, so a later update spawns pieces anew
// and goes on from there.
void PipeView::ReturnFlowPieces() {
  for (std::vector<Ref<Transform>>* list : {&dots_, &oilSegments_}) {
    for (const Ref<Transform>& piece : *list) {
      Ref<GameObject> object = piece ? piece->gameObject() : nullptr;
      ReturnToPool(object);
    }
    list->clear();
  }
}

}  // namespace frontend
