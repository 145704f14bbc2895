// The round report's prefabs: the panel on its own overlay canvas (over the campaign screen) with
// its participant rows, four tab buttons and four tab pages, and the small prefabs the views
// instantiate (history columns and items, money labels, share columns, icons and badges, purchase
// cards and the item tooltip's entries).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/participant_row.h"
#include "frontend/campaign/round_report_panel.h"
#include "frontend/ui/popups/popup_parts.h"
#include "frontend/ui/widgets/declared_layout.h"
#include "frontend/ui/widgets/prefab_parts.h"
#include "frontend/ui/widgets/reference_fit.h"
#include "frontend/ui/widgets/ui_theme.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_renderer.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/layout_element.h"
#include "platform/engine/ui/layout_group.h"
#include "platform/engine/ui/text.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Image;
using platform::engine::Prefab;
using platform::engine::PrefabRegistry;
using platform::engine::RectTransform;
using platform::engine::Ref;
using platform::engine::Resources;
using platform::engine::Text;
using platform::engine::TextAnchor;
using platform::engine::Vector2;
namespace parts = popup_parts;

namespace {

constexpr int32_t kReportSortingOrder = 40;
constexpr int32_t kRowCount = 4;
constexpr int32_t kIconSlots = 3;
// Opaque: the report covers the campaign screen, which showed through behind its texts.
constexpr Color kBackdrop = UiTheme::kBackdrop;
constexpr Color kPage{0.11f, 0.13f, 0.16f, 1.0f};
constexpr Color kColumn{0.15f, 0.17f, 0.21f, 1.0f};
constexpr Color kIcon{0.85f, 0.72f, 0.30f, 1.0f};

constexpr const char* kReportRowPrefab = "Campaign/Report/Row";
constexpr const char* kHeaderPrefab = "Campaign/Report/RoundHeader";
constexpr const char* kHistoryItemPrefab = "Campaign/Report/HistoryItem";
constexpr const char* kLabelPrefab = "Campaign/Report/Label";
constexpr const char* kYearHeaderPrefab = "Campaign/Report/YearHeader";
constexpr const char* kMoneyLabelPrefab = "Campaign/Report/MoneyLabel";
constexpr const char* kBadgePrefab = "Campaign/Report/Badge";
constexpr const char* kIconPrefab = "Campaign/Report/Icon";
constexpr const char* kColumnPrefab = "Campaign/Report/Column";
constexpr const char* kReportCardPrefab = "Campaign/Report/Card";
constexpr const char* kItemEntryPrefab = "Campaign/Report/ItemEntry";

Ref<Prefab> Load(const char* path) { return Resources::Load<Prefab>(path); }

// Anchored at the bottom centre of its parent, pivot there.
void PlaceBottom(const Ref<GameObject>& go, Vector2 size) {
  RectTransform* rt = go->EnsureRectTransform();
  rt->SetAnchorMin({0.5f, 0.0f});
  rt->SetAnchorMax({0.5f, 0.0f});
  rt->SetPivot({0.5f, 0.0f});
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition({0.0f, 0.0f});
}

// A row of the report: the participant's colour and portrait, and its name.
Ref<GameObject> BuildRow(Vector2 size, int32_t fontSize) {
  const Ref<GameObject> root = prefab_parts::UiObject("Row");
  root->EnsureRectTransform()->SetSizeDelta(size);
  root->AddComponent<platform::engine::LayoutElement>()->SetPreferredHeight(size.y);
  const Ref<ParticipantRow> row = root->AddComponent<ParticipantRow>();
  const Ref<GameObject> colour = parts::Child(root, "Colour");
  parts::PlaceCentred(colour, {-size.x / 2.0f + size.y / 2.0f, 0.0f},
                      {size.y * 0.8f, size.y * 0.8f});
  row->colourGraphic = colour->AddComponent<Image>();
  const Ref<GameObject> portrait = parts::Child(colour, "Portrait");
  row->portraitImage = portrait->AddComponent<Image>();
  row->portraitImage->SetColor(Color(1, 1, 1, 0.0f));
  row->decorationA = portrait;
  row->decorationB = colour;
  row->nameText =
      parts::CentredText(root, "Name", {size.y / 2.0f, 0.0f}, {size.x - size.y, size.y}, fontSize);
  row->nameText->SetAlignment(TextAnchor::MiddleLeft);
  return root;
}

// A purchase card's width: the Purchases page's year headers take it too, so that each year
// stands over its column of cards.
constexpr float kCardWidth = 170.0f;

Ref<GameObject> BuildLabel(float width) {
  const Ref<GameObject> root = prefab_parts::UiObject("Label");
  root->EnsureRectTransform()->SetSizeDelta({width, 40.0f});
  root->AddComponent<platform::engine::LayoutElement>()->SetPreferredWidth(width);
  const Ref<Text> text = prefab_parts::Add<Text>(root, "Text");
  // A year or an amount of five digits on one line in the twelve columns of a long campaign.
  text->SetFontSize(21);
  text->SetAlignment(TextAnchor::MiddleCenter);
  return root;
}

Ref<GameObject> BuildHeader() {
  const Ref<GameObject> root = prefab_parts::UiObject("Round");
  root->AddComponent<platform::engine::LayoutElement>()->SetPreferredWidth(170.0f);
  const Ref<RoundHeader> header = root->AddComponent<RoundHeader>();
  root->AddComponent<Image>()->SetColor(kColumn);
  const Ref<GameObject> year = parts::Child(root, "Year");
  PlaceBottom(year, {170.0f, 40.0f});
  header->yearText = year->AddComponent<Text>();
  header->yearText->SetFontSize(26);
  header->yearText->SetAlignment(TextAnchor::MiddleCenter);
  return root;
}

// Stretched across its parent's width less `inset` on each side, `height` high, centred at
// `y` from the parent's middle.
void PlaceAcross(const Ref<GameObject>& go, float inset, float height, float y) {
  RectTransform* rt = go->EnsureRectTransform();
  rt->SetAnchorMin({0.0f, 0.5f});
  rt->SetAnchorMax({1.0f, 0.5f});
  rt->SetPivot({0.5f, 0.5f});
  rt->SetSizeDelta({-2.0f * inset, height});
  rt->SetAnchoredPosition({0.0f, y});
}

// A history card: as wide as its round's column less an inset on each side that its tilt
// stays within, so a long campaign's narrower columns keep their cards apart and on the page
// (150 wide in a 170 column).
constexpr float kHistoryItemInset = 10.0f;

Ref<GameObject> BuildHistoryItem() {
  const Ref<GameObject> root = prefab_parts::UiObject("Item");
  PlaceBottom(root, {0.0f, 90.0f});
  RectTransform* rt = root->EnsureRectTransform();
  rt->SetAnchorMin({0.0f, 0.0f});
  rt->SetAnchorMax({1.0f, 0.0f});
  rt->SetSizeDelta({-2.0f * kHistoryItemInset, 90.0f});
  const Ref<HistoryItemView> item = root->AddComponent<HistoryItemView>();
  item->stageImage = root->AddComponent<Image>();
  constexpr Vector2 kRowSize{140.0f, 44.0f};
  const Ref<GameObject> row = BuildRow(kRowSize, 20);
  row->transform()->SetParent(root->transform(), false);
  PlaceAcross(row, 5.0f, kRowSize.y, 20.0f);
  // The colour keeps to the card's left, whatever its width.
  if (const Ref<platform::engine::Transform> colour = row->transform()->Find("Colour")) {
    RectTransform* c = colour->gameObject()->EnsureRectTransform();
    c->SetAnchorMin({0.0f, 0.5f});
    c->SetAnchorMax({0.0f, 0.5f});
    c->SetAnchoredPosition({kRowSize.y / 2.0f, 0.0f});
  }
  if (const Ref<platform::engine::Transform> name = row->transform()->Find("Name")) {
    PlaceAcross(name->gameObject(), 0.0f, kRowSize.y, 0.0f);
    RectTransform* n = name->gameObject()->EnsureRectTransform();
    n->SetSizeDelta({-kRowSize.y, kRowSize.y});
    n->SetAnchoredPosition({kRowSize.y / 2.0f, 0.0f});
  }
  item->row = row->GetComponent<ParticipantRow>();
  const Ref<GameObject> value = parts::Child(root, "Value");
  PlaceAcross(value, 5.0f, 40.0f, -22.0f);
  item->valueText = parts::CentredText(value, "Text", {0.0f, 0.0f}, {140.0f, 40.0f}, 30);
  PlaceAcross(item->valueText->gameObject(), 0.0f, 40.0f, 0.0f);
  return root;
}

Ref<GameObject> BuildMoneyLabel() {
  const Ref<GameObject> root = prefab_parts::UiObject("Money");
  PlaceBottom(root, {160.0f, 40.0f});
  parts::CentredText(root, "Text", {0.0f, 0.0f}, {160.0f, 40.0f}, 24);
  return root;
}

Ref<GameObject> BuildIcon() {
  const Ref<GameObject> root = prefab_parts::UiObject("Icon");
  PlaceBottom(root, {28.0f, 20.0f});
  root->AddComponent<Image>()->SetColor(kIcon);
  return root;
}

Ref<GameObject> BuildColumn() {
  const Ref<GameObject> root = prefab_parts::UiObject("Column");
  root->AddComponent<platform::engine::LayoutElement>()->SetPreferredWidth(110.0f);
  return root;
}

Ref<GameObject> BuildBadge() {
  const Ref<GameObject> root = prefab_parts::UiObject("Badge");
  root->EnsureRectTransform()->SetSizeDelta({40.0f, 40.0f});
  const Ref<ParticipantRow> row = root->AddComponent<ParticipantRow>();
  row->colourGraphic = root->AddComponent<Image>();
  const Ref<GameObject> portrait = parts::Child(root, "Portrait");
  row->portraitImage = portrait->AddComponent<Image>();
  row->portraitImage->SetColor(Color(1, 1, 1, 0.0f));
  return root;
}

Ref<GameObject> BuildReportCard() {
  const Ref<GameObject> root = prefab_parts::UiObject("Card");
  root->EnsureRectTransform()->SetSizeDelta({kCardWidth, 150.0f});
  root->AddComponent<platform::engine::LayoutElement>()->SetPreferredWidth(kCardWidth);
  root->AddComponent<Image>()->SetColor(kColumn);
  const Ref<PurchaseCardView> card = root->AddComponent<PurchaseCardView>();
  const Ref<GameObject> picture = parts::Child(root, "Picture");
  parts::PlaceCentred(picture, {-55.0f, 40.0f}, {40.0f, 40.0f});
  card->pictureImage = picture->AddComponent<Image>();
  card->moneyText = parts::CentredText(root, "Money", {25.0f, 40.0f}, {110.0f, 40.0f}, 22);
  for (int32_t i = 0; i < kIconSlots; ++i) {
    const Ref<GameObject> slot = parts::Child(root, "Slot" + std::to_string(i));
    parts::PlaceCentred(slot, {-50.0f + 50.0f * static_cast<float>(i), -30.0f}, {42.0f, 42.0f});
    const Ref<GameObject> icon = parts::Child(slot, "Icon");
    const Ref<Image> image = icon->AddComponent<Image>();
    image->SetColor(kIcon);
    card->itemIcons.push_back(image);
  }
  return root;
}

Ref<GameObject> BuildItemEntry() {
  const Ref<GameObject> root = prefab_parts::UiObject("Entry");
  root->AddComponent<platform::engine::LayoutElement>()->SetPreferredHeight(36.0f);
  const Ref<ItemTooltipEntry> entry = root->AddComponent<ItemTooltipEntry>();
  const Ref<GameObject> icon = parts::Child(root, "Icon");
  parts::PlaceCentred(icon, {-120.0f, 0.0f}, {30.0f, 30.0f});
  entry->icon = icon->AddComponent<Image>();
  entry->label = parts::CentredText(root, "Label", {20.0f, 0.0f}, {240.0f, 34.0f}, 22);
  entry->label->SetAlignment(TextAnchor::MiddleLeft);
  return root;
}

// The report's frame and pages, in reference pixels. The frame is declared: the title and
// Close share the top line, the participant rows stand left of the tab buttons and their pages,
// and each page's parts are rows and columns, so a longer title or tab label moves its
// neighbours instead of running over them.
constexpr Vector2 kReferenceSize{1920.0f, 1080.0f};
constexpr platform::engine::RectOffset kFramePadding{30, 30, 15, 40};
constexpr float kFrameSpacing = 20.0f;
constexpr float kBodySpacing = 40.0f;
constexpr float kRowsWidth = 320.0f;
constexpr float kRowSpacing = 20.0f;
constexpr Vector2 kCloseMinSize{220.0f, 70.0f};
constexpr Vector2 kTabMinSize{280.0f, 70.0f};
constexpr float kTabSpacing = 20.0f;
constexpr int32_t kTitleFontSize = 44;
constexpr int32_t kCloseFontSize = 36;
constexpr int32_t kTabFontSize = 26;
constexpr platform::engine::RectOffset kPagePadding{20, 20, 20, 20};
// A chart's pages: its axis labels in a column left of the lines, its years in a line below.
constexpr platform::engine::RectOffset kChartPagePadding{20, 40, 20, 25};
constexpr float kAxisWidth = 160.0f;
constexpr float kAxisToChart = 20.0f;
constexpr float kYearsHeight = 50.0f;
constexpr float kChartToYears = 5.0f;
// The axis labels' column reaches past the lines' top and bottom, so that the end labels stand
// beside the lines' ends rather than inside them.
constexpr float kAxisOverhang = 20.0f;
constexpr float kBestHeight = 300.0f;
constexpr float kBestValuesHeight = 40.0f;
constexpr float kBestToRunning = 50.0f;
constexpr float kPurchaseRowHeight = 150.0f;
constexpr float kPurchaseRowSpacing = 15.0f;

// A container whose children the report's views add: across or down, as the views expect.
DeclaredLayout ReportAcross(const char* name, float spacing) {
  return DeclaredLayout::Custom(name, [spacing](const Ref<GameObject>& go) {
    auto layout = go->AddComponent<platform::engine::HorizontalLayoutGroup>();
    layout->spacing = spacing;
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = true;
  });
}

DeclaredLayout ReportDown(const char* name, float spacing, bool expand) {
  return DeclaredLayout::Custom(name, [spacing, expand](const Ref<GameObject>& go) {
    auto layout = go->AddComponent<platform::engine::VerticalLayoutGroup>();
    layout->spacing = spacing;
    layout->childForceExpandHeight = expand;
  });
}

// A chart's area with its line mesh on a canvas of its own.
DeclaredLayout ReportChartArea(Ref<LineChartRenderer>& lines,
                               Ref<platform::engine::Canvas>& canvas) {
  return DeclaredLayout::Custom("ChartArea",
                                [&lines, &canvas](const Ref<GameObject>& area) {
                                  const Ref<GameObject> go = parts::Child(area, "Lines");
                                  canvas = go->AddComponent<platform::engine::Canvas>();
                                  go->AddComponent<platform::engine::CanvasRenderer>();
                                  lines = go->AddComponent<LineChartRenderer>();
                                  lines->area = area->GetComponent<RectTransform>();
                                  lines->scaleTarget = go->transform();
                                  lines->lineWidth = 6.0f;
                                  lines->jointLength = 10.0f;
                                  lines->dotRadius = 12.0f;
                                  lines->dotSegments = 24;
                                })
      .Flexible({1.0f, 1.0f});
}

// The lines with their axis labels on the left and their years below.
DeclaredLayout ReportPlot(const char* name, const char* axis, DeclaredLayout area) {
  return DeclaredLayout::Row(
             name,
             {DeclaredLayout::Column("AxisColumn",
                                     {ReportDown(axis, 0.0f, true).Flexible({1.0f, 1.0f})})
                  .Padding(
                      {0, 0, 0, static_cast<int32_t>(kChartToYears + kYearsHeight - kAxisOverhang)})
                  .PreferredSize({kAxisWidth, -1.0f})
                  .Flexible({0.0f, 1.0f}),
              DeclaredLayout::Column("Chart",
                                     {std::move(area), ReportAcross("Years", 0.0f)
                                                           .PreferredSize({-1.0f, kYearsHeight})
                                                           .Flexible({1.0f, 0.0f})})
                  .Padding({0, 0, static_cast<int32_t>(kAxisOverhang), 0})
                  .Spacing(kChartToYears)
                  .Flexible({1.0f, 1.0f})})
      .Spacing(kAxisToChart)
      .Flexible({1.0f, 1.0f});
}

// A tab page on a canvas of its own (the tab buttons sort them), covering the pages' room.
Ref<GameObject> ReportPage(const Ref<GameObject>& pages, const char* name, RoundReportPanel& panel,
                           const DeclaredLayout& content) {
  const Ref<GameObject> page = parts::Child(pages, name);
  parts::StretchOver(page);
  page->AddComponent<platform::engine::Canvas>();
  page->AddComponent<Image>()->SetColor(kPage);
  panel.tabCanvases.push_back(page->GetComponent<platform::engine::Canvas>());
  content.Build(page);
  return page;
}

Ref<platform::engine::Transform> PagePart(const Ref<GameObject>& page, std::string_view path) {
  return page->transform()->Find(path);
}

Ref<GameObject> BuildReport() {
  using platform::engine::TextAnchor;
  const Ref<GameObject> root = parts::OverlayCanvas("RoundReport", kReportSortingOrder);
  root->SetActive(false);
  root->AddComponent<Image>()->SetColor(kBackdrop);
  // Laid out at the reference width, shown whole in a narrower window's campaign screen.
  root->AddComponent<ReferenceFit>();
  const Ref<RoundReportPanel> panel = root->AddComponent<RoundReportPanel>();

  const char* tabKeys[] = {report_text::kHistoryTabKey, report_text::kMoneyTabKey,
                           report_text::kShareTabKey, report_text::kPurchaseTabKey};
  std::vector<DeclaredLayout> tabs;
  for (int32_t tab = 0; tab < 4; ++tab) {
    tabs.push_back(DeclaredLayout::Button("Tab" + std::to_string(tab), tabKeys[tab], kTabFontSize)
                       .MinSize(kTabMinSize));
  }
  // Rows left of the pages, the tabs centred over the pages; an empty room as wide as Close on
  // the title's left keeps the title over the middle of the window.
  const Ref<GameObject> frame =
      DeclaredLayout::Column(
          "Frame",
          {DeclaredLayout::Row(
               "Header", {DeclaredLayout::Space(0.0f).PreferredSize({kCloseMinSize.x, 0.0f}),
                          DeclaredLayout::Text("Title", report_text::kTitleKey, kTitleFontSize)
                              .Flexible({1.0f, -1.0f})
                              .MinSize({-1.0f, kCloseMinSize.y}),
                          DeclaredLayout::Button("Close", report_text::kCloseKey, kCloseFontSize)
                              .MinSize(kCloseMinSize)})
               .Spacing(kFrameSpacing)
               .Flexible({1.0f, -1.0f}),
           DeclaredLayout::Row("TabLine",
                               {DeclaredLayout::Space(0.0f).PreferredSize({kRowsWidth, 0.0f}),
                                DeclaredLayout::Row("Tabs", std::move(tabs))
                                    .Spacing(kTabSpacing)
                                    .Align(TextAnchor::MiddleCenter)
                                    .Flexible({1.0f, -1.0f})})
               .Spacing(kBodySpacing)
               .Flexible({1.0f, -1.0f}),
           DeclaredLayout::Row("Body", {ReportDown("Rows", kRowSpacing, false)
                                            .PreferredSize({kRowsWidth, -1.0f})
                                            .Flexible({0.0f, 1.0f}),
                                        DeclaredLayout::Custom("Pages", {}).Flexible({1.0f, 1.0f})})
               .Spacing(kBodySpacing)
               .Flexible({1.0f, 1.0f})})
          .Padding(kFramePadding)
          .Spacing(kFrameSpacing)
          // The reference's rectangle, which ReferenceFit keeps inside the window.
          .Placed({0.0f, 0.0f}, kReferenceSize)
          .Build(root);

  const Ref<platform::engine::Button> close =
      frame->transform()->Find("Header/Close")->GetComponent<platform::engine::Button>();
  close->onClick.AddListener(Ref<RoundReportPanel>(panel), &RoundReportPanel::Close);
  panel->closeButton = close;
  for (int32_t tab = 0; tab < 4; ++tab) {
    const Ref<RoundReportPanel> target = panel;
    frame->transform()
        ->Find("TabLine/Tabs/Tab" + std::to_string(tab))
        ->GetComponent<platform::engine::Button>()
        ->onClick.AddListener([target, tab] {
          if (target) target->SelectTab(tab);
        });
  }
  const Ref<platform::engine::Transform> rows = frame->transform()->Find("Body/Rows");
  for (int32_t i = 0; i < kRowCount; ++i) {
    const Ref<ParticipantRow> row =
        platform::engine::Object::Instantiate(Load(kReportRowPrefab)->As<ParticipantRow>(), rows);
    panel->participantRows.push_back(row);
  }
  const Ref<GameObject> pages = frame->transform()->Find("Body/Pages")->gameObject();

  // History: one column per round.
  const Ref<GameObject> history = ReportPage(
      pages, "History", *panel,
      DeclaredLayout::Column("Content", {ReportAcross("Columns", 12.0f).Flexible({1.0f, 1.0f})})
          .Padding(kPagePadding)
          .Stretched());
  const Ref<RoundHistoryView> historyView = history->AddComponent<RoundHistoryView>();
  historyView->content = PagePart(history, "Content/Columns");
  historyView->roundHeaderPrefab = Load(kHeaderPrefab);
  historyView->itemPrefab = Load(kHistoryItemPrefab);
  historyView->moneyLabelPrefab = Load(kMoneyLabelPrefab);
  panel->roundHistory = historyView;

  // Money: a line per participant, values down the left, years along the bottom.
  Ref<LineChartRenderer> moneyLines;
  const Ref<GameObject> money = ReportPage(
      pages, "Money", *panel,
      DeclaredLayout::Column(
          "Content",
          {ReportPlot("Plot", "Values", ReportChartArea(moneyLines, panel->tabRendererA))})
          .Padding(kChartPagePadding)
          .Stretched());
  const Ref<MoneyGraphView> graph = money->AddComponent<MoneyGraphView>();
  graph->lines = moneyLines;
  graph->valueLabelContainer = PagePart(money, "Content/Plot/AxisColumn/Values");
  graph->yearLabelContainer = PagePart(money, "Content/Plot/Chart/Years");
  graph->yearLabelPrefab = Load(kLabelPrefab);
  graph->valueLabelPrefab = Load(kLabelPrefab);
  panel->moneyGraph = graph;
  panel->tabRendererATab = RoundReportPanel::kMoneyTab;

  // Shares: the best results as columns above, the running shares below.
  Ref<LineChartRenderer> shareLines;
  const Ref<GameObject> share =
      ReportPage(
          pages, "Share", *panel,
          DeclaredLayout::Column(
              "Content",
              {DeclaredLayout::Row(
                   "Best",
                   {DeclaredLayout::Space(0.0f).PreferredSize({kAxisWidth, 0.0f}),
                    DeclaredLayout::Column("Bars", {ReportAcross("Columns", 8.0f)
                                                        .PreferredSize({-1.0f, kBestHeight})
                                                        .Flexible({1.0f, 0.0f}),
                                                    ReportAcross("ColumnValues", 8.0f)
                                                        .PreferredSize({-1.0f, kBestValuesHeight})
                                                        .Flexible({1.0f, 0.0f})})
                        .Spacing(kChartToYears)
                        .Flexible({1.0f, -1.0f})})
                   .Spacing(kAxisToChart)
                   .Flexible({1.0f, -1.0f}),
               ReportPlot("Running", "Axis", ReportChartArea(shareLines, panel->tabRendererB))})
              .Padding(kChartPagePadding)
              .Spacing(kBestToRunning)
              .Stretched());
  const Ref<ShareChartView> chart = share->AddComponent<ShareChartView>();
  chart->columns.ChartHeight = 220.0f;
  chart->badgeSize = 40.0f;
  chart->columnContainer = PagePart(share, "Content/Best/Bars/Columns");
  chart->valueLabelContainer = PagePart(share, "Content/Best/Bars/ColumnValues");
  chart->lines = shareLines;
  chart->axisLabelContainer = PagePart(share, "Content/Running/AxisColumn/Axis");
  chart->yearLabelContainer = PagePart(share, "Content/Running/Chart/Years");
  chart->labelPrefab = Load(kLabelPrefab);
  chart->axisLabelPrefab = Load(kLabelPrefab);
  chart->iconPrefab = Load(kIconPrefab);
  chart->columnPrefab = Load(kColumnPrefab);
  chart->badgePrefab = Load(kBadgePrefab);
  panel->shareChart = chart;
  panel->tabRendererBTab = RoundReportPanel::kShareTab;

  // Purchases: a row per participant, a column per round.
  std::vector<DeclaredLayout> purchaseRows;
  purchaseRows.push_back(
      ReportAcross("Years", 10.0f).PreferredSize({-1.0f, kYearsHeight}).Flexible({1.0f, 0.0f}));
  for (int32_t i = 0; i < kRowCount; ++i) {
    purchaseRows.push_back(ReportAcross(("Row" + std::to_string(i)).c_str(), 10.0f)
                               .PreferredSize({-1.0f, kPurchaseRowHeight})
                               .Flexible({1.0f, 0.0f}));
  }
  const Ref<GameObject> purchases =
      ReportPage(pages, "Purchases", *panel,
                 DeclaredLayout::Column("Content", std::move(purchaseRows))
                     .Padding(kPagePadding)
                     .Spacing(kPurchaseRowSpacing)
                     .Stretched());
  const Ref<PurchaseHistoryView> table = purchases->AddComponent<PurchaseHistoryView>();
  table->yearHeaderContainer = PagePart(purchases, "Content/Years");
  for (int32_t i = 0; i < kRowCount; ++i) {
    table->participantRows.push_back(PagePart(purchases, "Content/Row" + std::to_string(i)));
  }
  table->cardPrefab = Load(kReportCardPrefab);
  table->yearHeaderPrefab = Load(kYearHeaderPrefab);
  // The tooltips are placed by the view beside what they describe.
  table->tooltip = parts::CentredText(purchases, "Tooltip", {0.0f, 0.0f}, {360.0f, 40.0f}, 24);
  const Ref<GameObject> items = parts::Child(purchases, "ItemsTooltip");
  parts::PlaceCentred(items, {0.0f, 0.0f}, {300.0f, 160.0f});
  parts::Panel(items);
  const Ref<GameObject> entries = parts::Child(items, "Entries");
  const auto entryList = entries->AddComponent<platform::engine::VerticalLayoutGroup>();
  entryList->spacing = 4.0f;
  entryList->childForceExpandHeight = false;
  table->itemsTooltip = items;
  table->itemsContainer = entries->transform();
  table->itemEntryPrefab = Load(kItemEntryPrefab);
  panel->purchaseHistory = table;
  return root;
}

}  // namespace

void RegisterRoundReportPrefabs() {
  PrefabRegistry::Register(kReportRowPrefab, [] { return BuildRow({320.0f, 110.0f}, 30); });
  PrefabRegistry::Register(kHeaderPrefab, BuildHeader);
  PrefabRegistry::Register(kHistoryItemPrefab, BuildHistoryItem);
  PrefabRegistry::Register(kMoneyLabelPrefab, BuildMoneyLabel);
  PrefabRegistry::Register(kLabelPrefab, [] { return BuildLabel(140.0f); });
  PrefabRegistry::Register(kYearHeaderPrefab, [] { return BuildLabel(kCardWidth); });
  PrefabRegistry::Register(kBadgePrefab, BuildBadge);
  PrefabRegistry::Register(kIconPrefab, BuildIcon);
  PrefabRegistry::Register(kColumnPrefab, BuildColumn);
  PrefabRegistry::Register(kReportCardPrefab, BuildReportCard);
  PrefabRegistry::Register(kItemEntryPrefab, BuildItemEntry);
  PrefabRegistry::Register(kRoundReportPrefab, BuildReport);
}

}  // namespace frontend
