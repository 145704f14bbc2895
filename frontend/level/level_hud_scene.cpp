#include "frontend/level/level_hud_scene.h"

#include <string>
#include <vector>

#include "frontend/app/scene_loader.h"
#include "frontend/app/seed_text.h"
#include "frontend/core/localization.h"
#include "frontend/level/calendar_button.h"
#include "frontend/level/cell_frame.h"
#include "frontend/level/end_contract_button.h"
#include "frontend/level/extend_time_button.h"
#include "frontend/level/fast_forward_button.h"
#include "frontend/level/hotkey_button.h"
#include "frontend/level/hud_components.h"
#include "frontend/level/hud_marker.h"
#include "frontend/level/launch_info_panel.h"
#include "frontend/level/level_briefing_panel.h"
#include "frontend/level/level_scene_links.h"
#include "frontend/level/level_script.h"
#include "frontend/level/loan_panel.h"
#include "frontend/level/market_offer_panel.h"
#include "frontend/level/market_price_indicator.h"
#include "frontend/level/narrow_placement.h"
#include "frontend/level/pause_menu.h"
#include "frontend/level/pause_menu_scene.h"
#include "frontend/level/period_displays.h"
#include "frontend/level/speed_indicator.h"
#include "frontend/level/statistics_overlay.h"
#include "frontend/ui/popups/popup_parts.h"
#include "frontend/ui/widgets/digit_counter.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/tmp_text.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Image;
using platform::engine::Ref;
using platform::engine::Text;
using platform::engine::Vector2;

