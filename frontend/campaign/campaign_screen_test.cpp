// The campaign screen in its scene over a campaign of the short sample definition: the panels'
// switching and unlocking, the hints it queues, the hub's entries and sub-screens, the local
// controller's answers, and a round played from the screen and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/screen_record.h"
#include "frontend/app/achievements.h"
#include "frontend/app/build_config.h"
#include "frontend/app/campaign_manager.h"
#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/auction_tile.h"
#include "frontend/campaign/campaign_charts.h"
#include "frontend/campaign/campaign_end_ceremony.h"
#include "frontend/campaign/campaign_funds_panel.h"
#include "frontend/campaign/campaign_item_panel.h"
#include "frontend/campaign/campaign_panel_frame.h"
#include "frontend/campaign/campaign_records_panel.h"
#include "frontend/campaign/campaign_round_hints.h"
#include "frontend/campaign/campaign_scene.h"
#include "frontend/campaign/campaign_screen_controller.h"
#include "frontend/campaign/campaign_screen_guides.h"
#include "frontend/campaign/campaign_sub_screens.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/campaign_walkthrough.h"
#include "frontend/campaign/challenge_conditions.h"
#include "frontend/campaign/hint_icon.h"
#include "frontend/campaign/level_exit_dialog.h"
#include "frontend/campaign/level_exit_scene.h"
#include "frontend/campaign/lot_auction_view.h"
#include "frontend/campaign/panel_entry.h"
#include "frontend/campaign/panel_view.h"
#include "frontend/campaign/participant_panel.h"
#include "frontend/campaign/participant_row.h"
#include "frontend/campaign/prefab_panel.h"
#include "frontend/campaign/round_report_panel.h"
#include "frontend/campaign/round_summary.h"
#include "frontend/core/localization.h"
#include "frontend/core/localization_language.h"
#include "frontend/core/pause_state.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/level/level_script.h"
#include "frontend/level/pause_menu.h"
#include "frontend/ui/popups/finger_pointer.h"
#include "frontend/ui/popups/hint_queue.h"
#include "frontend/ui/widgets/test_language.h"
#include "frontend/util/screen_box.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/core/text_asset.h"
#include "platform/engine/core/time.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/font_metrics.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/layout_element.h"
#include "platform/engine/ui/pointer_event_data.h"
#include "platform/engine/ui/screen_probe.h"
#include "testing/campaign_fixture/short_campaign_fixture.h"
#include "testing/screen_check/screen_rules.h"
#include "testing/source_tree/source_tree.h"

namespace frontend {
namespace {

using Kind = CampaignPanel::Kind;
using platform::engine::Ref;

class CampaignScreenTest : public ShortCampaignFixture {
 protected:
  bool FrameShown(const CampaignPanel& panel) const {
    return panel.frame && panel.frame->gameObject()->activeSelf();
  }
  std::vector<std::string> QueuedTexts(const CampaignUI& screen) const {
    std::vector<std::string> texts;
    if (screen.hintQueue->Current && screen.hintQueue->Current->Message) {
      texts.push_back(*screen.hintQueue->Current->Message);
    }
    for (const auto& item : screen.hintQueue->Items) {
      if (item->Message) texts.push_back(*item->Message);
    }
    return texts;
  }

  void StepUntilPointerRests(CampaignUI& screen) {
    StepUntil([&screen] { return !screen.hintQueue->HasTarget(); });
  }
  void StepUntilHintShows(CampaignUI& screen) {
    StepUntil([&screen] { return screen.hintQueue->IsShown(); });
  }
  void StepUntilFrameOpens(const CampaignPanel& panel) {
    StepUntil([&panel] { return panel.frame && panel.frame->gameObject()->activeSelf(); });
  }
  // The launched round's level played to its end (its contract ended at once) and the campaign
  // screen back.
  void PlayLaunchedLevel() {
    LevelScript& level = WaitForLevel();
    ASSERT_TRUE(level.Commands().Issue(simulation::CommandType::EndContract).Accepted());
    PlayToEnd(level);
    StepUntilScene(SceneLoader::kLevelEndScene);
    SceneLoader::LeaveLevel();
    StepUntilScene(SceneLoader::kCampaignScene);
    StepFrames(2);
    ASSERT_NE(CampaignUI::Instance(), nullptr);
  }
  static Ref<CampaignEndCeremony> Ceremony() {
    return platform::engine::Object::FindObjectOfType<CampaignEndCeremony>();
  }

  // Round 2's screen at rest: round 1's hints answered and its summary continued, no panel open,
  // no hint shown and no pointer on its way.
  // `prepare` changes the campaign first.
  CampaignUI& OpenRoundTwoAtRest(const std::function<void(simulation::Campaign&)>& prepare = {}) {
    CampaignUI& screen = OpenShortCampaignScreen(prepare);
    AnswerHints(screen);
    StepFrames(2);
    if (!screen.roundSummary) throw std::logic_error("round 1 shows no summary");
    screen.roundSummary->ContinueCampaign();
    StepFrames(1);
    screen.TogglePanel(Kind::None, false);
    screen.hintQueue->HideCurrent();
    StepUntilPointerRests(screen);
    return screen;
  }
};

TEST_F(CampaignScreenTest, OpensWithARowPerParticipantAndTheFirstRoundsTwoHintsBeforeItsSummary) {
  CampaignUI& screen = OpenShortCampaignScreen();
  EXPECT_EQ(screen.rows.size(), Campaign().Participants.size());
  EXPECT_TRUE(screen.rows.at(&Campaign().Player())->isPlayer);
  EXPECT_EQ(screen.PendingIntroHints(), 2);
  EXPECT_EQ(screen.CurrentRound(), -1);
  AnswerHints(screen);
  StepFrames(2);
  EXPECT_EQ(screen.PendingIntroHints(), 0);
  EXPECT_EQ(screen.CurrentRound(), 1);
  ASSERT_TRUE(screen.roundSummary);
  EXPECT_EQ(screen.roundSummary->cards.size(), Campaign().Participants.size());
  // Nothing was played yet: the participants as they stand, no reveal, and on at once.
  EXPECT_TRUE(screen.roundSummary->continueObject->activeSelf());
}

TEST_F(CampaignScreenTest, TwoIntroHintsOfOneTextAreOneHintAndTheIntroDoesNotWaitForTheOther) {
  UseTestLanguage(
      {{CampaignUI::kFirstRoundHintKeyA, "Welcome"}, {CampaignUI::kFirstRoundHintKeyB, "Welcome"}});
  CampaignUI& screen = OpenShortCampaignScreen();
  EXPECT_EQ(screen.PendingIntroHints(), 1);
  AnswerHints(screen);
  StepFrames(2);
  EXPECT_EQ(screen.CurrentRound(), 1);
}

// Continued from the menu in the same round, the screen does not welcome the player again.
TEST_F(CampaignScreenTest, TheWelcomeOfTheFirstRoundShowsOnceNotAgainOnContinue) {
  UseTestLanguage({{CampaignUI::kFirstRoundHintKeyA, "A new campaign!"},
                   {CampaignUI::kFirstRoundHintKeyB, "Open the hub"}});
  CampaignUI& first = OpenShortCampaignScreen();
  EXPECT_EQ(first.PendingIntroHints(), 2);
  AnswerHints(first);
  CampaignUI& again = OpenScreen();
  EXPECT_EQ(again.PendingIntroHints(), 0);
  const std::vector<std::string> texts = QueuedTexts(again);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "A new campaign!"), 0);
}

// The tiles, the buttons of the top bar and the round payment's, the participants' cards and the
// walker each have their own place: none covers another (the offers tile once sat over the third
// card, the walker over the card game, the payment button under the level panel's).
TEST_F(CampaignScreenTest, NoTileOrButtonCoversACardAnotherOrTheWalker) {
  CampaignUI& screen = OpenShortCampaignScreen();
  struct Box {
    std::string name;
    ScreenBox box;
  };
  const auto boxOf = [](const std::string& name, const Ref<platform::engine::GameObject>& go) {
    return Box{name, WorldBox(*go->GetComponent<platform::engine::RectTransform>())};
  };
  std::vector<Box> tiles;
  for (const Kind kind : {Kind::Hub, Kind::Bank, Kind::Shop, Kind::Offers, Kind::Cards,
                          Kind::Auction, Kind::Records}) {
    CampaignPanel* panel = screen.Panel(kind);
    ASSERT_NE(panel, nullptr);
    tiles.push_back(boxOf(CampaignPanel::KindId(kind), panel->gameObject()));
  }
  // The payment's button shows in an online campaign game only; its place is the same.
  for (const char* button : {"Menu", "Gallery", "Artifacts", "SideView", "Payment"}) {
    const Ref<platform::engine::Transform> found = screen.transform()->Find(button);
    ASSERT_TRUE(found) << button;
    tiles.push_back(boxOf(button, found->gameObject()));
  }
  std::vector<Box> others;
  for (std::size_t i = 0; i < screen.participantPanels.size(); ++i) {
    others.push_back(boxOf("card " + std::to_string(i), screen.participantPanels[i]->gameObject()));
  }
  // The walker crosses the whole width along its lane.
  const Ref<platform::engine::Transform> walker = screen.transform()->Find("Walker");
  ASSERT_TRUE(walker);
  Box lane = boxOf("walker's lane", walker->gameObject());
  lane.box.left = -1e9f;
  lane.box.right = 1e9f;
  others.push_back(lane);
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    for (std::size_t j = i + 1; j < tiles.size(); ++j) {
      EXPECT_FALSE(Overlap(tiles[i].box, tiles[j].box)) << tiles[i].name << " / " << tiles[j].name;
    }
    for (const Box& other : others) {
      EXPECT_FALSE(Overlap(tiles[i].box, other.box)) << tiles[i].name << " / " << other.name;
    }
  }
}

// The round's hints leave every tile in view, the one they name and the others: the bubble stood
// over the tiles' column, on one or two tiles below or above the one it named. Nor does it cover
// the player's own row or a card in part, and in a 4:3 window, narrower than the screen's layout,
// it still lies whole inside the window: in every window shape.
TEST_F(CampaignScreenTest, TheHintBubbleLeavesEveryTileAndThePlayersRowInView) {
  const auto boxOf = [](const Ref<platform::engine::RectTransform>& rect) {
    return WorldBox(*rect);
  };
  for (const auto& [width, height] :
       {std::pair{1920, 1080}, std::pair{1152, 648}, std::pair{1280, 720}, std::pair{1280, 800},
        std::pair{1024, 768}, std::pair{2048, 1536}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    SetScreen(width, height, 96.0f);
    CampaignUI& screen = OpenShortCampaignScreen();
    const auto campaign = CampaignUI::GetCampaign();
    ASSERT_TRUE(campaign);
    const auto playerRow = screen.rows.find(&campaign->Player());
    ASSERT_TRUE(playerRow != screen.rows.end() && playerRow->second);
    int shown = 0;
    for (int frame = 0;
         frame < 3000 && (screen.hintQueue->HasItems() || screen.hintQueue->IsShown()); ++frame) {
      StepFrames(1);
      if (!screen.hintQueue->IsShown() || !screen.hintQueue->Panel) continue;
      ++shown;
      platform::engine::Canvas::ForceUpdateCanvases();
      const auto bubble = boxOf(screen.hintQueue->Panel->Bubble);
      for (const auto& [kind, panel] : screen.panels) {
        if (!panel || !panel->gameObject()->activeInHierarchy()) continue;
        EXPECT_FALSE(
            Overlap(bubble, boxOf(panel->transform().As<platform::engine::RectTransform>())))
            << "hint " << shown << " over the tile " << CampaignPanel::KindId(kind);
      }
      // A card it covers it covers whole, or leaves more than a thin strip of it in view, as much
      // as holds the row of text along the card's edge (the bubble ended 15 units above a card's
      // bottom edge, which showed as a line below it; then 25 units above the second card's, its
      // share cut in half).
      const float unit = screen.transform()->lossyScale().y;
      for (std::size_t i = 0; i < screen.participantPanels.size(); ++i) {
        const auto card =
            boxOf(screen.participantPanels[i]->transform().As<platform::engine::RectTransform>());
        if (!Overlap(bubble, card)) continue;
        for (const float strip : {card.top - bubble.top, bubble.bottom - card.bottom,
                                  bubble.left - card.left, card.right - bubble.right}) {
          EXPECT_FALSE(strip > 0.5f && strip < 50.0f * unit)
              << "hint " << shown << " leaves " << strip / unit << " units of card " << i;
        }
      }
      // The player's row, as the rows' column lays it out in the window: its preferred height
      // at the column's top (headless, the column leaves its rows stretched over it).
      auto row = boxOf(screen.rowParent.As<platform::engine::RectTransform>());
      const auto element =
          playerRow->second->gameObject()->GetComponent<platform::engine::LayoutElement>();
      ASSERT_TRUE(element);
      row.bottom = row.top - element->preferredHeight() * screen.rowParent->lossyScale().y;
      EXPECT_FALSE(Overlap(bubble, row)) << "hint " << shown << " over the player's row";
      EXPECT_GE(bubble.left, 0.0f);
      EXPECT_GE(bubble.bottom, 0.0f);
      EXPECT_LE(bubble.right, static_cast<float>(width));
      EXPECT_LE(bubble.top, static_cast<float>(height));
      screen.hintQueue->Dismiss();
    }
    EXPECT_GE(shown, 2) << "the round's welcome and the hub's hint";
    SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone);
    StepUntilScene(SceneLoader::kMenuScene);
  }
}

