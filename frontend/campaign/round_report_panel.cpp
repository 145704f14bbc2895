/*
 * Turns the recorded rounds of a campaign into the report screen with its participant rows, round
 * history, money graph, share chart and purchase history. RecordFinishedRound stores a round in
 * the level progress, RunningReportSource reads the stored rounds back, and ShowReport passes that
 * kind of source to the panel and its views. Each view asks a planning function in the report
 * namespace for plain numbers and texts, then clears its containers and creates objects from its
 * prefabs. The looks have to reach the views before they are filled, and SelectTab comes last
 * because it decides which chart is active.
 */
#include "frontend/campaign/round_report_panel.h"

#include <algorithm>
#include <string>

#include "frontend/app/campaign_manager.h"
#include "frontend/app/game_session.h"
#include "frontend/app/online_campaign_records.h"
#include "frontend/app/online_data_cache.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/participant_row.h"
#include "frontend/core/localization.h"
#include "frontend/ui/popups/hint_queue.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/random.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/ui/event_trigger.h"
#include "simulation/campaign/campaign.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::Debug;
using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::RectTransform;
using platform::engine::Ref;
using platform::engine::Text;
using platform::engine::Transform;
using platform::engine::Vector2;
using platform::engine::Vector3;

namespace {

// The jitter for the history and the share columns. It is passed in as a function so that the
// planning itself does not depend on the engine's generator.
const report::RangeFn kEngineRandom = [](float min, float max) {
  return platform::engine::Random::Range(min, max);
};

// Runs from the last child to the first, because detaching a child shortens the list and would
// shift the indices still to come.
void DestroyChildren(const Ref<Transform>& parent) {
  if (!parent) return;
  for (int32_t i = parent->childCount() - 1; i >= 0; --i) {
    const Ref<Transform> child = parent->GetChild(i);
    // Out of the parent at once, so a rebuild in the same frame counts only its own children.
    child->SetParent(nullptr, false);
    Object::Destroy(Ref<Object>(child->gameObject()));
  }
}

// Also searches inactive children. A null object gives a null text, so callers can pass the result
// of MakeObject on without a test.
Ref<Text> FirstText(const Ref<GameObject>& go) {
  return go ? go->GetComponentInChildren<Text>(true) : Ref<Text>();
}

// A missing prefab gives a null Ref instead of an error, and the callers skip the element or stop.
// T picks the component of the new object that the caller wants to hold.
template <class T>
Ref<T> Make(const Ref<platform::engine::Prefab>& prefab, const Ref<Transform>& parent) {
  if (!prefab) return nullptr;
  return Object::Instantiate(prefab->As<T>(), parent);
}

Ref<GameObject> MakeObject(const Ref<platform::engine::Prefab>& prefab,
                           const Ref<Transform>& parent) {
  return Make<GameObject>(prefab, parent);
}

// Changes the height alone and keeps the x that the prefab came with.
void SetAnchoredY(const Ref<GameObject>& go, float y) {
  if (!go) return;
  if (RectTransform* rt = go->EnsureRectTransform()) {
    rt->SetAnchoredPosition(Vector2(rt->anchoredPosition().x, y));
  }
}

// The series on the chart's lines, range 0 to the maximum, then fitted to the values; the mesh is
// built when the lines are shown. False (an error line, the lines as they were) for unequal
// numbers of series and colours.
bool FeedLines(const Ref<LineChartRenderer>& lines, const std::vector<std::vector<float>>& series,
               const std::vector<Color>& colours) {
  if (series.size() != colours.size()) {
    Debug::LogError(report_text::kSeriesMismatchError);
    return false;
  }
  // A chart without a line renderer is no failure: true lets the caller go on and build its
  // labels.
  if (!lines) return true;
  lines->Clear();
  for (std::size_t i = 0; i < series.size(); ++i) lines->AddSeries(series[i], colours[i]);
  lines->SetRange(0.0f, report::MaxOf(series));
  lines->FitRange(LineChartRenderer::Axis::Values);
  // While the tab is hidden just the series are stored. ShowLines builds the mesh from them when
  // the tab is opened.
  if (lines->gameObject()->activeInHierarchy()) lines->BuildMesh();
  return true;
}

// The object is switched on first and the mesh built after that, since the data may have come in
// while the chart was hidden. With no series there is nothing to build.
void ShowLines(const Ref<LineChartRenderer>& lines, bool on) {
  if (!lines) return;
  lines->gameObject()->SetActive(on);
  if (on && !lines->series.empty()) lines->BuildMesh();
}

// The objects are made in the order of the texts, so that order is also the order of the children
// in the container. A prefab without a text still leaves its object there.
void LabelTexts(const std::vector<std::string>& texts, const Ref<platform::engine::Prefab>& prefab,
                const Ref<Transform>& parent) {
  for (const std::string& label : texts) {
    if (const Ref<Text> text = FirstText(MakeObject(prefab, parent))) text->SetText(label);
  }
}

void SetSortingLayer(platform::engine::Component& view) {
  if (const auto canvas = view.GetComponent<platform::engine::Canvas>()) {
    canvas->SetSortingLayerName(report_text::kSortingLayer);
  }
}

// The function keeps its own Ref to the mapping and looks the colour up at each call. Unknown keys
// get the default look's colour.
std::function<Color(const std::string&)> LookColour(const Ref<GuyMapping>& mapping) {
  return [mapping](const std::string& key) { return FindLook(mapping, key).itemColor; };
}

}  // namespace