namespace {

// Over the tools (40), under the pause menu (50): an open page covers the panels.
constexpr int32_t kHudPanelsSortingOrder = 45;
constexpr int32_t kFontSize = 30;
constexpr Vector2 kSmallButton{200.0f, 70.0f};
constexpr platform::engine::Color kMarkerColour{1.0f, 0.85f, 0.3f, 1.0f};

std::string HudLabelText(const char* key) {
  return key != nullptr && Localization::IsLoaded() ? Localization::Get(key) : std::string();
}

Ref<platform::engine::Button> HudButton(const Ref<GameObject>& parent, const char* name,
                                        Vector2 position, Vector2 size, const char* key) {
  const popup_parts::LabelledButton b = popup_parts::MakeButton(parent, name, position, size);
  b.label->SetText(HudLabelText(key));
  b.label->SetFontSize(kFontSize);
  return b.button;
}

// A framed HUD panel: its back is the HUD's, so a press on it never acts on the level.
Ref<GameObject> HudPanel(const Ref<GameObject>& parent, const char* name, Vector2 position,
                         Vector2 size) {
  const Ref<GameObject> go = popup_parts::Child(parent, name);
  popup_parts::PlaceCentred(go, position, size);
  popup_parts::Panel(go)->SetColor({0.11f, 0.14f, 0.18f, 0.85f});
  go->AddComponent<HudMarker>();
  return go;
}

// The canvas's reference width: its scaler matches the window's height, so a window narrower
// than 16:9 (4:3, 5:4) has a narrower canvas.
constexpr float kReferenceWidth = 1920.0f;

// Keeps an object placed off centre (at x of the 16:9 reference) at that distance from the side
// it lies on, so a narrower window keeps it inside rather than past its edge.
void AnchorToItsSide(const Ref<GameObject>& go) {
  platform::engine::RectTransform& rt = *go->transform().As<platform::engine::RectTransform>();
  const Vector2 position = rt.anchoredPosition();
  if (position.x == 0.0f) return;
  const float side = position.x < 0.0f ? 0.0f : 1.0f;
  rt.SetAnchorMin({side, 0.5f});
  rt.SetAnchorMax({side, 0.5f});
  rt.SetAnchoredPosition({position.x - (side - 0.5f) * kReferenceWidth, position.y});
}

// A HUD panel kept at its distance from the side it lies on.
Ref<GameObject> SideHudPanel(const Ref<GameObject>& parent, const char* name, Vector2 position,
                             Vector2 size) {
  const Ref<GameObject> go = HudPanel(parent, name, position, size);
  AnchorToItsSide(go);
  return go;
}

Ref<DigitCounter> Counter(const Ref<GameObject>& parent, Vector2 position, Vector2 size) {
  const Ref<GameObject> counter = BuildDigitCounterPrefab();
  counter->transform()->SetParent(parent->transform(), false);
  popup_parts::PlaceCentred(counter, position, size);
  return counter->GetComponent<DigitCounter>();
}

void BuildPeriod(const Ref<GameObject>& hud, const Ref<LevelScript>& script) {
  const Ref<GameObject> period = HudPanel(hud, "Period", {0.0f, 480.0f}, {360.0f, 90.0f});
  // One text, "Period 1": the title names the period with its number (a second label beside it
  // showed the number twice).
  const Ref<PeriodTitle> title = period->AddComponent<PeriodTitle>();
  title->levelScript = script;
  title->text = popup_parts::CentredText(period, "Title", {0.0f, 0.0f}, {340.0f, 80.0f}, 36);
}

// A square HUD button of type T beside the period, with a one-glyph label and its tooltip under
// it.
template <class T>
Ref<T> PeriodRowButton(const Ref<GameObject>& hud, const char* name, Vector2 centre,
                       const char* glyph, const char* tooltipKey) {
  namespace names = level_hud_scene;
  const Ref<GameObject> go = popup_parts::Child(hud, name);
  popup_parts::PlaceCentred(go, centre, names::kPeriodRowButtonSize);
  const Ref<Image> face = go->AddComponent<Image>();
  face->SetColor(popup_parts::kButtonColour);
  go->AddComponent<HudMarker>();
  const Ref<T> button = go->AddComponent<T>();
  button->targetGraphic = face;
  popup_parts::CentredText(go, "Label", {0.0f, 0.0f}, names::kPeriodRowButtonSize, 40)
      ->SetText(glyph);
  AddHotkeyTooltip(button, {0.0f, -names::kPeriodRowButtonSize.y / 2 - 44.0f}, tooltipKey);
  return button;
}

// The calendar button left of the period: its tooltip tells when the contract ends, a bar under
// its face shows the overtime used, a dot in its corner shows a find, and a click opens the pause
// menu's calendar page, which says the same date.
void BuildCalendar(const Ref<GameObject>& level, const Ref<GameObject>& hud,
                   const Ref<LevelScript>& script) {
  namespace names = level_hud_scene;
  const Ref<CalendarButton> button = PeriodRowButton<CalendarButton>(
      hud, "Calendar", names::kCalendarCentre, "\u25A6", CalendarButton::kTooltipKey);
  button->levelScript = script;
  button->overtimeHiddenPart = button->transform()->Find("Label")->gameObject();
  const Ref<GameObject> overtime = popup_parts::Child(button->gameObject(), "Overtime");
  popup_parts::PlaceCentred(overtime, {0.0f, 0.0f}, names::kPeriodRowButtonSize);
  const Ref<GameObject> barObject = popup_parts::Child(overtime, "Bar");
  const float barWidth = names::kPeriodRowButtonSize.x - 16.0f;
  popup_parts::PlaceCentred(barObject, {0.0f, -24.0f}, {barWidth, 12.0f});
  // Grows from the left edge.
  const auto bar = barObject->transform().As<platform::engine::RectTransform>();
  bar->SetPivot({0.0f, 0.5f});
  bar->SetAnchoredPosition({-barWidth / 2, -24.0f});
  const Ref<Image> barImage = barObject->AddComponent<Image>();
  barImage->SetColor(kMarkerColour);
  barImage->raycastTarget = false;
  const Ref<GameObject> labelObject = popup_parts::Child(overtime, "Label");
  popup_parts::PlaceCentred(labelObject, {0.0f, 8.0f}, names::kPeriodRowButtonSize);
  const Ref<platform::engine::TMP_Text> label =
      labelObject->AddComponent<platform::engine::TextMeshProUGUI>();
  label->SetFontSize(20.0f);
  label->SetAlignment(platform::engine::TextAlignmentOptions::Center);
  label->raycastTarget = false;
  overtime->SetActive(false);
  button->overtimeObject = overtime;
  button->overtimeBar = barImage;
  button->overtimeLabel = label;
  const Ref<GameObject> icon = popup_parts::Child(button->gameObject(), "FindIcon");
  popup_parts::PlaceCentred(icon, {40.0f, 26.0f}, {18.0f, 18.0f});
  button->findIcon = icon->AddComponent<Image>();
  button->findIcon->SetColor(kMarkerColour);
  button->findIcon->raycastTarget = false;
  icon->SetActive(false);

  const Ref<PauseMenu> menu = level->GetComponentInChildren<PauseMenu>(true);
  if (!menu) return;
  button->pauseMenu = menu;
  button->clickSound = menu->audioSource;
  const Ref<GameObject> page = popup_parts::Child(menu->gameObject(), "CalendarPage");
  popup_parts::PlaceCentred(page, {0.0f, 0.0f}, {900.0f, 480.0f});
  const Ref<Image> frame = page->AddComponent<Image>();
  frame->SetColor(popup_parts::kPanelColour);
  page->AddComponent<CalendarPage>();
  popup_parts::CentredText(page, "Title", {0.0f, 160.0f}, {800.0f, 70.0f}, 44)
      ->SetText(HudLabelText(names::kCalendarTitleKey));
  const Ref<Text> date = popup_parts::CentredText(page, "Date", {0.0f, 30.0f}, {800.0f, 80.0f}, 34);
  HudButton(page, "Back", {0.0f, -150.0f}, {260.0f, 90.0f}, names::kBackKey)
      ->onClick.AddListener([menu] {
        if (menu) menu->CloseTopPage();
      });
  // The page says what the tooltip says: the date the button worked out before it was pressed.
  button->onClick.AddListener([button, date] {
    if (!button || !date) return;
    button->UpdateDateLabel();
    if (const auto text = button->tooltip->mobileGraphic.As<platform::engine::TMP_Text>()) {
      date->SetText(text->text());
    }
  });
  menu->pages.push_back(frame);
}

// Under the period: how fast the level runs, and (with a keyboard) the key that plays fast.
void BuildSpeed(const Ref<GameObject>& hud, const Ref<LevelScript>& script) {
  namespace names = level_hud_scene;
  const Ref<GameObject> panel = HudPanel(hud, "Speed", names::kSpeedCentre, names::kSpeedSize);
  const Ref<SpeedIndicator> speed = panel->AddComponent<SpeedIndicator>();
  speed->levelScript = script;
  speed->text = popup_parts::CentredText(panel, "Label", {0.0f, 0.0f}, names::kSpeedSize, 22);
  speed->text->raycastTarget = false;
}

void BuildTimeExtension(const Ref<GameObject>& hud, const Ref<LevelScript>& script) {
  namespace names = level_hud_scene;
  // The panel's driver stays active; the framed group is what it shows or hides.
  const Ref<GameObject> driver = popup_parts::Child(hud, "TimeExtensionDriver");
  const Ref<GameObject> group =
      SideHudPanel(hud, "TimeExtension", {760.0f, 400.0f}, {380.0f, 220.0f});
  const Ref<TimeExtensionPanel> panel = driver->AddComponent<TimeExtensionPanel>();
  panel->levelScript = script;
  const Ref<GameObject> running = popup_parts::Child(group, "Running");
  const Ref<GameObject> finished = popup_parts::Child(group, "Finished");
  finished->SetActive(false);
  panel->runningView = running;
  panel->finishedView = finished;
  panel->counter = Counter(running, {0.0f, 70.0f}, {300.0f, 56.0f});
  panel->label = popup_parts::CentredText(running, "Label", {0.0f, 20.0f}, {360.0f, 40.0f}, 24);
  const Ref<GameObject> inUse = popup_parts::Child(running, "InUse");
  popup_parts::PlaceCentred(inUse, {160.0f, 20.0f}, {24.0f, 24.0f});
  inUse->AddComponent<Image>()->SetColor(kMarkerColour);
  inUse->SetActive(false);
  panel->inUseObject = inUse;
  for (int i = 0; i < names::kPeriodMarkers; ++i) {
    const float x = (static_cast<float>(i) - (names::kPeriodMarkers - 1) / 2.0f) * 40.0f;
    const Ref<GameObject> marker = popup_parts::Child(running, "Marker" + std::to_string(i));
    popup_parts::PlaceCentred(marker, {x, -20.0f}, {30.0f, 16.0f});
    const Ref<Image> image = marker->AddComponent<Image>();
    image->SetColor(kMarkerColour);
    image->raycastTarget = false;
    panel->markers.push_back(image);
    // Over each marker, a dot lit once its period has begun.
    const Ref<GameObject> reached = popup_parts::Child(running, "Reached" + std::to_string(i));
    popup_parts::PlaceCentred(reached, {x, -38.0f}, {10.0f, 10.0f});
    const Ref<Image> dot = reached->AddComponent<Image>();
    dot->SetColor(kMarkerColour);
    dot->raycastTarget = false;
    reached->SetActive(false);
    const Ref<PeriodIndicator> indicator = running->AddComponent<PeriodIndicator>();
    indicator->target = dot;
    indicator->threshold = i;
    panel->indicators.push_back(indicator);
  }
  const Ref<GameObject> button = popup_parts::Child(group, "Extend");
  popup_parts::PlaceCentred(button, {0.0f, -70.0f}, {300.0f, 60.0f});
  const Ref<Image> face = button->AddComponent<Image>();
  face->SetColor(popup_parts::kButtonColour);
  const Ref<ExtendTimeButton> extend = button->AddComponent<ExtendTimeButton>();
  extend->targetGraphic = face;
  extend->levelScript = script;
  extend->SetInteractable(false);
  // Left of the button, clear of the offer panel under it.
  AddHotkeyTooltip(extend, {-345.0f, 0.0f}, names::kExtendTooltipKey);
  popup_parts::CentredText(button, "Label", {0.0f, 0.0f}, {300.0f, 60.0f}, kFontSize)
      ->SetText(HudLabelText(names::kExtendKey));
  panel->target = group->GetComponent<HudMarker>();
}

Ref<MarketOfferPanel> BuildOffer(const Ref<GameObject>& hud, const Ref<LevelScript>& script,
                                 int32_t market, const char* name, float x) {
  namespace names = level_hud_scene;
  const Ref<GameObject> go = SideHudPanel(hud, name, {x, 300.0f}, {300.0f, 170.0f});
  const Ref<MarketOfferPanel> panel = go->AddComponent<MarketOfferPanel>();
  panel->marketIndex = market;
  panel->amountText =
      popup_parts::CentredText(go, "Amount", {0.0f, 45.0f}, {280.0f, 60.0f}, kFontSize + 6);
  panel->audioSource = script ? script->Audio : nullptr;
  panel->acceptClip = script ? script->ClickClip : nullptr;
  HudButton(go, "Accept", {-52.0f, -40.0f}, {186.0f, 60.0f}, names::kAcceptKey)
      ->onClick.AddListener([panel] {
        if (panel) panel->Accept();
      });
  HudButton(go, "Explain", {100.0f, -40.0f}, {70.0f, 60.0f}, names::kExplainKey)
      ->onClick.AddListener([panel] {
        if (panel) panel->ShowOfferHint();
      });
  panel->hintAnchor = go->transform();
  panel->pointerTarget = go->transform();
  return panel;
}

// Binds the offer panels once the level script has its level (the HUD's binding step).
class OfferBinder final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(OfferBinder);
  Ref<LevelScript> script;
  std::vector<Ref<MarketOfferPanel>> panels;

