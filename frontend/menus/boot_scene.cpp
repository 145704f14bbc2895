/*
 * Builds the start screen's object tree in code: one overlay canvas carrying the BootScreen
 * component, with the panels, logos, texts and buttons as its children. The objects BootScreen
 * controls are handed to its public fields, and from then on that component decides what is
 * visible; the builder runs no start-up logic itself. The start button, the agreement line and the
 * two SDK buttons begin hidden, and clicks on the buttons go to BootScreen's methods.
 */
#include "frontend/menus/boot_scene.h"

#include <string>

#include "frontend/app/busy_indicator.h"
#include "frontend/menus/boot_screen.h"
#include "frontend/menus/debug_build_root.h"
#include "frontend/menus/notice_pages.h"
#include "frontend/ui/popups/popup_parts.h"
#include "frontend/ui/widgets/keyed_text.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/tmp_text.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Image;
using platform::engine::Ref;
using platform::engine::Resources;
using platform::engine::Sprite;
using platform::engine::TextAlignmentOptions;
using platform::engine::TextMeshProUGUI;

// The component is attached before its fields are filled, so BootScreen must not read them earlier
// than its Start. No intro elements or sounds are set here; BootScreen tests those for null and
// skips what is missing.
void BuildBootScene(platform::engine::Scene&) {
  const Ref<GameObject> root = popup_parts::OverlayCanvas(std::string(kBootRootName), 100);
  const Ref<BootScreen> screen = root->AddComponent<BootScreen>();
  screen->preIntroObject = popup_parts::Child(root, "Cover");
  screen->afterIntroObject = popup_parts::Child(root, "Title");
  screen->checkingObject = popup_parts::Child(root, "Checking");
  screen->shortPathObject = popup_parts::Child(root, "Account");
  // Shown by BootScreen::Run on the short path, when the player comes back from an SDK flow and
  // the intro is skipped.
  screen->shortPathObject->SetActive(false);
  screen->overseasObject = popup_parts::Child(root, "OverseasStart");
  // The region's logo, and the overseas partner's mark beside it: both fade in and out in the
  // intro.
  const Ref<GameObject> logo = popup_parts::Child(root, "Logo");
  popup_parts::PlaceCentred(logo, {0.0f, 160.0f}, {320.0f, 320.0f});
  const Ref<Image> logoImage = logo->AddComponent<Image>();
  // A picture that takes no raycasts cannot swallow clicks meant for a button.
  logoImage->raycastTarget = false;
  screen->logoImage = logoImage;
  // Both sprites are loaded up front because the region is unknown while the scene is built.
  // BootScreen::Run puts one of them on the image once the SDK has located the player; until then
  // Start keeps the image at alpha 0.
  screen->domesticLogoSprite = Resources::Load<Sprite>(std::string(BootScreen::kDomesticLogoPath));
  screen->overseasLogoSprite = Resources::Load<Sprite>(std::string(BootScreen::kOverseasLogoPath));
  const Ref<GameObject> mark = popup_parts::Child(root, "PartnerMark");
  // The logo reaches from x -160 to 160 and the mark from 182 to 278, which leaves 22 units
  // between them.
  popup_parts::PlaceCentred(mark, {230.0f, 260.0f}, {96.0f, 96.0f});
  const Ref<Image> markImage = mark->AddComponent<Image>();
  markImage->raycastTarget = false;
  markImage->SetSprite(Resources::Load<Sprite>(std::string(BootScreen::kPartnerMarkPath)));
  screen->overseasLogo = markImage;
  // The agreement line with its two links, under the start button (overseas only).
  screen->agreementText = popup_parts::Child(root, "Agreement");
  popup_parts::PlaceCentred(screen->agreementText, {0.0f, -500.0f}, {1600.0f, 56.0f});
  screen->agreementLabel = screen->agreementText->AddComponent<TextMeshProUGUI>();
  screen->agreementLabel->SetFontSize(28.0f);
  screen->agreementLabel->SetAlignment(TextAlignmentOptions::Center);
  screen->agreementText->SetActive(false);
  // The SDK's account centre and help page (overseas only).
  const popup_parts::LabelledButton account =
      popup_parts::MakeButton(root, "AccountCentre", {720.0f, 470.0f}, {380.0f, 80.0f});
  KeyedText::Attach(account.label, BootScreen::kAccountCentreKey);
  account.button->onClick.AddListener(screen, &BootScreen::OpenSdkPanelA);
  screen->overseasPartA = account.button->gameObject();
  screen->overseasPartA->SetActive(false);
  // Centred 100 units below the account button; with both 80 high, a gap of 20 remains.
  const popup_parts::LabelledButton help =
      popup_parts::MakeButton(root, "Help", {720.0f, 370.0f}, {380.0f, 80.0f});
  KeyedText::Attach(help.label, BootScreen::kHelpKey);
  help.button->onClick.AddListener(screen, &BootScreen::OpenSdkPanelB);
  screen->overseasPartB = help.button->gameObject();
  screen->overseasPartB->SetActive(false);
  screen->statusText =
      popup_parts::CentredText(root, "Status", {0.0f, -250.0f}, {1000.0f, 80.0f}, 36);
  const popup_parts::LabelledButton start =
      popup_parts::MakeButton(root, "StartButton", {0.0f, -400.0f}, {480.0f, 110.0f});
  // The button stays hidden until the screen shows it; its label follows the language, which
  // arrives once the SDK has located the player.
  screen->loginButton = start.button->gameObject();
  screen->loginButton->SetActive(false);
  KeyedText::Attach(start.label, BootScreen::kStartKey);
  start.button->onClick.AddListener(screen, &BootScreen::OnStartClicked);
  // The application's version, in the top-left corner, which nothing else of the screen uses.
  const Ref<platform::engine::Text> version =
      popup_parts::CentredText(root, "Version", {-800.0f, 505.0f}, {300.0f, 40.0f}, 24);
  version->gameObject()->AddComponent<VersionLabel>()->label = version;
  BuildDebugBuildRoot();
  BuildBusyIndicator();
}

}  // namespace frontend
