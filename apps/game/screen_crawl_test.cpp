// The screen crawl: every screen of the layers' crawl lists (MENU_CRAWL, LEVEL_CRAWL,
// CAMPAIGN_CRAWL and WIDGET_CRAWL; frontend/util/screen_lists.h has their columns) opened in the
// game's window as a player opens it, in every language the game ships, in a 16:9 and a 4:3
// window, and checked by testing/screen_check's rules from the engine's record of the frame and
// its pixels. Each screen keeps its screenshots in <shots>/screens/<language>/<screen>.png (and
// <screen>-4x3.png), beside the language's findings (findings-<part>.txt, a file for each part of
// the crawl); <shots>/screens/index.html shows them all in a grid. A finding fails the crawl unless
// testing/screen_check/accepted.txt (an accepted exception, with its reason) or known.txt (found,
// not yet mended) takes it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "apps/game/playthrough_fixture.h"
#include "base/date_time.h"
#include "frontend/app/app_screens.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/campaign/campaign_intro_controller.h"
#include "frontend/campaign/campaign_screens.h"
#include "frontend/core/core_screens.h"
#include "frontend/level/level_developer_scene.h"
#include "frontend/level/level_screens.h"
#include "frontend/menus/menu_screens.h"
#include "frontend/menus/online_entry_records.h"
#include "frontend/ui/popups/popup_screens.h"
#include "frontend/ui/widgets/widget_screens.h"
#include "frontend/util/util_screens.h"
#include "platform/engine/render/png_codec.h"
#include "services/campaign_answers.h"
#include "services/service_store.h"
#include "testing/screen_check/finding_list.h"
#include "testing/screen_check/screen_rules.h"
#include "testing/services_process/services_process.h"
#include "testing/source_tree/source_tree.h"

