#include "frontend/ui/widgets/spending_chart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "frontend/core/localization.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/ui/widgets/prefab_parts.h"
#include "frontend/ui/widgets/widget_prefabs.h"
#include "platform/engine/core/mathf.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/quaternion.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/base_mesh_effect.h"
#include "simulation/model/level_statistics.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Image;
using platform::engine::Prefab;
using platform::engine::Quaternion;
using platform::engine::Ref;
using platform::engine::Resources;
using platform::engine::Text;
using platform::engine::TMP_Text;
using platform::engine::Vector2;
using platform::engine::Vector3;

namespace spending {

std::vector<Entry> Entries(const simulation::LevelStatistics& statistics, float total) {
  std::vector<Entry> entries;
  if (total == 0.0f) return entries;
  const auto add = [&](const std::string& key, simulation::FixedQ32 value, int32_t pair) {
    if (value.raw == 0) return;
    entries.push_back({key, value.ToFloat() / total * 100.0f, pair});
  };
  const auto byLevel = [&](const char* prefix, const std::vector<simulation::FixedQ32>& values,
                           int32_t pair) {
    for (std::size_t k = 0; k < values.size(); ++k) {
      add(prefix + std::to_string(k + 2), values[k], pair);
    }
  };
  add(kTimedKey, statistics.TimedObjectSpending, 7);
  byLevel(kTierPrefix, statistics.TierSpendingByLevel, 7);
  add(kRevealKey, statistics.RevealTimerSpending, 5);
  add(kWalkerKey, statistics.WalkerSpending, 1);
  add(kMovingKey, statistics.MovingObjectSpending, 2);
  add(kDepotKey, statistics.DepotSpending, 6);
  byLevel(kDepotUpgradePrefix, statistics.DepotUpgradeSpendingByLevel, 6);
  add(kDepotJoinKey, statistics.DepotJoinSpending, 6);
  add(kUnlockKey, statistics.UnlockSpending, 4);
  byLevel(kAttachmentUpgradePrefix, statistics.AttachmentUpgradeSpendingByLevel, 4);
  add(kAttachmentKey, statistics.StorageAttachmentSpending, 4);
  add(kNodeOptionKey, statistics.NodeOptionSpending, 4);
  // Link upgrades from the highest level down, then the new links (level 0).
  const auto& links = statistics.LinkSpendingByLevel;
  for (std::size_t i = links.size(); i > 1; --i) {
    add(kLinkPrefix + std::to_string(i), links[i - 1], 3);
  }
  if (!links.empty()) add(kNewLinkKey, links[0], 3);
  return entries;
}

std::vector<float> SliceFills(const std::vector<Entry>& entries) {
  float units = 0.0f;
  for (const Entry& entry : entries) units += entry.Percent + kGapUnits;
  std::vector<float> fills;
  if (!(units > 0.0f)) return fills;
  for (const Entry& entry : entries) {
    fills.push_back(std::clamp(entry.Percent / units, 0.0f, 1.0f));
    fills.push_back(std::clamp(kGapUnits / units, 0.0f, 1.0f));
  }
  return fills;
}

LabelSize NameLabelSize(float preferredWidth, float preferredHeight) {
  LabelSize size;
  size.Wrapped = preferredWidth > kMaxLabelWidth;
  size.Width = std::min(preferredWidth, kMaxLabelWidth) + kLabelPadding;
  size.Height = preferredHeight + kLabelPadding;
  return size;
}

LabelSide NameLabelSide(float degrees) {
  if (!std::isfinite(degrees)) return LabelSide::Unchanged;
  // The side by the direction, whatever turn it is given in: the first slice of more than half
  // the ring has its middle below 0 degrees, and centred there its name lay over the ring.
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  if (d == 90.0f || d == 270.0f) return LabelSide::Unchanged;
  return d > 90.0f && d < 270.0f ? LabelSide::Left : LabelSide::Right;
}

std::vector<float> SpreadApart(const std::vector<float>& centres, const std::vector<float>& heights,
                               float gap) {
  const std::size_t n = std::min(centres.size(), heights.size());
  std::vector<float> out(centres.begin(), centres.begin() + static_cast<std::ptrdiff_t>(n));
  if (n < 2) return out;
  std::vector<std::size_t> order(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return centres[a] > centres[b]; });
  // Downwards from the top, each no nearer the one above than their half heights and the gap;
  // then all back up by the mean move, so the column stays centred where the labels were.
  double moved = 0.0;
  for (std::size_t k = 1; k < n; ++k) {
    const std::size_t above = order[k - 1];
    const std::size_t self = order[k];
    const float lowest = out[above] - (heights[above] + heights[self]) * 0.5f - gap;
    if (out[self] > lowest) out[self] = lowest;
  }
  for (std::size_t i = 0; i < n; ++i) moved += static_cast<double>(out[i] - centres[i]);
  const float back = static_cast<float>(moved / static_cast<double>(n));
  for (float& y : out) y -= back;
  return out;
}

