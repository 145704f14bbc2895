// The campaign results screen's prefabs: the screen over everything (the bent title, the
// campaign's name and size, the notice that slides in, a row of money stacks, drifting notes
// behind them and the one button), one participant's money stack (portrait in its colours, name,
// count line, amount, the stack the bundles drop onto and the winner's extras), the three things
// that drop and the spark that pulses over the winner.

#include "frontend/campaign/campaign_results_screen.h"
#include "frontend/campaign/campaign_scene.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/money_stack_panel.h"
#include "frontend/campaign/round_report_drivers.h"
#include "frontend/ui/popups/popup_parts.h"
#include "frontend/ui/widgets/curved_text.h"
#include "frontend/ui/widgets/keyed_text.h"
#include "frontend/ui/widgets/localized_composite_text.h"
#include "frontend/ui/widgets/looping_mover.h"
#include "frontend/ui/widgets/prefab_parts.h"
#include "frontend/ui/widgets/pulse_marker.h"
#include "frontend/ui/widgets/random_spawner.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/layout_element.h"
#include "platform/engine/ui/layout_group.h"
#include "platform/engine/ui/mask.h"
#include "platform/engine/ui/tmp_text.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Image;
using platform::engine::Prefab;
using platform::engine::PrefabRegistry;
using platform::engine::Ref;
using platform::engine::Resources;
using platform::engine::Vector2;

