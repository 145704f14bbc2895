#pragma once

// The one list of the widget prefabs: each view's resource path, and RegisterWidgetPrefabs, which
// registers every path with its factory (the factories are declared beside their views). The
// prefab registry belongs to the running engine, so the application, and each test, registers
// them once per engine.
//
//   RegisterWidgetPrefabs();
//   auto view = Object::Instantiate(
//       Resources::Load<Prefab>(widget_prefabs::kProgressDoneView)->As<ProgressDoneView>(),
//       canvas->transform());

namespace frontend {

namespace widget_prefabs {
inline constexpr const char* kTimedOverlay = "UI/Widgets/TimedOverlay";
inline constexpr const char* kProgressDoneView = "UI/Widgets/ProgressDoneView";
inline constexpr const char* kLocalizedTextGraphic = "UI/Widgets/LocalizedTextGraphic";
inline constexpr const char* kToggleOption = "UI/Widgets/ToggleOption";
inline constexpr const char* kMenuEntry = "UI/Widgets/MenuEntry";
inline constexpr const char* kDigitCounter = "UI/Widgets/DigitCounter";
inline constexpr const char* kStampLabel = "UI/Widgets/StampLabel";
inline constexpr const char* kCalloutTail = "UI/Widgets/CalloutTail";
inline constexpr const char* kTailAnchor = "UI/Widgets/TailAnchor";
inline constexpr const char* kTouchScroller = "UI/Widgets/TouchScroller";
inline constexpr const char* kSafeAreaFitter = "UI/Widgets/SafeAreaFitter";
inline constexpr const char* kFormKeyboardNavigation = "UI/Widgets/FormKeyboardNavigation";
inline constexpr const char* kAnimatedPanel = "UI/Widgets/AnimatedPanel";
}  // namespace widget_prefabs

void RegisterWidgetPrefabs();

}  // namespace frontend