// The participant's name is the key, the same key that the source made from a campaign uses, and
// the colour follows the place. If two participants had the same name, FindLook would return the
// first one's look for both.
Ref<GuyMapping> ReportLooks(const simulation::Campaign& campaign) {
  const Ref<GuyMapping> mapping = platform::engine::ScriptableObject::CreateInstance<GuyMapping>();
  for (std::size_t i = 0; i < campaign.Participants.size(); ++i) {
    GuyMap entry;
    entry.key = campaign.Participants[i]->Name;
    entry.characterName = entry.key;
    entry.itemColor = ParticipantRow::ColourOf(i);
    entry.detailColor = entry.itemColor;
    mapping->entries.push_back(std::move(entry));
  }
  return mapping;
}

// Returns a copy of the first entry with the key. Without a mapping or a match the result is a
// default GuyMap, so callers never have to test for a missing look.
GuyMap FindLook(const Ref<GuyMapping>& mapping, const std::string& key) {
  if (mapping) {
    for (const GuyMap& entry : mapping->entries) {
      if (entry.key == key) return entry;
    }
  }
  return GuyMap{};
}

// Puts the saved sections of the level progress together with the running campaign. Without a
// campaign the source is empty; without progress it has participants but no rounds.
report::ReportSource RunningReportSource() {
  const auto campaign = GameSession::Campaign();
  if (!campaign) return {};
  std::vector<report::RoundEntry> rounds;
  if (const auto& progress = GameSession::GetLevelProgress()) {
    for (const simulation::SaveSection& section : progress->LevelSections) {
      rounds.push_back(report::FromSection(section));
    }
  }
  report::ReportSource source = report::SourceFromCampaign(*campaign, rounds);
  // An online campaign's places belong to its members: users are shown by their ids and names.
  if (SceneLoader::IsCampaignGame() && !CampaignManager::IsQuitting()) {
    const auto manager = CampaignManager::Instance();
    if (manager && manager->CampaignState()) {
      // The members are passed in their own order because ApplyMembers matches them to the
      // participants by position. A computer gets an empty name here, since its place keeps the
      // name it already has.
      std::vector<report::ReportMember> members;
      for (const OnlineCampaignMember& member : manager->CampaignState()->Members) {
        members.push_back(
            {member.UserId, member.IsComputer() ? std::string() : manager->GetNameOf(member)});
      }
      report::ApplyMembers(source, members);
    }
  }
  return source;
}

// Until the texts are loaded both suffixes keep their defaults. The plain suffix is optional: its
// key is tested first, so a language without it gives an empty text.
report::Suffixes ReportSuffixes() {
  report::Suffixes suffixes;
  if (Localization::IsLoaded()) {
    suffixes.Thousands = Localization::Get(report::kThousandsSuffixKey);
    suffixes.Plain = Localization::HasKey(report::kPlainSuffixKey)
                         ? Localization::Get(report::kPlainSuffixKey)
                         : std::string();
  }
  return suffixes;
}

std::string DescribeRunningReport() {
  const auto campaign = GameSession::Campaign();
  if (!campaign || !campaign->Definition) return {};
  return report::DescribeReport(RunningReportSource(), *campaign->Definition);
}