namespace game {
namespace {

using testing_support::FindingList;
using testing_support::ScreenDriver;
using testing_support::ScreenFinding;
using testing_support::ScreenPixels;
using testing_support::ScreenRules;

struct Screen {
  const char* title;
  const char* scene;
  const char* state;
  const char* opener;
};

#define CRAWL_SCREEN(title, scene, state, opener) Screen{title, scene, state, opener},
constexpr Screen kScreens[] = {MENU_CRAWL(CRAWL_SCREEN) LEVEL_CRAWL(CRAWL_SCREEN)
                                   CAMPAIGN_CRAWL(CRAWL_SCREEN) WIDGET_CRAWL(CRAWL_SCREEN)};
#undef CRAWL_SCREEN

// The views of the layers' *_SCREENS lists: those no scene of the game holds once built, each
// created on some way through the game.
#define LISTED_VIEW(view, opener, states) view,
constexpr const char* kListedViews[] = {
    UTIL_SCREENS(LISTED_VIEW) CORE_SCREENS(LISTED_VIEW) WIDGET_SCREENS(LISTED_VIEW)
        POPUP_SCREENS(LISTED_VIEW) APP_SCREENS(LISTED_VIEW) LEVEL_SCREENS(LISTED_VIEW)
            MENU_SCREENS(LISTED_VIEW) CAMPAIGN_SCREENS(LISTED_VIEW)};
#undef LISTED_VIEW

// Where the crawl meets each listed view: the screen whose record holds it (a component's type
// or a prefab's path among the record's views), checked in every language.
struct ShownOn {
  const char* view;
  const char* screen;  // a Title of the crawl lists
  // What stands for the view in the record, when not the view itself: the component of a prefab
  // whose clone the screen renames.
  const char* as = nullptr;
};
constexpr ShownOn kShownOn[] = {
    {"UI/Widgets/VolumeSlider", "settings", "VolumeSlider"},
    {"UI/Widgets/DigitCounter", "campaign loan form"},
    {"UI/Widgets/SpendingChart", "results spending"},
    {"UI/Widgets/SpendingChartSlice", "results spending"},
    {"UI/Widgets/SpendingChartValue", "results spending"},
    {"UI/Widgets/SpendingChartName", "results spending"},
    {"ConfigOverrideRow", "level overrides"},
    {"ConfigValueRow", "level overrides"},
    {"UI/Popups/GlobalPopup", "replay id prompt"},
    {"UI/Popups/ConfirmDialog", "online leave question"},
    {"UI/Popups/FingerPointer", "campaign answered"},
    {"UI/Popups/HintQueue", "campaign screen"},
    {"RemoteSettings", "start screen"},
    {"PendingChallengeUpload", "challenge screen"},
    {"BakedShape", "tutorial replay"},
    {"ChartLine", "results chart"},
    {"UpperCaseCaption", "account game account"},
    {"RegistrationForm", "account game account"},
    {"LoginPanel", "account game account"},
    {"LockableLevelButton", "level code"},
    {"ServerLabel", "main menu"},
    {"VersionLabel", "start screen"},
    {"AccountListRow", "account lists"},
    {"FriendRow", "account friends"},
    {"OnlineCampaignEntry", "account lists"},
    {"OnlineEntryCountdown", "account lists"},
    {"OnlineEventEntry", "account lists"},
    {"ParticipantSlot", "account new campaign"},
    {"ProfileItemButton", "account page"},
    {"HintIcon", "campaign screen"},
    {"CampaignArtifactPanel", "campaign artifacts"},
    {"OnlineParticipantRow", "online round payment"},
    {"RoundPaymentPanel", "online round payment"},
    {"RoundReportTestDriver", "round report"},
    {"RoundScheduleRow", "online round payment"},
    {"ShareChartTestDriver", "round report"},
    {"ShopEntry", "campaign offers"},
    {"GlowLineRenderer", "line demo"},
    {"GlowLineChunkRenderer", "line demo"},
    {"LineDemoController", "line demo"},
    {"LinePolylineDemo", "polyline demo"},
    {"LineChartDemo", "line chart demo"},
    {"LoginPrompt", "login prompt"},
};

// The listed views no crawled screen holds, each with the test that does show it or why no
// screen a player meets can.
struct ShownElsewhere {
  const char* view;
  const char* where;
};
constexpr ShownElsewhere kShownElsewhere[] = {
    {"WaitTimerUpdater",
     "a scheduler that draws nothing, installed at start-up and made by the first wait of the "
     "services (the campaign's retry after a moved slot), which no screen of the crawl waits "
     "for; app_bootstrap_run_test waits on it once the services start"},
    {"OnlineLevelSession",
     "made when an online event's level is opened from its entry, a level of the online "
     "service's: the crawl opens no such level (online_entries_test opens one)"},
    {"ConnectableObjectRegistry",
     "a registry that draws nothing, made on the level once a depot of the player's stands; the "
     "crawl's levels are taken before one is built"},
    {"CampaignQuickStart",
     "added to the developer menu's quick-start button as it is pressed and gone with the menu "
     "once the campaign it starts loads: the crawl's campaign part starts that way (round-2)"},
    {"UI/Widgets/TimedOverlay",
     "passes over a screen while a sign-in waits, and the crawl takes each screen once it has gone "
     "(kPassing); small_views_test checks it where it rests"},
    {"UI/Popups/CloudSaveNotice",
     "slides over whichever screen is shown after a save, and the crawl takes each screen once it "
     "has gone (kPassing); cloud_save_notice_test checks it where it rests"},
};

// The accounts seated before the player in her campaign of four, on a map of three seats.
constexpr const char* kFirstSeats[] = {"cora", "dirk", "enzo"};

// What a quick campaign's first screens are answered with, in turn: the round's summary
// continued, its level menu left and the welcome hint taken (the round-2 state's openers).
constexpr std::string_view kOpeningAnswers =
    "RoundSummary(Clone)/Continue;LevelMenu(Clone)/Window/Back;HintPanel/Bubble/FirstButton";

// The states the crawl reaches: the lists' State column.
constexpr const char* kStates[] = {"start",
                                   "menu",
                                   "level",
                                   "level-tools",
                                   "resumable",
                                   "leaving",
                                   "tutorial",
                                   "signed-in",
                                   "results",
                                   "round-report",
                                   "round-2",
                                   "campaign-results",
                                   "campaign",
                                   "stage-auction",
                                   "timed-auction",
                                   "falling-price",
                                   "online-campaign",
                                   "featured",
                                   "line-demo",
                                   "polyline-demo",
                                   "line-chart-demo",
                                   "guest",
                                   "online-first-round"};

// The states whose screens hold no text: the same in every language, taken in the first one
// only (a text there fails the crawl, which then takes them in every language).
constexpr std::string_view kTextlessStates[] = {"polyline-demo"};

bool Textless(std::string_view state) {
  return std::ranges::find(kTextlessStates, state) != std::end(kTextlessStates);
}

struct Language {
  const char* code;    // of the game's language files
  const char* locale;  // the desktop's
};
constexpr Language kLanguages[] = {
    {"en", "en_US.UTF-8"}, {"de", "de_DE.UTF-8"}, {"es", "es_ES.UTF-8"}, {"fr", "fr_FR.UTF-8"},
    {"it", "it_IT.UTF-8"}, {"ja", "ja_JP.UTF-8"}, {"ko", "ko_KR.UTF-8"}, {"nl", "nl_NL.UTF-8"},
    {"pl", "pl_PL.UTF-8"}, {"pt", "pt_PT.UTF-8"}, {"ru", "ru_RU.UTF-8"}, {"tr", "tr_TR.UTF-8"},
    {"zh", "zh_CN.UTF-8"},
};

// Each language's crawl comes in two parts, each a test of its own, so that the play-through
// phase runs them side by side: the menus and a level in one game, the campaign and the
// developer scenes of the results and the line demos in the other. Between them they reach
// every state.
struct Part {
  const char* name;
  std::vector<std::string_view> states;
};
const Part kParts[] = {
    {"menus",
     {"start", "menu", "level", "level-tools", "resumable", "leaving", "featured", "tutorial",
      "guest", "signed-in", "online-campaign", "online-first-round"}},
    {"campaign",
     {"round-2", "campaign", "timed-auction", "stage-auction", "falling-price", "round-report",
      "results", "campaign-results", "line-demo", "polyline-demo", "line-chart-demo"}},
};

struct Crawl {
  Language language;
  const Part* part;
};

std::vector<Crawl> Crawls() {
  std::vector<Crawl> crawls;
  for (const Language& language : kLanguages) {
    for (const Part& part : kParts) crawls.push_back({language, &part});
  }
  return crawls;
}

// The screens a player leaves by going through them rather than by a close button: the control
// pressed, each time the screen has answered (or after 10 s), until the screen has gone; after
// its first press, only once the text of `until` shows, when it has one. The timed auction, once
// sold (its screens of the timed-auction state), is left by its one button, its Back.
struct WayOut {
  std::string_view control;
  const char* until = nullptr;  // a localisation key
};
const std::map<std::string_view, WayOut> kWaysOut = {
    {"campaign timed auction", {"TimedAuction(Clone)/Main"}},
};
// The screens that lead on to a state of their own, crawled from them (each screen from the one
// before) before the way back: the timed auction, started, bid on and sold.
const std::map<std::string_view, std::string_view> kLeadsOn = {
    {"campaign timed auction", "timed-auction"},
};
// How many times as fast as real time the game's time runs on a way out.
constexpr float kWayOutPace = 4.0f;

// The screens the game brings on by itself once their opener is pressed, taken when a text of
// one of the keys shows (each "{...}" placeholder of the text standing for any text): the timed
// auction's computers bid, and its sale comes, in the auction's own seconds. Meanwhile the
// game's time runs kComingPace times as fast as real time in the small window of a way out,
// for at most kComingSeconds of real time. The bidding is taken once a computer has opened it,
// with its remark in its bubble. The player does not bid: in the quick campaign everyone has
// the opening price and no more, so a bid before the computer's would buy the parcel outright
// (their limits lie below it, nobody would answer) with the money the stage auction asks for,
// and one after it is refused.
const std::map<std::string_view, std::vector<const char*>> kComing = {
    {"campaign timed bidding", {"campaign.auction.log.first"}},
    {"campaign timed sold", {"campaign.auction.ended"}},
    // Once the welcome's pointer has gone back and nothing stands over the screen.
    {"online intro box", {frontend::CampaignIntroController::kBoxKeyA}},
};
constexpr float kComingPace = base::ScreenCommand::kMaxRate;
constexpr double kComingSeconds = 60.0;
// The frames drawn between two looks at a way out that runs until a text shows.
constexpr int32_t kWayOutFrames = 30;

// What passes over whichever screen is shown and goes by itself: the cloud-save notice (slides
// in and out over a second after a save), the SDK's welcome banner (over the first screen after
// a sign-in, for under four seconds), the busy line (while a slow request is retried, on a
// loaded machine) and the wait's shade and mark (while a sign-in is tried). A screen is taken
// once they have gone, for at most kPassingSeconds: taken while they pass, its findings would be
// theirs at whatever step of their way the frame caught them (their own tests check them where
// they rest).
constexpr std::string_view kPassing[] = {"CloudSaveNotice(Clone)/",
                                         "GameWindow/GameView/QVWelcomeView", "BusyIndicator/",
                                         "TimedOverlay(Clone)/"};
constexpr double kPassingSeconds = 15.0;

// The two window shapes, in pixels; the first is the one whose shot is <screen>.png.
struct Shape {
  int32_t width;
  int32_t height;
  const char* suffix;  // of the shot's file and the finding's screen
};
constexpr Shape kShapes[] = {{1280, 720, ""}, {960, 720, "-4x3"}};
// The window on a way out, once the screen's shots are taken: small, so that each of the many
// frames it runs is drawn quickly.
constexpr Shape kWayOutShape{640, 360, ""};

std::string FileName(std::string_view title) {
  std::string name;
  for (const char c : title) name += c == ' ' ? '-' : c;
  return name;
}

FindingList ReadList(const char* name) {
  const std::filesystem::path path =
      testing_support::SourcePath(std::string("testing/screen_check/") + name);
  return FindingList::Parse(testing_support::ReadWholeFile(path));
}

std::set<std::string, std::less<>> EnglishKeys() {
  std::ifstream in(testing_support::SourcePath("data/localization/en.asset.json"));
  const nlohmann::json json = nlohmann::json::parse(in);
  std::set<std::string, std::less<>> keys;
  for (const auto& entry : json.at("Entries")) keys.insert(entry.at("Key").get<std::string>());
  return keys;
}

std::filesystem::path ScreensRoot() { return testing_support::ShotsRoot() / "screens"; }

// The index page: every screen's shots by language, from the folders there now (each language's
// crawl rewrites it, so the last one shows all).
void WriteIndex() {
  std::ostringstream page;
  page << "<!doctype html><meta charset=\"utf-8\"><title>Every screen</title>\n"
          "<style>body{font:14px sans-serif;background:#222;color:#eee}"
          "td{vertical-align:top;padding:4px}img{width:240px;display:block}"
          "th{position:sticky;top:0;background:#222}</style>\n<table><tr><th>screen</th>";
  for (const Language& language : kLanguages) page << "<th>" << language.code << "</th>";
  page << "</tr>\n";
  for (const Screen& screen : kScreens) {
    for (const Shape& shape : kShapes) {
      page << "<tr><td>" << screen.title << (shape.suffix[0] ? " (4:3)" : "") << "</td>";
      for (const Language& language : kLanguages) {
        const std::string file =
            std::string(language.code) + "/" + FileName(screen.title) + shape.suffix + ".png";
        page << "<td>";
        if (std::filesystem::exists(ScreensRoot() / file)) {
          page << "<a href=\"" << file << "\"><img loading=\"lazy\" src=\"" << file << "\"></a>";
        }
        page << "</td>";
      }
      page << "</tr>\n";
    }
  }
  page << "</table>\n";
  // The account SDK's panels, which speak one language whatever the game's: game_test's window
  // test keeps them in sdk/ (<panel>.png and <panel>-4x3.png).
  std::set<std::string> panels;
  if (std::error_code error; std::filesystem::is_directory(ScreensRoot() / "sdk", error)) {
    for (const auto& file : std::filesystem::directory_iterator(ScreensRoot() / "sdk", error)) {
      const std::string name = file.path().filename().string();
      if (name.ends_with(".png") && !name.ends_with("-4x3.png")) {
        panels.insert(name.substr(0, name.size() - 4));
      }
    }
  }
  if (!panels.empty()) {
    page << "<h2>The account SDK's panels</h2>\n<table><tr><th>panel</th><th>16:9</th>"
            "<th>4:3</th></tr>\n";
    for (const std::string& panel : panels) {
      page << "<tr><td>" << panel << "</td>";
      for (const char* suffix : {"", "-4x3"}) {
        const std::string file = "sdk/" + panel + suffix + ".png";
        page << "<td><a href=\"" << file << "\"><img loading=\"lazy\" src=\"" << file
             << "\"></a></td>";
      }
      page << "</tr>\n";
    }
    page << "</table>\n";
  }
  std::filesystem::create_directories(ScreensRoot());
  std::ofstream(ScreensRoot() / "index.html") << page.str();
}

class ScreenCrawlTest : public PlaythroughTest, public ::testing::WithParamInterface<Crawl> {
 protected:
  std::string Say(const char* key) const {
    return PlaythroughTest::Say(GetParam().language.code, key);
  }
  const char* code() const { return GetParam().language.code; }
  const Part& part() const { return *GetParam().part; }

