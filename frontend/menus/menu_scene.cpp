#include "frontend/menus/menu_scene.h"

#include "frontend/app/busy_indicator.h"
#include "frontend/app/scene_loader.h"
#include "frontend/level/level_script.h"
#include "frontend/menus/account_gate.h"
#include "frontend/menus/account_screen.h"
#include "frontend/menus/challenge_screen.h"
#include "frontend/menus/developer_menu.h"
#include "frontend/menus/main_menu.h"
#include "frontend/menus/online_campaign_link.h"
#include "frontend/menus/quit_flow.h"
#include "frontend/menus/seed_entry_screen.h"
#include "frontend/menus/settings_screen.h"
#include "frontend/ui/popups/popup_parts.h"
#include "frontend/ui/widgets/back_key_panel.h"
#include "frontend/ui/widgets/keyed_text.h"
#include "frontend/ui/widgets/ui_theme.h"
#include "platform/engine/ui/event_system.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Ref;
namespace parts = popup_parts;

namespace {

constexpr platform::engine::Vector2 kMenuButtonSize{360, 100};
constexpr platform::engine::Color kPulseColour{1.0f, 0.78f, 0.25f, 0.0f};
constexpr platform::engine::Color kMenuScreenColour = UiTheme::kScreen;

Ref<GameObject> Panel(const Ref<GameObject>& parent, const char* name, bool active) {
  const Ref<GameObject> panel = parts::Child(parent, name);
  panel->SetActive(active);
  return panel;
}

// A screen shown over the menu's content (the level list, the resume prompt, notices): opaque,
// so the content's buttons neither show through nor take its clicks.
Ref<GameObject> MenuScreen(const Ref<GameObject>& parent, const char* name) {
  const Ref<GameObject> screen = Panel(parent, name, false);
  screen->AddComponent<platform::engine::Image>()->SetColor(kMenuScreenColour);
  return screen;
}

// The way out of a screen that offers no other.
void AddBackButton(const Ref<GameObject>& screen, platform::engine::Vector2 position) {
  auto back = parts::MakeButton(screen, "Back", position, kMenuButtonSize);
  back.button->onClick.AddListener([screen] { screen->SetActive(false); });
}

// Each button of menu_scene::kLabels under the root gets its label, following the language.
void LabelButtons(const Ref<GameObject>& root) {
  for (const Ref<platform::engine::Button>& button :
       root->GetComponentsInChildren<platform::engine::Button>(true)) {
    const Ref<platform::engine::Text> label =
        button->gameObject()->GetComponentInChildren<platform::engine::Text>(true);
    if (!label) continue;
    for (const auto& [name, key] : menu_scene::kLabels) {
      if (button->gameObject()->name() != name) continue;
      KeyedText::Attach(label, key);
    }
  }
}

}  // namespace

