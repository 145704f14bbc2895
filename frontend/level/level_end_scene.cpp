#include "frontend/level/level_end_scene.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frontend/app/busy_indicator.h"
#include "frontend/core/localization.h"
#include "frontend/level/level_results_panel.h"
#include "frontend/level/statistics_chart_panel.h"
#include "frontend/ui/popups/popup_parts.h"
#include "frontend/ui/widgets/declared_layout.h"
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

// The window's column, in reference pixels: its lines from the top, the pages' room
// (level_end_scene::kPageSize) between the tabs and the replay note.
constexpr Vector2 kWindowSize{1800.0f, 1000.0f};
constexpr platform::engine::RectOffset kWindowPadding{50, 50, 20, 12};
constexpr float kLineSpacing = 6.0f;
constexpr int32_t kTitleFontSize = 56;
constexpr float kTitleHeight = 80.0f;
constexpr int32_t kButtonFontSize = 36;
constexpr Vector2 kTabMinSize{320.0f, 64.0f};
constexpr platform::engine::RectOffset kTabPadding{16, 16, 0, 0};
constexpr float kTabSpacing = 20.0f;
constexpr Vector2 kNoteLineSize{1200.0f, 50.0f};
constexpr int32_t kNoteFontSize = 28;
constexpr Vector2 kActionMinSize{420.0f, 90.0f};
constexpr float kActionSpacing = 180.0f;
// The pages' parts.
constexpr platform::engine::RectOffset kPagePadding{0, 0, 20, 20};
constexpr Vector2 kMarketNameCell{340.0f, 60.0f};
constexpr Vector2 kMarketCell{290.0f, 60.0f};
constexpr float kMarketCellSpacing = 10.0f;
constexpr float kMarketRowSpacing = 40.0f;
constexpr int32_t kNoSalesFontSize = 40;
constexpr Vector2 kPictureSize{880.0f, 495.0f};
constexpr int32_t kStatisticsFontSize = 32;
constexpr Vector2 kStatisticsLineSize{1200.0f, 60.0f};
constexpr float kPictureToLine = 32.0f;