  ScreenDriver Start(const std::string& state, std::vector<std::string> args = {}) {
    testing_support::GameStart start =
        Game(std::string("screens-") + code() + "-" + state, std::move(args),
             {{"LANG", GetParam().language.locale}});
    start.shotEveryStep = false;
    return ScreenDriver(std::move(start));
  }

  // The control whose object path ends with `path`, pressed where it shows once it holds still
  // (a panel's entries grow in with their frame); waits for it. "path#n" is the n-th such control
  // in the order they are drawn, for the rows of a list that share one name.
  void Press(ScreenDriver& game, const std::string& path, double seconds = 20.0) {
    game.Click(Locate(game, path, seconds));
  }

  // The pointer moved from the window's corner to the middle of what shows of the drawn element
  // whose object path ends with `path`, once it holds still, and left resting there: a mark that
  // explains itself while the pointer is over it, so a text that did not show before must show
  // within 10 s of real time. "path#n" as for Press.
  void RestOn(ScreenDriver& game, const std::string& path, double seconds = 20.0) {
    game.Move(0.0f, 0.0f);
    game.Frames(2);
    const std::set<std::string> before = ShownTexts(game.Record());
    const base::ScreenElement at = Locate(game, "@" + path, seconds);
    game.Move(at.visible.CentreX(), at.visible.CentreY());
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
      if (!std::ranges::includes(before, ShownTexts(game.Record()))) return;
      game.Frames(5);
    }
    throw testing_support::ScreenDriverError("the pointer on " + path + " showed no text on " +
                                             testing_support::DescribeScreen(game.last()));
  }

  // The texts of the record that show.
  static std::set<std::string> ShownTexts(const base::ScreenRecord& record) {
    std::set<std::string> shown;
    for (const base::ScreenElement& e : record.elements) {
      if (e.text && !e.visible.Empty()) shown.insert(e.text->value);
    }
    return shown;
  }

  // The element of Press and RestOn, once it holds still; after `seconds`, where it shows then.
  base::ScreenElement Locate(ScreenDriver& game, const std::string& path, double seconds) {
    std::string name = path;
    std::size_t nth = 1;
    if (const std::size_t mark = path.rfind('#'); mark != std::string::npos) {
      name = path.substr(0, mark);
      nth = std::stoul(path.substr(mark + 1));
    }
    // "@path" is a drawn element that is no control of its own: pressed where it shows, the
    // screen under it takes the press (a site on the stage auction's map).
    const bool drawn = name.starts_with('@');
    if (drawn) name.erase(0, 1);
    // A control's image and its label are elements of one control: counted once.
    const auto find = [&name, nth, drawn](const base::ScreenRecord& record) {
      std::optional<base::ScreenElement> found;
      std::set<std::pair<std::string, int32_t>> seen;
      for (const base::ScreenElement& e : record.elements) {
        if (e.visible.Empty()) continue;
        if (drawn) {
          if (!(e.path == name || e.path.ends_with("/" + name))) continue;
          seen.insert({e.layer, e.id});
          if (seen.size() == nth) {
            found = e;
            break;
          }
          continue;
        }
        if (!e.control || !e.reachable) continue;
        const std::string& at = e.control->path;
        if (!(at == name || at.ends_with("/" + name))) continue;
        seen.insert({e.layer, e.control->id});
        if (seen.size() == nth) {
          found = e;
          break;
        }
      }
      return found;
    };
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::optional<base::ScreenElement> before;
    while (true) {
      const base::ScreenRecord record = game.Record();
      const std::optional<base::ScreenElement> now = find(record);
      if (now && before && Same(now->visible, before->visible)) return *now;
      if (std::chrono::steady_clock::now() >= until) {
        if (now) return *now;
        throw testing_support::ScreenDriverError(
            "no " + std::string(drawn ? "element " : "control ") + path + " on " +
            testing_support::DescribeScreen(record));
      }
      before = now;
      game.Frames(now ? 2 : 5);
    }
  }

  // Two rects within half a pixel of each other.
  static bool Same(const base::ScreenRect& a, const base::ScreenRect& b) {
    return std::abs(a.x - b.x) < 0.5f && std::abs(a.y - b.y) < 0.5f &&
           std::abs(a.width - b.width) < 0.5f && std::abs(a.height - b.height) < 0.5f;
  }

  // Each press of the opener, and what it opens: a press shows its answer in its own time (the
  // campaign's walker first walks to the tile pressed, which lights up at once), so each waits
  // until a text shows that did not before, at most 10 s of real time.
  void Open(ScreenDriver& game, const Screen& screen) {
    PressAndWait(game, screen.opener);
    const std::string_view state = screen.state;
    if (screen.opener[0] != '\0' && (state == "level" || state == "level-tools")) {
      RestOnTheSky(game);
    }
    if (const auto coming = kComing.find(screen.title); coming != kComing.end()) {
      WaitForComing(game, coming->second);
    }
  }

  // Whether `text` reads as `pattern` does, each "{...}" placeholder of the pattern standing for
  // any text (an empty one too).
  static bool Fills(std::string_view pattern, std::string_view text) {
    std::vector<std::string_view> pieces;
    for (std::size_t at = 0;;) {
      const std::size_t open = pattern.find('{', at);
      const std::size_t close = open == std::string_view::npos ? open : pattern.find('}', open);
      if (close == std::string_view::npos) {
        pieces.push_back(pattern.substr(at));
        break;
      }
      pieces.push_back(pattern.substr(at, open - at));
      at = close + 1;
    }
    if (pieces.size() == 1) return text == pattern;
    if (!text.starts_with(pieces.front())) return false;
    std::size_t from = pieces.front().size();
    for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
      const std::size_t found = text.find(pieces[i], from);
      if (found == std::string_view::npos) return false;
      from = found + pieces[i].size();
    }
    return text.size() - from >= pieces.back().size() && text.ends_with(pieces.back());
  }

  // The game's time run fast, in a small window, until a text of one of `keys` shows (kComing);
  // the window and the pace are a player's again before the screen is taken.
  void WaitForComing(ScreenDriver& game, const std::vector<const char*>& keys) {
    std::vector<std::string> patterns;
    for (const char* key : keys) patterns.push_back(Say(key));
    const auto shows = [&patterns](const base::ScreenRecord& record) {
      return std::ranges::any_of(record.elements, [&patterns](const base::ScreenElement& e) {
        return e.text && !e.visible.Empty() &&
               std::ranges::any_of(patterns,
                                   [&e](const std::string& p) { return Fills(p, e.text->value); });
      });
    };
    game.Pace(kComingPace);
    game.Resize(kWayOutShape.width, kWayOutShape.height);
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(kComingSeconds);
    // Each record is a frame of its own: the look that sees the text is the frame it came in.
    bool shown = false;
    while (!shown && std::chrono::steady_clock::now() < until) shown = shows(game.Record());
    game.Pace(1.0f);
    game.Resize(kShapes[0].width, kShapes[0].height);
    if (!shown) {
      std::string wanted;
      for (const std::string& p : patterns) wanted += (wanted.empty() ? "\"" : ", \"") + p + "\"";
      throw testing_support::ScreenDriverError(
          "none of " + wanted + " showed in " + std::to_string(kComingSeconds) +
          " s: " + testing_support::DescribeScreen(game.last()));
    }
  }

