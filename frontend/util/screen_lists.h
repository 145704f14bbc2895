#pragma once

// What the screen lists of the layers have in common. Each layer that has views keeps one list
// of them (widget_screens.h, popup_screens.h, app_screens.h, core_screens.h, util_screens.h,
// level_screens.h, menu_screens.h, campaign_screens.h, and the SDK's sdk_panels.h): X-macro
// lines, as the prefab lists are, so that a test and a tool walk the same table.
//
//   #define MENU_SCREENS(S) S("LanguageDropdown", "Menu", "settings open")
//   #define MENU_UNPLACED(U) U("NoticePages", screen_reasons::kNoScreen)
//
// <LAYER>_SCREENS(S) calls S(View, Opener, States) once per view that the running game creates:
// - View: the component's type name (as ENGINE_COMPONENT names it), or a prefab path (it has a
//   '/'), or for the SDK the panel's class;
// - Opener: who creates it, one of three forms:
//   - a registered scene ("Menu"): the scene holds the view as soon as it is built (inactive
//     objects included), so a check finds it by opening the scene;
//   - a registered prefab path ("Campaign/LotRow"): each instance of the prefab holds the view;
//   - a method ("AccountLists::Fill"): the code of the running game that creates the view on its
//     way (a row once data arrives, a panel a button pushes), in a source of the method's class;
// - States: the states a screen crawler opens it in (free text; "" where the opener's is enough).
// <LAYER>_UNPLACED(U) calls U(View, Reason) once per view that no scene, prefab or flow of the
// game creates, with the reason (one of screen_reasons, or a sentence of its own).
//
// <LAYER>_CRAWL(C) calls C(Title, Scene, State, Opener) once per screen a player meets, in the
// order the screen crawl (apps/game/screen_crawl_test.cpp) opens them, every one in every
// language and two window shapes:
// - Title: how a finding and its screenshot name it ("settings": shots/screens/de/settings.png);
// - Scene: the registered scene it shows in;
// - State: what the crawl starts from, with its data: "start" (a new player's first start),
//   "menu" (the main menu reached from there), "level" (a free level in progress, started from
//   the level list), "level-tools" (that level's developer tools, each screen opened from the one
//   before), "resumable" (the main menu once the player left that level: Play offers
//   to resume it), "leaving" (that main menu: its quit notice), "featured" (the level list's
//   featured replay in a game of its own, watched from its start; nothing is opened from it),
//   "tutorial" (the level list's tutorial replay, watched from its start; nothing is opened
//   from it), "guest" (the main menu of a player at the local services whom they do not sign
//   in, the SDK's stand-in being no account of theirs; the game's last screen), "signed-in" (the
//   main menu of a player signed in at the local services by name and password), "results" (a
//   level's results with sales in both markets and every kind of spending: `game --scene
//   LevelResultsTest`), "round-report" (a round's report with made-up participants: `game --scene
//   RoundReportTest`), "campaign-results" (the campaign's results after its closing ceremony, with
//   made-up participants: `game --scene CampaignResultsTest`), "round-2" (the short campaign with
//   its first round played, as the developer menu's quick campaign starts it: the campaign screen
//   as it opens, each screen opened from the one before) and "campaign" (that campaign screen once
//   its opening screens are answered, each screen opened from it and closed again, but for the
//   last, which the player does not leave), "stage-auction" (that last screen, the stage auction,
//   as the player goes on in it: each screen opened from the one before), "timed-auction" (the
//   timed auction that a screen of the campaign state opens, as the player goes on in it: each
//   screen from the one before, up to the sale; the campaign state's screen is then left),
//   "falling-price" (the same quick campaign in a game of its own, its opening screens answered as
//   in round-2: each screen opened from the campaign screen, the last left open), "line-demo",
//   "polyline-demo" and "line-chart-demo" (the developer's line demos, each in a game of its own:
//   `game --scene LineDemo`, `LinePolylineDemo`, `LineChartDemo`; a demo without a text is taken in
//   the first language only);
// - Opener: the controls a player presses from the state, in order, each by the end of its
//   object path, split by ';' ("" for the state's own screen); "path#n" is the n-th control of
//   that path as drawn, for the rows of a list that share one name; "@path" is a drawn element
//   that is no control of its own, pressed where it shows (the screen under it takes the press);
//   "path=text" is an input field pressed, emptied and `text` typed into it; "~path" is a drawn
//   element the pointer moves to the middle of and rests on, pressing nothing, in each window
//   shape the screen is taken in (a mark that explains itself while the pointer is over it: a
//   text that did not show before must show).
//
// Views that a scene or prefab of the game creates need no line to pass the check
// (apps/game/view_openers_test.cpp); every other view of the front end needs one of the two, so
// that a view added without an opener fails it.

namespace frontend::screen_reasons {

// The reasons a view is not placed, for the *_UNPLACED lines. A view whose screen is known is
// placed there, not listed: each reason says why no scene of the game can hold it.
inline constexpr const char* kNoScreen =
    "no screen or opener is named for it: registered, not placed on a guess";
inline constexpr const char* kBase = "a base class: the game places its subclasses";
inline constexpr const char* kHelper =
    "a helper that a screen adds when it needs it; no screen of the game needs it yet";
inline constexpr const char* kDeveloper = "a developer tool: reached from the developer menu only";

}  // namespace frontend::screen_reasons
