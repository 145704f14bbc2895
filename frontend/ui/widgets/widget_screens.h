/*
 * Records, as macro lists, where reusable views can be seen on screen, why others can't, and how
 * the line demos are opened. Each list takes the name of a macro and applies it to every row, so
 * nothing is generated until a user of the list expands it with a macro matching the row's number
 * of columns. Rows have no separator of their own; the macro passed in must supply any comma or
 * semicolon. Views loaded as prefabs are named by resource path, which has to match WIDGET_PREFABS
 * exactly, and the others by a plain name.
 */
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

// Each row pairs a view with a quoted reason or with a shared constant, kNoScreen or kHelper,
// which must be visible where the list is expanded. Commas inside a quoted reason don't split the
// macro's arguments. Every path in WIDGET_PREFABS stands either here or in WIDGET_SCREENS, and
// none in both, so a view that gains an opener moves from this list to that one: VolumeSlider, for
// example, is listed there with Menu and has no row here. Every row but the last ends in a
// backslash; a row added at the end needs one put on the row before it.
#define WIDGET_UNPLACED(U) \
  U("PageSlot", kHelper) \
  U("UI/Widgets/AccessibilityPanel", "the settings screen builds its AccessibilityPanel with rows of its own look; the bare prefab has no labels") \
  U("UI/Widgets/StampLabel", kNoScreen) \
  U("UI/Widgets/FormKeyboardNavigation", kNoScreen) \
  U("UI/Widgets/LocalizedTextGraphic", kNoScreen) \
  U("UI/Widgets/ProgressDoneView", kNoScreen) \
  U("UI/Widgets/SafeAreaFitter", kNoScreen) \
  U("UI/Widgets/TouchScroller", kNoScreen) \
  U("UI/Widgets/AnimatedPanel", "the stage auction adds AnimatedPanel to its own panels; no screen takes the bare prefab") \
  U("UI/Widgets/CalloutTail", "the hint panel and the campaign screen build their callout tails themselves; no screen takes the bare prefab") \
  U("UI/Widgets/TailAnchor", "the hint panel and the campaign screen add their own tail anchors; no screen takes the bare prefab") \
  U("UI/Widgets/MenuEntry", "its design names no screen with a hover label of this kind; no screen takes the prefab") \
  U("UI/Widgets/ToggleOption", "the screens with toggle options build their own; no screen takes the bare prefab") \
  U("ArcLayoutGroup", kNoScreen) \
  U("BobbingDecoration", "a decoration whose design names no screen or object that bobs") \
  U("ButtonClickRelay", "a hook for animation and UI events; no screen's design wires one") \
  U("CanvasSetup", kNoScreen) \
  U("ChildNumbering", kNoScreen) \
  U("ComponentCache", "a helper of the menus and panels; its design names no screen that holds one") \
  U("CornersGradientEffect", kNoScreen) \
  U("CountdownLabel", "counts down to a target time of a screen that owns one; no screen of the game has such a time (no offer or event with an end is built)") \
  U("CurvedLineLayout", kNoScreen) \
  U("DelayedConfirmView", kNoScreen) \
  U("DimToggle", kNoScreen) \
  U("DriftingProp", kNoScreen) \
  U("DriftingSoundProp", kNoScreen) \
  U("EmptyMarker", kNoScreen) \
  U("FadingSpinEffect", kNoScreen) \
  U("FitWidthToParent", kNoScreen) \
  U("FixedLayout", kNoScreen) \
  U("FlickerEffect", kNoScreen) \
  U("FollowTarget", "its design puts it on world views but names no view or target that follows") \
  U("GradientEffect", kNoScreen) \
  U("GroupSwitch", kNoScreen) \
  U("LayoutRefresher", kNoScreen) \
  U("LinkButtons", kNoScreen) \
  U("LinkOpener", kNoScreen) \
  U("MaterialPulse", kNoScreen) \
  U("ParentRectFinder", kNoScreen) \
  U("PlatformObjectSwitch", "the game runs only in its phone form (PlatformHelpers::IsMobile is always true) and each screen is built in that form: a switch would always pick the same objects") \
  U("PointerStateTint", "its design names no screen whose graphic takes a selectable's colours") \
  U("QuitHandler", "its design names no control that quits with it; the game's quit goes through its quit notice") \
  U("RandomAnchorPlacer", kNoScreen) \
  U("RandomAnimationPlayer", "the engine animator keeps states only and plays no clips, and no character of the game has idle animations: it would change nothing on screen") \
  U("RandomClipPlayer", kNoScreen) \
  U("RectOverride", kNoScreen) \
  U("SceneMarker", kNoScreen) \
  U("SelfDestroyingObject", "a helper of the menus and panels; its design names no object that removes itself") \
  U("SnappingSlider", kNoScreen) \
  U("SoundTrigger", kNoScreen) \
  U("SpinningTransform", kNoScreen) \
  U("SpriteSwapButton", kNoScreen) \
  U("SpriteSwapElement", kNoScreen) \
  U("StepRiseAnimator", "its design says the campaign screen puts it to rest and plays the step of the campaign's progress, but no design of that screen names the object it raises, its three heights or which progress is which step") \
  U("SwingingObject", kNoScreen) \
  U("TextCornersGradientEffect", kNoScreen) \
  U("TextGradientEffect", kNoScreen) \
  U("TextOrPlaceholder", "its design names no screen; the popup's name entry writes its own text and placeholder") \
  U("TextPairPanel", "configured in scenes, but its design names no scene or prefab that has one") \
  U("ToggleOptionGroup", "no screen's design makes a radio group of toggle options (the language page uses RadioGroup)") \
  U("UiSoundPlayer", "plays a hover and a press clip from a tagged source; no screen names one, and no UI clips ship") \
  U("VertexRefresher", kNoScreen)
// clang-format on

// The developer's line demos as the screen crawl opens them (<LAYER>_CRAWL of
// frontend/util/screen_lists.h), each a scene of its own that no screen of the game leads to
// (`game --scene LineDemo`): the glow-line bench with its gallery, the polyline demo and the
// line chart with its made-up series.
// clang-format off
#define WIDGET_CRAWL(C) \
  C("line demo",        "LineDemo",         "line-demo",       "") \
  C("polyline demo",    "LinePolylineDemo", "polyline-demo",   "") \
  C("line chart demo",  "LineChartDemo",    "line-chart-demo", "")
// clang-format on