  // The controls of `presses` (split by ';') pressed in turn, each answered by a text that did
  // not show before it (at most 10 s of real time); with `closes`, also by the control going
  // away: a screen closed over another shows no text of its own (the texts under an opaque
  // screen count as shown), so its press would wait the whole 10 s.
  void PressAndWait(ScreenDriver& game, std::string_view presses, bool closes = false) {
    const auto controls = [](const base::ScreenRecord& record) {
      std::set<std::string> reachable;
      for (const base::ScreenElement& e : record.elements) {
        if (e.control && e.reachable && !e.visible.Empty()) reachable.insert(e.control->path);
      }
      return reachable;
    };
    while (!presses.empty()) {
      const std::size_t end = presses.find(';');
      std::string press(presses.substr(0, end));
      // "path=text": an input field pressed, emptied and typed into.
      std::optional<std::string> typed;
      if (const std::size_t equals = press.find('='); equals != std::string::npos) {
        typed = press.substr(equals + 1);
        press.resize(equals);
      }
      // "~path": the pointer rests on a drawn element, pressing nothing.
      const bool rests = press.starts_with('~');
      if (rests) press.erase(0, 1);
      const base::ScreenRecord first = game.Record();
      if (rests) {
        RestOn(game, press);
      } else {
        Press(game, press);
      }
      if (typed) Retype(game, press, *typed);
      if (press.starts_with('@')) {
        // A drawn element answers in the screen's own time (a site on the stage auction's map
        // only on the player's turn): pressed again each second until a control shows that did
        // not before, at most 30 s of real time.
        const std::set<std::string> before = controls(first);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        auto again = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (std::ranges::includes(before, controls(game.Record())) &&
               std::chrono::steady_clock::now() < until) {
          game.Frames(5);
          if (std::chrono::steady_clock::now() >= again) {
            Press(game, press);
            again = std::chrono::steady_clock::now() + std::chrono::seconds(1);
          }
        }
      } else {
        const std::set<std::string> before = ShownTexts(first);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        const auto shows = [&press, &controls](const base::ScreenRecord& record) {
          return std::ranges::any_of(controls(record), [&press](const std::string& at) {
            return at == press || at.ends_with("/" + press);
          });
        };
        while (std::chrono::steady_clock::now() < until) {
          const base::ScreenRecord now = game.Record();
          if (!std::ranges::includes(before, ShownTexts(now)) || (closes && !shows(now))) break;
          game.Frames(5);
        }
      }
      presses = end == std::string_view::npos ? std::string_view() : presses.substr(end + 1);
    }
  }

