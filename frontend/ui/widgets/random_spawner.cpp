#include "frontend/ui/widgets/random_spawner.h"

#include <cmath>

#include "platform/engine/core/object.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/core/vector3.h"

namespace frontend {

using platform::engine::Random;
using platform::engine::Ref;
using platform::engine::Transform;

void RandomSpawner::Start() {
  if (const auto rect = GetComponent<platform::engine::RectTransform>()) area = rect->rect();
}

void RandomSpawner::Update() {
  timer += platform::engine::Time::deltaTime();
  if (!(timer > nextInterval)) return;
  if (prefab) {
    const Ref<Transform> copy = platform::engine::Object::Instantiate(
        prefab->As<Transform>(), Ref<Transform>(transform()), true);
    if (copy) {
      // The rectangle is in the spawner's own units and the copy is placed in world units: a
      // scaled canvas (any window but the reference size) would otherwise spread the copies
      // past the rectangle by the inverse of its scale.
      const platform::engine::Vector3 p = transform()->position();
      const platform::engine::Vector3 scale = transform()->lossyScale();
      const float halfWidth = std::fabs(area.width * scale.x) / 2.0f;
      const float halfHeight = std::fabs(area.height * scale.y) / 2.0f;
      const float x = Random::Range(p.x - halfWidth, p.x + halfWidth);
      const float y = Random::Range(p.y - halfHeight, p.y + halfHeight);
      copy->SetPosition(platform::engine::Vector3(x, y, 0.0f));
    }
  }
  timer = 0.0f;
  nextInterval = Random::Range(minInterval, maxInterval);
}

}  // namespace frontend