bool AmountFitsSlice(float width, float fill, float radius) {
  return width <= 2.0f * platform::engine::Mathf::PI * radius * fill;
}

platform::engine::Color ReadableOn(const platform::engine::Color& slice) {
  const auto linear = [](float c) {
    const double v = std::clamp(static_cast<double>(c), 0.0, 1.0);
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  const auto luminance = [&linear](const platform::engine::Color& c) {
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
  };
  const double behind = luminance(slice);
  const double withWhite = 1.05 / (behind + 0.05);
  const double withDark = (behind + 0.05) / (luminance(kDarkAmount) + 0.05);
  return withDark >= withWhite ? kDarkAmount : platform::engine::Color::white();
}

}  // namespace spending

void SpendingChart::BuildEntries(const simulation::LevelStatistics* statistics, float total) {
  entries.clear();
  if (statistics == nullptr) return;
  for (const spending::Entry& entry : spending::Entries(*statistics, total)) {
    const std::size_t pair = static_cast<std::size_t>(std::clamp(entry.ColourPair, 1, 7) - 1);
    entries.push_back({Localization::Get(entry.LabelKey), entry.Percent, chartColors[pair],
                       chartColors[pair + 7]});
  }
}

void SpendingChart::Clear() {
  for (const Ref<Image>& slice : slices) {
    if (slice)
      platform::engine::Object::Destroy(Ref<platform::engine::Object>(slice->gameObject()));
  }
  for (const Ref<Text>& label : valueLabels_) {
    if (label)
      platform::engine::Object::Destroy(Ref<platform::engine::Object>(label->gameObject()));
  }
  for (const Ref<TMP_Text>& label : nameLabels_) {
    if (label)
      platform::engine::Object::Destroy(Ref<platform::engine::Object>(label->gameObject()));
  }
  slices.clear();
  valueLabels_.clear();
  nameLabels_.clear();
  entries.clear();
  sliceCount = 0;
  totalUnits = 0.0f;
}

void SpendingChart::Show(const simulation::LevelStatistics* statistics, float total) {
  // A chart shown again starts from an empty ring.
  Clear();
  if (total == 0.0f) {
    if (emptyText) {
      emptyText->SetText(Localization::Get(spending::kEmptyKey));
      emptyText->SetEnabled(true);
    }
    if (totalText) totalText->SetText("");
    return;
  }
  if (emptyText) emptyText->SetEnabled(false);
  totalAmount = total;
  if (totalText) totalText->SetText(PlatformHelpers::FormatMoneyRounded(total));
  BuildEntries(statistics, total);
  sliceCount = 2 * static_cast<int32_t>(entries.size());
  totalUnits = 0.0f;
  for (const SpendingChartEntry& entry : entries) totalUnits += entry.percent + spending::kGapUnits;
  if (entries.empty() || !slicePrefab) return;
  float angle = 0.0f;
  for (int32_t i = 0; i < sliceCount; ++i) {
    Ref<Image> slice = platform::engine::Object::Instantiate(slicePrefab, transform());
    slice->transform()->SetParent(transform(), false);
    slices.push_back(slice);
    const bool gap = (i % 2) == 1;
    const SpendingChartEntry& entry = entries[static_cast<std::size_t>(i / 2)];
    if (gap) {
      slice->SetColor(gapColor);
      slice->SetFillAmount(spending::kGapUnits / totalUnits);
    } else {
      slice->SetColor(entry.sliceColor);
      slice->SetFillAmount(entry.percent / totalUnits);
      if (Ref<platform::engine::Shadow> shadow =
              slice->gameObject()->GetComponent<platform::engine::Shadow>()) {
        shadow->effectColor = entry.labelColor;
        slice->SetVerticesDirty();
      }
    }
    slice->transform()->SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, angle));
    // Clockwise: each slice starts where the one before ends (the amount as the image holds it).
    angle -= 360.0f * slice->fillAmount();
  }
  for (int32_t i = 0; i < sliceCount; i += 2) PlaceLabels(i);
  SpreadNameLabels();
  // The texts over the ring: the amounts lie on their slices, which are made after them.
  for (const Ref<platform::engine::Transform>& texts :
       {valueLabelParent, nameLabelParent,
        totalText ? totalText->transform() : Ref<platform::engine::Transform>()}) {
    if (texts && texts->parent() == transform()) texts->SetAsLastSibling();
  }
}

