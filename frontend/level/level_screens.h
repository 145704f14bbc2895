#pragma once

// The views of the running level that a scene of the game does not hold once built, with their
// openers (LEVEL_SCREENS) or the reason they wait (LEVEL_UNPLACED); the columns are those of
// frontend/util/screen_lists.h. A view that the game's scenes or prefabs hold needs no line.

#include "frontend/util/screen_lists.h"

// clang-format off
#define LEVEL_SCREENS(S) \
  S("BakedShape", "BakedShape::Capture", "") \
  S("ChartLine", "StatisticsChartPanel::MakeLine", "") \
  S("ConnectableObjectRegistry", "ConnectableObjectRegistry::For", "")

#define LEVEL_UNPLACED(U) \
  U("ActiveByFlag", kNoScreen) \
  U("CanvasFrontOnClick", "its design names no object whose two child canvases come to the front") \
  U("Deactivator", "a hook for a scene's animation and UI events; no scene's design calls it") \
  U("HorizontalMover", kNoScreen) \
  U("HotkeyButton", kBase) \
  U("LevelAwareBehaviour", kBase) \
  U("LookupMarker", "the tutorial hides the objects it marks in its first campaign's first round; which objects carry it is not named") \
  U("PauseButton", "the HUD's pause control is the pause page button (with the money beside it); a second pause button would be two controls for one action") \
  U("PeriodLabel", "the HUD shows the period once, as PeriodTitle (\"Period 1\"); a second label beside it showed the number twice") \
  U("PlacementButton", kBase) \
  U("PlainHotkeyButton", "a hotkey button without a shortcut; its design names no screen that has one") \
  U("RegionalPrefabSpawner", "the level's regional piece is named nowhere (no prefab to spawn); a spawn again replaces the earlier piece") \
  U("RendererHighlight", kNoScreen) \
  U("RestartLevelButton", kNoScreen) \
  U("ResumeHotkeyButton", "its design names no screen; the pause menu's Resume buttons are that menu's own") \
  U("UpgradableLinkView", kBase) \
  U("WorldButton", kBase)
// clang-format on

// The level's screens as the screen crawl opens them (<LAYER>_CRAWL of
// frontend/util/screen_lists.h): the HUD, its pause menu and the pause menu's calendar page in a
// free level in progress; in that level, the developer build's tools (their panel, then the
// configuration overrides it opens, with the level's two default overrides); the level list's
// tutorial replay and its featured replay as they start playing, and the results panel's pages
// with made-up figures.
// clang-format off
#define LEVEL_CRAWL(C) \
  C("level",            "Game",     "level",   "") \
  C("pause menu",       "Game",     "level",   "PauseButton") \
  C("calendar page",    "Game",     "level",   "Calendar") \
  C("level tools",      "Game",     "level-tools", "DeveloperTools/Open") \
  C("level overrides",  "Game",     "level-tools", "DeveloperTools/Panel/Overrides") \
  C("tutorial replay",  "Game",     "tutorial", "") \
  C("featured replay",  "Game",     "featured", "") \
  C("results",          "LevelEnd", "results", "") \
  C("results sales",    "LevelEnd", "results", "LevelResults/Window/Tabs/Tab2") \
  C("results spending", "LevelEnd", "results", "LevelResults/Window/Tabs/Tab3") \
  C("results chart",    "LevelEnd", "results", "LevelResults/Window/Tabs/Tab4") \
  C("results picture",  "LevelEnd", "results", "LevelResults/Window/Tabs/Tab5")
// clang-format on
