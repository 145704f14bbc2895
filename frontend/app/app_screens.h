#pragma once

// The views of the application services that a scene of the game does not hold once built, with
// their openers (APP_SCREENS) or the reason they wait (APP_UNPLACED); the columns are those of
// frontend/util/screen_lists.h. A view that the game's scenes or prefabs hold needs no line.

#include "frontend/util/screen_lists.h"

// clang-format off
#define APP_SCREENS(S) \
  S("CampaignQuickStart", "BuildDeveloperMenu", "developer build") \
  S("RemoteSettings", "AppBootstrap::StartServices", "") \
  S("OnlineLevelSession", "LevelBriefingPanel::LeaveToOnlineLevels", "") \
  S("PendingChallengeUpload", "OnlineChallengePanel::Start", "")

#define APP_UNPLACED(U) \
  U("AdWaitOverlay", "made while a rewarded advert is asked for, and the one caller its design names is a reward screen that no screen's design describes: no screen of the game asks for one") \
  U("CampaignPrefabSpawner", kNoScreen) \
  U("ErrorReporter", "its design names no scene, and no reporting service is configured for this game: placed, it would post the log to a built-in address") \
  U("FlaggedUserOnly", kNoScreen) \
  U("KeyValueListView", kNoScreen) \
  U("LoginReportRepeater", "kept across scenes once made, but no start-up step or scene of its design makes it") \
  U("PeriodicOnlineCheck", "its design names no owner that asks for build information every five minutes") \
  U("PersistentObject", kNoScreen) \
  U("PulseScale", kNoScreen) \
  U("RemoteExceptionReporter", "its design holds no call that loads its configuration and names no address for it (where it starts is left open): made, it would stay unconfigured and report nothing") \
  U("SoundCycler", kNoScreen) \
  U("TriggerDestroyer", kNoScreen)
// clang-format on