namespace {

namespace parts = popup_parts;

constexpr int32_t kResultsSortingOrder = 61;
constexpr const char* kBigBundlePrefab = "Campaign/Results/BigBundle";
constexpr const char* kBundlePrefab = "Campaign/Results/Bundle";
constexpr const char* kNotePrefab = "Campaign/Results/Note";
constexpr const char* kSparkPrefab = "Campaign/Results/Spark";
// The engine keeps no sound data: a clip is its resource path, as a name.
constexpr const char* kResultsBundleSound = "Audio/Campaign/MoneyBundle";
constexpr const char* kResultsNoteSound = "Audio/Campaign/MoneyNote";
constexpr float kResultsStackWidth = 300.0f;
constexpr float kResultsStackHeight = 800.0f;
// The stacks' row, which the drifting notes cross behind the stacks, and a note's size.
constexpr Vector2 kResultsRowCentre{0.0f, -22.0f};
constexpr Vector2 kResultsRowSize{1400.0f, kResultsStackHeight};
constexpr Vector2 kDriftNoteSize{180.0f, 81.0f};
constexpr Color kResultsStackColour{0.13f, 0.16f, 0.20f, 0.95f};
constexpr Color kResultsGold{0.95f, 0.78f, 0.28f, 1.0f};
constexpr Color kResultsGreen{0.36f, 0.62f, 0.38f, 1.0f};

Ref<Image> ResultsBlock(const Ref<GameObject>& parent, const char* name, Vector2 at, Vector2 size,
                        Color colour) {
  const Ref<GameObject> go = parts::Child(parent, name);
  parts::PlaceCentred(go, at, size);
  const Ref<Image> image = go->AddComponent<Image>();
  image->SetColor(colour);
  image->raycastTarget = false;
  return image;
}

// What drops: a thing centred on its anchored point, which the stack sets.
Ref<GameObject> ResultsDropItem(const char* name, Vector2 size, Color colour) {
  const Ref<GameObject> root = prefab_parts::UiObject(name);
  parts::PlaceCentred(root, {0.0f, 0.0f}, size);
  const Ref<Image> image = root->AddComponent<Image>();
  image->SetColor(colour);
  image->raycastTarget = false;
  return root;
}

Ref<GameObject> BuildResultsSpark() {
  const Ref<GameObject> root = ResultsDropItem("Spark", {14.0f, 14.0f}, kResultsGold);
  const Ref<PulseMarker> pulse = root->AddComponent<PulseMarker>();
  pulse->maxScale = 2.0f;
  pulse->lifetime = 0.9f;
  return root;
}

Ref<GameObject> BuildResultsStack() {
  const Ref<GameObject> root = prefab_parts::UiObject("MoneyStack");
  root->AddComponent<platform::engine::LayoutElement>()->SetPreferredWidth(kResultsStackWidth);
  root->GetComponent<platform::engine::LayoutElement>()->SetPreferredHeight(kResultsStackHeight);
  root->AddComponent<Image>()->SetColor(kResultsStackColour);
  const Ref<MoneyStackPanel> panel = root->AddComponent<MoneyStackPanel>();
  // The winner's band along the top and bottom, under everything else of the stack.
  const Ref<GameObject> band = parts::Child(root, "WinnerBand");
  ResultsBlock(band, "Top", {0.0f, kResultsStackHeight / 2.0f - 4.0f}, {kResultsStackWidth, 8.0f},
               kResultsGold);
  ResultsBlock(band, "Bottom", {0.0f, -kResultsStackHeight / 2.0f + 4.0f},
               {kResultsStackWidth, 8.0f}, kResultsGold);
  panel->extraB = band;
  // The pile grows up from its base near the bottom: sixteen big bundles with the smaller ones
  // and notes of a last 9,900 on them stay under the portrait's row.
  const Ref<GameObject> pile = parts::Child(root, "Pile");
  parts::PlaceCentred(pile, {0.0f, -325.0f}, {kResultsStackWidth - 40.0f, 0.0f});
  panel->stack = pile->transform();
  panel->bigBundle = Resources::Load<Prefab>(kBigBundlePrefab);
  panel->bundle = Resources::Load<Prefab>(kBundlePrefab);
  panel->note = Resources::Load<Prefab>(kNotePrefab);
  // The portrait in the participant's colour at the top left, name and count line beside it.
  constexpr Vector2 kPortraitAt{-85.0f, 338.0f};
  panel->colourGraphic =
      ResultsBlock(root, "Colour", kPortraitAt, {104.0f, 104.0f}, Color::white());
  ResultsBlock(root, "Back", kPortraitAt, {90.0f, 90.0f}, kResultsStackColour);
  panel->portraitImage =
      ResultsBlock(root, "Portrait", kPortraitAt, {90.0f, 90.0f}, Color::white());
  panel->picture = panel->portraitImage->gameObject()->AddComponent<ProfilePictureView>();
  panel->picture->pictureImage = panel->portraitImage;
  panel->nameText = parts::CentredText(root, "Name", {55.0f, 356.0f}, {170.0f, 36.0f}, 26);
  panel->countText = parts::CentredText(root, "Count", {55.0f, 318.0f}, {170.0f, 30.0f}, 22);
  panel->amountText =
      parts::CentredText(root, "Amount", {0.0f, -370.0f}, {kResultsStackWidth - 20.0f, 48.0f}, 36);
  // The winner's badge over the portrait's foot.
  const Ref<GameObject> badge = parts::Child(root, "WinnerBadge");
  parts::PlaceCentred(badge, {kPortraitAt.x + 20.0f, kPortraitAt.y - 52.0f}, {170.0f, 30.0f});
  badge->AddComponent<Image>()->SetColor(kResultsGold);
  const Ref<platform::engine::Text> badgeText =
      parts::CentredText(badge, "Text", {0.0f, 0.0f}, {170.0f, 30.0f}, 20);
  KeyedText::Attach(badgeText, campaign_results::kWinnerKey);
  badgeText->SetColor(Color(0.15f, 0.1f, 0.02f, 1.0f));
  panel->extraA = badge;
  // Sparks over the winner's stack; moved over everything when shown.
  const Ref<GameObject> sparks = parts::Child(root, "Sparks");
  parts::PlaceCentred(sparks, {0.0f, 40.0f}, {kResultsStackWidth - 20.0f, 420.0f});
  const Ref<RandomSpawner> spawner = sparks->AddComponent<RandomSpawner>();
  spawner->prefab = Resources::Load<Prefab>(kSparkPrefab);
  spawner->minInterval = 0.08f;
  spawner->maxInterval = 0.3f;
  panel->extraC = sparks;
  // Shown when all stacks are done (the panel hides them at start too).
  for (const auto& extra : {band, badge, sparks}) extra->SetActive(false);
  panel->audio = root->AddComponent<platform::engine::AudioSource>();
  panel->audio->playOnAwake = false;
  panel->bundleSounds = {platform::engine::AudioClip::Create(kResultsBundleSound, 0, 1, 44100)};
  panel->noteSounds = {platform::engine::AudioClip::Create(kResultsNoteSound, 0, 1, 44100)};
  return root;
}

Ref<GameObject> BuildResultsScreen() {
  const Ref<GameObject> root = parts::OverlayCanvas("CampaignResults", kResultsSortingOrder);
  root->AddComponent<Image>()->SetColor(Color(0.05f, 0.07f, 0.09f, 1.0f));
  const Ref<CampaignResultsScreen> screen = root->AddComponent<CampaignResultsScreen>();
  // Banknotes drifting by behind the stacks, each at its own height and pace, inside the stacks'
  // row: they start just off its left edge, and the row's clip keeps them in it.
  const Ref<GameObject> drift = parts::Child(root, "Drift");
  parts::PlaceCentred(drift, kResultsRowCentre, kResultsRowSize);
  drift->AddComponent<platform::engine::RectMask2D>();
  screen->driftArea = drift->transform().As<platform::engine::RectTransform>();
  const Ref<platform::engine::Sprite> noteSprite =
      Resources::Load<platform::engine::Sprite>(campaign_results::kDriftNoteSprite);
  const struct {
    float y, speed;
  } drifters[] = {{250.0f, 0.05f}, {-30.0f, 0.035f}, {-280.0f, 0.065f}};
  for (const auto& d : drifters) {
    const Ref<Image> note =
        ResultsBlock(drift, "Note", {-(kResultsRowSize.x + kDriftNoteSize.x) / 2.0f, d.y},
                     kDriftNoteSize, Color(1.0f, 1.0f, 1.0f, 0.85f));
    note->SetSprite(noteSprite);
    const Ref<LoopingMover> mover = note->gameObject()->AddComponent<LoopingMover>();
    mover->speed = d.speed;
    screen->drifters.push_back(mover);
  }
  const Ref<GameObject> titleObject = parts::Child(root, "Title");
  parts::PlaceCentred(titleObject, {0.0f, 470.0f}, {1200.0f, 124.0f});
  const auto title = titleObject->AddComponent<platform::engine::TextMeshProUGUI>();
  title->SetFontSize(64);
  title->SetAlignment(platform::engine::TextAlignmentOptions::Center);
  screen->titleText = title;
  // A gentle arch over the stacks.
  const Ref<CurvedText> bend = titleObject->AddComponent<CurvedText>();
  bend->vertexCurve = platform::engine::AnimationCurve(
      std::vector<platform::engine::Keyframe>{{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}});
  bend->curveScale = 14.0f;
  const Ref<platform::engine::Text> subtitleText =
      parts::CentredText(root, "Subtitle", {0.0f, 396.0f}, {1400.0f, 36.0f}, 28);
  screen->subtitle = subtitleText->gameObject()->AddComponent<LocalizedCompositeText>();
  screen->subtitle->target = subtitleText;
  screen->subtitle->followLanguage = true;
  const Ref<GameObject> row = parts::Child(root, "Stacks");
  parts::PlaceCentred(row, kResultsRowCentre, kResultsRowSize);
  const auto layout = row->AddComponent<platform::engine::HorizontalLayoutGroup>();
  layout->spacing = 24.0f;
  layout->childForceExpandWidth = false;
  layout->childForceExpandHeight = false;
  layout->childAlignment = platform::engine::TextAnchor::MiddleCenter;
  screen->stackParent = row->transform();
  screen->stackPrefab = Resources::Load<Prefab>(campaign_results::kStackPrefabPath);
  // The notice slides in over the empty stacks; they wait for it.
  const Ref<GameObject> notice = parts::Child(root, "Notice");
  const Ref<TimedLabel> label = notice->AddComponent<TimedLabel>();
  const Ref<GameObject> moving = parts::Child(notice, "Moving");
  parts::PlaceCentred(moving, {0.0f, 60.0f}, {1000.0f, 90.0f});
  label->Target = moving->GetComponent<platform::engine::RectTransform>();
  label->StartPosition = {0.0f, 20.0f, 0.0f};
  label->EndPosition = {0.0f, 80.0f, 0.0f};
  label->Duration = 1.5f;
  label->Label = moving->AddComponent<platform::engine::TextMeshProUGUI>();
  label->Label->SetFontSize(56);
  label->Label->SetAlignment(platform::engine::TextAlignmentOptions::Center);
  label->Effect = label->Label;
  moving->SetActive(false);
  screen->timedLabel = label;
  const auto goOn = parts::MakeButton(root, "GoOn", {0.0f, -486.0f}, {360.0f, 70.0f});
  screen->goOnButton = goOn.button;
  screen->goOnLabel = goOn.label;
  goOn.button->onClick.AddListener(Ref<CampaignResultsScreen>(screen),
                                   &CampaignResultsScreen::GoOn);
  return root;
}

}  // namespace