// Adds the round that has just ended to the level progress. The campaign has already moved on by
// then: with Round at 5 the finished round is 4, and at 1 none is finished yet.
void RecordFinishedRound() {
  const auto campaign = GameSession::Campaign();
  auto& progress = GameSession::GetLevelProgress();
  if (!campaign || !progress || campaign->Round <= 1) return;
  const int32_t round = campaign->Round - 1;
  std::vector<report::RoundEntry> earlier;
  for (const simulation::SaveSection& section : progress->LevelSections) {
    earlier.push_back(report::FromSection(section));
    // A round that is already stored ends the method, so a repeated call adds no second entry.
    if (earlier.back().Round == round) return;
  }
  // The earlier entries go along because the new one holds what changed since them, such as the
  // purchases and the prize. The state of the campaign is read now, so this must run before the
  // next round alters it.
  progress->LevelSections.push_back(
      report::ToSection(report::RecordRound(*campaign, round, earlier)));
}

// ---------------------------------------------------------------- round history

void RoundHistoryView::Fill(const report::ReportSource& source) {
  // The rows come from the stored rounds here. Build is separate so that rows from another place,
  // such as the test driver's, can be shown too.
  Build(source, report::BuildRoundRows(source));
}

// Makes one header per planned column and puts the items and money labels under it. The planner
// has already chosen heights, tilts and scales, so this method just applies them.
void RoundHistoryView::Build(const report::ReportSource& source,
                             std::vector<report::RoundRow> rows) {
  DestroyChildren(content);
  const std::string rowLabel = CampaignText(report_text::kHistoryRowLabelKey);
  for (const report::HistoryColumn& column :
       report::PlanHistory(source, std::move(rows), settings, kEngineRandom)) {
    const Ref<RoundHeader> header = Make<RoundHeader>(roundHeaderPrefab, content);
    // Without a header there is no parent for the items, and the next column would fail in the
    // same way, so the whole history stops here.
    if (!header) return;
    if (header->yearText) header->yearText->SetText(column.Year);
    const Ref<Transform> parent = header->transform();
    const std::string stage = column.Stage.value_or(std::string());
    for (const report::HistoryItem& item : column.Items) {
      const Ref<HistoryItemView> view = Make<HistoryItemView>(itemPrefab, parent);
      if (!view) continue;
      view->transform()->SetLocalEulerAngles(Vector3(0.0f, 0.0f, item.ItemTilt));
      const GuyMap entry = FindLook(guyMapping, item.Key);
      if (view->row) {
        view->row->transform()->SetLocalEulerAngles(Vector3(0.0f, 0.0f, item.RowTilt));
        // The online id comes from the source and the look from the mapping, both by the same key.
        // A key that no participant has gives -1, the id used for places without a user.
        const report::ReportParticipant* owner = report::FindByKey(source, item.Key);
        view->row->Show(entry, rowLabel, owner != nullptr ? owner->Id : -1);
      }
      if (view->valueText) {
        view->valueText->SetText(std::to_string(item.Value));
        // Scales the parent of the text and not the text itself, so whatever surrounds the number
        // grows with it.
        if (const Ref<Transform> textParent = view->valueText->transform()->parent()) {
          textParent->SetLocalScale(Vector3(item.Scale, item.Scale, item.Scale));
        }
      }
      SetAnchoredY(view->gameObject(), item.Y);
      if (view->stageImage) {
        // The last item of a run of equal amounts has its own set of sprites. Within the set the
        // stage's sprite is used, then the first one in the map if the stage has none, and a plain
        // tint if the set is empty. With a stage s3 and sprites for s1 and s2, the item shows the
        // one that comes first in the map.
        auto& sprites = item.LastOfRun ? lastOfAmountSprites : sameAmountSprites;
        const auto found = sprites.find(stage);
        if (found != sprites.end()) {
          view->stageImage->SetSprite(found->second);
        } else if (!sprites.empty()) {
          view->stageImage->SetSprite(sprites.begin()->second);
        } else {
          view->stageImage->SetColor(item.LastOfRun ? lastOfAmountTint : sameAmountTint);
        }
      }
    }
    for (const report::HistoryLabel& label : column.MoneyLabels) {
      const Ref<GameObject> go = MakeObject(moneyLabelPrefab, parent);
      if (const Ref<Text> text = FirstText(go)) text->SetText(label.Text);
      SetAnchoredY(go, label.Y);
    }
  }
}

// ---------------------------------------------------------------- money graph

void MoneyGraphView::Start() { SetSortingLayer(*this); }
// Called by the panel when the tab changes; the chart's mesh exists only from the first time it is
// shown with data.
void MoneyGraphView::Show() { ShowLines(lines, true); }
void MoneyGraphView::Hide() { ShowLines(lines, false); }

