#pragma once

// The keys of the tutorial's hints, chosen once here: the hint templates (whose panels and
// layouts are data, levels/tutorial.json, read into the level's hint queue) and the localisation
// keys of every text the tutorial shows (their texts are in each language of data/localization).
//
//   controller.MakeHint(tutorial_texts::kStandard, tutorial_texts::kTipLowMoney);

#include <array>
#include <string_view>

namespace frontend::tutorial_texts {

// The hint templates: the standard one and A to H.
inline constexpr std::string_view kStandard = "tutorial";
inline constexpr std::string_view kTemplateA = "tutorial.a";
inline constexpr std::string_view kTemplateB = "tutorial.b";
inline constexpr std::string_view kTemplateC = "tutorial.c";
inline constexpr std::string_view kTemplateD = "tutorial.d";
inline constexpr std::string_view kTemplateE = "tutorial.e";
inline constexpr std::string_view kTemplateF = "tutorial.f";
inline constexpr std::string_view kTemplateG = "tutorial.g";
inline constexpr std::string_view kTemplateH = "tutorial.h";
// The data file of the templates (a resource path).
inline constexpr const char* kTemplatesAsset = "levels/tutorial";

// A text that names touches (tap, pinch, finger) has a variant for the mouse under its key and
// this suffix; TutorialController::TextFor picks it when the player points with a mouse.
inline constexpr std::string_view kDesktopSuffix = ".desktop";

// The tips: each key is both the shown-list entry and the text of the tip's hint.
inline constexpr std::string_view kTipSpill = "tip.spill";                 // T1
inline constexpr std::string_view kTipSecondContent = "tip.second";        // T2
inline constexpr std::string_view kTipLinkDug = "tip.link_dug";            // T3
inline constexpr std::string_view kTipLowMoney = "tip.low_money";          // T4
inline constexpr std::string_view kTipTier = "tip.tier";                   // T5
inline constexpr std::string_view kTipItemSix = "tip.item6";               // T6
inline constexpr std::string_view kTipItemSeven = "tip.item7";             // T7
inline constexpr std::string_view kTipLinkUpgrade = "tip.link_upgrade";    // T8
inline constexpr std::string_view kTipScanner = "tip.scanner";             // T9
inline constexpr std::string_view kTipLinkUpgraded = "tip.link_upgraded";  // T10
// The second hints of T5, T6 and T7, and the first of T6 and T7.
inline constexpr std::string_view kTipTierMore = "tip.tier.more";
inline constexpr std::string_view kTipItemSixA = "tip.item6.a";
inline constexpr std::string_view kTipItemSixB = "tip.item6.b";
inline constexpr std::string_view kTipItemSevenA = "tip.item7.a";
inline constexpr std::string_view kTipItemSevenB = "tip.item7.b";
// The shop items whose ownership offers T6 and T7.
inline constexpr std::string_view kItemSix = "pump-licence";
inline constexpr std::string_view kItemSeven = "low-rates";

// Item introductions: the description hint's key is a prefix + the item name, the second
// hint's another prefix + the name. An item's description hint takes the action under the
// action prefix + its name, its second hint the action under its name itself. The five action
// entries: the scanner item shows the scanner tool, then refunds the first scanner; the survey
// item shows the marker tool, then refunds the first reveal (time running); the licence item's
// second hint points at the wagon tool with its own text and a follow-up.
inline constexpr std::string_view kItemDescriptionPrefix = "item.intro.";
inline constexpr std::string_view kItemSecondPrefix = "item.use.";
inline constexpr std::string_view kItemActionPrefix = "item:";
inline constexpr std::array<std::string_view, 5> kActionKeys = {
    "item:cheap-scanners", "cheap-scanners", "item:survey-team", "survey-team", "pump-licence"};
inline constexpr std::string_view kActionOverrideText = "item.use.pump-licence.wagons";
inline constexpr std::string_view kActionFollowUpText = "item.follow.pump-licence";

// Campaign A's round hints.
inline constexpr std::string_view kRoundA1 = "tutorial.a.round1";
inline constexpr std::string_view kRoundA2 = "tutorial.a.round2";
inline constexpr std::string_view kRoundA3 = "tutorial.a.round3";

// Campaign B's scripted first level, hints 1 to 7, then the chain's hints.
inline constexpr std::array<std::string_view, 7> kScripted = {
    "tutorial.first.1", "tutorial.first.2", "tutorial.first.3", "tutorial.first.4",
    "tutorial.first.5", "tutorial.first.6", "tutorial.first.7"};
inline constexpr std::array<std::string_view, 3> kLinkHints = {"tutorial.link.1", "tutorial.link.2",
                                                               "tutorial.link.3"};
// The money goal: its text takes the goal as {money}.
inline constexpr std::string_view kMoneyGoal = "tutorial.goal";
inline constexpr const char* kMoneyGoalParameter = "money";
inline constexpr std::string_view kGoalReached = "tutorial.goal.reached";

// Round 1 (six on touch platforms, then one more), the wagon hints, the price and date hints,
// and the fallback of a depot without room.
inline constexpr std::array<std::string_view, 7> kRoundOne = {
    "tutorial.round1.1", "tutorial.round1.2", "tutorial.round1.3", "tutorial.round1.4",
    "tutorial.round1.5", "tutorial.round1.6", "tutorial.round1.7"};
inline constexpr std::array<std::string_view, 2> kWagonHints = {"tutorial.wagon.1",
                                                                "tutorial.wagon.2"};
inline constexpr std::string_view kDateHint = "tutorial.date";           // P1
inline constexpr std::string_view kPriceHintDepot = "tutorial.price.1";  // P2
inline constexpr std::string_view kPriceHintPlace = "tutorial.price.2";  // P3
inline constexpr std::string_view kNoFreeSpot = "tutorial.depot.no_room";
inline constexpr std::string_view kDepotPlaced = "tutorial.depot.placed";

// Round 2's two hints and its storage hints, round 5's three, stage 2's one.
inline constexpr std::array<std::string_view, 2> kRoundTwo = {"tutorial.round2.1",
                                                              "tutorial.round2.2"};
inline constexpr std::array<std::string_view, 4> kStorageHints = {
    "tutorial.storage.1", "tutorial.storage.2", "tutorial.storage.3", "tutorial.storage.4"};
inline constexpr std::array<std::string_view, 3> kRoundFive = {
    "tutorial.round5.1", "tutorial.round5.2", "tutorial.round5.3"};
inline constexpr std::string_view kStageTwo = "tutorial.stage2";

// The analytics event sent when round 1's guidance ends, and its parameter's format.
inline constexpr const char* kFinishedEvent = "tutorial_finished";
inline constexpr const char* kFinishedFormat = "user:{}";

}  // namespace frontend::tutorial_texts
