/*
 * Builds the developer screen and the button that opens it, or nothing at all when developer tools
 * are off. The screen is made once, hidden, and is then only shown and hidden by its open and back
 * buttons. The load, dump and verify buttons share one busy mark, while the quick campaign button
 * leaves the menu for the campaign screen. Clicks run long after the build has returned, so each
 * handler captures the references it needs.
 */
#include "frontend/menus/developer_menu.h"

#include <exception>
#include <string>

#include "frontend/app/campaign_quick_start.h"
#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/localization.h"
#include "frontend/level/developer_tools.h"
#include "frontend/menus/menu_scene.h"
#include "frontend/menus/replay_download_tools.h"
#include "frontend/menus/replay_verifier.h"
#include "frontend/ui/popups/global_popup.h"
#include "frontend/ui/popups/popup_parts.h"
#include "frontend/ui/widgets/keyed_text.h"
#include "frontend/ui/widgets/ui_theme.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/text_asset.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Ref;
namespace parts = popup_parts;
namespace names = developer_menu;

namespace {

// The menu's entry beside its column; the tools' screen's buttons wide enough for the longest
// caption on one line (the German and Dutch ones wrapped to three lines and ran into each other).
constexpr platform::engine::Vector2 kDeveloperOpenSize{360, 100};
constexpr platform::engine::Vector2 kDeveloperButtonSize{760, 100};
constexpr platform::engine::Color kDeveloperScreenColour = UiTheme::kScreen;

// Before the language is loaded the key itself is shown, so a message is never left without text.
std::string DeveloperText(const char* key) {
  return Localization::IsLoaded() ? Localization::Get(key) : std::string(key);
}

// Returns the button's object rather than the button, so that the caller can put a tool component
// on it. The caption is attached by key instead of being fixed as text here.
Ref<GameObject> DeveloperButton(const Ref<GameObject>& parent, const char* name, const char* key,
                                platform::engine::Vector2 position,
                                platform::engine::Vector2 size = kDeveloperButtonSize) {
  parts::LabelledButton made = parts::MakeButton(parent, name, position, size);
  KeyedText::Attach(made.label, key);
  return made.button->gameObject();
}

}  // namespace

Ref<GameObject> BuildDeveloperMenu(const Ref<GameObject>& root, const Ref<GameObject>& content) {
  // Leaves before touching either parent, so the menu carries no trace of the tools; callers must
  // accept a null result.
  if (!DeveloperToolsEnabled()) return nullptr;
  const Ref<GameObject> screen = parts::Child(root, names::kScreenName);
  screen->SetActive(false);
  screen->AddComponent<platform::engine::Image>()->SetColor(kDeveloperScreenColour);

  const Ref<GameObject> busy = parts::Child(screen, names::kBusyName);
  // Centred at 330 and 80 high, the mark covers 290 to 370. The buttons below are 100 high and 120
  // apart, from 180 down to -300, which leaves gaps of 20; the top one ends at 230, clear of the
  // mark.
  parts::PlaceCentred(busy, {0, 330}, {600, 80});
  KeyedText::Attach(parts::CentredText(busy, "Text", {0, 0}, {600, 80}, 36), names::kBusyKey);
  busy->SetActive(false);

  const Ref<GameObject> load = DeveloperButton(screen, names::kLoadName, names::kLoadKey, {0, 180});
  // The tool sits on its own button's object, so the two live and die together. Its busy mark is
  // assigned here, before a click can reach Ask.
  const Ref<ReplayLoaderTool> loader = load->AddComponent<ReplayLoaderTool>();
  loader->busyObject = busy;
  load->GetComponent<platform::engine::Button>()->onClick.AddListener([loader] { loader->Ask(); });
  const Ref<GameObject> dump = DeveloperButton(screen, names::kDumpName, names::kDumpKey, {0, 60});
  const Ref<ReplayDumpTool> dumper = dump->AddComponent<ReplayDumpTool>();
  dumper->busyObject = busy;
  dump->GetComponent<platform::engine::Button>()->onClick.AddListener([dumper] { dumper->Ask(); });
  const Ref<GameObject> verify =
      DeveloperButton(screen, names::kVerifyName, names::kVerifyKey, {0, -60});
  verify->GetComponent<platform::engine::Button>()->onClick.AddListener([busy] {
    busy->SetActive(true);
    // Both outcomes have to clear the mark and show a message; if either handler skipped this, the
    // screen would look busy for good.
    ReplayVerifier::Run().Done(
        [busy] {
          // The menu and its mark may be destroyed before the check ends. The reference then tests
          // false and only the message is shown.
          if (busy) busy->SetActive(false);
          GlobalPopup::ShowMessage(DeveloperText(names::kVerifiedKey) + " " +
                                   ReplayVerifier::ReportPath().string());
        },
        [busy](const std::exception_ptr&) {
          if (busy) busy->SetActive(false);
          GlobalPopup::ShowMessage(DeveloperText(names::kVerifyFailedKey));
        });
  });
  // The quick start acts once it is added and run; it does nothing while a campaign runs, and the
  // campaign screen then shows that one.
  const Ref<GameObject> quick =
      DeveloperButton(screen, names::kQuickCampaignName, names::kQuickCampaignKey, {0, -180});
  quick->GetComponent<platform::engine::Button>()->onClick.AddListener([quick] {
    const Ref<CampaignQuickStart> starter = quick->AddComponent<CampaignQuickStart>();
    // The definition has to be in place before Run, which starts from it.
    starter->definitionText = platform::engine::Resources::Load<platform::engine::TextAsset>(
        names::kQuickCampaignDefinition);
    starter->Run();
    // Asks the session, not the starter, whether there is a campaign. One that was already running
    // is opened as well, and if none exists the menu simply stays.
    if (GameSession::HasCampaignDefinition()) SceneLoader::LaunchDefaultCampaign();
  });
  parts::LabelledButton back = parts::MakeButton(screen, "Back", {0, -300}, kDeveloperButtonSize);
  KeyedText::Attach(back.label, "common.back");
  // Only hides the screen; a check or download still under way goes on.
  back.button->onClick.AddListener([screen] { screen->SetActive(false); });

  // Placed on the menu's content and not on the hidden screen, where it could not be reached. It
  // comes last because its handler captures the finished screen.
  const Ref<GameObject> open = DeveloperButton(content, names::kOpenName, names::kOpenKey,
                                               {menu_scene::kSideColumnX, 30}, kDeveloperOpenSize);
  open->GetComponent<platform::engine::Button>()->onClick.AddListener(
      [screen] { screen->SetActive(true); });
  return screen;
}

}  // namespace frontend