// An empty set of series is caught here because BuildGraph would otherwise leave labels and lines
// for a chart without values.
void MoneyGraphView::Fill(const report::ReportSource& source) {
  const report::Series series = report::CollectMoneySeries(source, LookColour(guyMapping));
  if (series.Values.empty()) {
    // Nothing recorded yet: an empty graph.
    DestroyChildren(valueLabelContainer);
    DestroyChildren(yearLabelContainer);
    if (lines) lines->Clear();
    return;
  }
  BuildGraph(series.Values, series.Colours);
}

// The old labels go before the series are checked, so after a mismatch the graph has no labels and
// its earlier lines. The year labels start at 1901, a year before those of the share chart.
void MoneyGraphView::BuildGraph(const std::vector<std::vector<float>>& series,
                                const std::vector<Color>& colours) {
  DestroyChildren(valueLabelContainer);
  DestroyChildren(yearLabelContainer);
  if (!FeedLines(lines, series, colours)) return;
  LabelTexts(report::YearLabels(1901, yearLabelCount), yearLabelPrefab, yearLabelContainer);
  // The top label comes from the same maximum that FeedLines uses for the range of the lines, so
  // the labels and the lines share one scale.
  LabelTexts(report::MoneyValueLabels(report::MaxOf(series), yLabelCount, ReportSuffixes()),
             valueLabelPrefab, valueLabelContainer);
}

// ---------------------------------------------------------------- share chart

void ShareChartView::Start() { SetSortingLayer(*this); }
void ShareChartView::Show() { ShowLines(lines, true); }
void ShareChartView::Hide() { ShowLines(lines, false); }

// The columns are built in any case, as an empty list of best scores gives a plan without columns
// and clears the old ones. Without shares the labels and lines are then cleared by hand, because
// BuildShareLines is not reached.
void ShareChartView::Fill(const report::ReportSource& source) {
  const report::ShareData data = report::CollectShares(source, LookColour(guyMapping), lineAlpha);
  BuildColumns(source, data.Best, data.WinnerKeys);
  if (data.Shares.Values.empty()) {
    DestroyChildren(yearLabelContainer);
    DestroyChildren(axisLabelContainer);
    if (lines) lines->Clear();
    return;
  }
  BuildShareLines(data.Shares.Values, data.Shares.Colours);
}

// Stacks icons into one column per round and sets the winner's badge above them. The test driver
// calls it with its own scores and winners.
void ShareChartView::BuildColumns(const report::ReportSource& source,
                                  const std::vector<float>& best,
                                  const std::vector<std::string>& winnerKeys) {
  DestroyChildren(columnContainer);
  DestroyChildren(valueLabelContainer);
  // A copy, because the icon height and label count are filled in for this call alone and the
  // view's own settings must stay as they were set.
  report::ColumnSettings settings = columns;
  // One icon's height is the icon prefab's.
  if (iconPrefab && iconPrefab->prototype()) {
    // Read from the prefab itself, so a change of the icon's size carries over to the plan.
    // Without a rect the height in the settings is used.
    if (const auto rt = iconPrefab->prototype()->transform().As<RectTransform>()) {
      settings.IconHeight = rt->rect().height;
    }
  }
  settings.LabelCount = yearLabelCount;
  const report::ColumnPlan plan = report::PlanColumns(best, winnerKeys, source.RoundCount, settings,
                                                      ReportSuffixes(), kEngineRandom);
  for (const report::ShareColumn& column : plan.Columns) {
    const Ref<GameObject> go = MakeObject(columnPrefab, columnContainer);
    if (!go) return;
    for (float x : column.IconX) {
      const Ref<GameObject> icon = MakeObject(iconPrefab, go->transform());
      if (!icon) break;
      // The height comes from the icon's place among the column's children. With a step of 18 the
      // first icon lies at 0, the second at 18 and the third at 36, as long as the column prefab
      // has no children of its own.
      const std::size_t k = static_cast<std::size_t>(icon->transform()->GetSiblingIndex());
      if (RectTransform* rt = icon->EnsureRectTransform()) {
        rt->SetAnchoredPosition3D(Vector3(x, static_cast<float>(k) * column.Step, 0.0f));
      }
    }
    // Made after the icons on purpose. A badge that was already a child would raise the sibling
    // index of each icon and lift the whole stack by one step.
    const Ref<ParticipantRow> badge = Make<ParticipantRow>(badgePrefab, go->transform());
    if (!badge) continue;
    const GuyMap entry = FindLook(guyMapping, column.WinnerKey);
    if (badge->colourGraphic) badge->colourGraphic->SetColor(entry.itemColor);
    const report::ReportParticipant* winner = report::FindByKey(source, column.WinnerKey);
    // A user's picture is fetched by id into the online view. Computers, winners not found in the
    // source and badges without an online view take the portrait from the look instead.
    if (winner != nullptr && !winner->IsComputer && badge->onlineView) {
      OnlineDataCache::GetByIdThen(badge->onlineView, winner->Id).ThenOrReport();
    } else if (badge->portraitImage) {
      badge->portraitImage->SetSprite(entry.portraitSprite);
    }
    if (RectTransform* rt = badge->gameObject()->EnsureRectTransform()) {
      // Pivot and both anchors are at the bottom centre, so BadgeY measures from the foot of the
      // column to the foot of the badge. With the two anchors at one point, the size delta is the
      // badge's actual size.
      rt->SetPivot({0.5f, 0.0f});
      rt->SetAnchorMin({0.5f, 0.0f});
      rt->SetAnchorMax({0.5f, 0.0f});
      rt->SetAnchoredPosition({0.0f, column.BadgeY});
      rt->SetSizeDelta({badgeSize, badgeSize});
    }
    badge->transform()->SetAsFirstSibling();
  }
  LabelTexts(plan.Labels, labelPrefab, valueLabelContainer);
}