Ref<GameObject> RowText(const char* name, int32_t fontSize, platform::engine::TextAnchor anchor) {
  const Ref<GameObject> go = prefab_parts::UiObject(name);
  const Ref<Text> text = go->AddComponent<Text>();
  text->SetFontSize(fontSize);
  text->SetAlignment(anchor);
  text->raycastTarget = false;
  return go;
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
  using platform::engine::TextAnchor;
  namespace names = level_end_scene;
  if (!PrefabRegistry::Contains(names::kRowLabelPrefab)) RegisterLevelEndPrefabs();
  // The whole reference fits in every window shape, so the window needs no shrinking for 4:3.
  const Ref<GameObject> root = popup_parts::OverlayCanvas(names::kRootName, kSortingOrder,
                                                          popup_parts::CanvasFit::WholeReference);
  root->AddComponent<platform::engine::AudioSource>();
  // Wired while inactive: the panel starts with every reference set.
  root->SetActive(false);
  const Ref<LevelResultsPanel> panel = root->AddComponent<LevelResultsPanel>();

  // The window is one column: the title, the tab buttons, the pages' room, the replay note's
  // line and the buttons' row. A longer tab label or button text widens its button and moves
  // its neighbours instead of running over them. The tabs' and the title's texts are set by the
  // panel when it starts (they take no key here).
  std::vector<DeclaredLayout> tabs;
  for (std::size_t i = 0; i < panel->tabLabels.size(); ++i) {
    tabs.push_back(DeclaredLayout::Button("Tab" + std::to_string(i + 1), "", kButtonFontSize)
                       .MinSize(kTabMinSize)
                       .Padding(kTabPadding));
  }
  const Ref<GameObject> window =
      DeclaredLayout::Column(
          "Window", {DeclaredLayout::Text("Title", "", kTitleFontSize)
                         .MinSize({-1.0f, kTitleHeight})
                         .PreferredSize({names::kPageSize.x, -1.0f}),
                     DeclaredLayout::Row("Tabs", std::move(tabs)).Spacing(kTabSpacing),
                     DeclaredLayout::Custom("Pages", {}).PreferredSize(names::kPageSize),
                     // The note's line keeps its room when the note is hidden, so that the buttons
                     // stand in one place whether or not a recording replayed.
                     DeclaredLayout::Custom("NoteLine", {}).PreferredSize(kNoteLineSize),
                     DeclaredLayout::Row(
                         "Buttons",
                         {DeclaredLayout::Button("PlayAgain", names::kPlayAgainKey, kButtonFontSize,
                                                 [] { LevelResultsPanel::PlayAgain(); })
                              .MinSize(kActionMinSize),
                          DeclaredLayout::Button("Continue", names::kContinueKey, kButtonFontSize)
                              .MinSize(kActionMinSize)})
                         .Spacing(kActionSpacing)})
          .Padding(kWindowPadding)
          .Spacing(kLineSpacing)
          // Dark under the white texts.
          .Background(popup_parts::kPanelColour)
          .Placed({0.0f, 0.0f}, kWindowSize)
          .Build(root);
  const auto part = [&window](std::string_view path) {
    const Ref<platform::engine::Transform> found = window->transform()->Find(path);
    return found ? found->gameObject() : Ref<GameObject>();
  };

  panel->titleText = part("Title")->GetComponent<Text>();
  for (std::size_t i = 0; i < panel->tabLabels.size(); ++i) {
    const Ref<GameObject> tab = part("Tabs/Tab" + std::to_string(i + 1));
    panel->tabLabels[i] = tab->transform()->Find("Label")->GetComponent<Text>();
    tab->GetComponent<platform::engine::Button>()->onClick.AddListener(
        [panel, label = panel->tabLabels[i]] {
          if (!panel) return;
          panel->HighlightTab(label);
          panel->SelectTab(label);
        });
  }

  // One page per tab, each over the pages' room: a tab shows its page and hides the others
  // (summary, sales, spending, chart, statistics, in the tabs' order).
  const Ref<GameObject> pagesRoom = part("Pages");
  std::array<Ref<GameObject>, 5> pages;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    pages[i] = popup_parts::Child(pagesRoom, names::kPageNames[i]);
    popup_parts::StretchOver(pages[i]);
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

  // The summary: its rows in two columns, label and amount, from the page's top.
  const Ref<GameObject> summary =
      DeclaredLayout::Column(
          "Content",
          {DeclaredLayout::Custom(
               "Rows",
               [](const Ref<GameObject>& rows) {
                 const auto grid = rows->AddComponent<platform::engine::GridLayoutGroup>();
                 grid->cellSize = kRowCell;
                 grid->constraint = platform::engine::GridLayoutGroup::Constraint::FixedColumnCount;
                 grid->constraintCount = 2;
               })
               .PreferredSize({2.0f * kRowCell.x, -1.0f})
               .Flexible({0.0f, 1.0f})})
          .Padding(kPagePadding)
          .Stretched()
          .Build(summaryPage);
  panel->rowsParent = summary->transform()->Find("Rows");
  panel->rowLabelPrefab = LoadPrefab<Text>(names::kRowLabelPrefab);
  panel->rowValuePrefab = LoadPrefab<Text>(names::kRowValuePrefab);
  panel->spacerPrefab = LoadPrefab<GameObject>(names::kSpacerPrefab);
  panel->resultLabelPrefab = LoadPrefab<Text>(names::kResultLabelPrefab);
  panel->resultValuePrefab = LoadPrefab<Text>(names::kResultValuePrefab);

  // The sales: a row per market and one for both, each named in its market's colour, then its
  // quantity, revenue and price.
  const char* const columns[3] = {"Quantity", "Revenue", "Price"};
  const auto marketRow = [&columns](const char* name, const char* key) {
    std::vector<DeclaredLayout> cells;
    cells.push_back(DeclaredLayout::Text(std::string(name) + "Name", key, kRowFontSize)
                        .Align(TextAnchor::MiddleLeft)
                        .MinSize(kMarketNameCell));
    for (const char* column : columns) {
      cells.push_back(
          DeclaredLayout::Text(std::string(name) + column, "", kRowFontSize).MinSize(kMarketCell));
    }
    return DeclaredLayout::Row(name, std::move(cells)).Spacing(kMarketCellSpacing);
  };
  const Ref<GameObject> markets =
      DeclaredLayout::Column("Markets", {marketRow("FirstMarket", names::kFirstMarketKey),
                                         marketRow("SecondMarket", names::kSecondMarketKey),
                                         marketRow("Totals", names::kTotalsKey)})
          .Spacing(kMarketRowSpacing)
          .Build(salesPage);
  const auto marketTexts = [&markets, &columns](const char* name, std::array<Ref<Text>, 3>& texts) {
    const Ref<platform::engine::Transform> row = markets->transform()->Find(name);
    for (std::size_t j = 0; j < texts.size(); ++j) {
      texts[j] = row->Find(std::string(name) + columns[j])->GetComponent<Text>();
    }
    return row->Find(std::string(name) + "Name")->GetComponent<Text>();
  };
  panel->marketNameTexts = {marketTexts("FirstMarket", panel->firstMarketTexts),
                            marketTexts("SecondMarket", panel->secondMarketTexts),
                            marketTexts("Totals", panel->totalsTexts)};
  panel->noSalesText =
      DeclaredLayout::Text("NoSales", "", kNoSalesFontSize).Build(salesPage)->GetComponent<Text>();

  // The statistics: the level's picture (or the note that there is none, in its place) over the
  // spending line.
  const Ref<GameObject> statistics =
      DeclaredLayout::Column("Content",
                             {DeclaredLayout::Custom("Picture", {}).PreferredSize(kPictureSize),
                              DeclaredLayout::Text("StatisticsLine", "", kStatisticsFontSize)
                                  .MinSize(kStatisticsLineSize)})
          .Spacing(kPictureToLine)
          .Build(statisticsPage);
  const Ref<GameObject> picture = statistics->transform()->Find("Picture")->gameObject();
  const Ref<GameObject> shot = popup_parts::Child(picture, "Screenshot");
  popup_parts::StretchOver(shot);
  panel->screenshotImage = shot->AddComponent<Image>();
  panel->noScreenshotText = popup_parts::CentredText(picture, "NoScreenshot", {0.0f, 0.0f},
                                                     {0.0f, 0.0f}, kStatisticsFontSize);
  popup_parts::StretchOver(panel->noScreenshotText->gameObject());
  panel->statisticsLineText = statistics->transform()->Find("StatisticsLine")->GetComponent<Text>();
  panel->colours = LevelColours::Load();

  const Ref<Text> replayNote = popup_parts::CentredText(part("NoteLine"), "ReplayNote",
                                                        {0.0f, 0.0f}, {0.0f, 0.0f}, kNoteFontSize);
  popup_parts::StretchOver(replayNote->gameObject());
  panel->argumentOnlyObjects.push_back(replayNote->gameObject());

  part("Buttons/Continue")
      ->GetComponent<platform::engine::Button>()
      ->onClick.AddListener(Ref<LevelResultsPanel>(panel), &LevelResultsPanel::Continue);
  const Ref<GameObject> again = part("Buttons/PlayAgain");
  panel->argumentHiddenObjects.push_back(again);
  panel->overlayHiddenObjects.push_back(again);
  root->SetActive(true);
  return root;
}

}  // namespace frontend