// Every hint the screen shows in its first two rounds, in the language with the longest texts and
// in a wide and a 4:3 window, leaves the participants' rows in view and every tile too, the one it
// is about and the others, its tail crosses neither the rows, the cards nor another tile, and it
// lies inside the window. The bubble stood over the rows' column as the rows came in after the
// first hints, its tail, from left of the cards to the tiles at the right, ran across the cards,
// and in the tiles' column it covered the tiles below or above the one it named.
TEST_F(CampaignScreenTest, EachHintOfTheFirstTwoRoundsLeavesTheRowsAndEveryTileInView) {
  // The language whose campaign texts are the longest, in characters.
  for (const auto& entry :
       std::filesystem::directory_iterator(::testing_support::SourcePath("data/localization"))) {
    if (entry.path().extension() == ".json") {
      CopyData("localization/" + entry.path().filename().string());
    }
  }
  Ref<LocalizationLanguage> longest;
  std::size_t longestLength = 0;
  for (const auto& language :
       platform::engine::Resources::LoadAll<LocalizationLanguage>("localization")) {
    std::size_t length = 0;
    for (const auto& [key, text] : language->Texts) {
      if (key.rfind("campaign.", 0) != 0) continue;
      length += static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      }));
    }
    if (length > longestLength) {
      longestLength = length;
      longest = language;
    }
  }
  ASSERT_TRUE(longest);
  SCOPED_TRACE(longest->LanguageCode.value_or(std::string()));

  const auto boxOf = [](const Ref<platform::engine::Transform>& transform) {
    return WorldBox(*transform.As<platform::engine::RectTransform>());
  };

  for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{1024, 768}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    SetScreen(width, height, 96.0f);
    Localization::SetLanguage(longest);
    CampaignUI* screen = &OpenShortCampaignScreen();
    std::vector<std::string> shownTexts;
    // Each bubble as it shows, checked and answered; the round's summary left as a player leaves
    // it; until `done` holds.
    const auto walk = [&](const std::function<bool()>& done) {
      return StepUntilWithin(
          [&] {
            screen = CampaignUI::Instance();
            if (screen == nullptr) return false;
            HintQueue& queue = *screen->hintQueue;
            if (screen->roundSummary && screen->roundSummary->gameObject()->activeInHierarchy() &&
                screen->roundSummary->continueObject &&
                screen->roundSummary->continueObject->activeSelf()) {
              screen->roundSummary->ContinueCampaign();
              return false;
            }
            if (!queue.IsShown() || !queue.Current || !queue.Current->Message) return done();
            const std::string text = *queue.Current->Message;
            SCOPED_TRACE(text);
            shownTexts.push_back(text);
            platform::engine::Canvas::ForceUpdateCanvases();
            const ScreenBox bubble = boxOf(queue.Panel->Bubble);
            std::vector<std::pair<std::string, ScreenBox>> kept;
            kept.emplace_back("the rows", boxOf(screen->rowParent));
            for (std::size_t i = 0; i < screen->participantPanels.size(); ++i) {
              kept.emplace_back("card " + std::to_string(i),
                                boxOf(screen->participantPanels[i]->transform()));
            }
            EXPECT_FALSE(Overlap(bubble, kept.front().second)) << "the rows";
            // A card it covers it covers whole, or leaves the row of text along its edge in view.
            const float unit = screen->transform()->lossyScale().y;
            for (std::size_t i = 1; i < kept.size(); ++i) {
              const ScreenBox& card = kept[i].second;
              if (!Overlap(bubble, card)) continue;
              for (const float strip : {card.top - bubble.top, bubble.bottom - card.bottom,
                                        bubble.left - card.left, card.right - bubble.right}) {
                EXPECT_FALSE(strip > 0.5f && strip < 50.0f * unit)
                    << strip / unit << " units of " << kept[i].first;
              }
            }
            // Every tile, the one the hint is about (the panel of the hint's key) and the others.
            for (const auto& [kind, panel] : screen->panels) {
              if (!panel || !panel->gameObject()->activeInHierarchy()) continue;
              EXPECT_FALSE(Overlap(bubble, boxOf(panel->transform())))
                  << "the tile " << CampaignPanel::KindId(kind);
            }
            EXPECT_GE(bubble.left, 0.0f);
            EXPECT_GE(bubble.bottom, 0.0f);
            EXPECT_LE(bubble.right, static_cast<float>(width));
            EXPECT_LE(bubble.top, static_cast<float>(height));
            const UiVertexEffect& tail = *queue.Panel->Tail;
            EXPECT_EQ(tail.vertices.size(), 3u);
            if (tail.vertices.size() == 3) {
              const auto corner = [&tail](std::size_t i) {
                return tail.transform()->TransformPoint(tail.vertices[i].position);
              };
              for (const auto& [name, box] : kept) {
                EXPECT_FALSE(Crosses(corner(1), corner(0), box) ||
                             Crosses(corner(2), corner(0), box))
                    << "the tail over " << name;
              }
              // Nor any other tile (the records' hint's ran across the offers' tile).
              for (const auto& [kind, panel] : screen->panels) {
                if (!panel || !panel->gameObject()->activeInHierarchy() ||
                    (panel->hintRecord && panel->hintRecord->Id == queue.Current->Key)) {
                  continue;
                }
                const ScreenBox box = boxOf(panel->transform());
                EXPECT_FALSE(Crosses(corner(1), corner(0), box) ||
                             Crosses(corner(2), corner(0), box))
                    << "the tail over the tile " << CampaignPanel::KindId(kind);
              }
            }
            queue.Dismiss();
            return false;
          },
          std::chrono::seconds(90));
    };
    const std::string reminder = CampaignText(CampaignIdleReminder::kReminderKey);
    const std::string revealed = CampaignText(CampaignRoundHints::kRevealedKey);
    const auto seen = [&](const std::string& text) {
      return std::find(shownTexts.begin(), shownTexts.end(), text) != shownTexts.end();
    };
    // Round 1: the welcome, the summary, the rows coming in, the reminder and the bank's hint.
    ASSERT_TRUE(walk([&] { return seen(reminder) && seen(revealed); }));
    const std::size_t firstRound = shownTexts.size();
    EXPECT_GE(firstRound, 4u);
    // Round 2, back from round 1's level: its news, its new tiles and the tour of the tiles, until
    // no hint has been queued or shown for three seconds (the tour's last hint opens the records).
    screen->TogglePanel(Kind::None, false);
    screen->LevelLaunchRequested.Raise(0);
    PlayLaunchedLevel();
    screen = CampaignUI::Instance();
    ASSERT_EQ(Campaign().Round, 2);
    float busySince = platform::engine::Time::time();
    ASSERT_TRUE(walk([&] {
      if (screen->hintQueue->HasItems() || screen->hintQueue->IsShown()) {
        busySince = platform::engine::Time::time();
      }
      return platform::engine::Time::time() - busySince > 3.0f;
    }));
    EXPECT_GE(shownTexts.size(), firstRound + 2);
    SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone);
    StepUntilScene(SceneLoader::kMenuScene);
  }
}

// A hint's finger ends with its tip (the picture's centre) on the tile the hint names, at a wide
// and at a 4:3 window.
TEST_F(CampaignScreenTest, AHintsFingerTipRestsOnTheTileItNames) {
  for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{1024, 768}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    SetScreen(width, height, 96.0f);
    CampaignUI& screen = OpenRoundTwoAtRest();
    HintQueue& queue = *screen.hintQueue;
    int named = 0;
    for (const auto& [kind, panel] : screen.panels) {
      if (!panel || !panel->gameObject()->activeInHierarchy() || !panel->hintRecord) continue;
      SCOPED_TRACE(CampaignPanel::KindId(kind));
      ASSERT_TRUE(screen.ShowHint(kind, "Look here: " + CampaignPanel::KindId(kind)));
      StepUntilHintShows(screen);
      ASSERT_TRUE(queue.IsShown());
      ++named;
      const platform::engine::Vector3 tip = queue.Target()->transform()->position();
      std::array<platform::engine::Vector3, 4> tile;
      panel->transform().As<platform::engine::RectTransform>()->GetWorldCorners(tile);
      EXPECT_GE(tip.x, tile[0].x);
      EXPECT_LE(tip.x, tile[2].x);
      EXPECT_GE(tip.y, tile[0].y);
      EXPECT_LE(tip.y, tile[2].y);
      AnswerHints(screen);  // and any the screen queued meanwhile
      ASSERT_FALSE(queue.HasTarget());
    }
    EXPECT_GE(named, 2);
    SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone);
    StepUntilScene(SceneLoader::kMenuScene);
  }
}

// A click on a tile while the round's last hint is on screen answers the hint and opens the
// tile; with more hints to come it still waits for them.
TEST_F(CampaignScreenTest, AClickOnATileAnswersTheLastHintOnScreenAndOpensTheTile) {
  CampaignUI& screen = OpenRoundTwoAtRest();
  ASSERT_TRUE(screen.roundNews);
  // Two hints: the click waits.
  screen.ShowHint(Kind::Hub, "Not sure what to do next?");
  screen.ShowHint(Kind::Hub, "Another hint");
  StepUntilHintShows(screen);
  ASSERT_TRUE(screen.hintQueue->IsShown());
  EXPECT_FALSE(screen.ShowPanel(Kind::Auction));
  // The last one: the click answers it and the auctions open.
  screen.hintQueue->Dismiss();
  StepUntilHintShows(screen);
  ASSERT_TRUE(screen.hintQueue->IsShown());
  ASSERT_FALSE(screen.hintQueue->HasItems());
  EXPECT_TRUE(screen.ShowPanel(Kind::Auction));
  EXPECT_EQ(screen.currentPanel, Kind::Auction);
}

// The bank tile's mark tells how loans work, in the screen's hint line, while the pointer rests
// on it; moving away clears the line.
TEST_F(CampaignScreenTest, TheBankTilesMarkShowsItsHintWhileThePointerIsOverIt) {
  CampaignUI& screen = OpenShortCampaignScreen();
  const std::optional<platform::engine::Vector2> mark =
      PathCenter(campaign_scene::kBankHintMarkPath);
  ASSERT_TRUE(mark);
  ASSERT_TRUE(screen.hintDisplay);
  MoveMouse(*mark);
  EXPECT_EQ(screen.hintDisplay->text(),
            CampaignText(std::string(HintIcon::kKeyPrefix) + campaign_scene::kBankHintKey));
  EXPECT_NE(screen.hintDisplay->text(), "");
  MoveMouse(*mark + platform::engine::Vector2{0.0f, 200.0f});
  EXPECT_EQ(screen.hintDisplay->text(), "");
}

TEST_F(CampaignScreenTest, TheDebtWarningIsForMoneyBelowMinus25000) {
  struct Case {
    int32_t money;
    bool warned;
  };
  for (const Case c : {Case{-25001, true}, Case{-25000, false}, Case{0, false}}) {
    SCOPED_TRACE(c.money);
    CampaignUI& screen = OpenShortCampaignScreen(
        [&](simulation::Campaign& campaign) { campaign.Player().SetMoney(c.money); });
    bool found = false;
    for (const std::string& text : QueuedTexts(screen)) {
      found = found || text.find(CampaignUI::kDebtLocalKey) != std::string::npos;
    }
    EXPECT_EQ(found, c.warned);
    SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone);
    StepUntilScene(SceneLoader::kMenuScene);
  }
}