  // The input field whose path ends with `path`, pressed already (it takes the keys): its text
  // taken back a character at a time, then `text` typed in. The field's own text is the one its
  // control holds, as drawn.
  static void Retype(ScreenDriver& game, const std::string& path, const std::string& text) {
    const auto shown = [&path](const base::ScreenRecord& record) {
      std::size_t longest = 0;
      for (const base::ScreenElement& e : record.elements) {
        if (!e.text || !e.control || e.visible.Empty()) continue;
        if (!(e.control->path == path || e.control->path.ends_with("/" + path))) continue;
        // Characters, not bytes: one backspace takes one back.
        const std::size_t characters = static_cast<std::size_t>(std::ranges::count_if(
            e.text->value, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
        longest = std::max(longest, characters);
      }
      return longest;
    };
    for (std::size_t left = shown(game.Record()); left > 0; --left) game.Key("Backspace");
    game.Type(text);
    game.Frames(2);
  }

  // The pointer rests on the level's empty sky, not where the last press left it: over a button
  // it shows that button's tooltip, which would come and go with each language's layout.
  static void RestOnTheSky(ScreenDriver& game) {
    game.Move(0.5f * static_cast<float>(kShapes[0].width),
              0.3f * static_cast<float>(kShapes[0].height));
  }

  // The screen in both window shapes: its shots and its findings.
  void Capture(ScreenDriver& game, const Screen& screen) {
    const std::filesystem::path folder = ScreensRoot() / code();
    std::filesystem::create_directories(folder);
    const std::string_view opener = screen.opener;
    const std::string_view lastStep = opener.substr(opener.rfind(';') + 1);
    for (const Shape& shape : kShapes) {
      game.Resize(shape.width, shape.height);
      // A screen shown while the pointer rests on an element: the pointer follows the element to
      // where the shape draws it.
      if (lastStep.starts_with('~')) RestOn(game, std::string(lastStep.substr(1)));
      base::ScreenRecord record = SettledWithoutPassing(game);
      // What the screen holds, once: the same objects in either shape.
      if (&shape == &kShapes[0]) {
        record.views = game.Record(true).views;
        views_[screen.title] = {record.views.begin(), record.views.end()};
      }
      const std::filesystem::path shot = game.Shot(FileName(screen.title) + shape.suffix);
      const std::filesystem::path kept = folder / (FileName(screen.title) + shape.suffix + ".png");
      std::filesystem::rename(shot, kept);
      // What the engine drew, beside the shot, for a person looking into a finding.
      std::ofstream(folder / (FileName(screen.title) + shape.suffix + ".json")) << record.ToJson();
      const std::string bytes = testing_support::ReadWholeFile(kept);
      std::string why;
      const auto image = platform::engine::DecodePng(
          std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), &why);
      ASSERT_TRUE(image) << kept << ": " << why;
      // The decoder gives the bottom row first, as textures keep them; the rules read from the top.
      ScreenPixels pixels{image->width, image->height, {}};
      const std::size_t row = static_cast<std::size_t>(image->width) * 4;
      pixels.rgba.reserve(image->rgba.size());
      for (int32_t y = image->height - 1; y >= 0; --y) {
        const auto from =
            image->rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y));
        pixels.rgba.insert(pixels.rgba.end(), from, from + static_cast<std::ptrdiff_t>(row));
      }
      const std::string title = std::string(screen.title) + (shape.suffix[0] ? " (4:3)" : "");
      if (Textless(screen.state)) {
        for (const base::ScreenElement& e : record.elements) {
          EXPECT_FALSE(e.text && !e.visible.Empty())
              << title << " shows the text \"" << e.text->value << "\" at " << e.path
              << ": take its state out of kTextlessStates, so that every language takes it";
        }
      }
      for (ScreenFinding& f : ScreenRules::Check(record, &pixels, {title, code(), &keys_})) {
        findings_.push_back(std::move(f));
      }
    }
    game.Resize(kShapes[0].width, kShapes[0].height);
  }

  // Where a state's screens start and come back to: `reached` tells a record of it, `backs` are
  // the texts of the controls that close a screen, the first shown pressed first.
  struct Home {
    std::string name;
    std::function<bool(const base::ScreenRecord&)> reached;
    std::vector<std::string> backs;
  };

  // The state's screen that shows `text` where it can be pressed; a screen is closed with its
  // Back, else its X, else its Close or OK (a hint's).
  Home HomeAt(const std::string& text) const {
    return {text,
            [text](const base::ScreenRecord& record) {
              const base::ScreenElement* there = record.FindText(text);
              return there != nullptr && there->reachable;
            },
            {Say("common.back"), "X", Say("common.close"), Say("common.ok")}};
  }

  // The state's screen as it is now, told by the controls that can be pressed there: back there
  // once no other control can be pressed (a panel, a page or a hint opens beside the screen's own
  // buttons and leaves them reachable, so no text of the screen tells it), with the texts of the
  // controls that close its screens.
  Home HomeAsNow(ScreenDriver& game, std::vector<std::string> backs) const {
    const auto reachable = [](const base::ScreenRecord& record) {
      std::set<std::string> paths;
      for (const base::ScreenElement& e : record.elements) {
        if (e.control && e.reachable && !e.visible.Empty()) paths.insert(e.control->path);
      }
      return paths;
    };
    const std::set<std::string> now = reachable(Settled(game));
    return {"the screen as it opened",
            [now, reachable](const base::ScreenRecord& record) {
              return std::ranges::includes(now, reachable(record));
            },
            std::move(backs)};
  }

  // Back to the screen the state starts at, as a player goes back: a close button, else Escape
  // (an OK may confirm what the screen asks, as leaving the game); from the start screen, to the
  // menu again.
  // `out` is the control of the screen's own way out (kWaysOut), pressed while it shows, for
  // at most two minutes of real time (an auction runs in real time, slower on a loaded machine).
  // The screen's shots are taken by then: meanwhile the game's time runs four times as fast as
  // real time, each frame the step it would be, so that the way out does not wait on the clock;
  // and a look at the screen between the presses waits at most a second for it to hold still
  // (an auction's screen never does while it runs).
  void Return(ScreenDriver& game, const Home& home, const WayOut& out = {}) {
    const std::string_view wayOut = out.control;
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    if (!wayOut.empty()) {
      game.Pace(kWayOutPace);
      game.Resize(kWayOutShape.width, kWayOutShape.height);
    }
    bool pressed = false;
    while (!wayOut.empty() && std::chrono::steady_clock::now() < until) {
      // Once pressed, the screen runs until the text of `until` shows: frames drawn unrecorded,
      // then one look (the auction ticks once a frame, so its sale waits on how fast frames go).
      const bool running = pressed && out.until != nullptr;
      if (running) game.Frames(kWayOutFrames);
      const base::ScreenRecord record = running ? game.Record() : Settled(game, 1.0);
      if (home.reached(record) ||
          std::ranges::none_of(record.elements, [wayOut](const base::ScreenElement& e) {
            return e.control && e.reachable && e.control->path.ends_with(wayOut);
          })) {
        break;
      }
      if (pressed && out.until != nullptr && record.FindText(Say(out.until)) == nullptr) continue;
      PressAndWait(game, wayOut, true);
      pressed = true;
    }
    if (!wayOut.empty()) {
      game.Pace(1.0f);
      game.Resize(kShapes[0].width, kShapes[0].height);
    }
    for (int attempt = 0; attempt < 4; ++attempt) {
      const base::ScreenRecord record = Settled(game);
      if (home.reached(record)) return;
      if (record.scene == "Title" && home.name == Say("menu.play")) {
        ReachMainMenu(game, Say("common.ok"), Say("menu.start"));
        continue;
      }
      const base::ScreenElement* press = nullptr;
      for (const std::string& text : home.backs) {
        for (const base::ScreenElement* e : record.FindAllText(text)) {
          if (e->reachable) press = e;
        }
        if (press != nullptr) break;
      }
      if (press != nullptr) {
        game.Click(*press);
      } else {
        game.Key("Escape");
      }
    }
    const base::ScreenRecord record = Settled(game);
    if (!home.reached(record)) {
      throw testing_support::ScreenDriverError("cannot go back to " + home.name + " from " +
                                               testing_support::DescribeScreen(record));
    }
  }

  // The record once the screen holds still: the same texts in the same places as 10 frames
  // before (a panel opening, a request failing), at most `seconds` of real time.
  static base::ScreenRecord Settled(ScreenDriver& game, double seconds = 5.0) {
    return game.WaitUntilStill(10, seconds);
  }

  // The settled record once nothing of kPassing shows (or kPassingSeconds have passed).
  static base::ScreenRecord SettledWithoutPassing(ScreenDriver& game) {
    const auto passing = [](const base::ScreenRecord& record) {
      return std::ranges::any_of(record.elements, [](const base::ScreenElement& e) {
        return !e.visible.Empty() && std::ranges::any_of(kPassing, [&e](std::string_view at) {
          return e.path.starts_with(at);
        });
      });
    };
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(kPassingSeconds);
    base::ScreenRecord record = Settled(game);
    while (passing(record) && std::chrono::steady_clock::now() < until) {
      game.Frames(10);
      record = Settled(game);
    }
    return record;
  }

  // Every screen of the state, from the state's own screen at `home` (a text it shows).
  void CrawlState(ScreenDriver& game, std::string_view state, const std::string& home) {
    CrawlState(game, state, home.empty() ? std::optional<Home>() : HomeAt(home));
  }
  // Without a home (tabs of one panel, a screen that leads to the next, the last screen) the
  // next screen opens from where the last one left.
  // With `stayAtLast` the state's last screen stays open, when the game ends there (the
  // campaign's stage auction closes only once held).
  void CrawlState(ScreenDriver& game, std::string_view state, const std::optional<Home>& home,
                  bool stayAtLast = false) {
    const Screen* last = nullptr;
    for (const Screen& screen : kScreens) {
      if (screen.state == state && stayAtLast) last = &screen;
    }
    for (const Screen& screen : kScreens) {
      if (screen.state != state) continue;
      SCOPED_TRACE(screen.title);
      try {
        // Where a language's crawl spends its time, screen by screen, for whoever shortens it.
        const auto began = std::chrono::steady_clock::now();
        Open(game, screen);
        const auto opened = std::chrono::steady_clock::now();
        Capture(game, screen);
        const auto captured = std::chrono::steady_clock::now();
        crawled_.insert(screen.title);
        // What it leads on to prints its own times.
        auto after = captured;
        if (const auto on = kLeadsOn.find(screen.title); on != kLeadsOn.end()) {
          CrawlState(game, on->second, std::optional<Home>());
          after = std::chrono::steady_clock::now();
        }
        if (screen.opener[0] != '\0' && home && &screen != last) {
          const auto out = kWaysOut.find(screen.title);
          Return(game, *home, out == kWaysOut.end() ? WayOut() : out->second);
        }
        const auto seconds = [](auto from, auto to) {
          return std::chrono::duration<double>(to - from).count();
        };
        std::cout << "[ TIME     ] " << screen.title << " / " << code() << ": opened in "
                  << seconds(began, opened) << " s, taken in " << seconds(opened, captured)
                  << " s, left in " << seconds(after, std::chrono::steady_clock::now()) << " s\n";
      } catch (const testing_support::ScreenDriverError& e) {
        ADD_FAILURE() << screen.title << " / " << code() << ": not crawled: " << e.what();
        return;
      }
    }
  }

  void MissingKeys(const ScreenDriver& game) {
    const std::string log =
        testing_support::ReadWholeFile(game.shotsFolder() / "state" / "deposits" / "game.log");
    for (const std::string& key : ScreenRules::MissingKeys(log)) {
      findings_.push_back({"every screen", code(), key, "missing-key",
                           "the key " + key + " has no text in " + code()});
    }
  }

  // The game ends well. LeakSanitizer's own tracer may crash at the exit of a loaded machine
  // ("LeakSanitizer has encountered a fatal error", status 1): that is the sanitizer's fault, not
  // the game's, and the play-throughs check the game's exits.
  static void ExpectCleanExit(ScreenDriver& game) {
    const int status = game.WaitForExit();
    const std::string output = game.Output();
    if (status == 1 &&
        output.find("LeakSanitizer has encountered a fatal error") != std::string::npos) {
      std::cout << "[ NOTE     ] the game's exit: LeakSanitizer's tracer failed\n";
      return;
    }
    EXPECT_EQ(status, 0) << output;
  }

  void Close(ScreenDriver& game) {
    MissingKeys(game);
    game.CloseWindow();
    ExpectCleanExit(game);
  }

  // A game's session; one that fails is reported and the crawl goes on with the next. A named
  // one prints its time, from the game's start to its exit.
  template <class Run>
  void Session(Run&& run, std::string_view name = {}) {
    const auto began = std::chrono::steady_clock::now();
    try {
      run();
    } catch (const std::exception& e) {
      ADD_FAILURE() << code() << ": " << e.what();
    }
    if (name.empty()) return;
    std::cout << "[ TIME     ] the game of " << name << " / " << code() << ": "
              << std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count()
              << " s\n";
  }

  // The findings the lists do not take fail; every finding is kept in the part's file.
  void Report() {
    const FindingList accepted = ReadList("accepted.txt");
    const FindingList known = ReadList("known.txt");
    std::ostringstream all;
    std::ostringstream entries;  // the new ones as entries of known.txt, for every language
    std::string fresh;
    for (const ScreenFinding& f : findings_) {
      const char* mark = accepted.Find(f) ? "accepted" : known.Find(f) ? "known" : "NEW";
      all << mark << ": " << f.Line() << '\n';
      if (mark[0] == 'N') {
        fresh += "  " + f.Line() + "\n";
        ScreenFinding any = f;
        any.language = "*";
        entries << FindingList::EntryFor(any, "not yet mended") << '\n';
      }
    }
    const std::filesystem::path folder = ScreensRoot() / code();
    const std::string findings = std::string("findings-") + part().name + ".txt";
    const std::string news = std::string("new-") + part().name + ".txt";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / findings) << all.str();
    std::ofstream(folder / news) << entries.str();
    WriteIndex();
    if (!fresh.empty()) {
      ADD_FAILURE() << "findings that neither testing/screen_check/accepted.txt nor known.txt "
                       "takes (all of them: "
                    << (folder / findings).string() << "; as entries of known.txt: " << news
                    << " beside it):\n"
                    << fresh;
    }
  }

  // One game: the menus, a level, the menu that offers to resume it and its quit notice, then the
  // level list's tutorial replay.
  void CrawlMenus() {
    Session([&] {
      ScreenDriver game = Start("menus");
      // The start screen's checks wait on the game's seconds: its time runs as fast as it can
      // until the start button shows, then a player's again for the screen to be taken.
      game.Pace(base::ScreenCommand::kMaxRate);
      game.WaitForText(Say("menu.start"), 120);
      game.Pace(1.0f);
      CrawlState(game, "start", Say("menu.start"));
      ReachMainMenu(game, Say("common.ok"), Say("menu.start"));
      game.WaitForText(Say("menu.play"));
      CrawlState(game, "menu", Say("menu.play"));

      Press(game, "Menu/Content/Play");
      StartListedLevel(game, "Standard");
      // No OK: in some languages it reads as the offer's Accept, which would take the offer.
      CrawlState(game, "level", HomeAsNow(game, {Say("common.back"), "X"}));
      // The developer build's tools, each screen opened over the one before, then closed again
      // (the override window's Close, the panel's own toggle), so that the pause menu can be
      // pressed.
      CrawlState(game, "level-tools", std::optional<Home>());
      Press(game, std::string(frontend::level_developer_scene::kOverrideWindowPath) + "/Close");
      Press(game, frontend::level_developer_scene::kOpenPath);
      RestOnTheSky(game);

      QuitLevel(game);
      CrawlState(game, "resumable", Say("menu.play"));
      CrawlState(game, "leaving", "");
      // The quit notice's No keeps the game, at its menu.
      game.ClickText(Say("common.no"));
      game.WaitForText(Say("menu.play"));
      // The level list's tutorial replay; the level left behind asks to be resumed first, and the
      // player lets it go.
      Press(game, "Menu/Content/Play");
      const std::string discard = "Menu/Resume/Discard";
      const base::ScreenRecord shown = Settled(game);
      if (std::ranges::any_of(shown.elements, [&discard](const base::ScreenElement& e) {
            return e.control && e.reachable && e.control->path.ends_with(discard);
          })) {
        Press(game, discard);
      }
      WatchReplay(game, "Tutorial", "tutorial");
    });
  }

  // The level list's featured replay (offline, the recording that ships with the game), in a
  // game of its own. The game's time runs as fast as it can on the way there.
  void CrawlFeaturedReplay() {
    Session(
        [&] {
          ScreenDriver game = Start("featured");
          game.Pace(base::ScreenCommand::kMaxRate);
          ReachMenuFromStart(game);
          Press(game, "Menu/Content/Play");
          game.Pace(1.0f);
          WatchReplay(game, "Featured", "featured");
        },
        "featured");
  }

  // The level list's `level` as it starts playing, the pointer on its sky.
  void StartListedLevel(ScreenDriver& game, const std::string& level) {
    Press(game, "Menu/Levels/" + level);
    ReachScene(game, "Game", 180, Say("loading.continue.desktop"));
    game.WaitForText(Say("level.pause.button"), 60);
    RestOnTheSky(game);
  }

  // A replay of the level list, crawled as it starts playing, and the game closed: a replay can
  // only be watched to its end, and its controls open no page (it takes no command and opens no
  // pause menu), so its first frame, with those controls, is what it shows.
  void WatchReplay(ScreenDriver& game, const std::string& level, std::string_view state) {
    StartListedLevel(game, level);
    CrawlState(game, state, "");
    Close(game);
  }

  // From the game's start, past the title's notices, to its main menu.
  void ReachMenuFromStart(ScreenDriver& game) {
    game.WaitForText(Say("menu.start"), 120);
    ReachMainMenu(game, Say("common.ok"), Say("menu.start"));
    game.WaitForText(Say("menu.play"));
  }

  // At the local services (a folder of their own under the temporary folder), first a guest's
  // short game (the challenge's login prompt), then a player signed in by the SDK's
  // name-and-password login: the account screen's sections with a signed-in account, then the
  // online campaign her lists hold, in her third round.
  void CrawlSignedIn() {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() /
        (std::string("screens-") + code() + "-signed-in-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    Session([&] {
      const int64_t ada = SeedAccount(root / "services", "ada", "secret-ada");
      const int64_t bram = SeedAccount(root / "services", "bram", "secret-bram");
      SeedCampaign(root / "services", ada, bram);
      std::vector<int64_t> before;
      for (const char* name : kFirstSeats) {
        before.push_back(SeedAccount(root / "services", name, std::string("secret-") + name));
      }
      SeedFourthSeat(root / "services", before, ada);
      SeedNotices(root / "services", ada, bram, "bram");
      SeedFriends(root / "services", ada, bram);
      testing_support::ServicesProcess services(DEPOSITS_LOCAL_SERVICES_EXECUTABLE,
                                                root / "services", root / "services.out",
                                                root / "services.log", SIGTERM);
      if (!services.WaitUntilServing()) {
        throw testing_support::ScreenDriverError("the local services did not start: " +
                                                 services.Errors());
      }
      // First a guest at the same services, whose sign-in they refuse (the SDK's stand-in is no
      // account of theirs): the week's challenge shows, and its Play asks the guest to sign in.
      Session(
          [&] {
            testing_support::GameStart guest =
                Game(std::string("screens-") + code() + "-guest", {},
                     {{"LANG", GetParam().language.locale},
                      {"DEPOSITS_SERVICES", (root / "services" / "services.json").string()},
                      {"DEPOSITS_KEY_FOLDER", (root / "guest-keys").string()}});
            guest.dataHome = root / "guest";
            guest.shotEveryStep = false;
            ScreenDriver game(std::move(guest));
            ReachMenuFromStart(game);
            CrawlState(game, "guest", std::optional<Home>());
            Close(game);
          },
          "guest");
      testing_support::GameStart start =
          Game(std::string("screens-") + code() + "-signed-in", {"--sdk", "native"},
               {{"LANG", GetParam().language.locale},
                {"DEPOSITS_SERVICES", (root / "services" / "services.json").string()},
                {"DEPOSITS_KEY_FOLDER", (root / "keys").string()},
                {"PHONE_DATA_ROOT", (root / "phone").string()}});
      start.dataHome = root / "user";
      start.shotEveryStep = false;
      ScreenDriver game(std::move(start));
      // The SDK's panels speak one language whatever the game's.
      game.ClickText("同意进入", 60);  // the privacy prompt
      game.FindText(Say("menu.start"), 60);
      game.ClickText(Say("menu.start"));
      game.ClickText("账密登录", 60);
      game.Click(game.FindText("请输入Quorvel账号", 60));
      game.Type("ada");
      game.Click(game.FindText("请输入登录密码", 60));
      game.Type("secret-ada");
      game.ClickText("登录");
      game.ClickText("同意", 60);  // the game's terms, once
      game.WaitForScene("Menu", 60);
      game.WaitForText(Say("menu.play"), 60);
      CrawlState(game, "signed-in", Say("menu.play"));
      // Her campaign with Bram, opened from its row in the lists.
      Press(game, "Menu/Content/Account");
      PressCampaignRow(game, false);
      ReachScene(game, "Campaign", 180, Say("loading.continue.desktop"));
      AnswerOpening(game);
      // The reminder's answer opened the hub's panel, as the round-2 hint's does.
      CloseOpenPanel(game);
      CrawlState(game, "online-campaign",
                 HomeAsNow(game, {Say("common.back"), Say("common.close"),
                                  Say("campaign.payment.close"), Say("common.ok"), "X"}),
                 true);
      // She leaves it by the question its Menu asked, and opens her other campaign, in its first
      // round, where she sits fourth on a map of three seats: the round has no level of hers.
      // Its round's summary and level menu are answered, not its welcome.
      Press(game, "Confirm");
      ReachScene(game, "Menu", 180, Say("loading.continue.desktop"));
      PressCampaignRow(game, true);
      ReachScene(game, "Campaign", 180, Say("loading.continue.desktop"));
      AnswerFirstRoundOpening(game);
      CrawlState(game, "online-first-round", std::optional<Home>(), true);
      Close(game);
    });
    std::filesystem::remove_all(root);
  }

  // A named account at the services' store, its identity bound (not asked for before playing);
  // answers its id.
  static int64_t SeedAccount(const std::filesystem::path& folder, const std::string& name,
                             const std::string& password) {
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    services::ServiceStore store(folder / "services.db");
    services::ServiceStore::Transaction t(store);
    const services::Account a = store.CreateAccount(name, password, services::AccountKind::Named);
    store.BindIdentity(a, "Test " + name, "11010119900307" + std::to_string(1000 + a.id));
    t.Commit();
    return a.id;
  }

  // The player's online campaign with another, as the account screen's set-up makes it (both
  // seated: started), with the first two rounds' levels booked for both of them, so that she
  // plays its third round, where the shop is open and the payment window's schedule has rounds
  // behind her and shows the last round's result. (A round counts as played once every member
  // has played it: with only her levels booked the game knows no round's result.)
  static void SeedCampaign(const std::filesystem::path& folder, int64_t player, int64_t other) {
    const std::optional<services::CampaignDefinitionFiles> files =
        services::CampaignDefinitionFiles::Read(testing_support::SourcePath("data"));
    if (!files) throw testing_support::ScreenDriverError("the short campaign does not read");
    services::ServiceStore store(folder / "services.db");
    services::ServiceStore::Transaction t(store);
    const int64_t id =
        store.CreateCampaign(nlohmann::json{{"participants", {player, other}}, {"kind", 0}}.dump(),
                             files->startMoney, {player, other});
    const std::optional<services::CampaignRecord> campaign = store.Campaign(id);
    if (!campaign) throw testing_support::ScreenDriverError("the seeded campaign is not kept");
    const auto slotOf = [&campaign](int64_t account) {
      for (const services::CampaignMember& m : campaign->members) {
        if (m.accountId == account) return m.slot;
      }
      throw testing_support::ScreenDriverError("a seeded member has no seat");
    };
    for (const int32_t round : {1, 2}) {
      for (const int64_t account : {player, other}) {
        // Each its own profit, so that the round's results differ.
        const int64_t profit = (account == player ? 1200 : 900) * round;
        services::CampaignResult result;
        result.accountId = account;
        result.slot = slotOf(account);
        result.round = round;
        result.profit = profit;
        result.money = files->startMoney + profit * (round + 1) / 2;
        store.AddCampaignResult(id, result, 0);
      }
    }
    t.Commit();
  }

  // The player's campaign with three others who took the short campaign's three seats before
  // her (all seated: started), in its first round: its map has a level for three seats a round,
  // and the fourth member holds none of them.
  static void SeedFourthSeat(const std::filesystem::path& folder,
                             const std::vector<int64_t>& before, int64_t player) {
    const std::optional<services::CampaignDefinitionFiles> files =
        services::CampaignDefinitionFiles::Read(testing_support::SourcePath("data"));
    if (!files) throw testing_support::ScreenDriverError("the short campaign does not read");
    if (before.size() != static_cast<std::size_t>(files->seats)) {
      throw testing_support::ScreenDriverError("the short campaign's seats are not three");
    }
    std::vector<int64_t> members = before;
    members.push_back(player);
    services::ServiceStore store(folder / "services.db");
    services::ServiceStore::Transaction t(store);
    store.CreateCampaign(nlohmann::json{{"participants", members}, {"kind", 0}}.dump(),
                         files->startMoney, members);
    t.Commit();
  }

  // A campaign's row of the account lists pressed: the first that names one of kFirstSeats
  // among its participants (`first`), else the first that names none of them. The rows share
  // one path: a row's texts are those of its control.
  void PressCampaignRow(ScreenDriver& game, bool first) {
    const std::string campaign =
        services::CampaignDefinitionFiles::Read(testing_support::SourcePath("data"))
            .value_or(services::CampaignDefinitionFiles{})
            .name;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (true) {
      const base::ScreenRecord record = Settled(game);
      for (const base::ScreenElement& row : record.elements) {
        if (!row.control || !row.reachable || row.visible.Empty()) continue;
        const std::string& at = row.control->path;
        if (!(at == "Row" || at.ends_with("/Row"))) continue;
        bool named = false;
        bool names = false;
        for (const base::ScreenElement& e : record.elements) {
          if (!e.text || e.visible.Empty() || !e.control || e.control->id != row.control->id ||
              e.layer != row.layer) {
            continue;
          }
          named = named || e.text->value == campaign;
          for (const char* seat : kFirstSeats) names = names || e.text->value == seat;
        }
        if (!named || names != first) continue;
        game.Click(row);
        return;
      }
      if (std::chrono::steady_clock::now() > until) {
        throw testing_support::ScreenDriverError("no campaign row of the lists to open: " +
                                                 testing_support::DescribeScreen(record));
      }
      // Back at the menu: its notice answered, then her lists opened.
      const base::ScreenElement* press = nullptr;
      for (const base::ScreenElement* ok : record.FindAllText(Say("common.ok"))) {
        if (ok->reachable) press = ok;
      }
      for (const base::ScreenElement& e : record.elements) {
        if (press == nullptr && e.control && e.reachable && !e.visible.Empty() &&
            e.control->path.ends_with("Menu/Content/Account")) {
          press = &e;
        }
      }
      if (press != nullptr) game.Click(*press);
      game.Frames(15);
    }
  }

  // The first round's opening up to its welcome: the round's summary continued, the level
  // menu left and the hints before the welcome answered, until the welcome's bubble shows (at
  // most 60 s).
  void AnswerFirstRoundOpening(ScreenDriver& game) {
    const std::string welcome = Say(frontend::CampaignIntroController::kWelcomeKey);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < until) {
      const base::ScreenRecord record = Settled(game);
      const base::ScreenElement* shown = record.FindText(welcome);
      if (shown != nullptr && !shown->visible.Empty()) return;
      const base::ScreenElement* press = nullptr;
      for (const base::ScreenElement& e : record.elements) {
        if (!e.control || !e.reachable || e.visible.Empty()) continue;
        if (e.control->path.ends_with("RoundSummary(Clone)/Continue") ||
            e.control->path.ends_with("LevelMenu(Clone)/Window/Back") ||
            e.control->path.ends_with("HintPanel/Bubble/FirstButton")) {
          press = &e;
          break;
        }
      }
      if (press != nullptr) {
        game.Click(*press);
      } else {
        game.Frames(20);
      }
    }
    throw testing_support::ScreenDriverError("the first round's welcome did not show: " +
                                             testing_support::DescribeScreen(game.last()));
  }

  // The two are friends: the account screen's friends list has a row.
  static void SeedFriends(const std::filesystem::path& folder, int64_t a, int64_t b) {
    services::ServiceStore store(folder / "services.db");
    services::ServiceStore::Transaction t(store);
    store.AddFriends(a, b);
    t.Commit();
  }

  // The player's notices of events, each open for a day more, so that the account lists show
  // an event's rows in each of its states: open, with another's score, one who has none yet and a
  // seat still waiting for a result; closed, with her own score; and finished. None asks for
  // attention, which the lists would put above her campaign's row.
  static void SeedNotices(const std::filesystem::path& folder, int64_t player, int64_t other,
                          const std::string& otherName) {
    using L = frontend::OnlineServiceProtocol::Json::Lists;
    using E = frontend::OnlineEntryJson;
    const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    const int64_t ticks = base::DateTime::UnixEpochTicks + now * base::DateTime::TicksPerSecond;
    const auto seat = [](int64_t account, int32_t score, const std::string& name) {
      return nlohmann::json{{std::string(E::kUserId), account},
                            {std::string(E::kScore), score},
                            {std::string(E::kFirstText), name},
                            {std::string(E::kSecondText), name}};
    };
    const nlohmann::json waiting = {{std::string(E::kPlaceholder), true}};
    const auto notice = [ticks](const char* picture, bool closed, bool finished,
                                nlohmann::json participants) {
      return nlohmann::json{
          {std::string(L::kF1), false},
          {std::string(L::kF2), true},
          {std::string(L::kTime), ticks},
          {std::string(L::kPicture), picture},
          {std::string(L::kCategory), 0},
          {std::string(E::kClosed), closed},
          {std::string(E::kFinished), finished},
          {std::string(E::kEnd), ticks + base::DateTime::TicksPerDay},
          {std::string(E::kParticipants), std::move(participants)},
      };
    };
    services::ServiceStore store(folder / "services.db");
    services::ServiceStore::Transaction t(store);
    // The open event's third member is no account of this store: the list shows what the
    // record names.
    store.AddNotice(player, notice("menu.notice.online.title", false, false,
                                   {seat(player, 0, ""), seat(other, 1800, otherName),
                                    seat(other + 1000, 0, "cleo"), waiting})
                                .dump());
    store.AddNotice(player, notice("level.briefing.challenge.title", true, false,
                                   {seat(player, 2400, ""), seat(other, 1250, otherName)})
                                .dump());
    store.AddNotice(player, notice("level.results.title", true, true,
                                   {seat(player, 3100, ""), seat(other, 2750, otherName)})
                                .dump());
    t.Commit();
  }

  // An opened campaign's first screens answered as in the round-2 state (the round's summary
  // continued, its level menu left, each hint taken) and its round report closed, then the
  // reminder the screen shows once it has been left alone for a while (a hint over every control,
  // whichever screen the crawl opened next), at most 30 s of real time. The game's time runs
  // as fast as it can meanwhile: the reminder waits for the game's seconds.
  void AnswerOpening(ScreenDriver& game) {
    game.Pace(base::ScreenCommand::kMaxRate);
    const std::vector<std::string> paths = {"RoundSummary(Clone)/Continue",
                                            "LevelMenu(Clone)/Window/Back",
                                            "HintPanel/Bubble/FirstButton"};
    const std::vector<std::string> texts = {Say("report.close"), Say("common.ok")};
    const std::string reminder = Say("campaign.guide.idle");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool reminded = false;
    int32_t quiet = 0;
    while (!(reminded && quiet >= 2) && std::chrono::steady_clock::now() < until) {
      const base::ScreenRecord record = Settled(game);
      if (record.FindText(reminder) != nullptr) reminded = true;
      const base::ScreenElement* press = nullptr;
      for (const base::ScreenElement& e : record.elements) {
        if (!e.control || !e.reachable || e.visible.Empty()) continue;
        if (std::ranges::any_of(
                paths, [&e](const std::string& at) { return e.control->path.ends_with(at); })) {
          press = &e;
          break;
        }
      }
      for (const std::string& text : texts) {
        if (press != nullptr) break;
        for (const base::ScreenElement* e : record.FindAllText(text)) {
          if (e->reachable) press = e;
        }
      }
      if (press == nullptr) {
        ++quiet;
        game.Frames(20);
        continue;
      }
      quiet = 0;
      game.Click(*press);
    }
    game.Pace(1.0f);
  }

  // From a level to the main menu by the pause menu's quit.
  void QuitLevel(ScreenDriver& game) {
    Press(game, "PauseButton");
    game.ClickText(Say("level.pause.quit"));
    ReachScene(game, "Menu", 180, Say("loading.continue.desktop"));
    game.WaitForText(Say("menu.play"));
  }

  // One game per start: a campaign in its second round, with the round's offers, auctions and
  // parcel (the developer menu's quick campaign), then each developer scene of the results with
  // made-up data and each line demo (a textless one in the first language only).
  void CrawlCampaign() {
    Session([&] {
      ScreenDriver game = Start("campaign");
      // Nothing is taken on the way there: the game's time runs as fast as it can meanwhile.
      game.Pace(base::ScreenCommand::kMaxRate);
      ReachQuickCampaign(game);
      game.Pace(1.0f);
      CrawlState(game, "round-2", std::optional<Home>());
      // The hint's answer opened the hub's panel: the player closes it first, so that the hub's
      // tile opens the hub as it does for every other tile and the screens start from the
      // screen itself.
      CloseOpenPanel(game);
      // A panel's own Back, Close or OK (a hint's) before an X that may be another panel's.
      CrawlState(game, "campaign",
                 HomeAsNow(game, {Say("common.back"), Say("common.close"), Say("common.ok"), "X"}),
                 true);
      // The stage auction, left open by the last screen, as the player goes on in it.
      CrawlState(game, "stage-auction", std::optional<Home>());
      Close(game);
    });
    // The parcel's falling-price auction, in a quick campaign of its own: the parcel sells once
    // a round, and the first game's timed auction sold it.
    Session([&] {
      ScreenDriver game = Start("falling-price");
      // Nothing is taken on the way there: the game's time runs as fast as it can meanwhile (the
      // start screen's checks, the summary's cards and the hint wait on the game's seconds).
      game.Pace(base::ScreenCommand::kMaxRate);
      ReachQuickCampaign(game);
      // The campaign's first screens answered, as in the round-2 state; each press closes what
      // it answers.
      PressAndWait(game, kOpeningAnswers, true);
      CloseOpenPanel(game);
      game.Pace(1.0f);
      CrawlState(game, "falling-price", std::optional<Home>());
      Close(game);
    });
    for (const auto& [state, scene] :
         {std::pair{"round-report", "RoundReportTest"}, std::pair{"results", "LevelResultsTest"},
          std::pair{"campaign-results", "CampaignResultsTest"}, std::pair{"line-demo", "LineDemo"},
          std::pair{"polyline-demo", "LinePolylineDemo"},
          std::pair{"line-chart-demo", "LineChartDemo"}}) {
      if (Textless(state) && std::string_view(code()) != kLanguages[0].code) continue;
      Session(
          [&] {
            ScreenDriver game = Start(state, {"--scene", scene});
            game.WaitForScene(scene, 120);
            game.Frames(30);
            CrawlState(game, state, "");
            Close(game);
          },
          state);
    }
  }

  // From the game's start to the campaign screen of the developer menu's quick campaign.
  void ReachQuickCampaign(ScreenDriver& game) {
    ReachMenuFromStart(game);
    Press(game, "Menu/Content/Developer");
    Press(game, "DeveloperTools/QuickCampaign");
    ReachScene(game, "Campaign", 180, Say("loading.continue.desktop"));
  }

  // The campaign screen's open panel closed by its frame's X; waits until the frame has gone.
  void CloseOpenPanel(ScreenDriver& game) {
    const std::string close = "Frames/PanelFrame(Clone)/Close";
    const auto shown = [&close](const base::ScreenRecord& record) {
      return std::ranges::any_of(record.elements, [&close](const base::ScreenElement& e) {
        return e.control && e.reachable && e.control->path.ends_with(close);
      });
    };
    if (!shown(Settled(game))) return;
    Press(game, close);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (shown(game.Record()) && std::chrono::steady_clock::now() < until) game.Frames(5);
  }

  std::set<std::string, std::less<>> keys_ = EnglishKeys();
  std::vector<ScreenFinding> findings_;
  std::set<std::string, std::less<>> crawled_;
  // screen -> the views it held when taken
  std::map<std::string, std::set<std::string, std::less<>>, std::less<>> views_;
};

