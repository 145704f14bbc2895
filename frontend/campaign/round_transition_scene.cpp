// The round transition panel's prefabs: the panel over the whole campaign screen (the year, a
// column of progress bars, skip and continue) and one progress bar (name, value, fill, mark of
// the round's best).

#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/round_transition_panel.h"
#include "frontend/ui/popups/popup_parts.h"
#include "frontend/ui/widgets/prefab_parts.h"
#include "frontend/ui/widgets/timed_label.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/layout_element.h"
#include "platform/engine/ui/layout_group.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/tmp_text.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Image;
using platform::engine::Prefab;
using platform::engine::PrefabRegistry;
using platform::engine::Ref;
using platform::engine::Resources;

namespace parts = popup_parts;

namespace {

// Both builders use the width: it sizes the column the bars stand in, the full fill and the offset
// of the mark beside a bar.
constexpr float kBarWidth = 900.0f;
constexpr float kBarHeight = 70.0f;

// The parts are wired into the component's fields here, so a part renamed or moved in the tree
// must still be assigned. Both texts must stay inside the bar, which reaches 450 to either side of
// its centre: the name spans -440 to -60 (centre -250, width 380) and the value 220 to 440.
Ref<GameObject> BuildBar() {
  const Ref<GameObject> root = prefab_parts::UiObject("ProgressBar");
  root->AddComponent<platform::engine::LayoutElement>()->SetPreferredHeight(kBarHeight);
  root->AddComponent<Image>()->SetColor(Color(0.16f, 0.19f, 0.23f, 1.0f));
  const Ref<ProgressBarPanel> bar = root->AddComponent<ProgressBarPanel>();
  const Ref<GameObject> fill = parts::Child(root, "Fill");
  // The fill starts without width, so a new bar looks empty. Its height of 70 - 16 = 54 leaves 8
  // above and below.
  parts::PlaceCentred(fill, {0.0f, 0.0f}, {0.0f, kBarHeight - 16.0f});
  fill->AddComponent<Image>()->SetColor(Color(0.35f, 0.65f, 0.95f, 1.0f));
  bar->fill = fill->GetComponent<platform::engine::RectTransform>();
  // A full bar is 900 - 20 = 880 wide, which overrides the component's default of 400.
  bar->fullWidth = kBarWidth - 20.0f;
  bar->nameText = parts::CentredText(root, "Name", {-250.0f, 0.0f}, {380.0f, 50.0f}, 30);
  bar->valueText = parts::CentredText(root, "Value", {330.0f, 0.0f}, {220.0f, 50.0f}, 30);
  const Ref<GameObject> best = parts::Child(root, "Best");
  // The centre lies at -450 - 30 = -480, so the mark, 30 wide, ends 15 short of the bar's left
  // edge and covers none of it.
  parts::PlaceCentred(best, {-kBarWidth / 2.0f - 30.0f, 0.0f}, {30.0f, 30.0f});
  best->AddComponent<Image>()->SetColor(Color(0.95f, 0.75f, 0.25f, 1.0f));
  bar->highlight = best;
  best->SetActive(false);
  return root;
}

Ref<GameObject> BuildPanel() {
  const Ref<GameObject> root = prefab_parts::UiObject("RoundTransition");
  parts::StretchOver(root);
  root->AddComponent<Image>()->SetColor(Color(0.0f, 0.0f, 0.0f, 0.85f));
  const Ref<RoundTransitionPanel> panel = root->AddComponent<RoundTransitionPanel>();
  panel->yearText = parts::CentredText(root, "Year", {0.0f, 400.0f}, {800.0f, 90.0f}, 64);
  const Ref<GameObject> bars = parts::Child(root, "Bars");
  parts::PlaceCentred(bars, {0.0f, 20.0f}, {kBarWidth, 620.0f});
  auto column = bars->AddComponent<platform::engine::VerticalLayoutGroup>();
  column->spacing = 12.0f;
  // Without this the bars would share out the column's height. Each keeps its preferred 70
  // instead, so seven bars with their gaps take 7 * 70 + 6 * 12 = 562 of the 620, while an eighth
  // would need 644.
  column->childForceExpandHeight = false;
  panel->barParent = bars->transform();
  panel->barPrefab = Resources::Load<Prefab>(kProgressBarPrefab);
  const Ref<GameObject> notice = parts::Child(root, "YearNotice");
  const Ref<TimedLabel> label = notice->AddComponent<TimedLabel>();
  const Ref<GameObject> moving = parts::Child(notice, "Moving");
  parts::PlaceCentred(moving, {0.0f, 320.0f}, {800.0f, 60.0f});
  label->Target = moving->GetComponent<platform::engine::RectTransform>();
  label->StartPosition = {0.0f, 300.0f, 0.0f};
  label->EndPosition = {0.0f, 340.0f, 0.0f};
  label->Duration = 1.5f;
  label->Label = moving->AddComponent<platform::engine::TextMeshProUGUI>();
  label->Label->SetAlignment(platform::engine::TextAlignmentOptions::Center);
  label->Effect = label->Label;
  // Only the moving child is hidden. The TimedLabel sits on its parent, which stays active.
  moving->SetActive(false);
  panel->yearLabel = label;
  const Ref<RoundTransitionPanel> self = panel;
  const auto skip = parts::MakeButton(root, "Skip", {-240.0f, -420.0f}, {360.0f, 90.0f});
  skip.label->SetText(CampaignText(kTransitionSkipKey));
  // The listener holds its own Ref and tests it, so a click does nothing once the panel is gone.
  skip.button->onClick.AddListener([self] {
    if (self) self->Skip();
  });
  panel->skipButton = skip.button->gameObject();
  const auto goOn = parts::MakeButton(root, "Continue", {240.0f, -420.0f}, {360.0f, 90.0f});
  goOn.label->SetText(CampaignText(kTransitionContinueKey));
  goOn.button->onClick.AddListener([self] {
    if (self) self->Continue();
  });
  panel->continueButton = goOn.button->gameObject();
  goOn.button->gameObject()->SetActive(false);
  return root;
}

}  // namespace

void RegisterRoundTransitionPrefabs() {
  // BuildPanel loads the bar by this same key, so the bar must be registered before a panel is
  // built.
  PrefabRegistry::Register(kProgressBarPrefab, BuildBar);
  PrefabRegistry::Register(kRoundTransitionPrefab, BuildPanel);
}

}  // namespace frontend