// Draws the running totals with their own axis, apart from the column labels, which use another
// container. If the numbers of series and colours differ, the labels are gone and the earlier
// lines stay.
void ShareChartView::BuildShareLines(const std::vector<std::vector<float>>& series,
                                     const std::vector<Color>& colours) {
  DestroyChildren(yearLabelContainer);
  DestroyChildren(axisLabelContainer);
  if (!FeedLines(lines, series, colours)) return;
  LabelTexts(report::YearLabels(1902, yearLabelCount), labelPrefab, yearLabelContainer);
  LabelTexts(report::ShareAxisLabels(report::MaxOf(series), axisLabelCount, "",
                                     report_text::kShareAxisSuffix),
             axisLabelPrefab, axisLabelContainer);
}

// ---------------------------------------------------------------- purchase history

void PurchaseHistoryView::Start() {
  // Both tooltips start hidden whatever state the scene left them in; they are shown by a press on
  // an icon.
  SetSortingLayer(*this);
  HideTextTooltip();
  HideItemsTooltip();
}

// The keys are put in Index order, so the position of a key is the slot that the rounds refer to.
void PurchaseHistoryView::Fill(const report::ReportSource& source,
                               const simulation::CampaignDefinition& definition) {
  std::vector<std::string> keys;
  for (const report::ReportParticipant& participant : report::ByIndex(source.Participants)) {
    keys.push_back(participant.GuyKey);
  }
  Build(keys, definition, source.Rounds, source.RoundCount);
}

