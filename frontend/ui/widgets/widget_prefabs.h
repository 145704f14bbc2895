#pragma once

// The one list of the widget prefabs, and RegisterWidgetPrefabs, which registers every prefab of
// the list with its factory (the factories are declared beside their views). The prefab registry
// belongs to the running engine, so the application, and each test, registers them once per
// engine.
//
//   RegisterWidgetPrefabs();
//   auto view = Object::Instantiate(
//       Resources::Load<Prefab>(widget_prefabs::kProgressDoneView)->As<ProgressDoneView>(),
//       canvas->transform());
//
// WIDGET_PREFABS(P) calls P(Name, Path, Builder) once per prefab:
// - Name: the constant widget_prefabs::kName that holds the path;
// - Path: the resource path that loads the prefab;
// - Builder: its factory, Ref<GameObject>(), declared beside its view.
// A new view is one line here, and its header among the includes of widget_prefabs.cpp.

#include <initializer_list>
#include <string_view>

namespace frontend {

// clang-format off
#define WIDGET_PREFABS(P)                                                                           \
  P(TimedOverlay,           "UI/Widgets/TimedOverlay",           BuildTimedOverlayPrefab)           \
  P(ProgressDoneView,       "UI/Widgets/ProgressDoneView",       BuildProgressDoneViewPrefab)       \
  P(LocalizedTextGraphic,   "UI/Widgets/LocalizedTextGraphic",   BuildLocalizedTextGraphicPrefab)   \
  P(ToggleOption,           "UI/Widgets/ToggleOption",           BuildToggleOptionPrefab)           \
  P(MenuEntry,              "UI/Widgets/MenuEntry",              BuildMenuEntryPrefab)              \
  P(DigitCounter,           "UI/Widgets/DigitCounter",           BuildDigitCounterPrefab)           \
  P(StampLabel,             "UI/Widgets/StampLabel",             BuildStampLabelPrefab)             \
  P(CalloutTail,            "UI/Widgets/CalloutTail",            BuildCalloutTailPrefab)            \
  P(TailAnchor,             "UI/Widgets/TailAnchor",             BuildTailAnchorPrefab)             \
  P(TouchScroller,          "UI/Widgets/TouchScroller",          BuildTouchScrollerPrefab)          \
  P(SafeAreaFitter,         "UI/Widgets/SafeAreaFitter",         BuildSafeAreaFitterPrefab)         \
  P(FormKeyboardNavigation, "UI/Widgets/FormKeyboardNavigation", BuildFormKeyboardNavigationPrefab) \
  P(AnimatedPanel,          "UI/Widgets/AnimatedPanel",          BuildAnimatedPanelPrefab)          \
  P(VolumeSlider,           "UI/Widgets/VolumeSlider",           BuildVolumeSliderPrefab)           \
  P(AccessibilityPanel,     "UI/Widgets/AccessibilityPanel",     BuildAccessibilityPanelPrefab)     \
  P(SpendingChart,          "UI/Widgets/SpendingChart",          BuildSpendingChartPrefab)          \
  P(SpendingChartSlice,     "UI/Widgets/SpendingChartSlice",     BuildSpendingChartSlicePrefab)     \
  P(SpendingChartValue,     "UI/Widgets/SpendingChartValue",     BuildSpendingChartValuePrefab)     \
  P(SpendingChartName,      "UI/Widgets/SpendingChartName",      BuildSpendingChartNamePrefab)
// clang-format on

namespace widget_prefabs {
#define WIDGET_PREFAB_PATH(name, path, builder) inline constexpr const char* k##name = path;
WIDGET_PREFABS(WIDGET_PREFAB_PATH)
#undef WIDGET_PREFAB_PATH
}  // namespace widget_prefabs

void RegisterWidgetPrefabs();

// True when no two of the paths are equal: a second registration of a path would replace the
// first one's factory, so the prefab lists check their paths with it at compile time.
constexpr bool PrefabPathsDistinct(std::initializer_list<std::string_view> paths) {
  for (const std::string_view* a = paths.begin(); a != paths.end(); ++a) {
    for (const std::string_view* b = a + 1; b != paths.end(); ++b) {
      if (*a == *b) return false;
    }
  }
  return true;
}

}  // namespace frontend
