#pragma once

// The views of the campaign's screens that a scene of the game does not hold once built, with their
// openers (CAMPAIGN_SCREENS) or the reason they wait (CAMPAIGN_UNPLACED); the columns are those of
// frontend/util/screen_lists.h. A view that the game's scenes or prefabs hold needs no line.

#include "frontend/util/screen_lists.h"

// clang-format off
#define CAMPAIGN_SCREENS(S) \
  S("HintIcon", "Campaign", "the bank tile, pointer over its mark") \
  S("CampaignArtifactPanel", "BuildArtifactWindow", "") \
  S("OnlineParticipantRow", "OnlineParticipantRow::Of", "") \
  S("RoundPaymentPanel", "BuildPaymentWindow", "") \
  S("RoundReportTestDriver", "BuildRoundReportTestScene", "") \
  S("RoundScheduleRow", "BuildScheduleRow", "") \
  S("ShareChartTestDriver", "BuildRoundReportTestScene", "") \
  S("ShopEntry", "void", "")

#define CAMPAIGN_UNPLACED(U) \
  U("CampaignItemPanel", kWaiting) \
  U("CampaignPanel", kBase) \
  U("MoneyStackPanel", kWaiting) \
  U("ParticipantCard", kWaiting) \
  U("ParticipantCardScreen", kWaiting) \
  U("StandingsBarChart", kWaiting) \
  U("StandingsBarRow", kWaiting)
// clang-format on
