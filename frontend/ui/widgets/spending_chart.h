#pragma once

// SpendingChart: a level's spending as a ring of slices on a UI canvas, one per spending category
// that is not 0, each followed by a thin transparent gap, with the amount next to each slice, the
// category's name further out and the total in a text of its own. The level-results screen fills
// it once from the level's statistics.
//
//   chart->Show(&statistics, totalSpending);   // a total of 0 shows only the empty text
//
// The rules (which categories, in which order, the slices' fills, a name label's size) are the
// pure functions below, so tests need no scene. Slices are radial-filled images that start at the
// top and fill clockwise; each is turned by the slices before it. Main thread only.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/core/color.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/tmp_text.h"

namespace simulation {
class LevelStatistics;
}

namespace frontend {

namespace spending {
// Localisation keys of the categories; a prefix is followed by the level number.
// The slices' picture: a white ring (data/UI/Charts, drawn by tools/menu_images).
inline constexpr const char* kSliceSprite = "UI/Charts/ring";
inline constexpr const char* kTimedKey = "level.spending.timed";
inline constexpr const char* kTierPrefix = "level.spending.tier.";
inline constexpr const char* kRevealKey = "level.spending.reveal";
inline constexpr const char* kWalkerKey = "level.spending.walker";
inline constexpr const char* kMovingKey = "level.spending.moving";
inline constexpr const char* kDepotKey = "level.spending.depot";
inline constexpr const char* kDepotUpgradePrefix = "level.spending.depot_upgrade.";
inline constexpr const char* kDepotJoinKey = "level.spending.depot_join";
inline constexpr const char* kUnlockKey = "level.spending.unlock";
inline constexpr const char* kAttachmentUpgradePrefix = "level.spending.attachment_upgrade.";
inline constexpr const char* kAttachmentKey = "level.spending.attachment";
inline constexpr const char* kNodeOptionKey = "level.spending.node_option";
inline constexpr const char* kLinkPrefix = "level.spending.link.";
inline constexpr const char* kNewLinkKey = "level.spending.link_new";
inline constexpr const char* kEmptyKey = "level.spending.empty";
// A name label wider than this wraps; the label's rect is its text's size plus kLabelPadding.
inline constexpr float kMaxLabelWidth = 400.0f;
inline constexpr float kLabelPadding = 2.0f;
// The margin on a name label's chart side.
inline constexpr float kLabelMargin = 10.0f;
// Each slice is followed by a gap of this many units (a slice's units are its percentage).
inline constexpr float kGapUnits = 2.0f;

struct Entry {
  std::string LabelKey;
  float Percent = 0.0f;
  // 1-based colour pair of the chart's colours.
  int32_t ColourPair = 0;
};
// The categories of the statistics that are not 0, in the chart's order; none for a total of 0.
std::vector<Entry> Entries(const simulation::LevelStatistics& statistics, float total);
// Fill amounts of the slices: data slices at even places, a gap after each.
std::vector<float> SliceFills(const std::vector<Entry>& entries);
struct LabelSize {
  float Width = 0.0f;
  float Height = 0.0f;
  bool Wrapped = false;
};
LabelSize NameLabelSize(float preferredWidth, float preferredHeight);
enum class LabelSide { Left, Right, Unchanged };
// Which side of the ring a name label at `degrees` (counter-clockwise from +x, any turn: -40 is
// 320) stands on; exactly up or down keeps the prefab's alignment.
LabelSide NameLabelSide(float degrees);
// The centres of one side's name labels moved apart along y, so that no two of them (of the
// given heights) come closer than `gap`, each as near its own place as the others allow: the
// labels keep their order from the top and, together, their mean height.
std::vector<float> SpreadApart(const std::vector<float>& centres, const std::vector<float>& heights,
                               float gap);
// Whether an amount `width` wide lies within its slice's arc (of `fill` of the ring at
// `radius`); an amount that does not moves beside its name, off the slice and its neighbours.
bool AmountFitsSlice(float width, float fill, float radius);
// The colour an amount drawn on a slice of `slice`'s colour reads in: a near-black or white,
// whichever contrasts more with it (WCAG 2.1 luminance), so it reads on every slice colour.
platform::engine::Color ReadableOn(const platform::engine::Color& slice);
inline constexpr platform::engine::Color kDarkAmount{0.07f, 0.07f, 0.07f, 1.0f};
}  // namespace spending

struct SpendingChartEntry {
  std::string label;
  float percent = 0.0f;
  platform::engine::Color sliceColor;
  platform::engine::Color labelColor;
};

class SpendingChart final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(SpendingChart);

