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
  U("CampaignItemPanel", "its kind's lower-case name must be a shop item's id, and no kind (offers ... auction) names an item of any campaign here; its prefab and target panel are named by no screen: never offered") \
  U("CampaignPanel", kBase) \
  U("ParticipantCard", "the cards of the participant-card screen, which no screen holds; the round summary and the main menu, which use its other half, never call Show") \
  U("ParticipantCardScreen", "its design says only that a campaign screen lays the cards out in a fan; no screen's design holds one (the round payment panel reads the cards' colour entries only)") \
  U("StandingsBarChart", "its design is used by no other: no campaign screen or flow enables it, and it is no kind of the campaign screen's panel table") \
  U("StandingsBarRow", "the rows of the standings chart, which no screen holds (see StandingsBarChart)")
// clang-format on

// The campaign's screens as the screen crawl opens them (<LAYER>_CRAWL of
// frontend/util/screen_lists.h): the round report with made-up data; a campaign in its second
// round from its start (the summary of the year, the round's level menu, the screen with its
// welcome hint, then the screen once the hint is answered); from there the screen's hint line
// while the pointer rests on the bank tile's mark (the one mark, so the longest hint), and each
// tile's panel
// (the hub, the bank and its loans, the offers, the auctions, the card game), the artifacts, the
// gallery and the records, then what a panel's entries open (the bank's loan form, an offer
// chosen, the hub's round results, the card game's table before its stake is paid, the parcel's
// timed auction, and last the stage auction, which a player leaves only by holding it). The
// timed auction is taken as it opens (asking who bids first), then started and bid on (a
// computer opens with all the money it has, which is all the player has: the player keeps it
// for the stage auction), and sold (every computer's last word), then left by its Back. In that
// stage auction, past its opening message and help, the question a free site pressed asks (a
// ConfirmDialog). The parcel's falling-price auction in a game of its own, left open: the parcel
// sells once a round, and the first game's timed auction sold it. The campaign's results after
// its closing ceremony, with made-up participants. An online campaign at the local services, in
// the signed-in player's third round (two levels booked), opened from the account lists once its
// opening hints are answered: its shop tile's panel, open from the third round, its auctions
// tile's panel (online no parcel is sold, and the last round takes no bid list: nothing for
// sale), the round payment window (the rounds' schedule, the money to spare), and last the
// question its Menu asks before the player leaves the campaign. Left by it, her other online
// campaign, in its first round, where she sits fourth on a map of three seats and so has no
// level of the round: its welcome at the hub (the round's summary and level menu answered),
// then, the welcome read, the intro box that tells how a round goes.
// clang-format off
#define CAMPAIGN_CRAWL(C) \
  C("round report",       "Campaign", "round-report", "") \
  C("round summary",      "Campaign", "round-2",  "") \
  C("round level menu",   "Campaign", "round-2",  "RoundSummary(Clone)/Continue") \
  C("campaign screen",    "Campaign", "round-2",  "LevelMenu(Clone)/Window/Back") \
  C("campaign answered",  "Campaign", "round-2",  "HintPanel/Bubble/FirstButton") \
  C("campaign hint line", "Campaign", "campaign", "~Panels/Bank/HintMark") \
  C("campaign hub",       "Campaign", "campaign", "Panels/Hub") \
  C("campaign bank",      "Campaign", "campaign", "Panels/Bank") \
  C("campaign offers",    "Campaign", "campaign", "Panels/Offers") \
  C("campaign auctions",  "Campaign", "campaign", "Panels/Auction") \
  C("campaign card game", "Campaign", "campaign", "Panels/Cards") \
  C("campaign artifacts", "Campaign", "campaign", "CampaignScreen/Artifacts") \
  C("campaign gallery",   "Campaign", "campaign", "CampaignScreen/Gallery") \
  C("campaign records",   "Campaign", "campaign", "Panels/Records") \
  C("campaign loan form", "Campaign", "campaign", "Panels/Bank;Entries/Entry(Clone)#1") \
  C("campaign offer chosen", "Campaign", "campaign", "Panels/Offers;Entries/Entry(Clone)#1") \
  C("campaign round results", "Campaign", "campaign", "Panels/Hub;Entries/Entry(Clone)#2") \
  C("campaign card play", "Campaign", "campaign", "Panels/Cards;Entries/Entry(Clone)#1") \
  C("campaign timed auction", "Campaign", "campaign", "Panels/Auction;Entries/Entry(Clone)#2") \
  C("campaign timed bidding", "Campaign", "timed-auction", "TimedAuction(Clone)/Main") \
  C("campaign timed sold", "Campaign", "timed-auction", "") \
  C("campaign stage auction", "Campaign", "campaign", "Panels/Auction;Entries/Entry(Clone)#1") \
  C("campaign stage claim", "Campaign", "stage-auction", "StageAuction(Clone)/Message/Continue;StageAuction(Clone)/Message/Next;StageAuction(Clone)/Message/Start;@StageMarker(Clone)/Free") \
  C("campaign falling price", "Campaign", "falling-price", "Panels/Auction;Entries/Entry(Clone)#3") \
  C("campaign results",   "Campaign", "campaign-results", "") \
  C("online campaign shop", "Campaign", "online-campaign", "Panels/Shop") \
  C("online campaign auctions", "Campaign", "online-campaign", "Panels/Auction") \
  C("online round payment", "Campaign", "online-campaign", "CampaignScreen/Payment") \
  C("online leave question", "Campaign", "online-campaign", "CampaignScreen/Menu") \
  C("online first round", "Campaign", "online-first-round", "") \
  C("online intro box", "Campaign", "online-first-round", "HintPanel/Bubble/FirstButton")
// clang-format on