TEST_F(CampaignScreenTest, PanelSwitching) {
  CampaignUI& screen = OpenShortCampaignScreen();
  // Round news with hints queued: an animated open waits for them.
  ASSERT_TRUE(screen.roundNews);
  EXPECT_FALSE(screen.ShowPanel(Kind::Hub));
  EXPECT_EQ(screen.currentPanel, Kind::None);
  AnswerHints(screen);
  StepFrames(2);
  if (screen.roundSummary) screen.roundSummary->ContinueCampaign();
  StepFrames(1);

  // Each case starts from `start` with no hint running (the open hint of a panel is one).
  struct Case {
    const char* name;
    Kind start;
    Kind toggled;
    Kind after;
  };
  const Case cases[] = {
      {"open the hub", Kind::None, Kind::Hub, Kind::Hub},
      {"the open one again", Kind::Hub, Kind::Hub, Kind::Hub},
      {"a kind the screen lacks", Kind::Hub, Kind::Artifacts, Kind::Hub},
      {"none when none is open", Kind::None, Kind::None, Kind::None},
      {"none closes", Kind::Hub, Kind::None, Kind::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    screen.TogglePanel(Kind::None, false);
    if (c.start != Kind::None) screen.TogglePanel(c.start, false);
    screen.hintQueue->HideCurrent();
    StepUntilPointerRests(screen);
    screen.TogglePanel(c.toggled, false);
    EXPECT_EQ(screen.currentPanel, c.after);
  }
  // A running hint of the open panel: switching to another kind closes it and drops the hint.
  screen.TogglePanel(Kind::None, false);
  screen.TogglePanel(Kind::Hub, false);
  ASSERT_TRUE(screen.hintQueue->HasTarget());
  screen.TogglePanel(Kind::Artifacts, false);
  EXPECT_EQ(screen.currentPanel, Kind::None);

  // A guard that refuses keeps the screen as it is.
  screen.TogglePanel(Kind::None, false);
  screen.openGuards.push_back([] { return false; });
  EXPECT_FALSE(screen.ShowPanelWithAnimation(Kind::Hub, false));
  EXPECT_EQ(screen.currentPanel, Kind::None);
  screen.openGuards.clear();

  // The side view: opening it closes the open panel; pinned, the screen's panels stay as they
  // are; unpinned, closing takes it.
  ASSERT_TRUE(screen.sideView);
  screen.TogglePanel(Kind::Hub, false);
  screen.sideView->Open();
  EXPECT_EQ(screen.currentPanel, Kind::None);
  EXPECT_TRUE(screen.sideView->IsOpen());
  screen.sideView->pinned = true;
  EXPECT_FALSE(screen.ShowPanel(Kind::Hub));
  EXPECT_EQ(screen.currentPanel, Kind::None);
  EXPECT_TRUE(screen.sideView->IsOpen());
  EXPECT_TRUE(screen.IsBusy());
  screen.sideView->pinned = false;
  EXPECT_TRUE(screen.ShowPanelWithAnimation(Kind::None, false));
  EXPECT_EQ(screen.currentPanel, Kind::None);
  EXPECT_FALSE(screen.sideView->IsOpen());
  // Opening a panel closes it too.
  screen.sideView->Open();
  screen.TogglePanel(Kind::Hub, false);
  EXPECT_FALSE(screen.sideView->IsOpen());
}

// The level info (an online campaign's hub entry): the round report of the rounds played, only
// once the level progress holds a round's record.
// A panel frame's long title lies beside its X, never under it, and its lines fit, measured
// about as wide as the window's fonts draw.
// An open panel's frame lies between the rows and the tiles' column, under the top bar: every tile
// and button beside it stays whole and takes a press, while the rows it partly covers are shaded
// and take none (a row's end beside the frame opened the hub under the open panel, and the frame's
// Cancel and Confirm lay over the offers' tile). The loan form's view leaves Cancel and Confirm
// uncovered.
TEST_F(CampaignScreenTest, AnOpenPanelsFrameCoversNoTileAndTheRowsBesideItTakeNoPress) {
  const auto boxOf = [](const platform::engine::GameObject& go) {
    return WorldBox(*go.GetComponent<platform::engine::RectTransform>());
  };
  const auto topHit = [](const ScreenBox& box, float x) {
    platform::engine::PointerEventData data(platform::engine::EventSystem::current());
    data.position = {x, (box.bottom + box.top) / 2.0f};
    std::vector<platform::engine::RaycastResult> hits;
    platform::engine::EventSystem::current()->RaycastAll(data, hits);
    return hits.empty() ? Ref<platform::engine::GameObject>() : hits.front().gameObject;
  };
  SetScreen(1280, 720, 96.0f);
  CampaignUI& screen = OpenRoundTwoAtRest();
  screen.TogglePanel(Kind::Hub, false);
  PrefabPanel& hub = *screen.Hub();
  StepUntilFrameOpens(hub);
  StepFrames(1);
  const ScreenBox frame = boxOf(*hub.frame->gameObject());
  for (const Kind kind : {Kind::Hub, Kind::Bank, Kind::Shop, Kind::Offers, Kind::Cards,
                          Kind::Auction, Kind::Records}) {
    EXPECT_FALSE(Overlap(frame, boxOf(*screen.Panel(kind)->gameObject())))
        << CampaignPanel::KindId(kind);
  }
  for (const char* name : {"Menu", "Gallery", "Artifacts", "SideView"}) {
    const Ref<platform::engine::Transform> button = screen.transform()->Find(name);
    ASSERT_TRUE(button) << name;
    EXPECT_FALSE(Overlap(frame, boxOf(*button->gameObject()))) << name;
  }
  auto* bank = dynamic_cast<CampaignFundsPanel*>(screen.Panel(Kind::Bank));
  ASSERT_NE(bank, nullptr);
  // The loan form's view, built with the bank's frame.
  bank->BuildHeader();
  ASSERT_TRUE(bank->adjusterView);
  const ScreenBox form = boxOf(*bank->adjusterView);
  EXPECT_FALSE(Overlap(form, boxOf(*bank->frame->confirmControl->gameObject())));
  EXPECT_FALSE(Overlap(form, boxOf(*bank->frame->cancelControl->gameObject())));
  // Built here without opening: its frame goes, as an open panel's does when it closes.
  bank->HideFrame();

  // The player's row runs under the frame; a press on its end beside the frame meets the shade.
  const auto playerRow = [&screen, this] {
    const auto it = screen.rows.find(&Campaign().Player());
    return it == screen.rows.end() || !it->second ? Ref<platform::engine::GameObject>()
                                                  : it->second->gameObject();
  };
  const Ref<platform::engine::GameObject> row = playerRow();
  ASSERT_TRUE(row);
  const ScreenBox rowBox = boxOf(*row);
  ASSERT_TRUE(Overlap(frame, rowBox));
  const float beside = (rowBox.left + frame.left) / 2.0f;
  const Ref<platform::engine::GameObject> shaded = topHit(rowBox, beside);
  ASSERT_TRUE(shaded);
  EXPECT_FALSE(shaded->transform()->IsChildOf(row->transform())) << shaded->name();
  const ScreenBox bankTile = boxOf(*bank->gameObject());
  const Ref<platform::engine::GameObject> tile =
      topHit(bankTile, (bankTile.left + bankTile.right) / 2.0f);
  ASSERT_TRUE(tile);
  EXPECT_TRUE(tile->transform()->IsChildOf(bank->transform())) << tile->name();

  // Closed, the shade goes with the frame.
  screen.TogglePanel(Kind::None, false);
  StepFrames(1);
  const Ref<platform::engine::GameObject> open = topHit(rowBox, beside);
  EXPECT_TRUE(!open || open != shaded) << open->name();
}

// The records walkthrough's banner and its footer control stand where they hide no control: the
// banner, opaque, inside the open records' frame between its entries and the caption line a chosen
// entry shows (it lay see-through over the top bar's buttons, its Continue over "Next level"), the
// footer between the records' and the offers' tiles (it lay over the offers' tile).
TEST_F(CampaignScreenTest, TheRecordsWalkthroughsBannerAndFooterCoverNoControl) {
  const auto boxOf = [](const platform::engine::GameObject& go) {
    return WorldBox(*go.GetComponent<platform::engine::RectTransform>());
  };
  const auto inside = [](const ScreenBox& inner, const ScreenBox& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.bottom >= outer.bottom &&
           inner.top <= outer.top;
  };
  for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{1024, 768}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    SetScreen(width, height, 96.0f);
    CampaignUI& screen = OpenRoundTwoAtRest();
    auto* records = dynamic_cast<CampaignRecordsPanel*>(screen.Panel(Kind::Records));
    ASSERT_NE(records, nullptr);
    ASSERT_TRUE(records->guide);
    WalkthroughGuide& guide = *records->guide;
    ASSERT_TRUE(guide.frame && guide.footer && guide.button);
    // Its frame built with its entries, as it opens.
    records->BuildHeader();
    ASSERT_TRUE(records->frame);
    records->RefreshContent(false);
    StepFrames(1);
    const ScreenBox banner = boxOf(*guide.frame);
    const ScreenBox panelFrame = boxOf(*records->frame->gameObject());
    EXPECT_TRUE(inside(banner, panelFrame));
    EXPECT_TRUE(inside(boxOf(*guide.button->gameObject()), banner));
    const Ref<platform::engine::Image> glow = guide.frame->GetComponent<platform::engine::Image>();
    ASSERT_TRUE(glow);
    EXPECT_EQ(glow->color().a, 1.0f);
    // The frame's parts, shown or not: the entries, the X, the titles, a chosen entry's caption
    // and its buttons.
    std::vector<std::pair<std::string, ScreenBox>> parts;
    ASSERT_TRUE(records->entryContainer);
    for (int32_t i = 0; i < records->entryContainer->childCount(); ++i) {
      const auto entry = records->entryContainer->GetChild(i)->gameObject();
      parts.emplace_back(entry->name(), boxOf(*entry));
    }
    EXPECT_GE(parts.size(), 2u);
    CampaignPanelFrame& frame = *records->frame;
    parts.emplace_back("Close", boxOf(*frame.closeButton->gameObject()));
    parts.emplace_back("Title", boxOf(*frame.titleText->gameObject()));
    parts.emplace_back("Hint", boxOf(*frame.hintCaptionText->gameObject()));
    parts.emplace_back("Caption", boxOf(*frame.captionText->gameObject()));
    parts.emplace_back("Confirm", boxOf(*frame.confirmControl->gameObject()));
    parts.emplace_back("Cancel", boxOf(*frame.cancelControl->gameObject()));
    for (const auto& [name, box] : parts) EXPECT_FALSE(Overlap(banner, box)) << name;
    const ScreenBox footer = boxOf(*guide.footer);
    for (const Kind kind : {Kind::Hub, Kind::Bank, Kind::Shop, Kind::Offers, Kind::Cards,
                            Kind::Auction, Kind::Records}) {
      const ScreenBox tile = boxOf(*screen.Panel(kind)->gameObject());
      EXPECT_FALSE(Overlap(banner, tile)) << CampaignPanel::KindId(kind);
      EXPECT_FALSE(Overlap(footer, tile)) << CampaignPanel::KindId(kind);
    }
    for (const char* name : {"Menu", "Gallery", "Artifacts", "SideView"}) {
      const Ref<platform::engine::Transform> button = screen.transform()->Find(name);
      ASSERT_TRUE(button) << name;
      EXPECT_FALSE(Overlap(banner, boxOf(*button->gameObject()))) << name;
    }
    records->HideFrame();
    SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone);
    StepUntilScene(SceneLoader::kMenuScene);
  }
}

// The walker comes in at the screen's edge in every window shape: in a 4:3 window, whose canvas
// keeps the whole layout, it appeared a quarter of the way in. It walks clear of the window's
// bottom edge (its feet were 3 units above it in a 16:9 window).
TEST_F(CampaignScreenTest, TheWalkerStartsAtTheScreensEdgeAndWalksClearOfItsBottomInEveryShape) {
  for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{1024, 768}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    SetScreen(width, height, 96.0f);
    CampaignUI& screen = OpenShortCampaignScreen();
    StepFrames(1);
    const Ref<platform::engine::Transform> walker = screen.transform()->Find("Walker");
    ASSERT_TRUE(walker);
    const auto root = screen.transform().As<platform::engine::RectTransform>();
    ASSERT_TRUE(root);
    // It has walked for a frame since.
    EXPECT_NEAR(std::abs(walker->localPosition().x), root->rect().width / 2.0f, 10.0f);
    const ScreenBox feet = BoxIn(root, walker.As<platform::engine::RectTransform>());
    EXPECT_GE(feet.bottom - root->rect().yMin(), 12.0f) << "units above the window's bottom";
    SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone);
    StepUntilScene(SceneLoader::kMenuScene);
  }
}

// The screen's hint line (the bank mark's explanation) and the walker's lane share no band in any
// window shape: the walker walked through the line's text at the screen's bottom. The line lies
// inside the window, clear of every tile, card and button of the screen.
TEST_F(CampaignScreenTest, TheHintLineAndTheWalkersLaneShareNoBandInEveryShape) {
  for (const auto& [width, height] :
       {std::pair{1280, 720}, std::pair{1280, 800}, std::pair{1024, 768}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    SetScreen(width, height, 96.0f);
    CampaignUI& screen = OpenShortCampaignScreen();
    StepFrames(1);
    screen.ShowHintText("Les prêts sont remboursés avec intérêts à la fin de la manche.");
    platform::engine::Canvas::ForceUpdateCanvases();
    const auto root = screen.transform().As<platform::engine::RectTransform>();
    ASSERT_TRUE(root);
    ASSERT_TRUE(screen.hintDisplay);
    const auto lineRect = screen.hintDisplay->rectTransform();
    const ScreenBox line = BoxIn(root, lineRect);
    const platform::engine::TextLayout layout = screen.hintDisplay->Layout();
    EXPECT_LE(layout.width, lineRect->rect().width);
    EXPECT_LE(layout.height, lineRect->rect().height);
    const platform::engine::Rect window = root->rect();
    EXPECT_GE(line.left, window.xMin());
    EXPECT_GE(line.bottom, window.yMin());
    EXPECT_LE(line.right, window.xMax());
    EXPECT_LE(line.top, window.yMax());
    // The walker crosses the whole width along its lane.
    const Ref<platform::engine::Transform> walker = screen.transform()->Find("Walker");
    ASSERT_TRUE(walker);
    ScreenBox lane = BoxIn(root, walker.As<platform::engine::RectTransform>());
    lane.left = window.xMin();
    lane.right = window.xMax();
    EXPECT_FALSE(Overlap(line, lane)) << "the line spans " << line.bottom << ".." << line.top
                                      << ", the walker " << lane.bottom << ".." << lane.top;
    for (const auto& [kind, panel] : screen.panels) {
      if (!panel) continue;
      EXPECT_FALSE(
          Overlap(line, BoxIn(root, panel->transform().As<platform::engine::RectTransform>())))
          << "the tile " << CampaignPanel::KindId(kind);
    }
    for (std::size_t i = 0; i < screen.participantPanels.size(); ++i) {
      EXPECT_FALSE(Overlap(
          line,
          BoxIn(root,
                screen.participantPanels[i]->transform().As<platform::engine::RectTransform>())))
          << "card " << i;
    }
    EXPECT_FALSE(Overlap(line, BoxIn(root, screen.rowParent.As<platform::engine::RectTransform>())))
        << "the rows";
    for (const char* name :
         {"Menu", "Gallery", "Artifacts", "SideView", "Payment", "CampaignEnd"}) {
      const Ref<platform::engine::Transform> button = screen.transform()->Find(name);
      ASSERT_TRUE(button) << name;
      EXPECT_FALSE(Overlap(line, BoxIn(root, button.As<platform::engine::RectTransform>())))
          << name;
    }
    SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone);
    StepUntilScene(SceneLoader::kMenuScene);
  }
}

