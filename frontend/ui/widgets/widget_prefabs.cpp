#include "frontend/ui/widgets/widget_prefabs.h"

#include "frontend/ui/widgets/small_views.h"
#include "frontend/ui/widgets/toggle_option.h"
#include "platform/engine/core/prefab.h"

namespace frontend {

using platform::engine::PrefabRegistry;

void RegisterWidgetPrefabs() {
  PrefabRegistry::Register(widget_prefabs::kTimedOverlay, BuildTimedOverlayPrefab);
  PrefabRegistry::Register(widget_prefabs::kProgressDoneView, BuildProgressDoneViewPrefab);
  PrefabRegistry::Register(widget_prefabs::kLocalizedTextGraphic, BuildLocalizedTextGraphicPrefab);
  PrefabRegistry::Register(widget_prefabs::kToggleOption, BuildToggleOptionPrefab);
  PrefabRegistry::Register(widget_prefabs::kMenuEntry, BuildMenuEntryPrefab);
}

}  // namespace frontend
