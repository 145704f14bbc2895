#include "frontend/level/level_end_scene.h"

#include <array>
#include <string>

#include "frontend/app/busy_indicator.h"
#include "frontend/core/localization.h"
#include "frontend/level/level_results_panel.h"
#include "frontend/level/statistics_chart_panel.h"
#include "frontend/ui/popups/popup_parts.h"
#include "frontend/ui/widgets/prefab_parts.h"
#include "frontend/ui/widgets/spending_chart.h"
#include "frontend/ui/widgets/widget_prefabs.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/scriptable_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/layout_group.h"
#include "platform/engine/ui/text.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Image;
using platform::engine::Prefab;
using platform::engine::PrefabRegistry;
using platform::engine::Ref;
using platform::engine::Resources;
using platform::engine::Text;
using platform::engine::Vector2;

namespace {

constexpr int32_t kSortingOrder = 100;
constexpr int32_t kRowFontSize = 30;
// Wide enough for the longest label (a bonus's name in Spanish) on one line.
constexpr Vector2 kRowCell = {600.0f, 44.0f};

Ref<GameObject> RowText(const char* name, int32_t fontSize, platform::engine::TextAnchor anchor) {
  const Ref<GameObject> go = prefab_parts::UiObject(name);
  const Ref<Text> text = go->AddComponent<Text>();
  text->SetFontSize(fontSize);
  text->SetAlignment(anchor);
  text->raycastTarget = false;
  return go;
}

std::string LabelText(const char* key) {
  return Localization::IsLoaded() ? Localization::Get(key) : std::string();
}

template <class T>
platform::engine::PrefabRef<T> LoadPrefab(const char* path) {
  const Ref<Prefab> prefab = Resources::Load<Prefab>(path);
  return prefab ? prefab->As<T>() : platform::engine::PrefabRef<T>();
}

}  // namespace

void RegisterLevelEndPrefabs() {
  using platform::engine::TextAnchor;
  namespace names = level_end_scene;
  PrefabRegistry::Register(names::kRowLabelPrefab, [] {
    return RowText("RowLabel", kRowFontSize, TextAnchor::MiddleLeft);
  });
  PrefabRegistry::Register(names::kRowValuePrefab, [] {
    return RowText("RowValue", kRowFontSize, TextAnchor::MiddleRight);
  });
  PrefabRegistry::Register(names::kSpacerPrefab, [] { return prefab_parts::UiObject("Spacer"); });
  PrefabRegistry::Register(names::kResultLabelPrefab, [] {
    return RowText("ResultLabel", kRowFontSize + 6, TextAnchor::MiddleLeft);
  });
  PrefabRegistry::Register(names::kResultValuePrefab, [] {
    return RowText("ResultValue", kRowFontSize + 6, TextAnchor::MiddleRight);
  });
  PrefabRegistry::Register(names::kResultsPrefab, BuildLevelResults);
}

void BuildLevelEndScene(platform::engine::Scene&) {
  BuildLevelResults();
  BuildBusyIndicator();
}