TEST_F(CampaignScreenTest, APanelFramesLongTitleFitsBesideItsCloseButton) {
  struct WindowLikeMetrics final : platform::engine::IFontMetrics {
    float Advance(char32_t, float fontSize) const override { return 0.6f * fontSize; }
    float LineHeight(float fontSize) const override { return 1.2f * fontSize; }
  };
  platform::engine::FontMetrics::Set(std::make_shared<WindowLikeMetrics>());
  CampaignUI& screen = OpenShortCampaignScreen();
  AnswerHints(screen);
  StepFrames(2);
  if (screen.roundSummary) screen.roundSummary->ContinueCampaign();
  StepFrames(1);
  screen.TogglePanel(Kind::Hub, false);
  // The frame is built once the panel's pointer hint has shown.
  for (int i = 0; i < 600 && !screen.Hub()->frame; ++i) StepFrames(1);
  const Ref<CampaignPanelFrame> frame = screen.Hub()->frame;
  ASSERT_TRUE(frame);
  ASSERT_TRUE(frame->titleText);
  ASSERT_TRUE(frame->closeButton);
  frame->titleText->SetText("Das nächste Level und die Ergebnisse der Runde");
  std::array<platform::engine::Vector3, 4> title{};
  std::array<platform::engine::Vector3, 4> close{};
  frame->titleText->rectTransform()->GetWorldCorners(title);
  frame->closeButton->GetComponent<platform::engine::RectTransform>()->GetWorldCorners(close);
  // Corners: bottom left, top left, top right, bottom right.
  EXPECT_LT(title[2].x, close[0].x);
  const platform::engine::TextLayout layout = frame->titleText->Layout();
  const platform::engine::Rect rect = frame->titleText->rectTransform()->rect();
  EXPECT_LE(layout.width, rect.width);
  EXPECT_LE(layout.height, rect.height);
}

TEST_F(CampaignScreenTest, TheLevelInfoOpensTheRoundReportOnlyWithARoundsRecord) {
  CampaignUI& screen = OpenShortCampaignScreen();
  auto& progress = GameSession::GetLevelProgress();
  ASSERT_TRUE(progress);
  progress->LevelSections.clear();
  screen.ShowLevelInfo();
  EXPECT_FALSE(screen.roundReport && screen.roundReport->activeSelf());
  progress->LevelSections.emplace_back();
  screen.ShowLevelInfo();
  ASSERT_TRUE(screen.roundReport);
  EXPECT_TRUE(screen.roundReport->activeSelf());
  EXPECT_TRUE(screen.roundReport->GetComponent<RoundReportPanel>());
}

TEST_F(CampaignScreenTest, PanelsUnlockByRound) {
  // The bank opens in round 2 and the shop in round 3: in round 1 the bank shows its lock and the
  // shop is not there at all.
  CampaignUI& screen = OpenShortCampaignScreen();
  auto& bank = *screen.Panel(Kind::Bank);
  auto& shop = *screen.Panel(Kind::Shop);
  auto& hub = *screen.Panel(Kind::Hub);
  EXPECT_EQ(bank.RequiredRound(), 2);
  EXPECT_FALSE(bank.unlocked);
  EXPECT_TRUE(bank.lockMarker->activeSelf());
  EXPECT_FALSE(bank.icon->activeSelf());
  EXPECT_FALSE(shop.gameObject()->activeSelf());
  EXPECT_TRUE(hub.unlocked);
  // A panel without a record is always open, from round 1.
  auto& other = *screen.Panel(Kind::Bank);
  other.panelRecord = nullptr;
  other.UpdateVisibility();
  EXPECT_TRUE(other.unlocked);
  EXPECT_EQ(other.RequiredRound(), 1);

  // A locked panel does not open: it points at itself with its title instead.
  AnswerHints(screen);
  screen.hintQueue->HideCurrent();
  bank.panelRecord = FindPanelRecord("bank");
  screen.TogglePanel(Kind::Bank, false);
  EXPECT_FALSE(bank.frame);
}

// A locked tile whose name is shown (the bank's, once the hint after the rows is answered) reads
// only "Locked": its name showed through the lock, two texts on each other, lit or not.
TEST_F(CampaignScreenTest, ALockedTileWithItsNameShownReadsOnlyItsLock) {
  CampaignUI& screen = OpenShortCampaignScreen();
  AnswerHints(screen);
  screen.hintQueue->HideCurrent();
  StepUntilPointerRests(screen);
  CampaignPanel& bank = *screen.Panel(Kind::Bank);
  ASSERT_TRUE(bank.lockMarker && bank.lockMarker->activeInHierarchy());
  bank.ShowIcon();
  ASSERT_TRUE(bank.icon->activeInHierarchy());
  platform::engine::ScreenProbe& probe = platform::engine::ScreenProbe::Get();
  probe.StartRecording();
  for (const bool lit : {false, true}) {
    SCOPED_TRACE(lit ? "lit" : "unlit");
    bank.SetHighlight(lit);
    StepFrames(2);
    const ::testing_support::ScreenRules::Context context{"campaign", "en", nullptr};
    for (const auto& finding :
         ::testing_support::ScreenRules::Check(probe.last(), nullptr, context)) {
      if (finding.rule != "text-overlap") continue;
      EXPECT_EQ(finding.element.find("/Bank/"), std::string::npos) << finding.Line();
    }
  }
  probe.StopRecording();
}

// A locked tile pressed while another tile is open closes that one and says why it is closed
// itself: the open tile's finger, sent back, read as a hint still running, and the shop said
// nothing. The tour's records hint opens the records, then the card game's tile is opened.
TEST_F(CampaignScreenTest, ALockedTilePressedWhileAnotherIsOpenSaysWhyItIsClosed) {
  CampaignUI& screen =
      OpenShortCampaignScreen([](simulation::Campaign& campaign) { campaign.Round = 2; });
  AnswerHints(screen);
  StepFrames(2);
  if (screen.roundSummary) screen.roundSummary->ContinueCampaign();
  StepFrames(1);
  AnswerHints(screen);
  CampaignPanel& shop = *screen.Panel(Kind::Shop);
  ASSERT_TRUE(shop.lockMarker && shop.lockMarker->activeInHierarchy());
  screen.roundNews = true;
  HintCallbacks openRecords;
  openRecords.OnHidden = [&screen] { screen.ShowPanel(Kind::Records); };
  screen.ShowHint(Kind::Records, "The records", std::move(openRecords));
  StepUntilHintShows(screen);
  ASSERT_TRUE(screen.hintQueue->IsShown());
  screen.hintQueue->Panel->FirstButtonEvent.Invoke();
  CampaignPanel& cards = *screen.Panel(Kind::Cards);
  for (int i = 0; i < 600 && screen.currentPanel != Kind::Cards; ++i) {
    StepFrames(1);
    screen.ShowPanel(Kind::Cards);
  }
  StepUntilFrameOpens(cards);
  ASSERT_TRUE(cards.frame && cards.frame->gameObject()->activeSelf());

  screen.ShowPanel(Kind::Shop);
  StepUntilHintShows(screen);
  ASSERT_TRUE(screen.hintQueue->IsShown()) << "the locked shop says nothing";
  ASSERT_TRUE(screen.hintQueue->Current && screen.hintQueue->Current->Message);
  EXPECT_EQ(*screen.hintQueue->Current->Message, shop.GetTitle());
  EXPECT_FALSE(cards.frame->gameObject()->activeSelf());
  EXPECT_FALSE(shop.frame && shop.frame->gameObject()->activeSelf());
}

TEST_F(CampaignScreenTest, TheBadgeGoesWithAWinningShareOnlyPastTheLastRound) {
  struct Case {
    int32_t share;
    bool shown;
  };
  CampaignUI& screen = OpenShortCampaignScreen();
  auto& hub = *screen.Panel(Kind::Hub);
  Campaign().Round = Campaign().Def().RoundCount() + 1;
  ASSERT_TRUE(Campaign().IsPastLastRound());
  for (const Case c : {Case{50, true}, Case{51, false}}) {
    SCOPED_TRACE(c.share);
    Campaign().Player().Share = c.share;
    hub.UpdateForParticipant(true);
    EXPECT_EQ(hub.badge->activeSelf(), c.shown);
  }
  // A refusing guard holds the badge back until every guard has agreed.
  Campaign().Player().Share = 0;
  bool open = false;
  screen.openGuards.push_back([&open] { return open; });
  hub.badge->SetActive(false);
  hub.UpdateForParticipant(true);
  EXPECT_FALSE(hub.badge->activeSelf());
  EXPECT_TRUE(hub.IsBadgeWaiting());
  open = true;
  StepFrames(2);
  EXPECT_TRUE(hub.badge->activeSelf());
}

TEST_F(CampaignScreenTest, TheHubsEntriesFollowTheRound) {
  CampaignUI& screen = OpenShortCampaignScreen();
  PrefabPanel& hub = *screen.Hub();
  AnswerHints(screen);
  hub.BuildHeader();

  // Round 6: the stage overview is new and pointed out until the hub was once closed.
  Campaign().Round = 6;
  hub.RefreshContent(false);
  ASSERT_TRUE(hub.EntryOf(0));
  EXPECT_TRUE(hub.EntryOf(0)->highlight->activeSelf());
  hub.HideFrame();
  hub.RefreshContent(false);
  EXPECT_FALSE(hub.EntryOf(0)->highlight->activeSelf());

  // A round whose parcel is sold (value 0): the results entry only selects.
  Campaign().Round = 2;
  Campaign().RoundValues[1] = 5;
  hub.RefreshContent(false);
  ASSERT_TRUE(hub.EntryOf(2));
  EXPECT_EQ(hub.entryTitles.at(2), PrefabPanel::kResultsKey);
  Campaign().RoundValues[1] = 0;
  EXPECT_FALSE(PrefabPanel::CanViewResults());
  Campaign().RoundValues[1] = 5;
  hub.RefreshContent(false);
  hub.EntryOf(2)->button->onClick.Invoke();
  EXPECT_TRUE(static_cast<bool>(hub.selectedAction));
}

TEST_F(CampaignScreenTest, TheHubsHintLineNamesGoOnlyWhileGoShowsAndNothingWithNoEntry) {
  CampaignUI& screen = OpenShortCampaignScreen();
  PrefabPanel& hub = *screen.Hub();
  AnswerHints(screen);
  hub.BuildHeader();
  ASSERT_TRUE(hub.hintCaptionText && hub.confirmControl && hub.hintRecord);
  const std::string choose = CampaignText(PrefabPanel::kChooseHintKey);
  const std::string thenGo = CampaignText(hub.hintRecord->GetTextKeyC());
  const auto goShown = [&hub] { return hub.confirmControl->gameObject()->activeSelf(); };
  hub.RefreshContent(false);
  ASSERT_TRUE(hub.EntryOf(1));
  ASSERT_FALSE(goShown());
  EXPECT_EQ(hub.hintCaptionText->text(), choose);
  // An entry chosen: Go shows, and the line leads to it.
  hub.EntryOf(1)->button->onClick.Invoke();
  ASSERT_TRUE(goShown());
  EXPECT_EQ(hub.hintCaptionText->text(), thenGo);
  // Cancelled, the choice is open again.
  hub.HideContent();
  ASSERT_FALSE(goShown());
  EXPECT_EQ(hub.hintCaptionText->text(), choose);
  // A player whose level is chosen, in a round without a parcel, has nothing to choose.
  Campaign().Player().LevelIndex = 0;
  Campaign().RoundValues[0] = 0;
  hub.RefreshContent(false);
  ASSERT_TRUE(hub.entries.empty());
  EXPECT_EQ(hub.hintCaptionText->text(), std::string());
}