  // Seven slice colours, then the seven label colours of the same categories: light tints, read
  // on the results' dark panel.
  static constexpr std::array<platform::engine::Color, 14> kDefaultColours = {{
      {0.90f, 0.55f, 0.20f, 1.0f},
      {0.35f, 0.65f, 0.90f, 1.0f},
      {0.55f, 0.80f, 0.35f, 1.0f},
      {0.85f, 0.35f, 0.40f, 1.0f},
      {0.65f, 0.45f, 0.85f, 1.0f},
      {0.95f, 0.80f, 0.30f, 1.0f},
      {0.45f, 0.75f, 0.70f, 1.0f},
      {1.00f, 0.78f, 0.55f, 1.0f},
      {0.68f, 0.85f, 1.00f, 1.0f},
      {0.72f, 0.92f, 0.60f, 1.0f},
      {1.00f, 0.68f, 0.70f, 1.0f},
      {0.84f, 0.74f, 1.00f, 1.0f},
      {1.00f, 0.90f, 0.60f, 1.0f},
      {0.66f, 0.90f, 0.86f, 1.0f},
  }};

  platform::engine::Ref<platform::engine::RectTransform> chartArea;
  platform::engine::Ref<platform::engine::Transform> nameLabelParent;
  platform::engine::Ref<platform::engine::Transform> valueLabelParent;
  platform::engine::PrefabRef<platform::engine::Image> slicePrefab;
  platform::engine::PrefabRef<platform::engine::Text> valueLabelPrefab;
  platform::engine::PrefabRef<platform::engine::TMP_Text> nameLabelPrefab;
  platform::engine::Ref<platform::engine::Text> totalText;
  platform::engine::Ref<platform::engine::Text> emptyText;
  std::array<platform::engine::Color, 14> chartColors = kDefaultColours;
  std::vector<SpendingChartEntry> entries;
  std::vector<platform::engine::Ref<platform::engine::Image>> slices;
  platform::engine::Color gapColor{0.0f, 0.0f, 0.0f, 0.0f};
  int32_t sliceCount = 0;
  float totalUnits = 0.0f;
  float totalAmount = 0.0f;

  // Fills and draws the chart; a second fill draws over the first.
  void Show(const simulation::LevelStatistics* statistics, float total);
  void BuildEntries(const simulation::LevelStatistics* statistics, float total);
  // The amount and name labels of the data slice at the even index.
  void PlaceLabels(int32_t sliceIndex);
  // Moves the name labels of each side of the ring apart, so that no name lies over another.
  void SpreadNameLabels();
  // Removes the slices and labels of the last Show.
  void Clear();

  // The labels made so far, by slice (the amount, then the name).
  const std::vector<platform::engine::Ref<platform::engine::Text>>& ValueLabels() const {
    return valueLabels_;
  }
  const std::vector<platform::engine::Ref<platform::engine::TMP_Text>>& NameLabels() const {
    return nameLabels_;
  }

 private:
  std::vector<platform::engine::Ref<platform::engine::Text>> valueLabels_;
  std::vector<platform::engine::Ref<platform::engine::TMP_Text>> nameLabels_;
};

// The prefabs (widget_prefabs.h): the chart (a 300-unit ring with its labels' parents and its
// two texts) and its three parts, the slice, the amount label and the name label.
platform::engine::Ref<platform::engine::GameObject> BuildSpendingChartPrefab();
platform::engine::Ref<platform::engine::GameObject> BuildSpendingChartSlicePrefab();
platform::engine::Ref<platform::engine::GameObject> BuildSpendingChartValuePrefab();
platform::engine::Ref<platform::engine::GameObject> BuildSpendingChartNamePrefab();

}  // namespace frontend
