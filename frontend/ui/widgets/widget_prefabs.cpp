/*
 * Turns the WIDGET_PREFABS list into registrations, and checks at compile time that its paths
 * differ. Both uses pass a small macro that picks the columns they need, so a new row reaches them
 * without an edit here beyond its include.
 */
#include "frontend/ui/widgets/widget_prefabs.h"

#include "frontend/ui/widgets/accessibility_panel.h"
#include "frontend/ui/widgets/animated_panel.h"
#include "frontend/ui/widgets/digit_counter.h"
#include "frontend/ui/widgets/form_keyboard_navigation.h"
#include "frontend/ui/widgets/safe_area_fitter.h"
#include "frontend/ui/widgets/small_views.h"
#include "frontend/ui/widgets/spending_chart.h"
#include "frontend/ui/widgets/toggle_option.h"
#include "frontend/ui/widgets/touch_scroller.h"
#include "frontend/ui/widgets/ui_vertex_effect.h"
#include "frontend/ui/widgets/volume_slider.h"
#include "platform/engine/core/prefab.h"

namespace frontend {

// The trailing comma makes the rows an initializer list.
#define WIDGET_PREFAB_PATH(name, path, builder) path,
static_assert(PrefabPathsDistinct({WIDGET_PREFABS(WIDGET_PREFAB_PATH)}),
              "WIDGET_PREFABS must give each prefab a path of its own");
#undef WIDGET_PREFAB_PATH

void RegisterWidgetPrefabs() {
// The row's name becomes its path constant: VolumeSlider registers under
// widget_prefabs::kVolumeSlider.
#define WIDGET_PREFAB_REGISTER(name, path, builder) \
  platform::engine::PrefabRegistry::Register(widget_prefabs::k##name, builder);
  WIDGET_PREFABS(WIDGET_PREFAB_REGISTER)
#undef WIDGET_PREFAB_REGISTER
}

}  // namespace frontend