Ref<GameObject> BuildLevelResults() {
  namespace names = level_end_scene;
  if (!PrefabRegistry::Contains(names::kRowLabelPrefab)) RegisterLevelEndPrefabs();
  // The whole reference fits in every window shape, so the window needs no shrinking for 4:3.
  const Ref<GameObject> root = popup_parts::OverlayCanvas(names::kRootName, kSortingOrder,
                                                          popup_parts::CanvasFit::WholeReference);
  root->AddComponent<platform::engine::AudioSource>();
  // Wired while inactive: the panel starts with every reference set.
  root->SetActive(false);
  const Ref<LevelResultsPanel> panel = root->AddComponent<LevelResultsPanel>();
  const Ref<GameObject> window = popup_parts::Child(root, "Window");
  popup_parts::PlaceCentred(window, {0.0f, 0.0f}, {1800.0f, 1000.0f});
  // Dark under the white texts.
  window->AddComponent<Image>()->SetColor(popup_parts::kPanelColour);

  panel->titleText =
      popup_parts::CentredText(window, "Title", {0.0f, 440.0f}, {1200.0f, 80.0f}, 56);

  const Ref<GameObject> tabs = popup_parts::Child(window, "Tabs");
  popup_parts::PlaceCentred(tabs, {0.0f, 360.0f}, {1700.0f, 70.0f});
  for (std::size_t i = 0; i < panel->tabLabels.size(); ++i) {
    const popup_parts::LabelledButton tab =
        popup_parts::MakeButton(tabs, "Tab" + std::to_string(i + 1),
                                {-680.0f + 340.0f * static_cast<float>(i), 0.0f}, {320.0f, 64.0f});
    panel->tabLabels[i] = tab.label;
    tab.button->onClick.AddListener([panel, label = tab.label] {
      if (!panel) return;
      panel->HighlightTab(label);
      panel->SelectTab(label);
    });
  }

  // One page per tab, each in the area under the tabs: a tab shows its page and hides the others
  // (summary, sales, spending, chart, statistics, in the tabs' order).
  std::array<Ref<GameObject>, 5> pages;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    pages[i] = popup_parts::Child(window, names::kPageNames[i]);
    popup_parts::PlaceCentred(pages[i], names::kPageCentre, names::kPageSize);
    pages[i]->SetActive(i == 0);
  }
  const Ref<GameObject>& summaryPage = pages[0];
  const Ref<GameObject>& salesPage = pages[1];
  const Ref<GameObject>& spendingPage = pages[2];
  const Ref<GameObject>& chartPage = pages[3];
  const Ref<GameObject>& statisticsPage = pages[4];

  // The chart, built when its tab is first chosen.
  const Ref<StatisticsChartPanel> chart = BuildStatisticsChart(
      chartPage, {0.0f, 0.0f}, {names::kPageSize.x - 20.0f, names::kPageSize.y - 20.0f});
  // The spending ring, a square inside its page, filled when its tab is first chosen.
  const Ref<SpendingChart> spending = platform::engine::Object::Instantiate(
      platform::engine::Resources::Load<platform::engine::Prefab>(widget_prefabs::kSpendingChart)
          ->As<SpendingChart>(),
      spendingPage->transform());
  popup_parts::PlaceCentred(spending->gameObject(), {0.0f, 0.0f},
                            {names::kSpendingRingSize, names::kSpendingRingSize});
  for (std::size_t i = 0; i < panel->tabLabels.size(); ++i) {
    const Ref<platform::engine::Button> tab =
        panel->tabLabels[i]->transform()->parent()->GetComponent<platform::engine::Button>();
    tab->onClick.AddListener([pages, i] {
      for (std::size_t j = 0; j < pages.size(); ++j) {
        if (pages[j]) pages[j]->SetActive(j == i);
      }
    });
    if (i == 3) {
      tab->onClick.AddListener([panel, chart, built = false]() mutable {
        if (!built && chart && panel && panel->Statistics()) {
          chart->Show(*panel->Statistics());
          built = true;
        }
      });
    }
    if (i == 2) {
      tab->onClick.AddListener([panel, spending, filled = false]() mutable {
        if (!filled && spending && panel) {
          spending->Show(panel->Statistics().get(), panel->TotalSpending());
          filled = true;
        }
      });
    }
  }

  // The summary: its rows in two columns, label and amount.
  const Ref<GameObject> rows = popup_parts::Child(summaryPage, "Rows");
  popup_parts::PlaceCentred(rows, {0.0f, 0.0f}, {2.0f * kRowCell.x, names::kPageSize.y - 40.0f});
  const auto grid = rows->AddComponent<platform::engine::GridLayoutGroup>();
  grid->cellSize = kRowCell;
  grid->constraint = platform::engine::GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 2;
  panel->rowsParent = rows->transform();
  panel->rowLabelPrefab = LoadPrefab<Text>(names::kRowLabelPrefab);
  panel->rowValuePrefab = LoadPrefab<Text>(names::kRowValuePrefab);
  panel->spacerPrefab = LoadPrefab<GameObject>(names::kSpacerPrefab);
  panel->resultLabelPrefab = LoadPrefab<Text>(names::kResultLabelPrefab);
  panel->resultValuePrefab = LoadPrefab<Text>(names::kResultValuePrefab);

  // The sales: a row per market and one for both, each named in its market's colour.
  const Ref<GameObject> markets = popup_parts::Child(salesPage, "Markets");
  popup_parts::PlaceCentred(markets, {0.0f, 0.0f}, {1400.0f, 360.0f});
  const char* const columns[3] = {"Quantity", "Revenue", "Price"};
  const auto marketRow = [&](std::array<Ref<Text>, 3>& texts, const char* name, const char* key,
                             float y) {
    const Ref<Text> label = popup_parts::CentredText(markets, std::string(name) + "Name",
                                                     {-520.0f, y}, {340.0f, 60.0f}, kRowFontSize);
    label->SetText(LabelText(key));
    label->SetAlignment(platform::engine::TextAnchor::MiddleLeft);
    for (std::size_t j = 0; j < 3; ++j) {
      texts[j] = popup_parts::CentredText(markets, std::string(name) + columns[j],
                                          {-150.0f + 300.0f * static_cast<float>(j), y},
                                          {290.0f, 60.0f}, kRowFontSize);
    }
    return label;
  };
  panel->marketNameTexts = {
      marketRow(panel->firstMarketTexts, "FirstMarket", names::kFirstMarketKey, 100.0f),
      marketRow(panel->secondMarketTexts, "SecondMarket", names::kSecondMarketKey, 0.0f),
      marketRow(panel->totalsTexts, "Totals", names::kTotalsKey, -100.0f)};
  panel->noSalesText =
      popup_parts::CentredText(salesPage, "NoSales", {0.0f, 0.0f}, {1200.0f, 80.0f}, 40);

  // The statistics: the level's picture and the spending line under it.
  const Ref<GameObject> shot = popup_parts::Child(statisticsPage, "Screenshot");
  popup_parts::PlaceCentred(shot, {0.0f, 40.0f}, {880.0f, 495.0f});
  panel->screenshotImage = shot->AddComponent<Image>();
  panel->noScreenshotText =
      popup_parts::CentredText(statisticsPage, "NoScreenshot", {0.0f, 40.0f}, {880.0f, 80.0f}, 32);
  panel->statisticsLineText = popup_parts::CentredText(statisticsPage, "StatisticsLine",
                                                       {0.0f, -270.0f}, {1200.0f, 60.0f}, 32);
  panel->colours = LevelColours::Load();

  const Ref<Text> replayNote =
      popup_parts::CentredText(window, "ReplayNote", {0.0f, -375.0f}, {1200.0f, 50.0f}, 28);
  panel->argumentOnlyObjects.push_back(replayNote->gameObject());

  const popup_parts::LabelledButton goOn =
      popup_parts::MakeButton(window, "Continue", {300.0f, -440.0f}, {420.0f, 90.0f});
  goOn.label->SetText(LabelText(names::kContinueKey));
  goOn.button->onClick.AddListener(Ref<LevelResultsPanel>(panel), &LevelResultsPanel::Continue);
  const popup_parts::LabelledButton again =
      popup_parts::MakeButton(window, "PlayAgain", {-300.0f, -440.0f}, {420.0f, 90.0f});
  again.label->SetText(LabelText(names::kPlayAgainKey));
  again.button->onClick.AddListener([] { LevelResultsPanel::PlayAgain(); });
  panel->argumentHiddenObjects.push_back(again.button->gameObject());
  panel->overlayHiddenObjects.push_back(again.button->gameObject());
  root->SetActive(true);
  return root;
}

}  // namespace frontend
