// The round report's prefabs: the panel on its own overlay canvas (over the campaign screen) with
// its participant rows, four tab buttons and four tab pages, and the small prefabs the views
// instantiate (history columns and items, money labels, share columns, icons and badges, purchase
// cards and the item tooltip's entries).

#include <string>

#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/participant_row.h"
#include "frontend/campaign/round_report_panel.h"
#include "frontend/ui/popups/popup_parts.h"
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
constexpr Vector2 kPageSize{1480.0f, 800.0f};

constexpr const char* kReportRowPrefab = "Campaign/Report/Row";
constexpr const char* kHeaderPrefab = "Campaign/Report/RoundHeader";
constexpr const char* kHistoryItemPrefab = "Campaign/Report/HistoryItem";
constexpr const char* kLabelPrefab = "Campaign/Report/Label";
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

Ref<platform::engine::HorizontalLayoutGroup> Across(const Ref<GameObject>& go, float spacing) {
  auto layout = go->AddComponent<platform::engine::HorizontalLayoutGroup>();
  layout->spacing = spacing;
  layout->childForceExpandWidth = false;
  layout->childForceExpandHeight = true;
  return layout;
}

Ref<platform::engine::VerticalLayoutGroup> Down(const Ref<GameObject>& go, float spacing) {
  auto layout = go->AddComponent<platform::engine::VerticalLayoutGroup>();
  layout->spacing = spacing;
  layout->childForceExpandHeight = false;
  return layout;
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

Ref<GameObject> BuildLabel() {
  const Ref<GameObject> root = prefab_parts::UiObject("Label");
  root->EnsureRectTransform()->SetSizeDelta({140.0f, 40.0f});
  root->AddComponent<platform::engine::LayoutElement>()->SetPreferredWidth(140.0f);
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

Ref<GameObject> BuildHistoryItem() {
  const Ref<GameObject> root = prefab_parts::UiObject("Item");
  PlaceBottom(root, {150.0f, 90.0f});
  const Ref<HistoryItemView> item = root->AddComponent<HistoryItemView>();
  item->stageImage = root->AddComponent<Image>();
  const Ref<GameObject> row = BuildRow({140.0f, 44.0f}, 20);
  row->transform()->SetParent(root->transform(), false);
  parts::PlaceCentred(row, {0.0f, 20.0f}, {140.0f, 44.0f});
  item->row = row->GetComponent<ParticipantRow>();
  const Ref<GameObject> value = parts::Child(root, "Value");
  parts::PlaceCentred(value, {0.0f, -22.0f}, {140.0f, 40.0f});
  item->valueText = parts::CentredText(value, "Text", {0.0f, 0.0f}, {140.0f, 40.0f}, 30);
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
  root->EnsureRectTransform()->SetSizeDelta({170.0f, 150.0f});
  root->AddComponent<platform::engine::LayoutElement>()->SetPreferredWidth(170.0f);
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

// A tab page on a canvas of its own (the tab buttons sort them).
Ref<GameObject> Page(const Ref<GameObject>& parent, const char* name, RoundReportPanel& panel) {
  const Ref<GameObject> page = parts::Child(parent, name);
  parts::PlaceCentred(page, {170.0f, -70.0f}, kPageSize);
  page->AddComponent<platform::engine::Canvas>();
  page->AddComponent<Image>()->SetColor(kPage);
  panel.tabCanvases.push_back(page->GetComponent<platform::engine::Canvas>());
  return page;
}

// A chart's line mesh inside its area, on its own canvas; the area is a child of the page.
Ref<LineChartRenderer> Lines(const Ref<GameObject>& page, Vector2 centre, Vector2 size,
                             Ref<platform::engine::Canvas>& canvas) {
  const Ref<GameObject> area = parts::Child(page, "ChartArea");
  parts::PlaceCentred(area, centre, size);
  const Ref<GameObject> go = parts::Child(area, "Lines");
  canvas = go->AddComponent<platform::engine::Canvas>();
  go->AddComponent<platform::engine::CanvasRenderer>();
  const Ref<LineChartRenderer> lines = go->AddComponent<LineChartRenderer>();
  lines->area = area->GetComponent<RectTransform>();
  lines->scaleTarget = go->transform();
  lines->lineWidth = 6.0f;
  lines->jointLength = 10.0f;
  lines->dotRadius = 12.0f;
  lines->dotSegments = 24;
  return lines;
}

Ref<platform::engine::Transform> Container(const Ref<GameObject>& page, const char* name,
                                           Vector2 centre, Vector2 size, bool across,
                                           float spacing) {
  const Ref<GameObject> go = parts::Child(page, name);
  parts::PlaceCentred(go, centre, size);
  if (across) {
    Across(go, spacing);
  } else {
    Down(go, spacing)->childForceExpandHeight = true;
  }
  return go->transform();
}

Ref<GameObject> BuildReport() {
  const Ref<GameObject> root = parts::OverlayCanvas("RoundReport", kReportSortingOrder);
  root->SetActive(false);
  root->AddComponent<Image>()->SetColor(kBackdrop);
  // Laid out at the reference width, shown whole in a narrower window's campaign screen.
  root->AddComponent<ReferenceFit>();
  const Ref<RoundReportPanel> panel = root->AddComponent<RoundReportPanel>();
  parts::CentredText(root, "Title", {0.0f, 490.0f}, {1000.0f, 70.0f}, 44)
      ->SetText(CampaignText(report_text::kTitleKey));
  const auto close = parts::MakeButton(root, "Close", {820.0f, 490.0f}, {220.0f, 70.0f});
  close.label->SetText(CampaignText(report_text::kCloseKey));
  close.button->onClick.AddListener(Ref<RoundReportPanel>(panel), &RoundReportPanel::Close);
  panel->closeButton = close.button;

  const Ref<GameObject> rows = parts::Child(root, "Rows");
  parts::PlaceCentred(rows, {-770.0f, 100.0f}, {320.0f, 560.0f});
  Down(rows, 20.0f);
  for (int32_t i = 0; i < kRowCount; ++i) {
    const Ref<ParticipantRow> row = platform::engine::Object::Instantiate(
        Load(kReportRowPrefab)->As<ParticipantRow>(), rows->transform());
    panel->participantRows.push_back(row);
  }

  const char* tabKeys[] = {report_text::kHistoryTabKey, report_text::kMoneyTabKey,
                           report_text::kShareTabKey, report_text::kPurchaseTabKey};
  for (int32_t tab = 0; tab < 4; ++tab) {
    const auto button =
        parts::MakeButton(root, "Tab" + std::to_string(tab),
                          {-270.0f + 300.0f * static_cast<float>(tab), 400.0f}, {280.0f, 70.0f});
    button.label->SetText(CampaignText(tabKeys[tab]));
    button.label->SetFontSize(26);
    const Ref<RoundReportPanel> target = panel;
    button.button->onClick.AddListener([target, tab] {
      if (target) target->SelectTab(tab);
    });
  }

  // History: one column per round.
  const Ref<GameObject> history = Page(root, "History", *panel);
  const Ref<RoundHistoryView> historyView = history->AddComponent<RoundHistoryView>();
  historyView->content =
      Container(history, "Columns", {0.0f, 0.0f}, {1440.0f, 760.0f}, true, 12.0f);
  historyView->roundHeaderPrefab = Load(kHeaderPrefab);
  historyView->itemPrefab = Load(kHistoryItemPrefab);
  historyView->moneyLabelPrefab = Load(kMoneyLabelPrefab);
  panel->roundHistory = historyView;

  // Money: a line per participant, values down the left, years along the bottom.
  const Ref<GameObject> money = Page(root, "Money", *panel);
  const Ref<MoneyGraphView> graph = money->AddComponent<MoneyGraphView>();
  graph->lines = Lines(money, {80.0f, 20.0f}, {1240.0f, 620.0f}, panel->tabRendererA);
  graph->valueLabelContainer =
      Container(money, "Values", {-640.0f, 20.0f}, {160.0f, 660.0f}, false, 0.0f);
  graph->yearLabelContainer =
      Container(money, "Years", {80.0f, -340.0f}, {1240.0f, 50.0f}, true, 0.0f);
  graph->yearLabelPrefab = Load(kLabelPrefab);
  graph->valueLabelPrefab = Load(kLabelPrefab);
  panel->moneyGraph = graph;
  panel->tabRendererATab = RoundReportPanel::kMoneyTab;

  // Shares: the best results as columns above, the running shares below.
  const Ref<GameObject> share = Page(root, "Share", *panel);
  const Ref<ShareChartView> chart = share->AddComponent<ShareChartView>();
  chart->columns.ChartHeight = 220.0f;
  chart->badgeSize = 40.0f;
  chart->columnContainer =
      Container(share, "Columns", {80.0f, 230.0f}, {1240.0f, 300.0f}, true, 8.0f);
  chart->valueLabelContainer =
      Container(share, "ColumnValues", {80.0f, 55.0f}, {1240.0f, 40.0f}, true, 8.0f);
  chart->lines = Lines(share, {80.0f, -170.0f}, {1240.0f, 300.0f}, panel->tabRendererB);
  chart->axisLabelContainer =
      Container(share, "Axis", {-640.0f, -170.0f}, {160.0f, 330.0f}, false, 0.0f);
  chart->yearLabelContainer =
      Container(share, "Years", {80.0f, -350.0f}, {1240.0f, 50.0f}, true, 0.0f);
  chart->labelPrefab = Load(kLabelPrefab);
  chart->axisLabelPrefab = Load(kLabelPrefab);
  chart->iconPrefab = Load(kIconPrefab);
  chart->columnPrefab = Load(kColumnPrefab);
  chart->badgePrefab = Load(kBadgePrefab);
  panel->shareChart = chart;
  panel->tabRendererBTab = RoundReportPanel::kShareTab;

  // Purchases: a row per participant, a column per round.
  const Ref<GameObject> purchases = Page(root, "Purchases", *panel);
  const Ref<PurchaseHistoryView> table = purchases->AddComponent<PurchaseHistoryView>();
  table->yearHeaderContainer =
      Container(purchases, "Years", {0.0f, 350.0f}, {1440.0f, 50.0f}, true, 10.0f);
  for (int32_t i = 0; i < kRowCount; ++i) {
    table->participantRows.push_back(Container(purchases, ("Row" + std::to_string(i)).c_str(),
                                               {0.0f, 225.0f - 165.0f * static_cast<float>(i)},
                                               {1440.0f, 150.0f}, true, 10.0f));
  }
  table->cardPrefab = Load(kReportCardPrefab);
  table->yearHeaderPrefab = Load(kLabelPrefab);
  table->tooltip = parts::CentredText(purchases, "Tooltip", {0.0f, 0.0f}, {360.0f, 40.0f}, 24);
  const Ref<GameObject> items = parts::Child(purchases, "ItemsTooltip");
  parts::PlaceCentred(items, {0.0f, 0.0f}, {300.0f, 160.0f});
  parts::Panel(items);
  const Ref<GameObject> entries = parts::Child(items, "Entries");
  Down(entries, 4.0f);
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
  PrefabRegistry::Register(kLabelPrefab, BuildLabel);
  PrefabRegistry::Register(kBadgePrefab, BuildBadge);
  PrefabRegistry::Register(kIconPrefab, BuildIcon);
  PrefabRegistry::Register(kColumnPrefab, BuildColumn);
  PrefabRegistry::Register(kReportCardPrefab, BuildReportCard);
  PrefabRegistry::Register(kItemEntryPrefab, BuildItemEntry);
  PrefabRegistry::Register(kRoundReportPrefab, BuildReport);
}

}  // namespace frontend