// The part's sessions, then every screen of its states crawled.
TEST_P(ScreenCrawlTest, EveryListedScreenPassesEveryRule) {
  if (std::string_view(part().name) == "menus") {
    CrawlMenus();
    CrawlFeaturedReplay();
    CrawlSignedIn();
  } else {
    CrawlCampaign();
  }
  Report();
  for (const Screen& screen : kScreens) {
    if (std::ranges::find(part().states, std::string_view(screen.state)) == part().states.end()) {
      continue;
    }
    if (Textless(screen.state) && std::string_view(code()) != kLanguages[0].code) continue;
    EXPECT_TRUE(crawled_.contains(screen.title)) << screen.title << " was not crawled";
  }
  for (const ShownOn& shown : kShownOn) {
    const auto views = views_.find(shown.screen);
    if (views == views_.end()) continue;  // not this part's, or not crawled (failed above)
    const char* as = shown.as != nullptr ? shown.as : shown.view;
    EXPECT_TRUE(views->second.contains(as))
        << as << " is not on the screen " << shown.screen << " / " << code()
        << " (its record's views are in " << FileName(shown.screen) << ".json)";
  }
}

// Each listed view has its one place: a crawled screen, or the test that shows it instead.
TEST(ScreenCrawlListsTest, EveryListedViewIsShownOnAScreenOrNamedElsewhere) {
  std::map<std::string, int, std::less<>> placed;
  for (const ShownOn& shown : kShownOn) {
    ++placed[shown.view];
    EXPECT_TRUE(std::ranges::any_of(
        kScreens,
        [&](const Screen& screen) { return std::string_view(screen.title) == shown.screen; }))
        << shown.view << ": no screen of the crawl is titled " << shown.screen;
  }
  for (const ShownElsewhere& shown : kShownElsewhere) {
    ++placed[shown.view];
    EXPECT_NE(std::string_view(shown.where), "") << shown.view;
  }
  for (const char* view : kListedViews) {
    EXPECT_EQ(placed[view], 1) << view << ": placed " << placed[view]
                               << " times in kShownOn and kShownElsewhere";
  }
  for (const auto& [view, count] : placed) {
    EXPECT_TRUE(
        std::ranges::any_of(kListedViews, [&](std::string_view listed) { return listed == view; }))
        << view << " is in no *_SCREENS list";
  }
}