void BuildCampaignResultsTestScene(platform::engine::Scene&) {
  if (!PrefabRegistry::Contains(campaign_results::kPrefabPath)) RegisterCampaignPrefabs();
  // Four made-up participants: a fortune past the bundle limit (its amount runs up at the end),
  // two that drop every kind of bundle, and one of notes only.
  constexpr float kMoney[] = {41200.0f, 184300.0f, 96500.0f, 780.0f};
  end_ceremony::Results results;
  for (std::size_t i = 0; i < kTestKeys.size(); ++i) {
    end_ceremony::ResultEntry entry;
    entry.Number = static_cast<int32_t>(i);
    entry.Place = static_cast<int32_t>(i) + 1;
    entry.Key = kTestKeys[i];
    entry.Values = {{end_ceremony::kMoneyKey, kMoney[i]}};
    results.Entries.push_back(std::move(entry));
  }
  const Ref<CampaignResultsScreen> screen = CampaignResultsScreen::Create();
  if (!screen) return;
  screen->looks = TestLooks();
  screen->Show(results, 12, "Test campaign");
}

void RegisterCampaignResultsPrefabs() {
  PrefabRegistry::Register(kBigBundlePrefab, [] {
    return ResultsDropItem("BigBundle", {200.0f, 28.0f}, kResultsGreen);
  });
  PrefabRegistry::Register(kBundlePrefab, [] {
    return ResultsDropItem("Bundle", {170.0f, 6.0f}, Color(0.55f, 0.75f, 0.50f, 1.0f));
  });
  PrefabRegistry::Register(kNotePrefab, [] {
    return ResultsDropItem("Note", {150.0f, 4.0f}, Color(0.80f, 0.88f, 0.70f, 1.0f));
  });
  PrefabRegistry::Register(kSparkPrefab, BuildResultsSpark);
  PrefabRegistry::Register(campaign_results::kStackPrefabPath, BuildResultsStack);
  PrefabRegistry::Register(campaign_results::kPrefabPath, BuildResultsScreen);
}

}  // namespace frontend
