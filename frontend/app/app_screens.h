#pragma once

// The views of the application services that a scene of the game does not hold once built, with
// their openers (APP_SCREENS) or the reason they wait (APP_UNPLACED); the columns are those of
// frontend/util/screen_lists.h. A view that the game's scenes or prefabs hold needs no line.

#include "frontend/util/screen_lists.h"

// clang-format off
#define APP_SCREENS(S) \
  S("CampaignQuickStart", "BuildDeveloperMenu", "developer build") \
  S("RemoteSettings", "AppBootstrap::StartServices", "") \
  S("AdWaitOverlay", "AdService::RequestRewardedAd", "") \
  S("OnlineLevelSession", "LevelBriefingPanel::LeaveToOnlineLevels", "") \
  S("PendingChallengeUpload", "OnlineChallengePanel::Start", "") \
  S("RemoteExceptionReporter", "ReporterReplaceAll", "")

#define APP_UNPLACED(U) \
  U("CampaignPrefabSpawner", kNoScreen) \
  U("ErrorReporter", kUnreviewed) \
  U("FlaggedUserOnly", kNoScreen) \
  U("KeyValueListView", kNoScreen) \
  U("LoginReportRepeater", kUnreviewed) \
  U("PeriodicOnlineCheck", kUnreviewed) \
  U("PersistentObject", kNoScreen) \
  U("PulseScale", kNoScreen) \
  U("SoundCycler", kNoScreen) \
  U("TriggerDestroyer", kNoScreen)
// clang-format on