// Rebuilds the table of cards, one column per round and one row per participant. PlanPurchases
// decides which items an icon stands for and where its tooltip opens, and this method connects
// each icon to the tooltip methods below.
void PurchaseHistoryView::Build(const std::vector<std::string>& keys,
                                const simulation::CampaignDefinition& definition,
                                const std::vector<report::RoundEntry>& rounds, int32_t roundCount) {
  // The tooltip lives in the rows' space while shown: take it out before the rows go.
  if (tooltip) tooltip->transform()->SetParent(transform(), true);
  for (const Ref<Transform>& row : participantRows) DestroyChildren(row);
  DestroyChildren(yearHeaderContainer);
  std::vector<report::CatalogueEntry> catalogue;
  for (const PurchaseCatalogueItem& item : itemCatalogue) catalogue.push_back({item.id});
  // An id that is missing from the catalogue gives a null sprite. The function is used during this
  // call alone; the handlers keep the sprites it returned.
  const auto iconOf = [this](const std::string& id) -> Ref<platform::engine::Sprite> {
    for (const PurchaseCatalogueItem& item : itemCatalogue) {
      if (item.id == id) return item.icon;
    }
    return nullptr;
  };
  // Falls back to the id if the shop does not have the item. It refers to the definition without
  // owning it, so the handlers below must store the finished titles and not this function.
  const auto titleOf = [&definition](const std::string& id) {
    for (const simulation::ShopItem& item : definition.ShopItems) {
      if (item.Id == id) return CampaignText(item.GetTitleKey());
    }
    return id;
  };
  // The card prefab decides how many icons fit, and the plan gathers the rest behind the last one.
  // Without a card prefab the count is 0.
  int32_t slots = 0;
  if (cardPrefab) {
    if (const auto card = cardPrefab->As<PurchaseCardView>()) {
      slots = static_cast<int32_t>(card->itemIcons.size());
    }
  }
  const std::vector<report::PurchaseColumn> columns =
      report::PlanPurchases(keys, definition, rounds, roundCount, slots, catalogue);
  // The handlers outlive this call, so they hold a Ref and test it before use instead of relying
  // on a bare this.
  const Ref<PurchaseHistoryView> self(this);
  for (const report::PurchaseColumn& column : columns) {
    if (const Ref<Text> text = FirstText(MakeObject(yearHeaderPrefab, yearHeaderContainer))) {
      text->SetText(column.Year);
    }
    for (const report::PurchaseCard& plan : column.Cards) {
      const auto row = static_cast<std::size_t>(plan.Slot);
      // A participant without a row in the layout is left out; the others are still drawn.
      if (row >= participantRows.size()) continue;
      const Ref<PurchaseCardView> card = Make<PurchaseCardView>(cardPrefab, participantRows[row]);
      if (!card) continue;
      const GuyMap entry = FindLook(guyMapping, plan.Key);
      if (card->pictureImage) {
        if (!pictureSprites.empty()) card->pictureImage->SetSprite(pictureSprites.front());
        card->pictureImage->SetColor(entry.itemColor);
      }
      if (card->moneyText) card->moneyText->SetText(plan.Money);
      for (std::size_t j = 0; j < card->itemIcons.size(); ++j) {
        const Ref<platform::engine::Image>& image = card->itemIcons[j];
        if (!image) continue;
        // The card has more images than the plan has icons. The parent is switched off so that the
        // frame around the image goes too: with two planned icons on a card of three, the third
        // slot disappears.
        if (j >= plan.Icons.size()) {
          if (const Ref<Transform> parent = image->transform()->parent()) {
            parent->gameObject()->SetActive(false);
          }
          continue;
        }
        const report::PurchaseIcon& icon = plan.Icons[j];
        if (!icon.HasTooltip) continue;
        // If no sprite is set for the collected items, the icon falls back to the one the plan
        // names in IconId.
        image->SetSprite(icon.MoreItems && moreItemsSprite ? moreItemsSprite : iconOf(icon.IconId));
        // The prefab may bring its own trigger, which is then reused. The cards are new in each
        // Build, so handlers from an earlier one do not pile up.
        auto trigger = image->gameObject()->GetComponent<platform::engine::EventTrigger>();
        if (!trigger) trigger = image->gameObject()->AddComponent<platform::engine::EventTrigger>();
        const Ref<Transform> anchor = image->transform();
        const auto hide = [self](platform::engine::BaseEventData&) {
          if (!self) return;
          self->HideTextTooltip();
          self->HideItemsTooltip();
        };
        // Leaving the icon hides the tooltip as well as letting go, so a press that slides off
        // does not leave it open. Both tooltips are hidden because the handler is shared by the
        // two kinds of icon.
        trigger->AddEntry(platform::engine::EventTriggerType::PointerExit, hide);
        if (icon.MoreItems) {
          // Sprites and titles are collected now and copied into the handler, in step with each
          // other, so the press needs neither the catalogue nor the definition.
          std::vector<Ref<platform::engine::Sprite>> sprites;
          std::vector<std::string> titles;
          for (const std::string& id : icon.TooltipIds) {
            sprites.push_back(iconOf(id));
            titles.push_back(titleOf(id));
          }
          const float x = icon.DirectionX * 150.0f;
          // The sign of y does double duty: it moves the tooltip and also tells ShowItemsTooltip
          // which edge to hang it by.
          const float y = icon.DirectionY * -kTooltipRowOffset;
          trigger->AddEntry(
              platform::engine::EventTriggerType::PointerDown,
              [self, anchor, sprites, titles, x, y](platform::engine::BaseEventData&) {
                if (self) self->ShowItemsTooltip(anchor, sprites, titles, x, y);
              });
        } else {
          // Takes the first id without a test, so the plan must give an icon with a tooltip at
          // least one.
          const std::string title = titleOf(icon.TooltipIds.front());
          // Code 257 is the first slot of the first round and 260 the last slot of the last one.
          // Their texts are aligned left and right, so they run inward from the ends of the table;
          // the others are centred.
          const auto alignment = icon.Code == 257   ? platform::engine::TextAnchor::UpperLeft
                                 : icon.Code == 260 ? platform::engine::TextAnchor::UpperRight
                                                    : platform::engine::TextAnchor::UpperCenter;
          const Vector3 at(icon.DirectionX * 60.0f, kTooltipRowOffset, 0.0f);
          trigger->AddEntry(platform::engine::EventTriggerType::PointerDown,
                            [self, anchor, title, alignment, at](platform::engine::BaseEventData&) {
                              if (self) self->ShowTextTooltip(anchor, title, alignment, at);
                            });
        }
        trigger->AddEntry(platform::engine::EventTriggerType::PointerUp, hide);
      }
    }
  }
}