 protected:
  void Update() override {
    if (!script || !script->Query().HasLevel()) return;
    for (const Ref<MarketOfferPanel>& panel : panels) {
      if (panel) panel->Init(script);
    }
    SetEnabled(false);
  }
};

void BuildPrice(const Ref<GameObject>& hud, const Ref<LevelScript>& script, int32_t market,
                const char* name, float x) {
  const Ref<GameObject> driver = popup_parts::Child(hud, std::string(name) + "Driver");
  // Under its side's offer panel: beside the period (at its height) it met the period's panel in
  // a 5:4 window.
  const Ref<GameObject> shown = SideHudPanel(hud, name, {x, 170.0f}, {260.0f, 70.0f});
  const Ref<MarketPriceIndicator> indicator = driver->AddComponent<MarketPriceIndicator>();
  indicator->levelScript = script;
  indicator->marketIndex = market;
  indicator->indicator = shown;
  indicator->priceText =
      popup_parts::CentredText(shown, "Price", {0.0f, 0.0f}, {240.0f, 60.0f}, kFontSize);
  shown->SetActive(false);
}

Ref<GameObject> BuildLoanPage(const Ref<GameObject>& level) {
  namespace names = level_hud_scene;
  const Ref<PauseMenu> menu = level->GetComponentInChildren<PauseMenu>(true);
  if (!menu) return nullptr;
  const Ref<GameObject> menuObject = menu->gameObject();
  const Ref<GameObject> page = popup_parts::Child(menuObject, "LoanPage");
  popup_parts::PlaceCentred(page, {0.0f, 0.0f}, {900.0f, 640.0f});
  const Ref<Image> frame = page->AddComponent<Image>();
  frame->SetColor(popup_parts::kPanelColour);
  popup_parts::CentredText(page, "Title", {0.0f, 250.0f}, {800.0f, 70.0f}, 44)
      ->SetText(HudLabelText(names::kLoanTitleKey));
  const Ref<LoanPanel> loans = page->AddComponent<LoanPanel>();
  loans->menu = menu;
  loans->confirmSound = menu->audioSource;
  loans->amountCounter = Counter(page, {0.0f, 150.0f}, {360.0f, 70.0f});
  loans->debtText = popup_parts::CentredText(page, "Debt", {0.0f, 70.0f}, {800.0f, 50.0f}, 32);
  loans->interestText =
      popup_parts::CentredText(page, "Interest", {0.0f, 20.0f}, {800.0f, 50.0f}, 32);
  loans->decreaseButton = HudButton(page, "Decrease", {-260.0f, -70.0f}, {120.0f, 90.0f}, nullptr);
  loans->decreaseButton->GetComponentInChildren<Text>()->SetText("-");
  loans->increaseButton = HudButton(page, "Increase", {-110.0f, -70.0f}, {120.0f, 90.0f}, nullptr);
  loans->increaseButton->GetComponentInChildren<Text>()->SetText("+");
  loans->increaseLabel =
      popup_parts::CentredText(page, "IncreaseLabel", {150.0f, -70.0f}, {360.0f, 60.0f}, 28);
  loans->takeButton = HudButton(page, "Take", {-150.0f, -210.0f}, {260.0f, 90.0f}, names::kTakeKey);
  const Ref<platform::engine::Button> back =
      HudButton(page, "Back", {150.0f, -210.0f}, {260.0f, 90.0f}, names::kBackKey);
  loans->decreaseButton->onClick.AddListener([loans] { loans->Decrease(); });
  loans->increaseButton->onClick.AddListener([loans] { loans->Increase(); });
  loans->takeButton->onClick.AddListener([loans] { loans->Take(); });
  back->onClick.AddListener([loans] { loans->RequestClose(); });

  const Ref<GameObject> confirmation = popup_parts::Child(page, "Confirmation");
  popup_parts::Panel(confirmation);
  popup_parts::CentredText(confirmation, "Question", {0.0f, 80.0f}, {800.0f, 80.0f}, 36)
      ->SetText(HudLabelText(names::kLeaveQuestionKey));
  loans->confirmStayButton =
      HudButton(confirmation, "Stay", {-180.0f, -80.0f}, {300.0f, 90.0f}, names::kStayKey);
  loans->confirmLeaveButton =
      HudButton(confirmation, "Leave", {180.0f, -80.0f}, {300.0f, 90.0f}, names::kLeaveKey);
  confirmation->SetActive(false);
  loans->confirmation = confirmation;
  menu->pages.push_back(loans);

  // The pause page's way in.
  const Ref<platform::engine::Transform> pausePage = menuObject->transform()->Find("PausePage");
  if (pausePage) {
    Ref<GameObject> pauseObject = pausePage->gameObject();
    // The pause page's last row, sized as its others.
    const Ref<platform::engine::Button> borrow =
        HudButton(pauseObject, "Borrow", {}, pause_menu_scene::kPauseRowSize, names::kBorrowKey);
    borrow->GetComponentInChildren<Text>()->SetFontSize(pause_menu_scene::kPauseLabelFontSize);
    borrow->onClick.AddListener([menu, loans] {
      if (menu) menu->OpenPage(loans);
    });
    return borrow->gameObject();
  }
  return nullptr;
}