TEST_F(CampaignScreenTest, TheResultListsEachParticipantsMoneyAndShareAndClosesBackToTheScreen) {
  UseTestLanguage({{CampaignResultView::kTitleKey, "Round {round}"},
                   {CampaignResultView::kLineKey, "{name}|{money}|{share}"},
                   {CampaignResultView::kOnlineTitleKey, "online"}});
  CampaignUI& screen = OpenShortCampaignScreen();
  PrefabPanel& hub = *screen.Hub();
  AnswerHints(screen);
  Campaign().Participants.at(1)->SetMoney(-1250);
  Campaign().Participants.at(1)->Share = 30;

  hub.ShowResult();
  StepUntil([&hub] { return static_cast<bool>(hub.resultInstance); });
  const Ref<CampaignResultView> view = hub.resultInstance->GetComponent<CampaignResultView>();
  ASSERT_TRUE(view);
  // Offline the local standings show, not the online view.
  EXPECT_FALSE(hub.campaignResultInstance);
  EXPECT_EQ(view->titleText->text(), "Round " + std::to_string(Campaign().Round));
  std::string expected;
  for (std::size_t i = 0; i < Campaign().Participants.size(); ++i) {
    const simulation::Participant& p = *Campaign().Participants[i];
    if (i > 0) expected += "\n";
    expected += ParticipantRow::DisplayName(p) + "|" +
                SignedValueLabel::MoneyText(i == 1 ? -1250 : p.Money()) + "|" +
                std::to_string(i == 1 ? 30 : p.Share);
  }
  EXPECT_EQ(view->standingsText->text(), expected);

  screen.modalOpen = true;
  view->Close();
  StepFrames(1);
  EXPECT_FALSE(view);
  EXPECT_FALSE(screen.modalOpen);
}

TEST_F(CampaignScreenTest, TwoShowsOfTheHubWhileItLoadsMakeOneLoadAndBothSettle) {
  CampaignUI& screen = OpenShortCampaignScreen();
  PrefabPanel& hub = *screen.Hub();
  Promise<> first = hub.Show();
  Promise<> second = hub.Show();
  EXPECT_TRUE(hub.IsLevelLoading());
  int settled = 0;
  first.Then([&settled] { ++settled; });
  second.Then([&settled] { ++settled; });
  StepFrames(5);
  EXPECT_EQ(settled, 2);
  EXPECT_TRUE(hub.levelInstance);
  EXPECT_FALSE(hub.IsLevelLoading());
}

TEST_F(CampaignScreenTest, ARoundsParcelGoesToTheOnlyEligibleParticipant) {
  CampaignUI& screen = OpenShortCampaignScreen();
  simulation::Campaign& campaign = Campaign();
  const int32_t value = campaign.GetCurrentRoundValue();
  ASSERT_GT(value, 0);
  for (std::size_t i = 0; i < campaign.Participants.size(); ++i) {
    campaign.Participants[i]->Share = i == 1 ? 0 : 50;
  }
  screen.BeginRound();
  EXPECT_EQ(campaign.Participants[1]->Share, value);
  EXPECT_EQ(campaign.RoundValues[static_cast<std::size_t>(campaign.Round - 1)], 0);
}

TEST_F(CampaignScreenTest, SettlingTheLastRoundsSharesThePoolAndEndsTheCampaign) {
  CampaignUI& screen = OpenShortCampaignScreen();
  simulation::Campaign& campaign = Campaign();
  ASSERT_EQ(campaign.Participants.size(), 3u);
  for (auto& level : campaign.Levels) level.CompletedRound = 1;
  std::fill(campaign.RoundValues.begin(), campaign.RoundValues.end(), 0);
  const int32_t shares[] = {0, 30, 60};
  for (std::size_t i = 0; i < 3; ++i) campaign.Participants[i]->Share = shares[i];
  screen.SettleRemainingRounds();
  EXPECT_EQ(campaign.Participants[0]->Share, 6);
  EXPECT_EQ(campaign.Participants[1]->Share, 35);
  EXPECT_EQ(campaign.Participants[2]->Share, 49);
  EXPECT_TRUE(campaign.IsPastLastRound());
  // A campaign with a level still to play is left alone.
  campaign.Levels.front().CompletedRound.reset();
  campaign.Round = 2;
  screen.SettleRemainingRounds();
  EXPECT_EQ(campaign.Round, 2);
}

// The developers' grants (money, the definition's items) do nothing outside a developer build.
TEST_F(CampaignScreenTest, TheDebugGrantsWorkOnlyInADeveloperBuild) {
  CampaignUI& screen = OpenShortCampaignScreen();
  simulation::Campaign& campaign = Campaign();
  ASSERT_FALSE(campaign.Def().ShopItems.empty());
  for (const bool developer : {false, true}) {
    SCOPED_TRACE(developer);
    platform::engine::Resources::Load<BuildConfigAsset>(BuildConfig::kAssetPath)->DeveloperBuild =
        developer;
    BuildConfig::Load();
    std::vector<int32_t> before;
    for (const auto& p : campaign.Participants) before.push_back(p->Money());
    const std::size_t items = campaign.Player().OwnedItems.size();
    screen.GrantDebugMoney(true, false);
    screen.GrantDebugMoney(false, true);
    screen.GrantDefinitionItems();
    const int32_t granted = developer ? CampaignUI::kDebugMoney : 0;
    for (std::size_t i = 0; i < campaign.Participants.size(); ++i) {
      EXPECT_EQ(campaign.Participants[i]->Money(), before[i] + granted) << i;
    }
    EXPECT_EQ(campaign.Player().OwnedItems.size(),
              items + (developer ? campaign.Def().ShopItems.size() : 0u));
  }
}

TEST_F(CampaignScreenTest, TheControllerAnswersRequestsAndRefusesWhatTheCampaignDoesNotAllow) {
  CampaignUI& screen = OpenShortCampaignScreen();
  CampaignScreenController& controller = *screen.Controller();
  simulation::Participant& player = Campaign().Player();
  const auto answer = [](std::optional<bool>& out) { return [&out](bool done) { out = done; }; };

  // A sale of 2000 unlocks the feat; 1999 does not.
  for (const int32_t price : {1999, 2000}) {
    SCOPED_TRACE(price);
    simulation::ShopItem item;
    item.Id = "lamp" + std::to_string(price);
    item.Price = price;
    player.OwnedItems.push_back(item.Id);
    std::optional<bool> done;
    screen.ItemSaleRequested.Raise({answer(done), &item});
    EXPECT_EQ(done, true);
    EXPECT_EQ(Achievements::IsUnlocked(CampaignScreenController::kHighSaleAchievement),
              price >= CampaignScreenController::kHighSalePrice);
  }
  struct Refused {
    const char* name;
    std::function<void(const RequestDone&)> raise;
  };
  simulation::ShopItem notOwned;
  notOwned.Id = "never-bought";
  notOwned.Price = 100;
  const int32_t money = player.Money();
  simulation::ShopItem dear;
  dear.Id = "dear";
  dear.Price = money + 1;
  const Refused refused[] = {
      {"buy beyond the money",
       [&](const RequestDone& d) {
         screen.PurchaseRequested.Raise({d, &dear});
       }},
      {"sell an item not owned",
       [&](const RequestDone& d) {
         screen.ItemSaleRequested.Raise({d, &notOwned});
       }},
      {"repay without loans",
       [&](const RequestDone& d) {
         screen.LoanRepayRequested.Raise({d, 1});
       }},
      {"take no loan",
       [&](const RequestDone& d) {
         screen.LoanTakeRequested.Raise({d, 0});
       }},
      {"cash in no unit", [&](const RequestDone& d) { screen.UnitSaleRequested.Raise({d}); }},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.name);
    std::optional<bool> done;
    r.raise(answer(done));
    EXPECT_EQ(done, false);
    EXPECT_EQ(player.Money(), money);
  }
  // A loan taken and repaid.
  std::optional<bool> taken;
  screen.LoanTakeRequested.Raise({answer(taken), 2});
  EXPECT_EQ(taken, true);
  EXPECT_EQ(player.LoanUnits, 2);
  std::optional<bool> repaid;
  screen.LoanRepayRequested.Raise({answer(repaid), 2});
  EXPECT_EQ(repaid, true);
  EXPECT_EQ(player.Money(), money);
  EXPECT_EQ(controller.LastWarnedRound(), -1);
}

TEST_F(CampaignScreenTest, TheRoundsDebtWarningShowsOncePerRound) {
  CampaignUI& screen =
      OpenShortCampaignScreen([](simulation::Campaign& campaign) { campaign.DebtPeriods = 1; });
  CampaignScreenController& controller = *screen.Controller();
  EXPECT_EQ(controller.LastWarnedRound(), Campaign().Round);
  const auto count = [&] {
    int n = 0;
    for (const std::string& text : QueuedTexts(screen)) {
      n += text == CampaignScreenController::kDebtWarningKey ? 1 : 0;
    }
    return n;
  };
  EXPECT_EQ(count(), 1);
  screen.RaiseStateChanged();
  screen.RaiseStateChanged();
  EXPECT_EQ(count(), 1);
}

TEST_F(CampaignScreenTest, ARoundIsPlayedFromTheScreenAndBookedWhenTheScreenComesBack) {
  CampaignUI& screen = OpenShortCampaignScreen();
  const int32_t round = Campaign().Round;
  AnswerHints(screen);
  StepFrames(2);
  ASSERT_TRUE(screen.roundSummary);
  screen.roundSummary->NextStep();
  StepFrames(5);
  PrefabPanel& hub = *screen.Hub();
  ASSERT_TRUE(hub.levelInstance);
  ASSERT_TRUE(PrefabPanel::CanPlayNext());
  ASSERT_TRUE(PathCenter(campaign_scene::kPlayPath)) << "no play button";
  ClickPath(campaign_scene::kPlayPath);
  LevelScript& level = WaitForLevel();
  PlayToEnd(level);
  // The finished level leads to the level-end scene (the level is gone with its scene); its
  // continue leads back.
  StepUntilScene(SceneLoader::kLevelEndScene);
  SceneLoader::LeaveLevel();
  StepUntilScene(SceneLoader::kCampaignScene);
  StepFrames(2);
  EXPECT_EQ(Campaign().Round, round + 1);
  ASSERT_NE(CampaignUI::Instance(), nullptr);
  EXPECT_TRUE(CampaignUI::Instance()->roundNews);
  EXPECT_NE(Campaign().Player().LastResult, 0.0f);
}

// Each round's level is launched as the hub's Play launches it; as the round's play begins, its
// parcel goes to a participant unless the round's auction sold it. Here the player buys the
// first two rounds' parcels (20 and 40 points, a majority), the third goes out at its launch,
// and past the last round the screen opens the end ceremony naming the player as the winner.
TEST_F(CampaignScreenTest, ARoundsUnsoldParcelGoesOutAsItsLevelBeginsAndAWinnerEndsInTheCeremony) {
  OpenShortCampaignScreen();
  const auto shares = [this] {
    int64_t sum = 0;
    for (const auto& p : Campaign().Participants) sum += p->Share;
    return sum;
  };
  const int32_t rounds = Campaign().Def().RoundCount();
  ASSERT_EQ(rounds, 3);
  for (int32_t round = 1; round <= rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_EQ(Campaign().Round, round);
    const int32_t value = Campaign().GetCurrentRoundValue();
    ASSERT_GT(value, 0);
    const bool sold = round < rounds;
    // The auction's sale, as the auction books it.
    if (sold) Campaign().AwardLot(Campaign().Player(), 0);
    const int64_t before = shares();
    CampaignUI::Instance()->LevelLaunchRequested.Raise(0);
    EXPECT_EQ(Campaign().GetCurrentRoundValue(), 0);
    // A sold parcel is not given again; an unsold one goes to an eligible participant.
    EXPECT_EQ(shares(), before + (sold ? 0 : value));
    if (!sold) {
      EXPECT_EQ(Campaign().Player().Share, 60) << "the player is not eligible";
    }
    PlayLaunchedLevel();
  }
  EXPECT_TRUE(Campaign().IsPastLastRound());
  EXPECT_EQ(Campaign().GetWinner(), &Campaign().Player());
  Ref<CampaignEndCeremony> ceremony;
  StepUntil([&ceremony] {
    ceremony = platform::engine::Object::FindObjectOfType<CampaignEndCeremony>();
    return static_cast<bool>(ceremony);
  });
  ASSERT_TRUE(ceremony->winnerText);
  // The screen's hints wait under the ceremony (their canvas lies above it).
  ASSERT_TRUE(CampaignUI::Instance()->hintQueue->Canvas);
  EXPECT_FALSE(CampaignUI::Instance()->hintQueue->Canvas->enabled());
  EXPECT_EQ(
      ceremony->winnerText->text(),
      CampaignText(end_ceremony::kPlayerWinnerKey,
                   {end_ceremony::kWinnerName, ParticipantRow::DisplayName(Campaign().Player())}));
}

}  // namespace
}  // namespace frontend

