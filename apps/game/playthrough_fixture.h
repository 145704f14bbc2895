#pragma once

// What the play-throughs share: the game started in its window under the test's display and
// driven by what it draws (testing/screen_driver, each game on a virtual display of its own),
// the steps a new player takes to reach the main menu, and the steps that a known fault still
// breaks. With DEPOSITS_REQUIRE_DISPLAY set (as scripts/test sets it) a machine that cannot open
// windows fails a play-through instead of skipping it.
//
//   TEST_F(PlaythroughTest, SomethingAPlayerDoes) {
//     ScreenDriver game(Game("something", {"--sdk", "editor"}));
//     ReachMainMenu(game);
//     game.ClickText("Play");
//   }
//
// A step that waits for a mend is written as the player would take it, inside
//
//   if (Mended(Fault::kResultsPanel, "every results tab after Spending")) { ... }
//
// which runs it once the mend is in (kMended below) and otherwise prints that it waits.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "testing/screen_driver/screen_driver.h"
#include "testing/source_tree/source_tree.h"

namespace game {

// Faults of the assembled game that a play-through meets and another change mends; a step that
// one of them breaks waits for it.
enum class Fault {
  kResultsPanel,        // the results' Spending pie covers the panel, its tabs and the window (the
                        // tabs it covers cannot be pressed after it)
  kLevelAtFourByThree,  // in a 4:3 window the level's offer panels lie past its sides
  kOfferAcceptWraps,    // the offer's Accept button breaks a long word ("Annehmen") in two
  kTutorialByMouse,     // the campaign's first tutorial waits for a pinch that no mouse makes
  kSpeedLineCut,        // the level's speed line overflows its box in a long-worded language
};

// What the fault is, for the list of waiting steps.
inline const char* FaultName(Fault fault) {
  switch (fault) {
    case Fault::kResultsPanel:
      return "the results panel's Spending pie";
    case Fault::kLevelAtFourByThree:
      return "the level's HUD in a 4:3 window";
    case Fault::kOfferAcceptWraps:
      return "the offer's Accept button in a long-worded language";
    case Fault::kTutorialByMouse:
      return "the tutorial's steps for the mouse";
    case Fault::kSpeedLineCut:
      return "the level's speed line in a long-worded language";
  }
  return "?";
}

// The faults mended on main.
inline bool IsMended(Fault fault) {
  switch (fault) {
    case Fault::kOfferAcceptWraps:
    case Fault::kResultsPanel:
    case Fault::kTutorialByMouse:
    case Fault::kSpeedLineCut:
    case Fault::kLevelAtFourByThree:
      return true;
  }
  return false;
}

class PlaythroughTest : public ::testing::Test {
 public:
  void SetUp() override {
    std::string why;
    if (!testing_support::ScreenDriver::CanOpenWindows(&why)) {
      if (std::getenv("DEPOSITS_REQUIRE_DISPLAY") != nullptr) FAIL() << why;
      GTEST_SKIP() << why << " (scripts/test installs Xvfb)";
    }
  }

  // The game of this build, started in its window as a player starts it, with English as the
  // desktop's language unless the test says otherwise.
  static testing_support::GameStart Game(
      std::string name, std::vector<std::string> args = {},
      std::vector<std::pair<std::string, std::string>> env = {}) {
    testing_support::GameStart start;
    start.name = std::move(name);
    start.executable = DEPOSITS_GAME_EXECUTABLE;
    // The game's own screens are played with the SDK's stand-in unless a play-through asks for
    // the native SDK (the default of a game in its window).
    const bool sdk = std::find(args.begin(), args.end(), "--sdk") != args.end();
    start.args = sdk ? std::move(args) : std::vector<std::string>{"--sdk", "editor"};
    if (!sdk) start.args.insert(start.args.end(), args.begin(), args.end());
    start.environment = {{"LANG", "en_US.UTF-8"}, {"LC_ALL", ""}, {"LANGUAGE", ""}};
    for (auto& e : env) start.environment.push_back(std::move(e));
    return start;
  }

  // Whether the step waiting for `fault` runs; when not, says that it waits (on the output and
  // in <shots>/waiting.txt, which scripts/test lists).
  static bool Mended(Fault fault, std::string_view step) {
    if (IsMended(fault)) return true;
    const std::string line =
        std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ": " +
        std::string(step) + " (waits for the mend of " + FaultName(fault) + ")";
    std::cout << "[ WAITING  ] " << line << '\n';
    std::filesystem::create_directories(testing_support::ShotsRoot());
    std::ofstream(testing_support::ShotsRoot() / "waiting.txt", std::ios::app) << line << '\n';
    return false;
  }