// Shows the briefing once the level script has set its level up (it starts first).
class BriefingStarter final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(BriefingStarter);
  Ref<LevelScript> script;
  Ref<LevelBriefingPanel> panel;

 protected:
  void Start() override {
    if (!script || !panel) return;
    panel->ShowIfBriefed(*script);
    script->StartPopupShown = panel->gameObject()->activeSelf();
  }
};

void BuildBriefing(const Ref<GameObject>& hud, const Ref<LevelScript>& script) {
  namespace names = level_hud_scene;
  const Ref<GameObject> root = popup_parts::Child(hud, "Briefing");
  popup_parts::PlaceCentred(root, {0.0f, 0.0f}, {1100.0f, 720.0f});
  popup_parts::Panel(root);
  root->AddComponent<HudMarker>();
  const Ref<LevelBriefingPanel> panel = root->AddComponent<LevelBriefingPanel>();
  panel->titleText = popup_parts::CentredText(root, "Title", {0.0f, 300.0f}, {1000.0f, 70.0f}, 48);
  panel->bodyText = popup_parts::CentredText(root, "Body", {0.0f, 180.0f}, {1000.0f, 160.0f}, 30);
  const Ref<GameObject> stage = popup_parts::Child(root, "Stage");
  popup_parts::PlaceCentred(stage, {-330.0f, -60.0f}, {360.0f, 220.0f});
  panel->stageImage = stage->AddComponent<Image>();
  const Ref<GameObject> details = popup_parts::Child(root, "Details");
  popup_parts::PlaceCentred(details, {200.0f, -60.0f}, {600.0f, 260.0f});
  panel->detailsObject = details;
  static constexpr const char* kIcons[5] = {"FirstStore", "SecondStore", "RockClusters",
                                            "LavaWells", "Growth"};
  static constexpr const char* kIconKeys[5] = {
      "level.briefing.feature.first_store", "level.briefing.feature.second_store",
      "level.briefing.feature.rock_clusters", "level.briefing.feature.lava_wells",
      "level.briefing.feature.growth"};
  // Rows in the ratings' order A, C, B, D; the icons are A, B, C, D.
  static constexpr int kRowOfIcon[4] = {0, 2, 1, 3};
  for (int i = 0; i < 5; ++i) {
    const float y = 100.0f - 50.0f * static_cast<float>(i < 4 ? kRowOfIcon[i] : 4);
    const Ref<GameObject> icon = popup_parts::Child(root, kIcons[i]);
    popup_parts::PlaceCentred(icon, {60.0f, y - 60.0f}, {300.0f, 44.0f});
    popup_parts::CentredText(icon, "Label", {0.0f, 0.0f}, {300.0f, 44.0f}, 26)
        ->SetText(HudLabelText(kIconKeys[i]));
    icon->SetActive(false);
    if (i < 4) {
      panel->featureIcons[static_cast<std::size_t>(i)] = icon;
    } else {
      panel->featureIconE = icon;
    }
  }
  for (int r = 0; r < 4; ++r) {
    panel->ratingTexts[static_cast<std::size_t>(r)] = popup_parts::CentredText(
        details, "Rating" + std::to_string(r), {200.0f, 100.0f - 50.0f * static_cast<float>(r)},
        {200.0f, 44.0f}, 26);
  }
  HudButton(root, "Close", {0.0f, -300.0f}, {360.0f, 90.0f}, names::kBriefingCloseKey)
      ->onClick.AddListener([panel] {
        if (panel) panel->Close();
      });
  root->SetActive(false);
  const Ref<BriefingStarter> starter = hud->AddComponent<BriefingStarter>();
  starter->script = script;
  starter->panel = panel;
}