namespace frontend {
namespace {

TEST_F(CampaignScreenTest, TheBankLendsAndTakesBackThroughTheScreensRequests) {
  CampaignUI& screen =
      OpenShortCampaignScreen([](simulation::Campaign& campaign) { campaign.Round = 2; });
  auto* bank = dynamic_cast<CampaignFundsPanel*>(screen.Panel(Kind::Bank));
  ASSERT_NE(bank, nullptr);
  ASSERT_TRUE(bank->unlocked);
  bank->BuildHeader();
  bank->RefreshContent(false);
  ASSERT_EQ(bank->entries.size(), 1u);
  simulation::Participant& player = Campaign().Player();
  const int32_t money = player.Money();
  const int32_t unit = Campaign().Def().LoanUnitAmount;
  ASSERT_LE(unit, charts::kConfirmationAmount);
  bank->OnEntryClicked(CampaignFundsPanel::kAdjusterEntry, "");
  EXPECT_TRUE(bank->adjusterView->activeSelf());
  EXPECT_EQ(bank->currentModeGraphic, bank->noUnitsGraphic);
  bank->Increase();
  EXPECT_EQ(bank->Amount(), unit);
  EXPECT_TRUE(bank->noUnitsGraphic->highlighted());
  // A pending change keeps the panel open until it is discarded.
  EXPECT_FALSE(bank->CanClose());
  EXPECT_TRUE(bank->discardPrompt->activeSelf());
  bank->discardPrompt->SetActive(false);
  bank->Confirm();
  EXPECT_EQ(player.LoanUnits, 1);
  EXPECT_EQ(player.Money(), money + unit);
  EXPECT_EQ(bank->pending, 0);
  EXPECT_TRUE(bank->CanClose());
  bank->ShowAdjuster();
  EXPECT_EQ(bank->currentModeGraphic, bank->hasUnitsGraphic);
  bank->Decrease();
  bank->Decrease();  // undone: the total never goes below 0
  EXPECT_EQ(bank->TotalUnits(), 0);
  bank->Confirm();
  EXPECT_EQ(player.LoanUnits, 0);
  EXPECT_EQ(player.Money(), money);
  // Committing nothing asks to repay 0 units: the money does not move.
  bank->ShowAdjuster();
  bank->Decrease();
  bank->Confirm();
  EXPECT_EQ(player.LoanUnits, 0);
  EXPECT_EQ(player.Money(), money);
}

TEST_F(CampaignScreenTest, TheBankAsksASecondTimeAboveTheConfirmationAmount) {
  CampaignUI& screen =
      OpenShortCampaignScreen([](simulation::Campaign& campaign) { campaign.Round = 2; });
  auto* bank = dynamic_cast<CampaignFundsPanel*>(screen.Panel(Kind::Bank));
  ASSERT_NE(bank, nullptr);
  UseTestLanguage({{CampaignFundsPanel::kConfirmKey, "{amount} | {cost}"}});
  bank->BuildHeader();
  struct Case {
    int32_t unit;
    bool asks;
  };
  for (const Case c : {Case{2500, false}, Case{2501, true}}) {
    SCOPED_TRACE(c.unit);
    auto definition = std::make_shared<simulation::CampaignDefinition>(Campaign().Def());
    definition->LoanUnitAmount = c.unit;
    Campaign().Definition = definition;
    simulation::Participant& player = Campaign().Player();
    player.LoanUnits = 0;
    bank->OpenFresh();
    bank->Increase();
    bank->Confirm();
    EXPECT_EQ(bank->confirmationSection->activeSelf(), c.asks);
    EXPECT_EQ(player.LoanUnits, c.asks ? 0 : 1);
    if (!c.asks) continue;
    // The confirmation names the amount and its interest; the confirm button then commits.
    const int32_t cost = charts::ConfirmationCost(bank->GetRatePercent(1), 2501);
    EXPECT_EQ(bank->confirmationText->text(),
              PlatformHelpers::FormatMoney(false, 2501.0f) + " | " +
                  PlatformHelpers::FormatMoney(false, static_cast<float>(cost)));
    const Ref<platform::engine::GameObject> actions = bank->ActiveActionObject();
    ASSERT_TRUE(actions && actions->activeInHierarchy());
    actions->GetComponentInChildren<platform::engine::Button>()->onClick.Invoke();
    EXPECT_EQ(player.LoanUnits, 1);
    EXPECT_FALSE(bank->confirmationSection->activeSelf());
  }
}

TEST_F(CampaignScreenTest, AHintIconShowsItsHintWhileThePointerIsOverIt) {
  CampaignUI& screen = OpenShortCampaignScreen();
  const Ref<HintIcon> icon = screen.gameObject()->AddComponent<HintIcon>();
  icon->IconImage = screen.gameObject()->AddComponent<platform::engine::Image>();
  icon->Setup("loan", nullptr);
  EXPECT_FALSE(icon->IconImage->enabled());
  platform::engine::PointerEventData event;
  icon->OnPointerEnter(event);
  EXPECT_EQ(screen.hintDisplay->text(), std::string(HintIcon::kKeyPrefix) + "loan");
  screen.ShowHintText("another hint");
  icon->OnPointerExit(event);
  EXPECT_EQ(screen.hintDisplay->text(), "");
}

TEST_F(CampaignScreenTest, AChallengeHoldsTheBankBackAndKeepsItemsToTheirRounds) {
  CampaignUI& screen = OpenShortCampaignScreen();
  Campaign().Definition = [] {
    auto definition = std::make_shared<simulation::CampaignDefinition>(*ShortDefinition());
    simulation::ShopItem item;
    item.Id = "bank.low_rate";
    item.MinRound = 2;
    definition->ShopItems.push_back(item);
    return definition;
  }();
  RegisterChallengeConditions({2, 1}, screen);
  const auto& conditions = screen.Panel(Kind::Bank)->conditions.Conditions();
  const auto holds = [&](const std::string& key) {
    bool all = true;
    for (const auto& condition : conditions.at(key)) all = all && condition();
    return all;
  };
  const std::string itemKey = ChallengeItemKey("bank", "bank.low_rate");
  struct Case {
    int32_t round;
    bool bank;
    bool item;
  };
  for (const Case c : {Case{1, false, false}, Case{2, false, true}, Case{3, true, false}}) {
    SCOPED_TRACE(c.round);
    Campaign().Round = c.round;
    EXPECT_EQ(holds(kChallengeRoundKey), c.bank);
    EXPECT_EQ(holds(itemKey), c.item);
  }
}

TEST_F(CampaignScreenTest, LeavingALevelSaysWhatTheScreenOffersNext) {
  OpenShortCampaignScreen();
  bool post = false;
  // Round 1: the first-round text, and the slot is posted.
  EXPECT_EQ(LevelExitDialog::Message(post), LevelExitDialog::kFirstRoundKey);
  EXPECT_TRUE(post);
  // Under the selected value 3 nothing is posted, whatever the round.
  CampaignManager::Instance()->SetSelectedValue(LevelExitDialog::kQuietSelectedValue);
  EXPECT_NE(LevelExitDialog::Message(post), LevelExitDialog::kFirstRoundKey);
  EXPECT_FALSE(post);
  CampaignManager::Instance()->SetSelectedValue(0);
  // Later: the next level is offered.
  Campaign().Round = 2;
  const std::string message = LevelExitDialog::Message(post);
  EXPECT_FALSE(post);
  EXPECT_NE(message.find(LevelExitDialog::kPlayNextKey), std::string::npos);
  // Nothing to offer (the campaign is over): no dialog.
  Campaign().Player().IsOut = true;
  Campaign().Player().Share = 0;
  for (auto& p : Campaign().Participants) p->Share = p.get() == &Campaign().Player() ? 0 : 51;
  Campaign().Round = Campaign().Def().RoundCount() + 1;
  std::fill(Campaign().RoundValues.begin(), Campaign().RoundValues.end(), 0);
  EXPECT_EQ(LevelExitDialog::Message(post), "");
}

}  // namespace
}  // namespace frontend

namespace frontend {
namespace {

TEST_F(CampaignScreenTest, AnItemPanelShowsItsPrefabOnceLoadedAndItsBadgeForAnItemHeldTwice) {
  platform::engine::PrefabRegistry::Register(CampaignItemPanel::kPrefabPath, [] {
    return platform::engine::GameObject::Create("ItemScreen");
  });
  CampaignUI& screen = OpenShortCampaignScreen([](simulation::Campaign& campaign) {
    auto definition = std::make_shared<simulation::CampaignDefinition>(campaign.Def());
    simulation::ShopItem cards;
    cards.Id = "cards";
    definition->ShopItems.push_back(cards);
    campaign.Definition = definition;
    GameSession::Campaign()->Player().OwnedItems = {"cards"};
  });
  const Ref<platform::engine::GameObject> go = platform::engine::GameObject::Create("CardsPanel");
  go->SetActive(false);
  const Ref<CampaignItemPanel> panel = go->AddComponent<CampaignItemPanel>();
  panel->kind = Kind::Cards;
  panel->screen = &screen;
  panel->badge = platform::engine::GameObject::Create("Badge");
  go->SetActive(true);
  // Opened before the prefab is loaded: shown in the first frame it is there.
  panel->Open(Kind::None);
  EXPECT_FALSE(panel->IsInstanceReady());
  StepFrames(3);
  ASSERT_TRUE(panel->IsInstanceReady());
  EXPECT_TRUE(panel->instance->activeSelf());
  // Held once: no badge; twice: the badge.
  EXPECT_FALSE(panel->PlayerHoldsItemTwice());
  Campaign().Player().OwnedItems.push_back("cards");
  EXPECT_TRUE(panel->PlayerHoldsItemTwice());
  panel->UpdateVisibility();
  EXPECT_TRUE(panel->badge->activeSelf());
}

}  // namespace
}  // namespace frontend

namespace frontend {
namespace {

using platform::engine::Button;

// The pause menu's quit button of the running level.
Ref<Button> QuitButton(LevelScript& level) {
  const Ref<PauseMenu> menu = level.gameObject()->GetComponentInChildren<PauseMenu>(true);
  if (!menu) return Ref<Button>();
  const auto quit = menu->transform()->Find(level_exit_scene::kQuitPath);
  return quit ? quit->GetComponent<Button>() : Ref<Button>();
}

TEST_F(CampaignScreenTest,
       QuittingACampaignLevelAsksThroughTheExitDialogThenSavesAndGoesOnAtTheCampaignScreen) {
  platform::engine::SceneManager::RegisterScene(SceneLoader::kGameScene, BuildCampaignLevelScene);
  CampaignUI& screen = OpenShortCampaignScreen();
  AnswerHints(screen);
  StepFrames(2);
  ASSERT_TRUE(screen.roundSummary);
  screen.roundSummary->NextStep();
  StepFrames(5);
  ClickPath(campaign_scene::kPlayPath);
  LevelScript& level = WaitForLevel();
  const Ref<LevelExitDialog> dialog =
      platform::engine::Object::FindObjectOfType<LevelExitDialog>(true);
  ASSERT_TRUE(dialog);
  ASSERT_FALSE(dialog->dialogView->activeSelf());
  const Ref<Button> quit = QuitButton(level);
  ASSERT_TRUE(quit);
  PauseState::Pause(true);
  SceneLoader::State().LevelEnded = false;
  quit->onClick.Invoke();
  // Round 1: the first-round text, and the level stays until the player confirms.
  StepFrames(2);
  EXPECT_EQ(ActiveScene(), SceneLoader::kGameScene);
  EXPECT_TRUE(dialog->dialogView->activeSelf());
  EXPECT_EQ(dialog->dialogText->text(), LevelExitDialog::kFirstRoundKey);
  dialog->dialogButton->onClick.Invoke();
  // As the dialog said: the campaign goes on at its screen, not at the main menu.
  StepUntilScene(SceneLoader::kCampaignScene);
  EXPECT_TRUE(SceneLoader::State().LevelEnded);
  EXPECT_FALSE(PauseState::IsPaused());
}

TEST_F(CampaignScreenTest, QuittingALevelOutsideACampaignGoesStraightToTheMenu) {
  platform::engine::SceneManager::RegisterScene(SceneLoader::kGameScene, BuildCampaignLevelScene);
  LaunchRecording(StandardRecording());
  LevelScript& level = WaitForLevel();
  const Ref<Button> quit = QuitButton(level);
  ASSERT_TRUE(quit);
  quit->onClick.Invoke();
  StepUntilScene(SceneLoader::kMenuScene);
  EXPECT_FALSE(SceneLoader::IsCampaignMode());
}

}  // namespace
}  // namespace frontend

