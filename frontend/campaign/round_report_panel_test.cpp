/*
 * Checks the report on instantiated prefabs: a panel is created, filled and stepped through
 * frames, then read back as texts, child counts, sorting orders and world corners. Some tests take
 * a bare panel from the fixture's Report() and feed it by hand, while others build the drivers'
 * scene and look the panel up in it. Frames are stepped before canvases or positions are read,
 * because a component's Start runs in a frame and not in the call that creates it. The geometry
 * tests reduce each rectangle to world-space edges and compare those.
 */
#include "frontend/campaign/round_report_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "frontend/campaign/campaign_scene.h"
#include "frontend/campaign/participant_row.h"
#include "frontend/campaign/round_report_drivers.h"
#include "frontend/core/localization.h"
#include "frontend/core/localization_language.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/rect.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/scene.h"
#include "platform/engine/core/scriptable_object.h"
#include "platform/engine/ui/text.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/engine_fixture/log_capture.h"

namespace frontend {
namespace {

using platform::engine::Ref;

class RoundReportPanelTest : public platform::engine::EngineFixture {
 protected:
  // Has to run before Report(), which loads the panel by its resource path and dereferences the
  // result at once.
  void SetUp() override { RegisterCampaignPrefabs(); }
  Ref<RoundReportPanel> Report() {
    // Instantiating the prefab's component, not its game object, hands back the clone's own
    // RoundReportPanel, so no lookup is needed.
    const Ref<RoundReportPanel> report = platform::engine::Object::Instantiate(
        platform::engine::Resources::Load<platform::engine::Prefab>(kRoundReportPrefab)
            ->As<RoundReportPanel>());
    report->gameObject()->SetActive(true);
    // Set before the caller can fill anything, since the participants' names and colours are
    // looked up in this mapping.
    report->guyMapping = TestLooks();
    return report;
  }
};

TEST_F(RoundReportPanelTest, RowsBeyondTheParticipantsAreHiddenAndTabsSortTheirCanvases) {
  const Ref<RoundReportPanel> report = Report();
  report::ReportSource source;
  // Listed out of order on purpose: the second number is 1 for Ada and 0 for the player. The rows
  // below must follow that number, so "Me" comes first although it was added last.
  source.Participants = {{-1, 1, true, "Ada", "Ada"}, {-1, 0, false, "Player", "Me"}};
  report->Fill(source);
  StepFrames(1);  // the panel's start puts every tab canvas on its own sorting
  EXPECT_EQ(report->participantRows[0]->nameText->text(), "Me");
  EXPECT_EQ(report->participantRows[1]->nameText->text(), "Ada");
  // Two participants use rows 0 and 1, so row 2 is the first one left over and must be switched
  // off, not merely emptied.
  EXPECT_FALSE(report->participantRows[2]->gameObject()->activeSelf());
  report->SelectTab(RoundReportPanel::kMoneyTab);
  // The chosen tab's canvas sorts at 50 and the others at 25. Renderer A belongs to the money tab
  // and goes one higher, to 51, so that its lines are drawn over their own canvas; renderer B
  // belongs to the share tab and stays at 25 with it.
  EXPECT_EQ(report->tabCanvases[1]->sortingOrder(), 50);
  EXPECT_EQ(report->tabCanvases[0]->sortingOrder(), 25);
  EXPECT_EQ(report->tabRendererA->sortingOrder(), 51);
  EXPECT_EQ(report->tabRendererB->sortingOrder(), 25);
  EXPECT_TRUE(report->moneyGraph->lines->gameObject()->activeSelf());
  EXPECT_FALSE(report->shareChart->lines->gameObject()->activeSelf());
  platform::engine::LogCapture logs;
  // The tabs run from 0 to 3, so 4 is the first index past the end. It must be refused with a
  // warning and leave the money tab selected.
  report->SelectTab(4);
  EXPECT_TRUE(logs.Contains(platform::engine::LogType::Warning, "no such tab"));
  EXPECT_EQ(report->selectedTab, RoundReportPanel::kMoneyTab);
}

TEST_F(RoundReportPanelTest, TheItemTooltipShowsOnlyItsOwnEntries) {
  const Ref<RoundReportPanel> report = Report();
  PurchaseHistoryView& view = *report->purchaseHistory;
  const auto anchor = report->transform();
  // Three sprites but two texts: the surplus sprite gets no entry, so the container holds two.
  view.ShowItemsTooltip(anchor, {nullptr, nullptr, nullptr}, {"a", "b"}, 0.0f, -34.0f);
  EXPECT_EQ(view.itemsContainer->childCount(), 2);
  // A negative vertical offset puts the tooltip below its anchor. With the pivot at the top edge,
  // more entries lengthen it downwards, away from the anchor.
  EXPECT_FLOAT_EQ(view.itemsTooltip->EnsureRectTransform()->pivot().y, 1.0f);  // opens downward
  StepFrames(1);
  view.ShowItemsTooltip(anchor, {nullptr}, {"c"}, 0.0f, 34.0f);
  // Counted in the same frame as the second call, so the two earlier entries must already have
  // left the container by the time that call returns.
  ASSERT_EQ(view.itemsContainer->childCount(), 1);
  EXPECT_EQ(view.itemsContainer->GetChild(0)->GetComponent<ItemTooltipEntry>()->label->text(), "c");
}

TEST_F(RoundReportPanelTest, TheTestDriversFillEveryTab) {
  platform::engine::Scene scene;
  BuildRoundReportTestScene(scene);
  StepFrames(2);
  const auto report = platform::engine::Object::FindObjectOfType<RoundReportPanel>();
  ASSERT_TRUE(report);
  EXPECT_EQ(report->roundHistory->content->childCount(), 12);
  // Six is the view's default yLabelCount; the twelves are the rounds of the drivers' campaign and
  // the fours its participants.
  EXPECT_EQ(report->moneyGraph->valueLabelContainer->childCount(), 6);
  EXPECT_EQ(report->moneyGraph->lines->series.size(), 4u);
  EXPECT_EQ(report->shareChart->lines->series.size(), 4u);
  EXPECT_EQ(report->shareChart->columnContainer->childCount(), 12);
}

// On the History page of a long campaign (twelve rounds), every tilted card lies on the page and
// within its round's column.
TEST_F(RoundReportPanelTest, TheHistoryCardsLieWithinTheirColumnsOnThePage) {
  platform::engine::Scene scene;
  BuildRoundReportTestScene(scene);
  StepFrames(2);
  const auto report = platform::engine::Object::FindObjectOfType<RoundReportPanel>();
  ASSERT_TRUE(report);
  StepFrames(1);
  // The box around a transform's four (turned) corners.
  const auto bounds = [](const Ref<platform::engine::Transform>& t) {
    // A tilted card's first corner need not be its leftmost or lowest, so all four are scanned. A
    // square of side 2 around the origin, turned 45 degrees anticlockwise, has its bottom-left
    // corner at (0, -1.41), while its left edge is at x = -1.41.
    std::array<platform::engine::Vector3, 4> corners;
    t.As<platform::engine::RectTransform>()->GetWorldCorners(corners);
    platform::engine::Rect box(corners[0].x, corners[0].y, 0.0f, 0.0f);
    float xMax = corners[0].x;
    float yMax = corners[0].y;
    for (const auto& c : corners) {
      box.x = std::min(box.x, c.x);
      box.y = std::min(box.y, c.y);
      xMax = std::max(xMax, c.x);
      yMax = std::max(yMax, c.y);
    }
    // Computed only after the loop, because box.x and box.y keep moving while the corners are
    // scanned.
    box.width = xMax - box.x;
    box.height = yMax - box.y;
    return box;
  };
  const Ref<platform::engine::Transform> columns = report->roundHistory->content;
  const platform::engine::Rect page = bounds(report->roundHistory->transform());
  ASSERT_EQ(columns->childCount(), 12);
  int32_t cards = 0;
  for (int32_t i = 0; i < columns->childCount(); ++i) {
    const Ref<platform::engine::Transform> column = columns->GetChild(i);
    const platform::engine::Rect lane = bounds(column);
    for (int32_t j = 0; j < column->childCount(); ++j) {
      const Ref<platform::engine::Transform> child = column->GetChild(j);
      // A column's other children, those without a HistoryItemView, are not cards and are not
      // measured.
      if (!child->GetComponent<HistoryItemView>()) continue;
      SCOPED_TRACE(testing::Message() << "round " << i << " card " << j);
      const platform::engine::Rect card = bounds(child);
      EXPECT_GE(card.xMin(), page.xMin());
      EXPECT_LE(card.xMax(), page.xMax());
      EXPECT_GE(card.xMin(), lane.xMin());
      EXPECT_LE(card.xMax(), lane.xMax());
      ++cards;
    }
  }
  // Keeps the loop from passing with nothing measured. More than 12 cards in 12 columns also means
  // that at least one round has several cards side by side or stacked.
  EXPECT_GT(cards, 12);
}

// On the Purchases page each year stands over its column of cards: as wide, at the same place.
TEST_F(RoundReportPanelTest, ThePurchasesYearsStandOverTheirCards) {
  const Ref<RoundReportPanel> report = Report();
  simulation::CampaignDefinition definition;
  simulation::ShopItem drill;
  // The same id links the shop item, the round's purchase and the catalogue entry added below,
  // whose icon is null.
  drill.Id = "drill";
  definition.ShopItems.push_back(drill);
  // The first participant buys in each of four rounds.
  std::vector<report::RoundEntry> rounds;
  for (int32_t round = 1; round <= 4; ++round) {
    report::RoundEntry entry;
    entry.Round = round;
    report::RoundItem item;
    item.Slot = 0;
    item.BoughtIds = {"drill"};
    entry.Items.push_back(item);
    rounds.push_back(entry);
  }
  report->purchaseHistory->itemCatalogue.push_back({"drill", nullptr});
  report->purchaseHistory->Build({"Player"}, definition, rounds, 4);
  report->SelectTab(RoundReportPanel::kPurchaseTab);
  StepFrames(2);
  const auto xSpan = [](const Ref<platform::engine::Transform>& t) {
    std::array<platform::engine::Vector3, 4> corners;
    t.As<platform::engine::RectTransform>()->GetWorldCorners(corners);
    return std::pair{corners[0].x, corners[2].x};
  };
  const PurchaseHistoryView& view = *report->purchaseHistory;
  const Ref<platform::engine::Transform> years = view.yearHeaderContainer;
  const Ref<platform::engine::Transform> cards = view.participantRows.at(0);
  // At least two columns are needed for the spacing to be tested as well as the first position.
  // The equal counts then let one index address both containers.
  ASSERT_GT(years->childCount(), 1);
  ASSERT_EQ(years->childCount(), cards->childCount());
  for (int32_t i = 0; i < years->childCount(); ++i) {
    SCOPED_TRACE(i);
    const auto [yearLeft, yearRight] = xSpan(years->GetChild(i));
    const auto [cardLeft, cardRight] = xSpan(cards->GetChild(i));
    // Comparing both edges covers place and width together: with each within 0.5, the widths
    // differ by at most 1.
    EXPECT_NEAR(yearLeft, cardLeft, 0.5f);
    EXPECT_NEAR(yearRight, cardRight, 0.5f);
  }
}

// The frame's parts, each inside the frame and apart from the others, with room for its text.
// A longer title, Close or tab label moves its neighbours instead of running over them.
TEST_F(RoundReportPanelTest, TheFramesPartsLieApartWithShortAndLongTexts) {
  using platform::engine::Rect;
  // The title stays first in each set, because the overlap message below names the set by its
  // first text.
  const std::vector<std::vector<std::pair<std::string, std::string>>> languages = {
      {{report_text::kTitleKey, "Round report"},
       {report_text::kCloseKey, "Close"},
       {report_text::kHistoryTabKey, "History"},
       {report_text::kMoneyTabKey, "Money"},
       {report_text::kShareTabKey, "Shares"},
       {report_text::kPurchaseTabKey, "Purchases"}},
      {{report_text::kTitleKey, "Bericht über die abgelaufene Runde"},
       {report_text::kCloseKey, "Schließen und weiter"},
       {report_text::kHistoryTabKey, "Verlauf aller Runden"},
       {report_text::kMoneyTabKey, "Geld der Teilnehmer"},
       {report_text::kShareTabKey, "Anteile am Markt"},
       {report_text::kPurchaseTabKey, "Käufe und Verkäufe"}},
  };
  // No part is an ancestor of another; a parent would overlap its child and fail the pairwise
  // check.
  const std::vector<std::string> parts = {"Frame/Header/Title",      "Frame/Header/Close",
                                          "Frame/TabLine/Tabs/Tab0", "Frame/TabLine/Tabs/Tab1",
                                          "Frame/TabLine/Tabs/Tab2", "Frame/TabLine/Tabs/Tab3",
                                          "Frame/Body/Rows",         "Frame/Body/Pages"};
  const auto bounds = [](const platform::engine::Transform& t) {
    std::array<platform::engine::Vector3, 4> c;
    t.gameObject()->GetComponent<platform::engine::RectTransform>()->GetWorldCorners(c);
    return Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
  };
  for (const auto& texts : languages) {
    const Ref<LocalizationLanguage> language =
        platform::engine::ScriptableObject::CreateInstance<LocalizationLanguage>();
    language->LanguageCode = "de";
    for (const auto& [key, text] : texts) language->Texts.Set(key, text);
    // The language is in force before the panel is created, so each panel starts with the texts of
    // its own pass.
    Localization::SetLanguage(language);
    const Ref<RoundReportPanel> report = Report();
    StepFrames(2);
    const Ref<platform::engine::Transform> root = report->transform();
    // World corners include the canvas scale, so half a unit is scaled to match: at a scale of
    // 0.01 it is 0.005. The text check below compares local widths and uses a plain 0.5.
    const float tolerance = 0.5f * root->lossyScale().x;
    const Rect frame = bounds(*root->Find("Frame"));
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const Ref<platform::engine::Transform> a = root->Find(parts[i]);
      ASSERT_TRUE(a) << parts[i];
      const Rect ra = bounds(*a);
      EXPECT_TRUE(ra.xMin() >= frame.xMin() - tolerance && ra.xMax() <= frame.xMax() + tolerance &&
                  ra.yMin() >= frame.yMin() - tolerance && ra.yMax() <= frame.yMax() + tolerance)
          << parts[i] << " leaves the frame";
      for (const Ref<platform::engine::Text>& text :
           a->gameObject()->GetComponentsInChildren<platform::engine::Text>()) {
        EXPECT_LE(text->preferredWidth(), text->rectTransform()->rect().width + 0.5f)
            << "\"" << text->text() << "\" is cut";
      }
      // Starting at i + 1 takes each pair once, 28 pairs for the eight parts.
      for (std::size_t j = i + 1; j < parts.size(); ++j) {
        const Rect rb = bounds(*root->Find(parts[j]));
        // Two boxes are apart if one ends before the other begins on either axis. At scale 1, a
        // title ending at 300 and a button starting at 299.6 still pass, as 300 is below 300.1.
        const bool apart = ra.xMax() <= rb.xMin() + tolerance ||
                           rb.xMax() <= ra.xMin() + tolerance ||
                           ra.yMax() <= rb.yMin() + tolerance || rb.yMax() <= ra.yMin() + tolerance;
        EXPECT_TRUE(apart) << parts[i] << " overlaps " << parts[j] << " with " << texts[0].second;
      }
    }
    platform::engine::Object::Destroy(report->gameObject());
  }
}

}  // namespace
}  // namespace frontend