void SpendingChart::PlaceLabels(int32_t sliceIndex) {
  if (sliceIndex < 0 || static_cast<std::size_t>(sliceIndex) + 1 >= slices.size()) return;
  const Ref<Image>& slice = slices[static_cast<std::size_t>(sliceIndex)];
  const SpendingChartEntry& entry = entries[static_cast<std::size_t>(sliceIndex / 2)];
  // Half the slice's own sweep: the angle between two rotations is never above 180 degrees, so a
  // slice of more than half the ring would put its labels on the wrong side.
  const float half = 180.0f * slice->fillAmount();
  const float h = 90.0f - half + slice->transform()->localEulerAngles().z;
  const float rad = h * platform::engine::Mathf::Deg2Rad;
  const Vector3 centre = chartArea ? chartArea->position() : transform()->position();
  const float width = chartArea ? chartArea->rect().width : 0.0f;
  const Vector3 scale = chartArea ? chartArea->lossyScale() : Vector3(1, 1, 1);
  std::string amountText;
  std::string nameText = entry.label;

  if (valueLabelPrefab) {
    Ref<Text> value = platform::engine::Object::Instantiate(
        valueLabelPrefab, valueLabelParent ? valueLabelParent : transform());
    const float r1 = width / 3.0f * scale.x;
    value->transform()->SetPosition(
        {centre.x + r1 * std::cos(rad), centre.y + r1 * std::sin(rad), centre.z});
    const double amount = std::nearbyint(static_cast<double>(entry.percent) / 100.0 *
                                         static_cast<double>(totalAmount));
    amountText = PlatformHelpers::PickByRegion() + Localization::Culture().FormatNumber(amount, 0);
    value->SetText(amountText);
    // The amount lies on its slice: its colour is the slice's contrast, not the name's tint.
    value->SetColor(spending::ReadableOn(entry.sliceColor));
    // Too wide for a thin slice, it would lie over the next ones and the panel: it goes beside
    // the name instead.
    if (!spending::AmountFitsSlice(value->preferredWidth() * scale.x, slice->fillAmount(), r1)) {
      value->gameObject()->SetActive(false);
      nameText = entry.label + " " + amountText;
    }
    valueLabels_.push_back(value);
  }
  if (nameLabelPrefab) {
    Ref<TMP_Text> name = platform::engine::Object::Instantiate(
        nameLabelPrefab, nameLabelParent ? nameLabelParent : transform());
    const Ref<platform::engine::RectTransform> rt = name->rectTransform();
    switch (spending::NameLabelSide(h)) {
      case spending::LabelSide::Left:
        name->SetAlignment(platform::engine::TextAlignmentOptions::Left);
        rt->SetPivot({1.0f, rt->pivot().y});
        name->margin.z = spending::kLabelMargin;
        break;
      case spending::LabelSide::Right:
        name->SetAlignment(platform::engine::TextAlignmentOptions::Right);
        rt->SetPivot({0.0f, rt->pivot().y});
        name->margin.x = spending::kLabelMargin;
        break;
      case spending::LabelSide::Unchanged:
        break;
    }
    const float r2 = width * 0.5f * scale.y;
    name->transform()->SetPosition(
        {centre.x + r2 * std::cos(rad), centre.y + r2 * std::sin(rad), centre.z});
    name->SetColor(entry.labelColor);
    name->SetText(nameText);
    const Vector2 preferred = name->GetPreferredValues(nameText);
    const spending::LabelSize size = spending::NameLabelSize(preferred.x, preferred.y);
    if (size.Wrapped) {
      name->SetEnableWordWrapping(true);
      // As tall as its lines where it wraps, inside its margin.
      rt->SetSizeDelta({size.Width - spending::kLabelMargin, size.Height});
      rt->SetSizeDelta({size.Width, name->preferredHeight() + spending::kLabelPadding});
    } else {
      rt->SetSizeDelta({size.Width, size.Height});
    }
    name->ForceMeshUpdate();
    nameLabels_.push_back(name);
  }
}

void SpendingChart::SpreadNameLabels() {
  const Vector3 centre = chartArea ? chartArea->position() : transform()->position();
  for (const bool left : {true, false}) {
    std::vector<Ref<TMP_Text>> side;
    std::vector<float> centres;
    std::vector<float> heights;
    float unit = 1.0f;
    for (const Ref<TMP_Text>& name : nameLabels_) {
      const Ref<platform::engine::RectTransform> rt = name ? name->rectTransform() : nullptr;
      if (!rt || (rt->position().x < centre.x) != left) continue;
      std::array<Vector3, 4> corners;
      rt->GetWorldCorners(corners);
      side.push_back(name);
      centres.push_back((corners[0].y + corners[1].y) * 0.5f);
      heights.push_back(corners[1].y - corners[0].y);
      unit = rt->lossyScale().y;
    }
    const std::vector<float> spread = spending::SpreadApart(centres, heights, 2.0f * unit);
    for (std::size_t i = 0; i < side.size(); ++i) {
      const Vector3 p = side[i]->transform()->position();
      side[i]->transform()->SetPosition({p.x, p.y + spread[i] - centres[i], p.z});
    }
  }
}