  // The amount of money a text shows ("¥1,200", "- ¥0", "$-35.50": whole units), nothing for a
  // text that shows no money.
  static std::optional<int64_t> MoneyValue(std::string_view text) {
    if (text.find("\u00a5") == std::string_view::npos && text.find('$') == std::string_view::npos) {
      return std::nullopt;
    }
    bool negative = false;
    bool digits = false;
    int64_t value = 0;
    for (const char c : text) {
      if (c == '-' && !digits) negative = true;
      if (c == '.' && digits) break;
      if (c >= '0' && c <= '9') {
        digits = true;
        if (value > (int64_t{1} << 50)) return std::nullopt;
        value = value * 10 + (c - '0');
      }
    }
    if (!digits) return std::nullopt;
    return negative ? -value : value;
  }

  // The money the level's HUD shows, read as a player reads it: the texts in the window's
  // top-left corner, beside the pause button, left to right.
  static std::optional<int64_t> HudMoney(const base::ScreenRecord& record) {
    std::vector<const base::ScreenElement*> parts;
    for (const base::ScreenElement& e : record.elements) {
      if (!e.text || e.world || e.visible.Empty() || e.text->value == "Pause") continue;
      if (e.visible.y > 0.12f * static_cast<float>(record.height) ||
          e.visible.x > 0.4f * static_cast<float>(record.width)) {
        continue;
      }
      parts.push_back(&e);
    }
    std::sort(parts.begin(), parts.end(),
              [](const auto* a, const auto* b) { return a->visible.x < b->visible.x; });
    std::string shown;
    for (const base::ScreenElement* e : parts) shown += e->text->value;
    return MoneyValue(shown);
  }

  // The money on the player's row of the campaign screen: the amount under the first "You".
  static std::optional<int64_t> PlayerRowMoney(const base::ScreenRecord& record) {
    const base::ScreenElement* name = record.FindText("You");
    if (name == nullptr) return std::nullopt;
    for (const base::ScreenElement& e : record.elements) {
      if (!e.text || e.visible.Empty() || e.visible.y < name->visible.Bottom() - 1.0f ||
          e.visible.y > name->visible.Bottom() + 2.0f * name->visible.height ||
          std::abs(e.visible.x - name->visible.x) > name->visible.height) {
        continue;
      }
      if (const auto money = MoneyValue(e.text->value)) return money;
    }
    return std::nullopt;
  }

  // The player's row money once it has counted to `expected` (real time, up to ten seconds),
  // else the last it showed.
  static std::optional<int64_t> PlayerRowMoneyWhenAt(testing_support::ScreenDriver& game,
                                                     int64_t expected) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (PlayerRowMoney(game.Record()) != expected && std::chrono::steady_clock::now() < until) {
      game.Frames(10);
    }
    return PlayerRowMoney(game.last());
  }

  // Whether the money shown is `expected`: amounts are shown in whole units and kept in cents,
  // so a price and the money it leaves may each be rounded (¥217.40 shown as ¥217 leaves
  // ¥1,600.00 at ¥1,382.60, shown as ¥1,382).
  static bool WithinAUnit(std::optional<int64_t> shown, int64_t expected) {
    return shown && *shown >= expected - 1 && *shown <= expected + 1;
  }

  // The price on a tool's button (its second text).
  static std::optional<int64_t> PriceOfTool(const base::ScreenRecord& record,
                                            std::string_view name) {
    const base::ScreenElement* label = record.FindText(name);
    if (label == nullptr || !label->control) return std::nullopt;
    for (const base::ScreenElement& e : record.elements) {
      if (e.text && e.control && e.control->id == label->control->id) {
        if (const auto price = MoneyValue(e.text->value)) return price;
      }
    }
    return std::nullopt;
  }

  // The top-most text `text` that a press reaches; nothing when none does.
  static const base::ScreenElement* Reachable(const base::ScreenRecord& record,
                                              std::string_view text) {
    const base::ScreenElement* found = nullptr;
    for (const base::ScreenElement& e : record.elements) {
      if (e.text && e.reachable && e.text->value == text) found = &e;
    }
    return found;
  }

