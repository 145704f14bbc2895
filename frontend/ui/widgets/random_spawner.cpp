#include "frontend/ui/widgets/random_spawner.h"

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
      const platform::engine::Vector3 p = transform()->position();
      const float x = Random::Range(p.x - area.width / 2.0f, p.x + area.width / 2.0f);
      const float y = Random::Range(p.y - area.height / 2.0f, p.y + area.height / 2.0f);
      copy->SetPosition(platform::engine::Vector3(x, y, 0.0f));
    }
  }
  timer = 0.0f;
  nextInterval = Random::Range(minInterval, maxInterval);
}

}  // namespace frontend
