/*
 * Works out one uniform scale from two widths: the reference width taken through the grid into
 * world units, and the width of a sprite found on the given object or, for a null one, on the
 * depot prefab's prototype. Each lookup that fails ends in nullopt, so a caller has to handle
 * having no scale.
 */
#include "frontend/level/reference_scale.h"

#include <cmath>

#include "frontend/level/grid_math.h"
#include "frontend/level/level_view_prefabs.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/sprite_renderer.h"
#include "simulation/model/fixed_vector2.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Ref;
using platform::engine::Vector3;

std::optional<Vector3> GetReferencePoint(const Ref<GameObject>& object) {
  Ref<GameObject> source = object;
  if (!source) {
    if (!platform::engine::PrefabRegistry::Contains(level_view_prefabs::kDepotView)) {
      return std::nullopt;
    }
    const Ref<platform::engine::Prefab> prefab =
        platform::engine::Resources::Load<platform::engine::Prefab>(level_view_prefabs::kDepotView);
    if (prefab) source = prefab->prototype();
  }
  if (!source) return std::nullopt;
  const Ref<platform::engine::SpriteRenderer> renderer =
      source->GetComponentInChildren<platform::engine::SpriteRenderer>(true);
  if (!renderer || !renderer->sprite()) return std::nullopt;
  const platform::engine::Bounds b = renderer->sprite()->bounds();
  const float spriteWidth = b.max().x - b.min().x;
  const simulation::FixedVector2 reference(simulation::FixedQ16::FromFloat(kScaleReferenceWidth),
                                           simulation::FixedQ16::Zero);
  const float w = GridMath::GridToWorld(reference.ToPacked()).x;
  // Written as a negated comparison so that a NaN width is refused along with zero and negative
  // ones; the finite check catches a width so small that the quotient overflows. A world width of
  // 6 over a sprite width of 1.5 gives 4.
  if (!(spriteWidth > 0.0f) || !std::isfinite(w / spriteWidth)) return std::nullopt;
  const float s = w / spriteWidth;
  return Vector3(s, s, 1.0f);
}

}  // namespace frontend