// ---- Prefabs ----

namespace {
constexpr float kSpendingRingSize = 300.0f;
constexpr int32_t kTotalFontSize = 28;
// As the results' summary rows: the results window is scaled down to fit, and smaller labels
// were too small to read.
constexpr int32_t kLabelFontSize = 30;

// A label is placed at a point about the ring and sized to its text: its size is its rectangle's
// (stretched over the ring, the rectangle was the ring's width plus the size, and the text sat
// far from its slice, under the ring).
void AtAPoint(platform::engine::RectTransform& rt, Vector2 size) {
  rt.SetAnchorMin({0.5f, 0.5f});
  rt.SetAnchorMax({0.5f, 0.5f});
  rt.SetSizeDelta(size);
}
}  // namespace

Ref<GameObject> BuildSpendingChartPrefab() {
  Ref<GameObject> root = prefab_parts::UiObject("SpendingChart");
  const Ref<platform::engine::RectTransform> area =
      root->transform().As<platform::engine::RectTransform>();
  // A square of its own size about its parent's centre (stretched, the size would be added to
  // the parent's and the ring would spill over whatever holds it).
  area->SetAnchorMin({0.5f, 0.5f});
  area->SetAnchorMax({0.5f, 0.5f});
  area->SetSizeDelta({kSpendingRingSize, kSpendingRingSize});
  Ref<SpendingChart> chart = root->AddComponent<SpendingChart>();
  chart->chartArea = area;
  chart->valueLabelParent = prefab_parts::UiObject("Values", root)->transform();
  chart->nameLabelParent = prefab_parts::UiObject("Names", root)->transform();
  // The ring's texts are read, not pressed: they let presses through to what lies under them.
  chart->totalText = prefab_parts::Add<Text>(root, "Total");
  chart->totalText->SetAlignment(platform::engine::TextAnchor::MiddleCenter);
  chart->totalText->SetFontSize(kTotalFontSize);
  chart->totalText->raycastTarget = false;
  chart->emptyText = prefab_parts::Add<Text>(root, "Empty");
  chart->emptyText->SetAlignment(platform::engine::TextAnchor::MiddleCenter);
  chart->emptyText->SetFontSize(kTotalFontSize);
  chart->emptyText->raycastTarget = false;
  chart->emptyText->SetEnabled(false);
  chart->slicePrefab = Resources::Load<Prefab>(widget_prefabs::kSpendingChartSlice)->As<Image>();
  chart->valueLabelPrefab =
      Resources::Load<Prefab>(widget_prefabs::kSpendingChartValue)->As<Text>();
  chart->nameLabelPrefab =
      Resources::Load<Prefab>(widget_prefabs::kSpendingChartName)->As<TMP_Text>();
  return root;
}

Ref<GameObject> BuildSpendingChartSlicePrefab() {
  Ref<GameObject> root = prefab_parts::UiObject("Slice");
  Ref<Image> image = root->AddComponent<Image>();
  image->SetSprite(Resources::Load<platform::engine::Sprite>(spending::kSliceSprite));
  image->SetType(Image::Type::Filled);
  image->SetFillMethod(Image::FillMethod::Radial360);
  // From the top, clockwise: the chart turns each slice to where the one before ends.
  image->fillOrigin = 2;
  image->fillClockwise = true;
  image->raycastTarget = false;
  root->AddComponent<platform::engine::Shadow>()->effectDistance = {2.0f, -2.0f};
  return root;
}

Ref<GameObject> BuildSpendingChartValuePrefab() {
  Ref<GameObject> root = prefab_parts::UiObject("Value");
  AtAPoint(*root->transform().As<platform::engine::RectTransform>(), {160.0f, 44.0f});
  Ref<Text> text = root->AddComponent<Text>();
  text->SetAlignment(platform::engine::TextAnchor::MiddleCenter);
  text->SetFontSize(kLabelFontSize);
  text->raycastTarget = false;
  return root;
}

Ref<GameObject> BuildSpendingChartNamePrefab() {
  Ref<GameObject> root = prefab_parts::UiObject("Name");
  AtAPoint(*root->transform().As<platform::engine::RectTransform>(), {200.0f, 40.0f});
  Ref<TMP_Text> text = root->AddComponent<platform::engine::TextMeshProUGUI>();
  text->SetAlignment(platform::engine::TextAlignmentOptions::Center);
  text->SetFontSize(kLabelFontSize);
  text->SetEnableWordWrapping(false);
  text->raycastTarget = false;
  return root;
}

}  // namespace frontend