namespace frontend {
namespace {

// A tile opened as a player opens it: its finger goes once the frame is open (the finger and the
// panel's pointer, a thin line from under the frame's top edge, stayed beside the frame until it
// closed), and comes back with the next hint. The panel's pointer runs down from the frame's
// bottom edge to a tile below the frame, over no other tile; a tile beside the frame has none.
TEST_F(CampaignScreenTest, AnOpenTilesFingerGoesAndItsPointerRunsDownOnlyToATileBelowTheFrame) {
  const auto boxOf = [](const CampaignPanel& panel) {
    return WorldBox(*panel.transform().As<platform::engine::RectTransform>());
  };
  struct Case {
    Kind kind;
    bool below;  // the tile lies below the open frame
  };
  for (const Case c :
       {Case{Kind::Hub, false}, Case{Kind::Auction, false}, Case{Kind::Bank, false},
        Case{Kind::Offers, true}, Case{Kind::Cards, true}, Case{Kind::Records, true}}) {
    SCOPED_TRACE(CampaignPanel::KindId(c.kind));
    CampaignUI& screen =
        OpenRoundTwoAtRest([](simulation::Campaign& campaign) { campaign.Round = 2; });
    CampaignPanel& panel = *screen.Panel(c.kind);
    ASSERT_TRUE(panel.gameObject()->activeInHierarchy() && panel.unlocked);
    ASSERT_TRUE(screen.ShowPanel(c.kind));
    StepUntilFrameOpens(panel);
    ASSERT_TRUE(FrameShown(panel));
    // The open hint holds its finger, out of sight.
    const Ref<FingerPointer> finger = screen.hintQueue->Target();
    ASSERT_TRUE(finger && finger->Picture);
    EXPECT_FALSE(finger->Picture->activeInHierarchy());

    const Ref<UiVertexEffect> pointer = screen.pointerEffect;
    ASSERT_TRUE(pointer);
    ASSERT_EQ(pointer->gameObject()->activeSelf(), c.below);
    if (c.below) {
      ASSERT_EQ(pointer->vertices.size(), 3u);
      const auto corner = [&pointer](std::size_t i) {
        return pointer->transform()->TransformPoint(pointer->vertices[i].position);
      };
      const ScreenBox tile = boxOf(panel);
      EXPECT_GE(corner(0).x, tile.left);
      EXPECT_LE(corner(0).x, tile.right);
      EXPECT_GE(corner(0).y, tile.bottom);
      EXPECT_LE(corner(0).y, tile.top);
      for (std::size_t i : {1u, 2u}) {
        EXPECT_NEAR(corner(i).y, panel.pointerMark2->position().y, 1.0f);
      }
      for (const auto& [kind, other] : screen.panels) {
        if (!other || kind == c.kind || !other->gameObject()->activeInHierarchy()) continue;
        EXPECT_FALSE(Crosses(corner(1), corner(0), boxOf(*other)) ||
                     Crosses(corner(2), corner(0), boxOf(*other)))
            << "over " << CampaignPanel::KindId(kind);
      }
    }
    // Closed, the pointer goes with the frame and the finger shows as it goes back.
    screen.TogglePanel(Kind::None, false);
    StepFrames(1);
    EXPECT_FALSE(pointer->gameObject()->activeSelf());
    if (finger) {
      EXPECT_TRUE(finger->Picture->activeInHierarchy());
    }
    SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone);
    StepUntilScene(SceneLoader::kMenuScene);
  }
}

// A hint that comes while a panel is open waits behind the panel's pointer: closing the panel (its
// X, an auction's Back) still closes it, and the hint shows next instead of holding the panel open
// and every tile with it.
TEST_F(CampaignScreenTest, AHintQueuedWhileAPanelIsOpenLetsThePanelCloseAndShowsNext) {
  CampaignUI& screen = OpenRoundTwoAtRest();
  ASSERT_TRUE(screen.roundNews);
  ASSERT_TRUE(screen.ShowPanel(Kind::Auction));
  CampaignPanel& auction = *screen.Panel(Kind::Auction);
  StepUntilFrameOpens(auction);
  ASSERT_TRUE(auction.frame && auction.frame->gameObject()->activeSelf());
  const std::string rivals = "These are your rivals.";
  screen.ShowHint(Kind::Bank, rivals);
  ASSERT_TRUE(screen.hintQueue->HasItems());

  EXPECT_TRUE(screen.ShowPanel(Kind::None));
  EXPECT_EQ(screen.currentPanel, Kind::None);
  EXPECT_FALSE(auction.frame->gameObject()->activeSelf());
  StepUntilHintShows(screen);
  ASSERT_TRUE(screen.hintQueue->IsShown());
  ASSERT_TRUE(screen.hintQueue->Current && screen.hintQueue->Current->Message);
  EXPECT_EQ(*screen.hintQueue->Current->Message, rivals);
  // Answered, the screen takes a tile's press again.
  screen.hintQueue->Dismiss();
  StepUntilPointerRests(screen);
  EXPECT_TRUE(screen.ShowPanel(Kind::Offers));
  EXPECT_EQ(screen.currentPanel, Kind::Offers);
}

// Only the closed panel's own hint goes with it: a hint queued meanwhile still shows, whether the
// player closes the panel, switches straight to another one, or answers a hint that closes it.
TEST_F(CampaignScreenTest, AHintQueuedWhileAPanelIsCurrentOutlivesItsClosing) {
  enum class Close { FrameX, OtherTile, AnswerLockedTilesHint };
  struct Case {
    const char* name;
    Close close;
  };
  for (const Case c : {Case{"the frame's X", Close::FrameX}, Case{"another tile", Close::OtherTile},
                       Case{"the locked tile's hint answered", Close::AnswerLockedTilesHint}}) {
    SCOPED_TRACE(c.name);
    // Round 2: the shop is locked until the next round.
    CampaignUI& screen =
        OpenRoundTwoAtRest([](simulation::Campaign& campaign) { campaign.Round = 2; });
    HintQueue& queue = *screen.hintQueue;
    const std::string rivals = "These are your rivals.";
    if (c.close == Close::AnswerLockedTilesHint) {
      CampaignPanel& shop = *screen.Panel(Kind::Shop);
      ASSERT_TRUE(shop.lockMarker && shop.lockMarker->activeInHierarchy());
      EXPECT_FALSE(screen.TogglePanel(Kind::Shop, false));
      screen.ShowHint(Kind::Bank, rivals);
      StepUntilHintShows(screen);
      ASSERT_TRUE(queue.IsShown());
      ASSERT_EQ(queue.Current->Message, shop.GetTitle());
      ASSERT_EQ(screen.currentPanel, Kind::Shop);
      queue.Panel->FirstButtonEvent.Invoke();
    } else {
      CampaignPanel& auction = *screen.Panel(Kind::Auction);
      ASSERT_TRUE(screen.ShowPanel(Kind::Auction));
      StepUntilFrameOpens(auction);
      ASSERT_TRUE(FrameShown(auction));
      screen.ShowHint(Kind::Bank, rivals);
      ASSERT_TRUE(queue.HasItems());
      if (c.close == Close::FrameX) {
        EXPECT_TRUE(screen.ShowPanel(Kind::None));
      } else {
        screen.TogglePanel(Kind::Offers, false);
      }
      EXPECT_FALSE(FrameShown(auction));
    }
    StepUntilHintShows(screen);
    ASSERT_TRUE(queue.IsShown()) << "the queued hint was dropped";
    ASSERT_TRUE(queue.Current && queue.Current->Message);
    EXPECT_EQ(*queue.Current->Message, rivals);
    SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone);
    StepUntilScene(SceneLoader::kMenuScene);
  }
}

// A panel closed while its pointer is still on the way (behind a hint's pointer going back) does
// not leave the pointer resting on its tile: the next panel opens.
TEST_F(CampaignScreenTest, APanelClosedBeforeItsPointerArrivesLeavesTheNextPanelFreeToOpen) {
  CampaignUI& screen = OpenRoundTwoAtRest();
  screen.ShowHint(Kind::Hub, "Open the hub.");
  StepUntilHintShows(screen);
  ASSERT_TRUE(screen.hintQueue->IsShown());
  screen.hintQueue->Dismiss();
  ASSERT_TRUE(screen.hintQueue->HasTarget()) << "the hint's pointer goes back";
  ASSERT_TRUE(screen.TogglePanel(Kind::Hub, false));
  ASSERT_TRUE(screen.hintQueue->HasItems()) << "the hub's pointer waits for it";
  EXPECT_TRUE(screen.ShowPanel(Kind::None));
  StepUntilPointerRests(screen);
  EXPECT_FALSE(screen.hintQueue->HasTarget()) << "a pointer rests on a closed panel's tile";

  ASSERT_TRUE(screen.ShowPanel(Kind::Auction));
  CampaignPanel& auction = *screen.Panel(Kind::Auction);
  StepUntilFrameOpens(auction);
  EXPECT_EQ(screen.currentPanel, Kind::Auction);
  EXPECT_TRUE(auction.frame && auction.frame->gameObject()->activeSelf());
  EXPECT_FALSE(screen.Hub()->frame && screen.Hub()->frame->gameObject()->activeSelf());
}

// Past the last round with nobody above half, the weakest goes out and their share is sold again
// on the auctions tile, which the screen's hint points at: the ceremony waits for that sale and
// names its buyer, the winner now.
TEST_F(CampaignScreenTest, WithoutAMajorityAtTheEndTheWeakestsShareIsSoldAgainBeforeTheCeremony) {
  OpenShortCampaignScreen();
  const int32_t rounds = Campaign().Def().RoundCount();
  ASSERT_EQ(rounds, 3);
  for (int32_t round = 1; round <= rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    if (round == rounds) {
      // As the rounds' auctions left it: nobody above half, Bram the weakest.
      for (int32_t& value : Campaign().RoundValues) value = 0;
      const int32_t shares[] = {40, 40, 20};
      for (std::size_t i = 0; i < 3; ++i) Campaign().Participants.at(i)->Share = shares[i];
    }
    CampaignUI::Instance()->LevelLaunchRequested.Raise(0);
    PlayLaunchedLevel();
  }
  simulation::Participant& player = Campaign().Player();
  const simulation::Participant& bram = *Campaign().Participants.at(2);
  ASSERT_TRUE(Campaign().IsPastLastRound());
  EXPECT_TRUE(bram.IsOut);
  EXPECT_EQ(Campaign().GetCurrentRoundValue(), 20);
  EXPECT_FALSE(Campaign().IsDecided());
  StepFrames(30);
  EXPECT_FALSE(Ceremony()) << "the ceremony opened before the campaign had its winner";

  CampaignUI& screen = *CampaignUI::Instance();
  CampaignPanel& auctions = *screen.Panel(Kind::Auction);
  const std::string sale = CampaignText(CampaignScreenController::kParcelKey,
                                        {CampaignScreenController::kValueValue, "20"});
  const auto queued = std::find_if(screen.hintQueue->Items.begin(), screen.hintQueue->Items.end(),
                                   [&sale](const auto& item) { return item->Message == sale; });
  ASSERT_NE(queued, screen.hintQueue->Items.end()) << "nothing tells the player of the sale";
  EXPECT_EQ((*queued)->PointerParent, auctions.transform());

  ASSERT_TRUE(AuctionTile::IsParcelForSale());
  auto& tile = PanelOf<AuctionTile>(Kind::Auction);
  // The player the richest by far: the falling price reaches its money long before the rivals'.
  player.SetMoney(60000);
  tile.OpenLotAuction();
  ASSERT_TRUE(tile.lot);
  AuctionView& view = *tile.lot;
  StepFrames(1);
  ASSERT_NE(view.Auction(), nullptr);
  EXPECT_EQ(view.Auction()->Amount, 20);
  view.OnButton();
  StepUntil([&] { return view.Auction()->CurrentBid <= player.Money(); });
  view.OnButton();
  ASSERT_EQ(view.Auction()->Winner, &player);
  EXPECT_EQ(player.Share, 60);
  EXPECT_TRUE(Campaign().IsDecided());
  EXPECT_FALSE(AuctionTile::IsParcelForSale());

  // Closed, the auction gives the screen back to the ceremony.
  view.OnButton();
  StepUntil([] { return static_cast<bool>(Ceremony()); });
  const Ref<CampaignEndCeremony> ceremony = Ceremony();
  ASSERT_TRUE(ceremony && ceremony->winnerText);
  EXPECT_EQ(ceremony->winnerText->text(),
            CampaignText(end_ceremony::kPlayerWinnerKey,
                         {end_ceremony::kWinnerName, ParticipantRow::DisplayName(player)}));
}

// The hub's tile shows the round's year from the screen's start, before its frame was ever built:
// set only with the frame, the year came onto the tile later, while another panel was open.
TEST_F(CampaignScreenTest, TheHubsTileShowsTheRoundsYearBeforeItsFrameIsBuilt) {
  CampaignUI& screen = OpenShortCampaignScreen();
  StepFrames(1);
  PrefabPanel* hub = screen.Hub();
  ASSERT_NE(hub, nullptr);
  ASSERT_TRUE(hub->yearText);
  EXPECT_FALSE(hub->frame) << "the hub's frame was built";
  EXPECT_EQ(hub->yearText->text(), std::to_string(PrefabPanel::YearOfRound(Campaign().Round)));
}

// ---- The participants' cards ----

