#pragma once

// The level's HUD panels as the level scene builds them, on their own overlay canvas under the
// level object: the period's title at the top with the fast-forward button right of it (the level
// runs fast while it is held) and the calendar (when the contract ends; a click opens the pause
// menu's calendar page) and end-contract buttons left of it and the speed line under it (normal or
// fast play, and the key that plays fast), the time-extension panel with its extend button, the
// contract's remaining value and one marker per period (with a dot over it, lit once its period has
// begun: the panel's period indicators), the two offer panels (one per market side, each with its
// accept and explain buttons), the two markets' price indicators for a camera deep underground, the
// focus mask the tutorial frames a cell with, and the campaign statistics' debug overlay
// (inactive); the briefing over a standalone campaign level or a challenge at its start; under the
// period, for a level launched with launch information (a challenge, a campaign or a downloaded
// level), what is played and the running debt; in the bottom right corner, for a seeded launch (the
// seed entry), the level's code. The pause menu gets the loan page, opened from its pause page's
// borrow button.
//
//   BuildLevelHud(levelObject);   // in BuildLevelScene, after the pause menu and the tools
//
// While a recorded level replays, the offer panels and the borrow button are hidden (the level
// takes no commands then). The objects a player presses, by path: the constants below.

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/vector2.h"

namespace frontend {

namespace level_hud_scene {
inline constexpr const char* kCanvasName = "HudPanels";
// The period's label and title.
inline constexpr const char* kPeriodPath = "Level/HudPanels/Period";
// The speed line under the period (reference units of the HUD's canvas), wide enough for the
// longer languages' line between the two offer panels.
inline constexpr const char* kSpeedPath = "Level/HudPanels/Speed";
inline constexpr platform::engine::Vector2 kSpeedCentre{0.0f, 410.0f};
inline constexpr platform::engine::Vector2 kSpeedSize{640.0f, 36.0f};
// The fast-forward button beside the period.
inline constexpr const char* kFastForwardPath = "Level/HudPanels/FastForward";
inline constexpr platform::engine::Vector2 kFastForwardCentre{250.0f, 480.0f};
inline constexpr platform::engine::Vector2 kFastForwardSize{110.0f, 80.0f};
inline constexpr const char* kFastForwardTooltipKey = "level.fast_forward.tooltip";
// The calendar and end-contract buttons left of the period, the size of the fast-forward one.
inline constexpr platform::engine::Vector2 kPeriodRowButtonSize = kFastForwardSize;
inline constexpr const char* kCalendarPath = "Level/HudPanels/Calendar";
inline constexpr platform::engine::Vector2 kCalendarCentre{-250.0f, 480.0f};
inline constexpr const char* kCalendarPagePath = "Level/Hud/PauseMenu/CalendarPage";
inline constexpr const char* kCalendarTitleKey = "level.calendar.title";
inline constexpr const char* kEndContractPath = "Level/HudPanels/EndContract";
inline constexpr platform::engine::Vector2 kEndContractCentre{-370.0f, 480.0f};
inline constexpr const char* kEndContractTooltipKey = "level.end_contract.tooltip";
inline constexpr const char* kExtensionPath = "Level/HudPanels/TimeExtension";
inline constexpr const char* kExtendButtonPath = "Level/HudPanels/TimeExtension/Extend";
inline constexpr const char* kOfferLeftPath = "Level/HudPanels/OfferLeft";
inline constexpr const char* kOfferRightPath = "Level/HudPanels/OfferRight";
inline constexpr const char* kOfferLeftAcceptPath = "Level/HudPanels/OfferLeft/Accept";
inline constexpr const char* kOfferRightAcceptPath = "Level/HudPanels/OfferRight/Accept";
inline constexpr const char* kPriceLeftPath = "Level/HudPanels/PriceLeft";
inline constexpr const char* kPriceRightPath = "Level/HudPanels/PriceRight";
inline constexpr const char* kBriefingPath = "Level/HudPanels/Briefing";
inline constexpr const char* kBriefingClosePath = "Level/HudPanels/Briefing/Close";
inline constexpr const char* kFocusMaskPath = "Level/HudPanels/FocusMask";
// What is played (LaunchInfoPanel), and the seed of a seeded launch (SeedText).
inline constexpr const char* kLaunchInfoPath = "Level/HudPanels/LaunchInfo";
inline constexpr const char* kSeedPath = "Level/HudPanels/Seed";
inline constexpr const char* kBorrowPath = "Level/Hud/PauseMenu/PausePage/Borrow";
inline constexpr const char* kLoanPagePath = "Level/Hud/PauseMenu/LoanPage";
inline constexpr const char* kLoanIncreasePath = "Level/Hud/PauseMenu/LoanPage/Increase";
inline constexpr const char* kLoanDecreasePath = "Level/Hud/PauseMenu/LoanPage/Decrease";
inline constexpr const char* kLoanTakePath = "Level/Hud/PauseMenu/LoanPage/Take";
inline constexpr const char* kLoanBackPath = "Level/Hud/PauseMenu/LoanPage/Back";
// Labels (localisation keys).
inline constexpr const char* kBorrowKey = "level.loan.open";
inline constexpr const char* kLoanTitleKey = "level.loan.title";
inline constexpr const char* kTakeKey = "level.loan.take";
inline constexpr const char* kBackKey = "level.loan.back";
inline constexpr const char* kLeaveQuestionKey = "level.loan.leave_question";
inline constexpr const char* kStayKey = "level.loan.stay";
inline constexpr const char* kLeaveKey = "level.loan.leave";
inline constexpr const char* kExtendKey = "level.extension.extend";
inline constexpr const char* kExtendTooltipKey = "level.extension.extend.tooltip";
inline constexpr const char* kBriefingCloseKey = "level.briefing.close";
inline constexpr const char* kAcceptKey = "level.offer.accept";
inline constexpr const char* kExplainKey = "level.offer.explain";
// The markers of the time-extension panel: one per period, up to this many.
inline constexpr int kPeriodMarkers = 8;
}  // namespace level_hud_scene

void BuildLevelHud(const platform::engine::Ref<platform::engine::GameObject>& level);

}  // namespace frontend