  // Presses the text `text` once it stands still, as a player aims at a control that has come
  // to rest: a panel that grows in moves its buttons from frame to frame, and a press aimed at
  // one frame's place lands beside the button of the next.
  static void ClickWhenStill(testing_support::ScreenDriver& game, std::string_view text,
                             double seconds = 20.0) {
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000.0));
    std::optional<base::ScreenRect> before;
    while (std::chrono::steady_clock::now() < until) {
      const base::ScreenRecord screen = game.Record();
      const base::ScreenElement* shown = Reachable(screen, text);
      if (shown != nullptr && before && std::abs(before->x - shown->rect.x) < 0.5f &&
          std::abs(before->y - shown->rect.y) < 0.5f &&
          std::abs(before->width - shown->rect.width) < 0.5f) {
        game.Click(*shown);
        return;
      }
      before = shown != nullptr ? std::optional<base::ScreenRect>(shown->rect) : std::nullopt;
      game.Frames(5);
    }
    game.ClickText(text, 1.0);  // fails, saying what is on screen instead
  }

  // The first shown element whose object path contains `part`.
  static const base::ScreenElement* FindByPath(const base::ScreenRecord& record,
                                               std::string_view part) {
    for (const base::ScreenElement& e : record.elements) {
      if (!e.visible.Empty() && e.path.find(part) != std::string::npos) return &e;
    }
    return nullptr;
  }

  // The top of the ground: where the markets stand.
  static std::optional<float> SurfaceY(const base::ScreenRecord& record) {
    for (const base::ScreenElement& e : record.elements) {
      if (e.world && e.kind == "SpriteRenderer" && e.path.ends_with("MarketViewLeft(Clone)")) {
        return e.visible.Bottom();
      }
    }
    return std::nullopt;
  }

  // A price shown in the level's world (a drag's label), not a market's own, nor an amount just
  // spent floating up from a placement (shown negative).
  static std::optional<int64_t> WorldPrice(const base::ScreenRecord& record) {
    for (const base::ScreenElement& e : record.elements) {
      if (!e.text || !e.world || e.visible.Empty() ||
          e.path.find("MarketView") != std::string::npos) {
        continue;
      }
      if (const auto price = MoneyValue(e.text->value); price && *price > 0) return price;
    }
    return std::nullopt;
  }

  // The amount shown in the panel that holds a control (an offer's amount beside its Accept).
  static std::optional<int64_t> AmountBeside(const base::ScreenRecord& record,
                                             const base::ScreenElement& control) {
    if (!control.control) return std::nullopt;
    const std::string& path = control.control->path;
    const std::string panel = path.substr(0, path.rfind('/') + 1);
    for (const base::ScreenElement& e : record.elements) {
      if (e.text && !e.visible.Empty() && e.path.starts_with(panel) && !e.control) {
        if (const auto amount = MoneyValue(e.text->value)) return amount;
      }
    }
    return std::nullopt;
  }

  // The money on the row of a table whose first text is `label`: the nearest to its right.
  static std::optional<int64_t> ValueOfRow(const base::ScreenRecord& record,
                                           std::string_view label) {
    const base::ScreenElement* name = record.FindText(label);
    if (name == nullptr) return std::nullopt;
    std::optional<int64_t> nearest;
    float nearestX = 0.0f;
    for (const base::ScreenElement& e : record.elements) {
      if (!e.text || e.visible.Empty() || e.visible.x <= name->visible.Right()) continue;
      if (std::abs(e.visible.CentreY() - name->visible.CentreY()) > name->visible.height * 0.5f) {
        continue;
      }
      const auto value = MoneyValue(e.text->value);
      if (value && (!nearest || e.visible.x < nearestX)) {
        nearest = value;
        nearestX = e.visible.x;
      }
    }
    return nearest;
  }

  // Waits for a scene as a player does: a loading screen's "Click to continue" is pressed.
  static void ReachScene(testing_support::ScreenDriver& game, std::string_view scene,
                         double seconds = 180, std::string_view tapText = "Click to continue") {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      const base::ScreenRecord record = game.Record();
      if (record.scene == scene) return;
      const base::ScreenElement* tap = record.FindText(tapText);
      if (tap != nullptr && tap->reachable) {
        game.Click(*tap);
      } else {
        game.Frames(15);
      }
    }
    game.WaitForScene(scene, 1);
  }

  // The screen elements (not the world's) laid out beyond the window, by path; "" for none.
  static std::string DrawnOutsideTheWindow(const base::ScreenRecord& record) {
    const base::ScreenRect window{0, 0, static_cast<float>(record.width),
                                  static_cast<float>(record.height)};
    std::string outside;
    for (const base::ScreenElement& e : record.elements) {
      if (e.world || e.visible.Empty() || window.Encloses(e.rect, 1.0f)) continue;
      outside += (outside.empty() ? "" : ", ") + e.path;
    }
    return outside;
  }

  // The text a key of the game's language files shows in `language` ("de"), as the player reads
  // it; the test fails when the key is not there.
  static std::string Say(std::string_view language, std::string_view key) {
    static std::map<std::string, std::map<std::string, std::string>, std::less<>> files;
    auto file = files.find(language);
    if (file == files.end()) {
      std::ifstream in(testing_support::SourcePath("data/localization/" + std::string(language) +
                                                   ".asset.json"));
      const nlohmann::json json = nlohmann::json::parse(in);
      std::map<std::string, std::string> texts;
      for (const auto& entry : json.at("Entries")) {
        texts[entry.at("Key").get<std::string>()] = entry.at("Text").get<std::string>();
      }
      file = files.emplace(std::string(language), std::move(texts)).first;
    }
    const auto text = file->second.find(std::string(key));
    if (text == file->second.end()) {
      ADD_FAILURE() << "no text " << key << " in " << language;
      return std::string(key);
    }
    return text->second;
  }

  // The texts on the screen (not the world's) that a player cannot read whole: cut by their box
  // (the glyphs overflow it) or drawn over another text that is not hidden under a panel drawn
  // between them; "" for none. Texts whose path contains one of `waived` are left out (a known
  // fault's, waiting for its mend).
  static std::string TextsCutOrOverlapping(const base::ScreenRecord& record,
                                           const std::vector<std::string>& waived = {}) {
    std::string problems;
    const auto add = [&problems](const std::string& what) {
      problems += (problems.empty() ? "" : "; ") + what;
    };
    const auto isWaived = [&waived](const base::ScreenElement& e) {
      return std::any_of(waived.begin(), waived.end(), [&e](const std::string& part) {
        return e.path.find(part) != std::string::npos;
      });
    };
    const auto shown = [&isWaived](const base::ScreenElement& e) {
      return e.text && !e.world && !isWaived(e) && !e.visible.Empty() && !e.text->value.empty() &&
             e.text->value.find_first_not_of(" \n") != std::string::npos && e.color.a > 40;
    };
    const auto& elements = record.elements;
    for (std::size_t i = 0; i < elements.size(); ++i) {
      const base::ScreenElement& a = elements[i];
      if (!shown(a)) continue;
      const base::ScreenRect glyphsA = a.text->extent.Intersection(a.visible);
      // Whether something opaque drawn after element `from` and before `to` covers `part`.
      const auto covered = [&elements](std::size_t from, std::size_t to,
                                       const base::ScreenRect& part) {
        for (std::size_t k = from + 1; k < to; ++k) {
          const base::ScreenElement& panel = elements[k];
          if (!panel.text && !panel.world && panel.color.a == 255 &&
              panel.visible.Encloses(part, 0.5f)) {
            return true;
          }
        }
        return false;
      };
      if (!a.text->fits && !covered(i, elements.size(), glyphsA)) {
        add("\"" + a.text->value + "\" is cut (" + a.path + ")");
      }
      for (std::size_t j = i + 1; j < elements.size(); ++j) {
        const base::ScreenElement& b = elements[j];
        if (!shown(b)) continue;
        const base::ScreenRect both = glyphsA.Intersection(b.text->extent.Intersection(b.visible));
        if (both.Empty() || both.width < 2.0f || both.height < 2.0f) continue;
        if (!covered(i, j, both)) {
          add("\"" + a.text->value + "\" and \"" + b.text->value + "\" overlap (" + a.path + ", " +
              b.path + ")");
        }
      }
    }
    return problems;
  }

  // From the first frame to the main menu as a new player: each notice the start screen shows
  // is answered with its OK, and Start is pressed once it can be. How many notices it answered.
  static int ReachMainMenu(testing_support::ScreenDriver& game, std::string_view okText = "OK",
                           std::string_view startText = "Start") {
    int notices = 0;
    for (int round = 0; round < 40; ++round) {
      const base::ScreenRecord record = game.Record();
      if (record.scene == "Menu") break;
      const base::ScreenElement* ok = Reachable(record, okText);
      const base::ScreenElement* start = Reachable(record, startText);
      if (ok != nullptr) {
        game.Click(*ok);
        ++notices;
      } else if (start != nullptr) {
        game.Click(*start);
      } else {
        game.Frames(15);
      }
    }
    game.WaitForScene("Menu", 60);
    return notices;
  }
};

}  // namespace game
