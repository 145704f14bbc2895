#include "frontend/ui/widgets/widget_prefabs.h"

#include "frontend/ui/widgets/animated_panel.h"
#include "frontend/ui/widgets/digit_counter.h"
#include "frontend/ui/widgets/form_keyboard_navigation.h"
#include "frontend/ui/widgets/safe_area_fitter.h"
#include "frontend/ui/widgets/small_views.h"
#include "frontend/ui/widgets/toggle_option.h"
#include "frontend/ui/widgets/touch_scroller.h"
#include "frontend/ui/widgets/ui_vertex_effect.h"
#include "platform/engine/core/prefab.h"

namespace frontend {

using platform::engine::PrefabRegistry;

void RegisterWidgetPrefabs() {
  PrefabRegistry::Register(widget_prefabs::kTimedOverlay, BuildTimedOverlayPrefab);
  PrefabRegistry::Register(widget_prefabs::kProgressDoneView, BuildProgressDoneViewPrefab);
  PrefabRegistry::Register(widget_prefabs::kLocalizedTextGraphic, BuildLocalizedTextGraphicPrefab);
  PrefabRegistry::Register(widget_prefabs::kToggleOption, BuildToggleOptionPrefab);
  PrefabRegistry::Register(widget_prefabs::kMenuEntry, BuildMenuEntryPrefab);
  PrefabRegistry::Register(widget_prefabs::kDigitCounter, BuildDigitCounterPrefab);
  PrefabRegistry::Register(widget_prefabs::kStampLabel, BuildStampLabelPrefab);
  PrefabRegistry::Register(widget_prefabs::kCalloutTail, BuildCalloutTailPrefab);
  PrefabRegistry::Register(widget_prefabs::kTailAnchor, BuildTailAnchorPrefab);
  PrefabRegistry::Register(widget_prefabs::kTouchScroller, BuildTouchScrollerPrefab);
  PrefabRegistry::Register(widget_prefabs::kSafeAreaFitter, BuildSafeAreaFitterPrefab);
  PrefabRegistry::Register(widget_prefabs::kFormKeyboardNavigation,
                           BuildFormKeyboardNavigationPrefab);
  PrefabRegistry::Register(widget_prefabs::kAnimatedPanel, BuildAnimatedPanelPrefab);
}

}  // namespace frontend