void BuildMenuScene(platform::engine::Scene&) {
  GameObject::Create("EventSystem")->AddComponent<platform::engine::EventSystem>();
  // Kept across scenes from the first menu on; the copy of a later menu goes at once.
  GameObject::Create("OnlineCampaignLink")->AddComponent<OnlineCampaignLink>();
  BuildBusyIndicator();
  const Ref<GameObject> root = parts::OverlayCanvas("Menu", 0, parts::CanvasFit::WholeReference);
  // Inactive while it is wired: MainMenu wakes with its references set.
  root->SetActive(false);
  const Ref<MainMenu> menu = root->AddComponent<MainMenu>();
  menu->MenuCanvas = root->GetComponent<platform::engine::Canvas>();
  const Ref<MainMenu> self = menu;

  const Ref<GameObject> content = Panel(root, "Content", true);
  content->AddComponent<MenuContent>();
  auto play = parts::MakeButton(content, "Play", {menu_scene::kMainColumnX, 150}, kMenuButtonSize);
  play.button->onClick.AddListener([self] { self->Play(); });
  auto continueButton =
      parts::MakeButton(content, "Continue", {menu_scene::kMainColumnX, 30}, kMenuButtonSize);
  continueButton.button->onClick.AddListener([self] { self->SelectMode(false); });
  menu->ContinueButton = continueButton.button->gameObject();
  auto newGame =
      parts::MakeButton(content, "NewGame", {menu_scene::kMainColumnX, -90}, kMenuButtonSize);
  newGame.button->onClick.AddListener([self] { self->SelectMode(true); });
  auto quit = parts::MakeButton(content, "Quit", {menu_scene::kMainColumnX, -210}, kMenuButtonSize);
  quit.button->onClick.AddListener([self] { self->Quit(); });
  const Ref<GameObject> settings = BuildSettingsScreen(root);
  auto openSettings =
      parts::MakeButton(content, "Settings", {menu_scene::kMainColumnX, -330}, kMenuButtonSize);
  openSettings.button->onClick.AddListener([settings] { settings->SetActive(true); });
  // The account screen needs a signed-in player: the login comes first when there is none.
  const Ref<GameObject> account = BuildAccountScreen(root);
  auto openAccount =
      parts::MakeButton(content, "Account", {menu_scene::kSideColumnX, 150}, kMenuButtonSize);
  openAccount.button->onClick.AddListener([account] {
    AccountGate::RequireSdkLogin()
        .Then([account](bool signedIn) {
          if (signedIn && account) account->SetActive(true);
        })
        .ThenOrReport();
  });
  // The account SDK's own account centre (its account, switching it, a guest's upgrade).
  auto openSdkAccount =
      parts::MakeButton(content, "SdkAccount", {menu_scene::kSideColumnX, -90}, kMenuButtonSize);
  openSdkAccount.button->onClick.AddListener([self] { self->OpenSdkScreenA(); });
  // The account SDK's own help page (its contact panel), under its account centre.
  auto openSdkHelp =
      parts::MakeButton(content, "SdkHelp", {menu_scene::kSideColumnX, -210}, kMenuButtonSize);
  openSdkHelp.button->onClick.AddListener([self] { self->OpenSdkScreenB(); });
  const Ref<GameObject> rankings = BuildRankingScreen(root);
  const Ref<GameObject> challenge = BuildChallengeScreen(root, rankings);
  // A watched ranking replay comes back to the rankings, at its challenge, mode and page.
  menu->PageThreePanel = rankings;
  auto openChallenge =
      parts::MakeButton(content, "Challenges", {menu_scene::kMainColumnX, -450}, kMenuButtonSize);
  openChallenge.button->onClick.AddListener([challenge] { challenge->SetActive(true); });
  for (const parts::LabelledButton* row :
       {&play, &continueButton, &newGame, &quit, &openSettings, &openChallenge}) {
    menu->ColumnButtons.push_back(row->button->transform().As<platform::engine::RectTransform>());
  }

  menu->LevelListScreen = MenuScreen(root, "Levels");
  KeyedText::Attach(parts::CentredText(menu->LevelListScreen, "Title", {0, 300}, {900, 80}, 48),
                    menu_scene::kLevelListTitleKey);
  auto standard = parts::MakeButton(menu->LevelListScreen, "Standard", {0, 60}, kMenuButtonSize);
  standard.button->onClick.AddListener([] { SceneLoader::LaunchGame(); });
  auto tutorial = parts::MakeButton(menu->LevelListScreen, "Tutorial", {0, -60}, kMenuButtonSize);
  tutorial.button->onClick.AddListener([self] { self->WatchTutorialReplay(); });
  auto featured = parts::MakeButton(menu->LevelListScreen, "Featured", {0, -180}, kMenuButtonSize);
  featured.button->onClick.AddListener([self] { self->WatchFeaturedReplay(); });
  AddBackButton(menu->LevelListScreen, {0, -300});
  // A level of a code typed, drawn or shared, over the level list.
  const Ref<GameObject> seedScreen = BuildSeedEntryScreen(menu->LevelListScreen);
  auto seed = parts::MakeButton(menu->LevelListScreen, "Seed", {0, 180}, kMenuButtonSize);
  seed.button->onClick.AddListener([seedScreen] { seedScreen->SetActive(true); });
  seedScreen->transform()->SetAsLastSibling();
  // The standard entry launches the level script's own level (no set-up, no configuration): it
  // has no preset, and its number is the last digit of that level's seed.
  menu->LevelCatalogue =
      parts::Child(menu->LevelListScreen, "Catalogue")->AddComponent<LevelCatalogue>();
  menu->LevelCatalogue->Entries.push_back({static_cast<int32_t>(LevelScript::kDefaultSeed % 10),
                                           nullptr,
                                           ReplayPreset{LevelScript::kDefaultLevelConfig, {}}});

  menu->ResumePrompt = MenuScreen(root, "Resume");
  KeyedText::Attach(parts::CentredText(menu->ResumePrompt, "Title", {0, 200}, {1200, 80}, 48),
                    menu_scene::kResumeTitleKey);
  auto resume = parts::MakeButton(menu->ResumePrompt, "Resume", {0, 60}, kMenuButtonSize);
  resume.button->onClick.AddListener([self] { self->StartResume(); });
  auto discard = parts::MakeButton(menu->ResumePrompt, "Discard", {0, -60}, kMenuButtonSize);
  discard.button->onClick.AddListener([self] { self->DiscardSuspendedLevel(); });
  AddBackButton(menu->ResumePrompt, {0, -180});

  // The campaign choice on a screen of its own: over the menu's buttons it floated among them.
  const Ref<GameObject> campaigns = MenuScreen(root, "Campaigns");
  menu->CampaignPanel = campaigns;
  AddBackButton(campaigns, {0, 160});
  menu->CampaignTitle = parts::CentredText(campaigns, "Title", {0, 400}, {800, 80}, 48);
  auto first = parts::MakeButton(campaigns, "First", {-300, 300}, kMenuButtonSize);
  first.button->onClick.AddListener([self] { self->OnFirstCampaignClicked(); });
  menu->FirstCampaignButton = first.button;
  auto second = parts::MakeButton(campaigns, "Second", {300, 300}, kMenuButtonSize);
  second.button->onClick.AddListener([self] { self->OnSecondCampaignClicked(); });
  menu->SecondCampaignButton = second.button;
  first.button->gameObject()->SetActive(false);
  second.button->gameObject()->SetActive(false);
  menu->NewGameSetupPanel = MenuScreen(root, "NewGameSetup");
  // Titled as the menu's button that leads here, so the player knows what Start begins.
  KeyedText::Attach(parts::CentredText(menu->NewGameSetupPanel, "Title", {0, 150}, {900, 80}, 48),
                    menu_scene::kNewGameSetupTitleKey);
  // The set-up panel starts the chosen campaign from its beginning.
  auto startCampaign = parts::MakeButton(menu->NewGameSetupPanel, "Start", {0, 0}, kMenuButtonSize);
  startCampaign.button->onClick.AddListener([self] {
    if (self->ChosenCampaign) {
      self->StartSecondAtStage(0);
    } else {
      self->StartFirstAtStage(0);
    }
  });
  AddBackButton(menu->NewGameSetupPanel, {0, -120});
  menu->CompletedCampaignPanel = MenuScreen(root, "Completed");
  AddBackButton(menu->CompletedCampaignPanel, {0, 0});

  menu->NoticePanel = MenuScreen(root, "Notice");
  menu->NoticeTitle = parts::CentredText(menu->NoticePanel, "Title", {0, 150}, {900, 80}, 48);
  menu->NoticeBody = parts::CentredText(menu->NoticePanel, "Body", {0, 0}, {900, 200}, 36);
  menu->NoticeButton =
      parts::MakeButton(menu->NoticePanel, "Button", {0, -200}, kMenuButtonSize).button;
  menu->NoticeCancelButton =
      parts::MakeButton(menu->NoticePanel, "No", {0, -200}, kMenuButtonSize).button;
  menu->NoticeCancelButton->gameObject()->SetActive(false);
  // Escape answers a question No (a notice without that answer stays until its button).
  menu->NoticePanel->AddComponent<BackKeyPanel>()->closeButton = menu->NoticeCancelButton;

  // A glow around Play for a player who has not played yet, drawn beneath the button: stretched
  // over the content it washed the whole menu out.
  const Ref<GameObject> pulse = parts::Child(content, "Pulse");
  parts::PlaceCentred(pulse, {menu_scene::kMainColumnX, 150},
                      kMenuButtonSize + platform::engine::Vector2{40, 40});
  pulse->transform()->SetAsFirstSibling();
  menu->PulsingGraphic = pulse->AddComponent<platform::engine::Image>();
  menu->PulsingGraphic->SetColor(kPulseColour);
  menu->PulsingGraphic->raycastTarget = false;
  const Ref<GameObject> record = MenuScreen(root, "Record");
  menu->RecordPanel = record->AddComponent<RecordPanel>();
  menu->RecordPanel->Title = parts::CentredText(record, "Title", {0, 300}, {900, 80}, 48);
  AddBackButton(record, {0, -400});
  menu->PanelContainer = Panel(root, "Panels", true)->transform();
  // The online server the game talks to, in the bottom-left corner, under every screen.
  const Ref<platform::engine::Text> server =
      parts::CentredText(root, "Server", {-800, -505}, {300, 40}, 24);
  server->gameObject()->AddComponent<ServerLabel>()->label = server;
  // The developer tools' screen, in developer builds only.
  if (const Ref<GameObject> developer = BuildDeveloperMenu(root, content)) {
    developer->transform()->SetAsLastSibling();
  }
  // The screens above everything else of the menu, the notice on top.
  for (const auto& screen : {menu->LevelListScreen, menu->ResumePrompt, campaigns,
                             menu->NewGameSetupPanel, menu->CompletedCampaignPanel, record,
                             settings, account, challenge, rankings, menu->NoticePanel}) {
    screen->transform()->SetAsLastSibling();
  }
  LabelButtons(root);
  root->SetActive(true);
}

}  // namespace frontend
