#pragma once

// The views of the reusable views that a scene of the game does not hold once built, with their
// openers (WIDGET_SCREENS) or the reason they wait (WIDGET_UNPLACED); the columns are those of
// frontend/util/screen_lists.h. A view that the game's scenes or prefabs hold needs no line.

#include "frontend/util/screen_lists.h"

// clang-format off
#define WIDGET_SCREENS(S) \
  S("UI/Widgets/TimedOverlay", "Menu", "waiting for the service") \
  S("UI/Widgets/VolumeSlider", "Menu", "settings open") \
  S("UI/Widgets/DigitCounter", "Campaign", "") \
  S("UI/Widgets/SpendingChart", "LevelEnd", "with spendings") \
  S("UI/Widgets/SpendingChartSlice", "LevelEnd", "with spendings") \
  S("UI/Widgets/SpendingChartValue", "LevelEnd", "with spendings") \
  S("UI/Widgets/SpendingChartName", "LevelEnd", "with spendings") \
  S("ConfigOverrideRow", "DevInputRow", "") \
  S("ConfigValueRow", "DevValueRow", "") \
  S("GlowLineChunkRenderer", "GlowLineRenderer::CreateChild", "") \
  S("GlowLineRenderer", "BuildLineDemoScene", "") \
  S("LineChartDemo", "BuildLineChartDemoScene", "") \
  S("LineDemoController", "BuildLineDemoScene", "") \
  S("LinePolylineDemo", "BuildLinePolylineDemoScene", "")

#define WIDGET_UNPLACED(U) \
  U("UI/Widgets/AccessibilityPanel", "the settings screen builds its AccessibilityPanel with rows of its own look; the bare prefab has no labels") \
  U("UI/Widgets/StampLabel", kNoScreen) \
  U("UI/Widgets/FormKeyboardNavigation", kNoScreen) \
  U("UI/Widgets/LocalizedTextGraphic", kNoScreen) \
  U("UI/Widgets/ProgressDoneView", kNoScreen) \
  U("UI/Widgets/SafeAreaFitter", kNoScreen) \
  U("UI/Widgets/TouchScroller", kNoScreen) \
  U("UI/Widgets/AnimatedPanel", kUnreviewed) \
  U("UI/Widgets/CalloutTail", kUnreviewed) \
  U("UI/Widgets/TailAnchor", kUnreviewed) \
  U("UI/Widgets/MenuEntry", kUnreviewed) \
  U("UI/Widgets/ToggleOption", kUnreviewed) \
  U("ArcLayoutGroup", kNoScreen) \
  U("BobbingDecoration", kUnreviewed) \
  U("ButtonClickRelay", kUnreviewed) \
  U("CanvasSetup", kNoScreen) \
  U("ChildNumbering", kNoScreen) \
  U("ComponentCache", kUnreviewed) \
  U("CornersGradientEffect", kNoScreen) \
  U("CountdownLabel", kUnreviewed) \
  U("CurvedLineLayout", kNoScreen) \
  U("CurvedText", kNoScreen) \
  U("DelayedConfirmView", kNoScreen) \
  U("DimToggle", kNoScreen) \
  U("DriftingProp", kNoScreen) \
  U("DriftingSoundProp", kNoScreen) \
  U("EmptyMarker", kNoScreen) \
  U("FadingSpinEffect", kNoScreen) \
  U("FitWidthToParent", kNoScreen) \
  U("FixedLayout", kNoScreen) \
  U("FlickerEffect", kNoScreen) \
  U("FollowTarget", kUnreviewed) \
  U("GradientEffect", kNoScreen) \
  U("GroupSwitch", kNoScreen) \
  U("LayoutRefresher", kNoScreen) \
  U("LinkButtons", kNoScreen) \
  U("LinkOpener", kNoScreen) \
  U("LocalizedCompositeText", kUnreviewed) \
  U("LoopingMover", kUnreviewed) \
  U("MaterialPulse", kNoScreen) \
  U("NoticeBadge", kUnreviewed) \
  U("ParentRectFinder", kNoScreen) \
  U("PlatformObjectSwitch", kNoScreen) \
  U("PointerStateTint", kUnreviewed) \
  U("PulseMarker", kUnreviewed) \
  U("QuitHandler", kUnreviewed) \
  U("RadialSpinner", kUnreviewed) \
  U("RandomAnchorPlacer", kNoScreen) \
  U("RandomAnimationPlayer", kNoScreen) \
  U("RandomClipPlayer", kNoScreen) \
  U("RandomSpawner", kUnreviewed) \
  U("RectOverride", kNoScreen) \
  U("SceneMarker", kNoScreen) \
  U("SelfDestroyingObject", kUnreviewed) \
  U("SnappingSlider", kNoScreen) \
  U("SoundTrigger", kNoScreen) \
  U("SpinningTransform", kNoScreen) \
  U("SpriteOutline", kUnreviewed) \
  U("SpriteSwapButton", kNoScreen) \
  U("SpriteSwapElement", kNoScreen) \
  U("StepRiseAnimator", "the campaign screen plays it by the campaign's progress, but the object it raises is not named: pending") \
  U("SwingingObject", kNoScreen) \
  U("TextCornersGradientEffect", kNoScreen) \
  U("TextGradientEffect", kNoScreen) \
  U("TextOrPlaceholder", kUnreviewed) \
  U("TextPairPanel", kUnreviewed) \
  U("ToggleOptionGroup", kUnreviewed) \
  U("UiSoundPlayer", kUnreviewed) \
  U("VertexRefresher", kNoScreen)
// clang-format on