void PurchaseHistoryView::HideTextTooltip() {
  if (tooltip) tooltip->gameObject()->SetActive(false);
}

void PurchaseHistoryView::HideItemsTooltip() {
  if (itemsTooltip) itemsTooltip->SetActive(false);
}

// Moves the one shared tooltip under the pressed icon. The parent is set first because the local
// position counts from it. This is also why Build has to take the tooltip back before it destroys
// the cards.
void PurchaseHistoryView::ShowTextTooltip(const Ref<Transform>& parent, const std::string& text,
                                          platform::engine::TextAnchor alignment, Vector3 at) {
  if (!tooltip) return;
  tooltip->gameObject()->SetActive(true);
  tooltip->transform()->SetParent(parent, false);
  tooltip->transform()->SetLocalPosition(at);
  tooltip->SetText(text);
  tooltip->SetAlignment(alignment);
}

// Places the list at the pressed icon and fills it with one entry per item. Unlike the text
// tooltip it keeps its own parent and just moves, so a rebuild of the rows does not take it along.
void PurchaseHistoryView::ShowItemsTooltip(
    const Ref<Transform>& anchor, const std::vector<Ref<platform::engine::Sprite>>& sprites,
    const std::vector<std::string>& texts, float offsetX, float offsetY) {
  if (!itemsTooltip) return;
  itemsTooltip->SetActive(true);
  if (RectTransform* rt = itemsTooltip->EnsureRectTransform()) {
    // With a negative offset the pivot is the top edge and the list grows downward; otherwise it
    // is the bottom edge and the list grows upward. It is set before the position, which places
    // the pivot on the icon, so the length of the list does not make it cover the icon.
    rt->SetPivot({0.5f, offsetY < 0.0f ? 1.0f : 0.0f});
    if (anchor) rt->SetPosition(anchor->position());
    rt->SetAnchoredPosition(rt->anchoredPosition() + Vector2(offsetX, offsetY));
  }
  if (itemsContainer) {
    for (int32_t i = itemsContainer->childCount() - 1; i >= 0; --i) {
      const Ref<Transform> child = itemsContainer->GetChild(i);
      // Only the entries from the last press are removed. Other children that belong to the
      // container's layout stay.
      if (!child->GetComponent<ItemTooltipEntry>()) continue;
      child->SetParent(nullptr, false);
      Object::Destroy(Ref<Object>(child->gameObject()));
    }
  }
  // Stops at the shorter of the two lists, so an icon without a title or a title without an icon
  // is left out.
  for (std::size_t i = 0; i < sprites.size() && i < texts.size(); ++i) {
    const Ref<ItemTooltipEntry> entry = Make<ItemTooltipEntry>(itemEntryPrefab, itemsContainer);
    if (!entry) return;
    // Puts the entry behind the children that were kept, so the list follows the order of the
    // purchases.
    entry->transform()->SetAsLastSibling();
    if (entry->icon) entry->icon->SetSprite(sprites[i]);
    if (entry->label) entry->label->SetText(texts[i]);
  }
}

// ---------------------------------------------------------------- the panel

void RoundReportPanel::SetUpCanvases() {
  // Inactive canvases are included, because tabs that are hidden now still need their layer and
  // camera when they are opened.
  for (const Ref<platform::engine::Canvas>& canvas :
       gameObject()->GetComponentsInChildren<platform::engine::Canvas>(true)) {
    if (canvas->gameObject() == gameObject()) continue;  // the report's own root keeps its order
    // Lets the nested canvases be sorted by their own order, which the numbers set by SelectTab
    // depend on.
    canvas->overrideSorting = true;
    canvas->SetSortingLayerName(sortingLayerName);
    canvas->worldCamera = platform::engine::Camera::main();
  }
  // Applies the sorting orders of the current tab once the canvases have been set up to use them.
  SelectTab(selectedTab);
}

