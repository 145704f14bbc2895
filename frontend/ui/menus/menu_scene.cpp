/*
 * Assembles the menu as a tree of objects under one canvas and connects its buttons, except the
 * notice's, to the MainMenu component or, for the standard level, to SceneLoader. The panels are
 * siblings under the root, each with its own active flag, and MainMenu gets references to the
 * parts it works with. The order matters: the root is switched off before MainMenu is added, the
 * buttons are labelled once they all exist, and the root is switched on last.
 */
#include "frontend/ui/menus/menu_scene.h"

#include "frontend/app/scene_loader.h"
#include "frontend/level/level_script.h"
#include "frontend/ui/menus/main_menu.h"
#include "frontend/ui/popups/popup_parts.h"
#include "frontend/ui/widgets/keyed_text.h"
#include "platform/engine/ui/event_system.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Ref;
namespace parts = popup_parts;

namespace {

constexpr platform::engine::Vector2 kButtonSize{360, 100};

// Sets only the panel's own flag: a panel made with true still stays out of sight until the root
// is activated at the end of the build.
Ref<GameObject> Panel(const Ref<GameObject>& parent, const char* name, bool active) {
  const Ref<GameObject> panel = parts::Child(parent, name);
  panel->SetActive(active);
  return panel;
}

// Each button of menu_scene::kLabels under the root gets its label, following the language.
void LabelButtons(const Ref<GameObject>& root) {
  // The true argument takes in inactive objects, which is essential here: the root and several
  // panels are switched off when this runs.
  for (const Ref<platform::engine::Button>& button :
       root->GetComponentsInChildren<platform::engine::Button>(true)) {
    const Ref<platform::engine::Text> label =
        button->gameObject()->GetComponentInChildren<platform::engine::Text>(true);
    if (!label) continue;
    for (const auto& [name, key] : menu_scene::kLabels) {
      // The match is on the exact object name, so a button renamed in the builder but not in
      // kLabels keeps the text it was made with.
      if (button->gameObject()->name() != name) continue;
      const Ref<KeyedText> keyed = label->gameObject()->AddComponent<KeyedText>();
      keyed->text = label;
      keyed->key = std::string(key);
      keyed->followLanguageChanges = true;
    }
  }
}

}  // namespace