// The crawl covers every language the game ships and every state the lists name.
TEST(ScreenCrawlListsTest, EveryLanguageAndStateIsCrawled) {
  std::set<std::string> shipped;
  for (const auto& file :
       std::filesystem::directory_iterator(testing_support::SourcePath("data/localization"))) {
    const std::string name = file.path().filename().string();
    if (name.ends_with(".asset.json")) shipped.insert(name.substr(0, name.find('.')));
  }
  std::set<std::string> crawled;
  for (const Language& language : kLanguages) crawled.insert(language.code);
  EXPECT_EQ(crawled, shipped);
  for (const Screen& screen : kScreens) {
    EXPECT_TRUE(std::any_of(std::begin(kStates), std::end(kStates),
                            [&](const char* s) { return std::string_view(s) == screen.state; }))
        << screen.title << ": state " << screen.state;
  }
  // Each state in one part of the crawl: a state in none would never be crawled.
  for (const char* state : kStates) {
    const auto in = std::ranges::count_if(kParts, [&](const Part& part) {
      return std::ranges::find(part.states, state) != part.states.end();
    });
    EXPECT_EQ(in, 1) << "the state " << state << " in the crawl's parts";
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenCrawlTest, ::testing::ValuesIn(Crawls()),
                         [](const ::testing::TestParamInfo<Crawl>& info) {
                           return std::string(info.param.language.code) + "_" +
                                  info.param.part->name;
                         });

}  // namespace
}  // namespace game