TEST_F(CampaignScreenTest, TheCardsShowEachParticipantWithTheRowsOfTheItemsItOwnsRevealed) {
  CampaignUI& screen = OpenShortCampaignScreen([](simulation::Campaign& campaign) {
    campaign.Player().OwnedItems = {campaign.Def().ShopItems.at(0).Id};
    campaign.Participants.at(2)->IsOut = true;
  });
  UseTestLanguage({{ParticipantPanel::kPercentKey, "done"}});
  StepFrames(1);
  ASSERT_EQ(screen.participantPanels.size(), Campaign().Participants.size());
  const Ref<ParticipantPanel> player = screen.participantPanels[0];
  EXPECT_FALSE(screen.participantPanels[2]->gameObject()->activeSelf());  // out of the campaign
  // The column lays the cards out one under the other.
  const auto y = [&](std::size_t i) {
    return screen.participantPanels[i]
        ->transform()
        .As<platform::engine::RectTransform>()
        ->anchoredPosition()
        .y;
  };
  EXPECT_LE(y(1), y(0) - 150.0f);
  EXPECT_EQ(player->nameText->text(), Campaign().Player().Name);  // no text in the language
  const std::size_t items = Campaign().Def().ShopItems.size();
  ASSERT_EQ(player->rows.size(), items);
  for (std::size_t i = 0; i < items; ++i) {
    EXPECT_EQ(player->rows[i]->image->enabled(), i == 0) << i;
  }
  player->RefreshCategoryPercentages();
  const int32_t percent = charts::CategoryPercent(1.0f, static_cast<float>(items));
  const std::string done = std::to_string(percent) + ParticipantPanel::kPercentSuffix + "done";
  EXPECT_NE(std::find_if(player->percentageLabels.begin(), player->percentageLabels.end(),
                         [&done](const auto& entry) { return entry.first->text() == done; }),
            player->percentageLabels.end());
  EXPECT_EQ(player->shareText->text(),
            std::to_string(Campaign().Player().Share) + ParticipantPanel::kShareSuffix);
}

// A participant has one name on the screen: the language's, on its row and on its card alike (the
// cards looked the names up under a prefix the language has no texts under: the player was
// "Player" there, and on its row, beside the texts that call the player "You").
TEST_F(CampaignScreenTest, EachParticipantHasTheLanguagesNameOnItsRowAndItsCard) {
  UseTestLanguage({{"campaign.participant.Player", "You"}, {"campaign.participant.Ada", "Ada C."}});
  CampaignUI& screen = OpenShortCampaignScreen();
  StepFrames(1);
  ASSERT_GE(Campaign().Participants.size(), 3u);
  ASSERT_EQ(Campaign().Participants.at(1)->Name, "Ada");
  for (const auto& [index, name] :
       std::vector<std::pair<std::size_t, std::string>>{{0, "You"}, {1, "Ada C."}}) {
    SCOPED_TRACE(name);
    const simulation::Participant& p = *Campaign().Participants.at(index);
    const auto row = screen.rows.find(&p);
    ASSERT_NE(row, screen.rows.end());
    EXPECT_EQ(row->second->nameText->text(), name);
    EXPECT_EQ(screen.participantPanels.at(index)->nameText->text(), name);
  }
  // Without a text of its own a name stands as it is.
  const std::string& third = Campaign().Participants.at(2)->Name;
  EXPECT_EQ(screen.participantPanels.at(2)->nameText->text(), third);
}

// Each card's texts read on its participant's colour, and no card shows a blank portrait box.
TEST_F(CampaignScreenTest, EachCardsTextsReadOnItsColourWithNoBlankPortrait) {
  CampaignUI& screen = OpenShortCampaignScreen();
  StepFrames(1);
  const auto luminance = [](platform::engine::Color c) {
    const auto channel = [](float v) {
      return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
  };
  const auto contrast = [&luminance](platform::engine::Color a, platform::engine::Color b) {
    const float la = luminance(a);
    const float lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
  };
  ASSERT_FALSE(screen.participantPanels.empty());
  for (const Ref<ParticipantPanel>& card : screen.participantPanels) {
    SCOPED_TRACE(card->nameText->text());
    const platform::engine::Color face = card->colourGraphic->color();
    for (const auto& text : {card->nameText, card->shareText, card->extensionsText}) {
      EXPECT_GE(contrast(text->color(), face), 4.5f) << text->gameObject()->name();
    }
    // The money keeps its own colours (dark, or red below zero), larger.
    EXPECT_GE(contrast(card->moneyText->color(), face), 3.0f);
    const bool badgeShown = card->badgeImage && card->badgeImage->gameObject()->activeInHierarchy();
    EXPECT_FALSE(badgeShown && !card->badgeImage->sprite()) << "a blank portrait box";
  }
}

TEST_F(CampaignScreenTest, ACardsMoneyCountsTowardsItsNewValueInOneAndAHalfSeconds) {
  CampaignUI& screen = OpenShortCampaignScreen(
      [](simulation::Campaign& campaign) { campaign.Player().SetMoney(1000); });
  const Ref<ParticipantPanel> card = screen.participantPanels.at(0);
  StepFrames(1);
  EXPECT_FLOAT_EQ(card->displayedMoney, 1000.0f);
  Campaign().Player().SetMoney(400);
  StepFrames(1);
  StepSeconds(0.75);
  const float expected = 1000.0f - 600.0f * std::pow(0.5f, 0.3f);
  EXPECT_NEAR(card->displayedMoney, expected, 10.0f);
  StepSeconds(1.0);
  EXPECT_FLOAT_EQ(card->displayedMoney, 400.0f);
  EXPECT_EQ(card->moneyText->color(), card->positiveColour);
  Campaign().Player().SetMoney(-5);
  card->ShowMoneyNow();
  EXPECT_EQ(card->moneyText->color(), card->negativeColour);
}

class ParticipantCardRevealTest : public CampaignScreenTest {
 protected:
  // The screen with its hints answered, and the player having just bought the first item.
  CampaignUI& Bought() {
    CampaignUI& screen = OpenShortCampaignScreen();
    AnswerHints(screen);
    screen.ShowPanel(Kind::None);
    StepFrames(2);
    item_ = Campaign().Def().ShopItems.at(0);
    Campaign().Player().OwnedItems.push_back(item_.Id);
    return screen;
  }
  simulation::ShopItem item_;
};

TEST_F(ParticipantCardRevealTest, ARevealWaitsForItsTurnThenOpensRevealsClosesAndHandsOn) {
  CampaignUI& screen = Bought();
  const Ref<ParticipantPanel> card = screen.participantPanels.at(0);
  const std::string name = Campaign().Player().Name;
  StepFrames(1);
  // The bought item is not shown yet: the money shows as before the purchase.
  EXPECT_FLOAT_EQ(card->pendingValue, static_cast<float>(item_.Price));
  screen.revealQueue.Enqueue("someone else");
  screen.revealQueue.Enqueue(name);
  card->StartCoroutine(card->PlayPurchaseReveal(GameSession::Campaign(), item_.Id));
  StepSeconds(1.0);
  EXPECT_FALSE(card->SlideRunning());
  EXPECT_FALSE(card->stateFlag);
  EXPECT_FALSE(card->rows.at(0)->image->enabled());
  screen.revealQueue.PopHead();
  StepFrames(3);
  EXPECT_TRUE(card->SlideRunning());  // opening
  StepUntil([&] { return !card->SlideRunning(); });
  // Open, the items stand beside the card; at rest they are back behind its header.
  EXPECT_FLOAT_EQ(card->slideTransform->anchoredPosition().x, card->positionA.x);
  EXPECT_GT(card->positionA.x, card->positionB.x);
  EXPECT_TRUE(card->stateFlag);
  StepSeconds(2.0);
  EXPECT_FLOAT_EQ(card->slideTransform->anchoredPosition().x, card->positionB.x);
  EXPECT_TRUE(card->rows.at(0)->image->enabled());
  EXPECT_FALSE(card->SlideRunning());
  EXPECT_FALSE(card->stateFlag);  // opened and closed again
  EXPECT_TRUE(screen.revealQueue.Empty());
  EXPECT_FLOAT_EQ(card->pendingValue, 0.0f);
}

// A purchase on the screen shows on the player's card once the screen is free: until then the
// card counts the item back onto the money (it has not shown the item yet); then it slides open,
// shows the item and counts down to the money the player has left.
TEST_F(ParticipantCardRevealTest, APurchaseOnTheScreenShowsOnThePlayersCardOnceThePanelCloses) {
  CampaignUI& screen = OpenShortCampaignScreen(
      [](simulation::Campaign& campaign) { campaign.Player().SetMoney(50000); });
  AnswerHints(screen);
  screen.ShowPanel(Kind::None);
  StepFrames(2);
  simulation::Participant& player = Campaign().Player();
  const simulation::ShopItem* item = nullptr;
  for (const simulation::ShopItem& candidate : Campaign().Def().ShopItems) {
    if (item == nullptr && candidate.Price > 0 && Campaign().IsItemAvailable(candidate, player)) {
      item = &candidate;
    }
  }
  ASSERT_NE(item, nullptr);
  const Ref<ParticipantPanel> card = screen.participantPanels.at(0);
  // Bought while a panel is open, as in the shop.
  ASSERT_TRUE(screen.ShowPanel(Kind::Auction));
  StepUntilFrameOpens(*screen.Panel(Kind::Auction));
  bool done = false;
  screen.PurchaseRequested.Raise({[&done](bool d) { done = d; }, item});
  ASSERT_TRUE(done);
  EXPECT_EQ(player.Money(), 50000 - item->Price);
  StepSeconds(2.0);
  EXPECT_FLOAT_EQ(card->displayedMoney, 50000.0f) << "shown before the panel closes";
  EXPECT_FALSE(card->SlideRunning());

  ASSERT_TRUE(screen.ShowPanel(Kind::None));
  StepUntil([&] { return card->SlideRunning(); });
  StepUntil([&] { return !card->SlideRunning() && screen.revealQueue.Empty(); });
  StepSeconds(2.0);
  const ItemRow* row = nullptr;
  for (const auto& r : card->rows) {
    if (r && r->itemId == item->Id) row = r.get();
  }
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->image->enabled());
  EXPECT_FLOAT_EQ(card->displayedMoney, static_cast<float>(player.Money()));
}

// On its way out and back a card's items show only beside its header, never partly under it:
// the part left over was read on the participant's light colour (the white "0% done" at about
// 1.5:1), in any frame the slide was caught in.
TEST_F(ParticipantCardRevealTest, TheItemsTextsShowOnlyBesideTheHeaderAllTheWayOutAndBack) {
  CampaignUI& screen = Bought();
  const Ref<ParticipantPanel> card = screen.participantPanels.at(0);
  platform::engine::ScreenProbe& probe = platform::engine::ScreenProbe::Get();
  probe.StartRecording();
  int32_t framesPartlyOut = 0;
  for (const char* way : {"out", "back"}) {
    SCOPED_TRACE(way);
    card->OnClicked();
    ASSERT_TRUE(card->SlideRunning());
    while (card->SlideRunning()) {
      StepFrames(1);
      const base::ScreenRecord& record = probe.last();
      std::vector<base::ScreenRect> headers;
      for (const base::ScreenElement& e : record.elements) {
        if (e.path.ends_with("ParticipantCard(Clone)/Header") && !e.visible.Empty()) {
          headers.push_back(e.visible);
        }
      }
      ASSERT_FALSE(headers.empty());
      for (const base::ScreenElement& e : record.elements) {
        if (!e.text || e.visible.Empty() || e.path.find("/Slide/Items/") == std::string::npos) {
          continue;
        }
        if (e.path.ends_with("/Percent") && e.visible.width + 1.0f < e.rect.width) {
          ++framesPartlyOut;
        }
        for (const base::ScreenRect& header : headers) {
          const base::ScreenRect common = header.Intersection(e.visible);
          EXPECT_TRUE(common.Empty() || common.width <= 0.5f)
              << e.path << " \"" << e.text->value << "\" shows " << common.width
              << " px under a header";
        }
      }
    }
  }
  probe.StopRecording();
  EXPECT_GT(framesPartlyOut, 0) << "no frame caught the items on their way";
  EXPECT_FALSE(card->stateFlag);
}

TEST_F(ParticipantCardRevealTest, AClickSkipsARevealThatHasItsTurn) {
  CampaignUI& screen = Bought();
  const Ref<ParticipantPanel> card = screen.participantPanels.at(0);
  screen.revealQueue.Enqueue(Campaign().Player().Name);
  card->StartCoroutine(card->PlayPurchaseReveal(GameSession::Campaign(), item_.Id));
  // While it opens a click does nothing; once open, the reveal is waiting on its items.
  StepFrames(3);
  ASSERT_TRUE(card->SlideRunning());
  card->OnClicked();
  EXPECT_TRUE(card->RevealPending());
  StepUntil([&] { return !card->SlideRunning(); });
  ASSERT_TRUE(card->RevealPending());
  card->OnClicked();
  EXPECT_FALSE(card->RevealPending());
  EXPECT_TRUE(screen.revealQueue.Empty());
  EXPECT_TRUE(card->SlideRunning());  // closing
  StepFrames(1);
  EXPECT_TRUE(card->rows.at(0)->image->enabled());
}

}  // namespace
}  // namespace frontend