void BuildMenuScene(platform::engine::Scene&) {
  GameObject::Create("EventSystem")->AddComponent<platform::engine::EventSystem>();
  // Order 0 keeps the menu under popup canvases such as the cloud-save notice's, which uses 900.
  const Ref<GameObject> root = parts::OverlayCanvas("Menu", 0);
  // Inactive while it is wired: MainMenu wakes with its references set.
  root->SetActive(false);
  const Ref<MainMenu> menu = root->AddComponent<MainMenu>();
  menu->MenuCanvas = root->GetComponent<platform::engine::Canvas>();
  // The listeners capture this reference by value, because they run long after the builder has
  // returned and its locals are gone.
  const Ref<MainMenu> self = menu;

  const Ref<GameObject> content = Panel(root, "Content", true);
  content->AddComponent<MenuContent>();
  // The buttons of a column stand 120 apart (150, 30, -90, -210); at a height of 100 that leaves a
  // gap of 20, so a taller kButtonSize needs new offsets.
  auto play = parts::MakeButton(content, "Play", {0, 150}, kButtonSize);
  play.button->onClick.AddListener([self] { self->Play(); });
  auto continueButton = parts::MakeButton(content, "Continue", {0, 30}, kButtonSize);
  continueButton.button->onClick.AddListener([self] { self->SelectMode(false); });
  menu->ContinueButton = continueButton.button->gameObject();
  auto newGame = parts::MakeButton(content, "NewGame", {0, -90}, kButtonSize);
  newGame.button->onClick.AddListener([self] { self->SelectMode(true); });
  auto quit = parts::MakeButton(content, "Quit", {0, -210}, kButtonSize);
  quit.button->onClick.AddListener([self] { self->Quit(); });

  menu->LevelListScreen = Panel(root, "Levels", false);
  auto standard = parts::MakeButton(menu->LevelListScreen, "Standard", {0, 60}, kButtonSize);
  standard.button->onClick.AddListener([] { SceneLoader::LaunchGame(); });
  auto back = parts::MakeButton(menu->LevelListScreen, "Back", {0, -60}, kButtonSize);
  back.button->onClick.AddListener([self] { self->LevelListScreen->SetActive(false); });
  auto tutorial = parts::MakeButton(menu->LevelListScreen, "Tutorial", {0, -180}, kButtonSize);
  tutorial.button->onClick.AddListener([self] { self->WatchTutorialReplay(); });
  auto featured = parts::MakeButton(menu->LevelListScreen, "Featured", {0, -300}, kButtonSize);
  featured.button->onClick.AddListener([self] { self->WatchFeaturedReplay(); });
  // The standard entry launches the level script's own level (no set-up, no configuration): it
  // has no preset, and its number is the last digit of that level's seed.
  menu->LevelCatalogue =
      parts::Child(menu->LevelListScreen, "Catalogue")->AddComponent<LevelCatalogue>();
  menu->LevelCatalogue->Entries.push_back({static_cast<int32_t>(LevelScript::kDefaultSeed % 10),
                                           nullptr,
                                           ReplayPreset{LevelScript::kDefaultLevelConfig, {}}});

  menu->ResumePrompt = Panel(root, "Resume", false);
  auto resume = parts::MakeButton(menu->ResumePrompt, "Resume", {0, 60}, kButtonSize);
  resume.button->onClick.AddListener([self] { self->StartResume(); });
  auto discard = parts::MakeButton(menu->ResumePrompt, "Discard", {0, -60}, kButtonSize);
  discard.button->onClick.AddListener([self] { self->DiscardSuspendedLevel(); });

  const Ref<GameObject> campaigns = Panel(root, "Campaigns", true);
  menu->CampaignTitle = parts::CentredText(campaigns, "Title", {0, 400}, {800, 80}, 48);
  auto first = parts::MakeButton(campaigns, "First", {-300, 300}, kButtonSize);
  first.button->onClick.AddListener([self] { self->OnFirstCampaignClicked(); });
  menu->FirstCampaignButton = first.button;
  auto second = parts::MakeButton(campaigns, "Second", {300, 300}, kButtonSize);
  second.button->onClick.AddListener([self] { self->OnSecondCampaignClicked(); });
  menu->SecondCampaignButton = second.button;
  // Their panel is active from the start, so the two buttons are switched off themselves;
  // otherwise both would appear as soon as the root wakes.
  first.button->gameObject()->SetActive(false);
  second.button->gameObject()->SetActive(false);
  menu->NewGameSetupPanel = Panel(root, "NewGameSetup", false);
  // The set-up panel starts the chosen campaign from its beginning.
  auto startCampaign = parts::MakeButton(menu->NewGameSetupPanel, "Start", {0, 0}, kButtonSize);
  // The campaign is read when the button is pressed, not when it is wired, so one button serves
  // both: a false ChosenCampaign starts the first, a true one the second.
  startCampaign.button->onClick.AddListener([self] {
    if (self->ChosenCampaign) {
      self->StartSecondAtStage(0);
    } else {
      self->StartFirstAtStage(0);
    }
  });
  menu->CompletedCampaignPanel = Panel(root, "Completed", false);

  menu->NoticePanel = Panel(root, "Notice", false);
  menu->NoticeTitle = parts::CentredText(menu->NoticePanel, "Title", {0, 150}, {900, 80}, 48);
  menu->NoticeBody = parts::CentredText(menu->NoticePanel, "Body", {0, 0}, {900, 200}, 36);
  // No listener is attached here; MainMenu only receives the button.
  menu->NoticeButton =
      parts::MakeButton(menu->NoticePanel, "Button", {0, -200}, kButtonSize).button;

  const Ref<GameObject> pulse = parts::Child(content, "Pulse");
  menu->PulsingGraphic = pulse->AddComponent<platform::engine::Image>();
  // The image is created after the buttons of the same parent and could otherwise take taps meant
  // for them.
  menu->PulsingGraphic->raycastTarget = false;
  const Ref<GameObject> record = Panel(root, "Record", false);
  menu->RecordPanel = record->AddComponent<RecordPanel>();
  menu->RecordPanel->Title = parts::CentredText(record, "Title", {0, 300}, {900, 80}, 48);
  menu->PanelContainer = Panel(root, "Panels", true)->transform();
  // Has to follow the last MakeButton, since a button added later would get no label, and precede
  // the activation, so that each KeyedText wakes with its text and key set.
  LabelButtons(root);
  root->SetActive(true);
}

}  // namespace frontend
