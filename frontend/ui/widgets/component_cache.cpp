/*
 * Looks up the object's RectTransform once, in Awake, and keeps it.
 */
#include "frontend/ui/widgets/component_cache.h"

namespace frontend {

void ComponentCache::Awake() { cached = GetComponent<platform::engine::RectTransform>(); }

}  // namespace frontend