// What is played, under the period and its speed line: a title, a line by the kind of level and the
// debt. Only a launch with launch information has one to show.
void BuildLaunchInfo(const Ref<GameObject>& hud, const Ref<LevelScript>& script) {
  const Ref<GameObject> go = HudPanel(hud, "LaunchInfo", {0.0f, 318.0f}, {600.0f, 140.0f});
  const Ref<LaunchInfoPanel> panel = go->AddComponent<LaunchInfoPanel>();
  panel->levelScript = script;
  panel->titleText = popup_parts::CentredText(go, "Title", {0.0f, 40.0f}, {580.0f, 44.0f}, 30);
  // A player's or a challenge's name is shown as it is, never as markup.
  panel->titleText->supportRichText = false;
  panel->firstLineText =
      popup_parts::CentredText(go, "FirstLine", {0.0f, 0.0f}, {580.0f, 36.0f}, 24);
  panel->debtText = popup_parts::CentredText(go, "Debt", {0.0f, -40.0f}, {580.0f, 36.0f}, 24);
  go->SetActive(SceneLoader::State().LaunchInfo.has_value());
}

// The level's code of a seeded launch, small, right of the tool bar.
void BuildSeedText(const Ref<GameObject>& hud) {
  const Ref<Text> label =
      popup_parts::CentredText(hud, "Seed", {820.0f, -500.0f}, {260.0f, 40.0f}, 22);
  label->SetAlignment(platform::engine::TextAnchor::MiddleRight);
  label->raycastTarget = false;
  AnchorToItsSide(label->gameObject());
  const Ref<SeedText> seed = label->gameObject()->AddComponent<SeedText>();
  seed->TargetText = label;
  seed->OnlyWhenShowSeed = true;
}

