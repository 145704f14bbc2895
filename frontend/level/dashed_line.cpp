/*
 * Lays a row of sprite pieces along a stored line. Set only records the line, so it has to come
 * before Build, which walks the length in dash steps and puts a sprite on the even ones. The list
 * of dashes is a pool shared by successive builds: its front part is in use and the rest is
 * switched off. Clear empties the pool and also runs when the component is destroyed.
 */
#include "frontend/level/dashed_line.h"

#include <algorithm>
#include <cstddef>

#include "frontend/level/grid_math.h"
#include "frontend/level/level_script.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/render/sprite_renderer.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Ref;
using platform::engine::Transform;
using platform::engine::Vector3;

void DashedLine::Set(Ref<LevelScript> owner, float lineLength,
                     platform::engine::Quaternion rotation, Vector3 start, Vector3 end) {
  owner_ = std::move(owner);
  lineLength_ = lineLength;
  lineRotation_ = rotation;
  lineStart_ = start;
  lineEnd_ = end;
}

void DashedLine::Build(bool invalid) {
  if (!(dashLength > kMinimumDashLength)) return;
  // Only the direction comes from the two end points; how far the dashes reach is lineLength_
  // times the grid scale.
  const Vector3 direction = (lineEnd_ - lineStart_).normalized();
  const float scale = GridMath::GetScale();
  const Color colour = invalid ? Color(1, 0, 0, 1) : Color(1, 1, 1, 1);
  std::size_t placed = 0;
  // Dash n covers [n, n + 1) dash lengths; the even ones are drawn.
  for (int n = 0;; ++n) {
    // With length 12 and dashes of 5, step 0 draws 0 to 5, step 1 is the gap, and step 2 is cut to
    // 10 to 12.
    const float s = static_cast<float>(n) * dashLength;
    const float a = std::clamp(s, 0.0f, lineLength_);
    const float b = std::clamp(s + dashLength, 0.0f, lineLength_);
    if (a < b && n % 2 == 0) {
      Ref<Transform> dash;
      if (placed < dashes_.size()) {
        dash = dashes_[placed];
        if (dash) dash->gameObject()->SetActive(true);
      }
      // An empty slot, whose dash is gone, is refilled in place, so the pool does not grow for it.
      if (!dash && dashPrefab) {
        const Ref<Transform> parent = owner_ ? owner_->transform() : transform();
        Ref<GameObject> made =
            platform::engine::Object::Instantiate(dashPrefab->As<GameObject>(), parent);
        if (made) {
          dash = made->transform();
          if (placed < dashes_.size()) {
            dashes_[placed] = dash;
          } else {
            dashes_.push_back(dash);
          }
        }
      }
      if (dash) {
        if (Ref<platform::engine::SpriteRenderer> r =
                dash->GetComponent<platform::engine::SpriteRenderer>()) {
          r->color = colour;
        }
        dash->SetLocalScale(Vector3((b - a) * scale, dashThickness * scale, dash->localScale().z));
        dash->SetLocalPosition(lineStart_ + direction * (scale * a) + Vector3(0, 0, kDashDepth));
        dash->SetRotation(lineRotation_);
        // Counted only once a dash really exists, which keeps the dashes in use at the front of
        // the list.
        ++placed;
      }
    }
    if (!(s + dashLength < lineLength_)) break;
  }
  for (std::size_t i = placed; i < dashes_.size(); ++i) {
    if (dashes_[i]) dashes_[i]->gameObject()->SetActive(false);
  }
}

void DashedLine::Clear() {
  for (const Ref<Transform>& dash : dashes_) {
    if (dash) platform::engine::Object::Destroy(Ref<platform::engine::Object>(dash->gameObject()));
  }
  dashes_.clear();
}

// Dashes parented to the owner are not children of this object and would outlive it without this
// call.
void DashedLine::OnDestroy() { Clear(); }

}  // namespace frontend