// Brings one tab to the front by sorting order and leaves the canvases active. An unknown tab logs
// a warning and changes nothing, so selectedTab always holds the last tab that was accepted here
// or its initial value.
void RoundReportPanel::SelectTab(int32_t tab) {
  const auto orders = report::PlanTab(tab, static_cast<int32_t>(tabCanvases.size()),
                                      tabRendererATab, tabRendererBTab);
  if (!orders) {
    Debug::LogWarning(report_text::kUnknownTabWarning);
    return;
  }
  selectedTab = tab;
  if (tabRendererA) tabRendererA->SetSortingOrder(orders->RendererA);
  if (tabRendererB) tabRendererB->SetSortingOrder(orders->RendererB);
  // The plan was made for as many tabs as there are canvases, so its list can be indexed in step
  // with them. With three tabs and tab 1 chosen, the canvases get 25, 50 and 25.
  for (std::size_t i = 0; i < tabCanvases.size(); ++i) {
    if (tabCanvases[i]) tabCanvases[i]->SetSortingOrder(orders->Canvases[i]);
  }
  // The tabs' show and hide: a chart's line mesh is drawn only with its tab.
  if (moneyGraph) tab == kMoneyTab ? moneyGraph->Show() : moneyGraph->Hide();
  if (shareChart) tab == kShareTab ? shareChart->Show() : shareChart->Hide();
}

// Fills just the participant rows; the tabs are filled by ShowReport. The plan has one entry for
// each row of the panel, so surplus rows are found by their Shown flag and hidden.
void RoundReportPanel::Fill(const report::ReportSource& source) {
  const auto text = [](const std::string& key) { return CampaignText(key); };
  const std::vector<report::RowPlan> rows = report::PlanRows(
      source, static_cast<int32_t>(participantRows.size()), kFallbackNamePrefix, text);
  for (std::size_t i = 0; i < participantRows.size(); ++i) {
    const Ref<ParticipantRow>& row = participantRows[i];
    if (!row) continue;
    if (!rows[i].Shown) {
      row->gameObject()->SetActive(false);
      continue;
    }
    row->Show(FindLook(guyMapping, rows[i].Key), rows[i].Label, rows[i].OnlineId);
  }
}

// Opens the report for a source and fills everything in it. It can be called again with newer
// data, since each view clears its old content first.
void RoundReportPanel::ShowReport(const report::ReportSource& source) {
  // A mapping that is already set is kept, also on later calls. Only without one are the looks
  // made from the running campaign.
  if (!guyMapping) {
    if (const auto campaign = GameSession::Campaign()) guyMapping = ReportLooks(*campaign);
  }
  // Has to come before the fills, because the views look up colours and pictures while they build.
  if (moneyGraph) moneyGraph->guyMapping = guyMapping;
  if (shareChart) shareChart->guyMapping = guyMapping;
  if (purchaseHistory) purchaseHistory->guyMapping = guyMapping;
  if (roundHistory) roundHistory->guyMapping = guyMapping;
  gameObject()->SetActive(true);
  Fill(source);
  if (moneyGraph) {
    // The label count and the number of points on the lines both follow the campaign's length and
    // are set first, as Fill uses them. An unfinished campaign therefore still gets an axis for
    // its full number of rounds.
    moneyGraph->yearLabelCount = source.RoundCount;
    if (moneyGraph->lines) moneyGraph->lines->pointCount = source.RoundCount;
    moneyGraph->Fill(source);
  }
  if (shareChart) {
    shareChart->yearLabelCount = source.RoundCount;
    if (shareChart->lines) shareChart->lines->pointCount = source.RoundCount;
    shareChart->Fill(source);
  }
  if (purchaseHistory) {
    // The purchases need the shop's prices and titles, which the source does not hold. Without a
    // running campaign and its definition this view is left as it was.
    if (const auto campaign = GameSession::Campaign(); campaign && campaign->Definition) {
      if (purchaseHistory->itemCatalogue.empty()) {
        for (const simulation::ShopItem& item : campaign->Definition->ShopItems) {
          purchaseHistory->itemCatalogue.push_back({item.Id, nullptr});
        }
      }
      purchaseHistory->Fill(source, *campaign->Definition);
    }
  }
  if (roundHistory) roundHistory->Fill(source);
  // Last, so that the line mesh of the chosen tab is built from the new series and the other chart
  // is switched off.
  SelectTab(selectedTab);
}

// Hints wait while the report is open and go on once it is hidden. The campaign screen may not
// exist, as in the test scene, so it is tested first.
void RoundReportPanel::Close() {
  gameObject()->SetActive(false);
  if (CampaignUI* screen = CampaignUI::Instance(); screen != nullptr && screen->hintQueue) {
    screen->hintQueue->Resume();
  }
}

}  // namespace frontend