// The money beside the pause button (built with it) stands under the button where the window is
// too narrow for it beside the top row's buttons: at 4:3 "¥2,000" ran into the end-contract button.
void PlaceMoneyClearOfTheRow(const Ref<GameObject>& level,
                             const std::vector<Ref<platform::engine::Transform>>& row) {
  namespace pause = pause_menu_scene;
  const std::string path = pause::kMoneyPath;
  const std::string root = std::string(level->name()) + "/";
  const Ref<platform::engine::Transform> money =
      path.starts_with(root) ? level->transform()->Find(path.substr(root.size())) : nullptr;
  if (!money) return;
  const Ref<NarrowPlacement> place = money->gameObject()->AddComponent<NarrowPlacement>();
  place->wide = {pause::kMoneyCentre, pause::kMoneySize};
  place->narrow = {pause::kMoneyNarrowCentre, pause::kMoneyNarrowSize};
  for (const Ref<platform::engine::Transform>& t : row) {
    if (t) place->neighbours.push_back(t.As<platform::engine::RectTransform>());
  }
}

}  // namespace

void BuildLevelHud(const Ref<GameObject>& level) {
  namespace names = level_hud_scene;
  const Ref<LevelScript> script = level->GetComponent<LevelScript>();
  const Ref<GameObject> hud =
      popup_parts::OverlayCanvas(names::kCanvasName, kHudPanelsSortingOrder);
  hud->transform()->SetParent(level->transform(), false);
  BuildPeriod(hud, script);
  BuildSpeed(hud, script);
  // After the speed line: their tooltips draw over the line. Fast forward plays the level fast
  // while it is held.
  PeriodRowButton<FastForwardButton>(hud, "FastForward", names::kFastForwardCentre, ">>",
                                     names::kFastForwardTooltipKey);
  BuildCalendar(level, hud, script);
  const Ref<EndContractButton> endContract = PeriodRowButton<EndContractButton>(
      hud, "EndContract", names::kEndContractCentre, "\u25A0", names::kEndContractTooltipKey);
  PlaceMoneyClearOfTheRow(level, {endContract->transform(), hud->transform()->Find("Calendar"),
                                  hud->transform()->Find("Period")});
  BuildTimeExtension(hud, script);
  const Ref<OfferBinder> binder = hud->AddComponent<OfferBinder>();
  binder->script = script;
  const Ref<MarketOfferPanel> left = BuildOffer(hud, script, 0, "OfferLeft", -760.0f);
  const Ref<MarketOfferPanel> right = BuildOffer(hud, script, 1, "OfferRight", 760.0f);
  binder->panels = {left, right};
  BuildPrice(hud, script, 0, "PriceLeft", -760.0f);
  BuildPrice(hud, script, 1, "PriceRight", 760.0f);
  // The storage marks over the tool bar's attachment tool: they pulse once an attachment is
  // upgraded and turn red at its top level.
  const Ref<StorageLevelIndicator> storage = hud->AddComponent<StorageLevelIndicator>();
  storage->levelScript = script;
  for (int i = 0; i < 2; ++i) {
    const Ref<GameObject> mark = popup_parts::Child(hud, "StorageMark" + std::to_string(i));
    popup_parts::PlaceCentred(mark, {-235.0f + 80.0f * static_cast<float>(i), -385.0f},
                              {24.0f, 24.0f});
    const Ref<Image> image = mark->AddComponent<Image>();
    image->raycastTarget = false;
    storage->marks.push_back(image);
  }
  BuildLaunchInfo(hud, script);
  BuildSeedText(hud);
  BuildBriefing(hud, script);
  BuildCellFrame(hud);
  // The campaign statistics' debug overlay, for a developer to switch on.
  BuildStatisticsOverlay(hud)->gameObject()->SetActive(false);
  const Ref<GameObject> borrow = BuildLoanPage(level);

  // A recorded level replays without the player's commands.
  const Ref<LevelSceneLinks> links = level->AddComponent<LevelSceneLinks>();
  links->normalOnlyObjects = {left->gameObject(), right->gameObject(), endContract->gameObject()};
  if (borrow) links->normalOnlyObjects.push_back(borrow);
}

}  // namespace frontend
