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
  U("CanvasFrontOnClick", kUnreviewed) \
  U("Deactivator", kUnreviewed) \
  U("HorizontalMover", kNoScreen) \
  U("HotkeyButton", kBase) \
  U("LevelAwareBehaviour", kBase) \
  U("LookupMarker", kUnreviewed) \
  U("PauseButton", kUnreviewed) \
  U("PeriodLabel", kUnreviewed) \
  U("PlacementButton", kBase) \
  U("PlainHotkeyButton", kWaiting) \
  U("RegionalPrefabSpawner", "the level's regional piece is named nowhere (no prefab to spawn); a spawn again replaces the earlier piece") \
  U("RendererHighlight", kNoScreen) \
  U("RestartLevelButton", kNoScreen) \
  U("ResumeHotkeyButton", kWaiting) \
  U("Spawner", kUnreviewed) \
  U("UpgradableLinkView", kBase) \
  U("WorldButton", kBase)
// clang-format on

// The level's screens as the screen crawl opens them (<LAYER>_CRAWL of
// frontend/util/screen_lists.h): the HUD and its pause menu in a free level in progress, and the
// results panel's pages with made-up figures.
// clang-format off
#define LEVEL_CRAWL(C) \
  C("level",            "Game",     "level",   "") \
  C("pause menu",       "Game",     "level",   "PauseButton") \
  C("results",          "LevelEnd", "results", "") \
  C("results sales",    "LevelEnd", "results", "LevelResults/Window/Tabs/Tab2") \
  C("results spending", "LevelEnd", "results", "LevelResults/Window/Tabs/Tab3") \
  C("results chart",    "LevelEnd", "results", "LevelResults/Window/Tabs/Tab4") \
  C("results picture",  "LevelEnd", "results", "LevelResults/Window/Tabs/Tab5")
// clang-format on
