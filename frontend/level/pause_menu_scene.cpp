#include "frontend/level/pause_menu_scene.h"

#include <string>

#include "frontend/core/localization.h"
#include "frontend/level/end_level_button.h"
#include "frontend/level/hotkey_button.h"
#include "frontend/level/hud_marker.h"
#include "frontend/level/pause_menu.h"
#include "frontend/level/pause_menu_page_button.h"
#include "frontend/ui/popups/popup_parts.h"
#include "frontend/ui/widgets/ui_theme.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/layout_group.h"
#include "platform/engine/ui/text.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Image;
using platform::engine::Ref;
using platform::engine::Text;
using platform::engine::Vector2;

namespace {

constexpr int32_t kHudSortingOrder = 50;
constexpr int32_t kLabelFontSize = pause_menu_scene::kPauseLabelFontSize;

std::string PauseLabelText(const char* key) {
  return Localization::IsLoaded() ? Localization::Get(key) : std::string();
}

// A button of type T (a Button) placed like PlaceCentred, with a label over it.
template <class T>
Ref<T> MakeButtonOf(const Ref<GameObject>& parent, const char* name, Vector2 position, Vector2 size,
                    const char* labelKey) {
  const Ref<GameObject> go = popup_parts::Child(parent, name);
  popup_parts::PlaceCentred(go, position, size);
  // Coloured as the popups' buttons are: the labels are white.
  go->AddComponent<Image>()->SetColor(popup_parts::kButtonColour);
  const Ref<T> button = go->AddComponent<T>();
  const Ref<Text> label = popup_parts::CentredText(go, "Label", {0.0f, 0.0f}, size, kLabelFontSize);
  label->SetText(PauseLabelText(labelKey));
  return button;
}

// The money's colour on its panel beside the pause button.
constexpr platform::engine::Color kMoneyInk = UiTheme::kText;
// Canvas units between the money's panel's left edge and its amount.
constexpr float kMoneyInset = 14.0f;

}  // namespace

void BuildPauseMenu(const Ref<GameObject>& level) {
  namespace names = pause_menu_scene;
  const Ref<GameObject> hud = popup_parts::OverlayCanvas(names::kHudName, kHudSortingOrder);
  hud->transform()->SetParent(level->transform(), false);

  const Ref<GameObject> menuObject = popup_parts::Child(hud, "PauseMenu");
  menuObject->AddComponent<platform::engine::AudioSource>();
  const Ref<PauseMenu> menu = menuObject->AddComponent<PauseMenu>();
  menu->audioSource = menuObject->GetComponent<platform::engine::AudioSource>();

  const Ref<GameObject> pausePage = popup_parts::Child(menuObject, "PausePage");
  popup_parts::PlaceCentred(pausePage, {0.0f, 0.0f}, names::kPausePageSize);
  const Ref<Image> pauseFrame = pausePage->AddComponent<Image>();
  pauseFrame->SetColor(popup_parts::kPanelColour);
  // A column: the buttons keep their size and stack from the top, so one more (the HUD's
  // Borrow) or one hidden (End level in a replay) moves the others instead of overlapping them.
  const Ref<platform::engine::VerticalLayoutGroup> column =
      pausePage->AddComponent<platform::engine::VerticalLayoutGroup>();
  column->spacing = names::kPauseRowSpacing;
  column->padding = {0, 0, names::kPausePagePadding, names::kPausePagePadding};
  column->childAlignment = platform::engine::TextAnchor::UpperCenter;
  column->childControlWidth = column->childControlHeight = false;
  column->childForceExpandWidth = column->childForceExpandHeight = false;
  MakeButtonOf<platform::engine::Button>(pausePage, "Resume", {}, names::kPauseRowSize,
                                         names::kResumeKey)
      ->onClick.AddListener([] { PauseMenu::ResumeGame(); });
  const Ref<EndLevelButton> endLevel = MakeButtonOf<EndLevelButton>(
      pausePage, "EndLevel", {}, names::kPauseRowSize, names::kEndLevelKey);
  endLevel->level = level;
  // Right of the button, so the rows under it stay readable.
  AddHotkeyTooltip(endLevel, {names::kPauseRowSize.x / 2 + 190.0f, 0.0f},
                   names::kEndLevelTooltipKey);
  MakeButtonOf<platform::engine::Button>(pausePage, "Quit", {}, names::kPauseRowSize,
                                         names::kQuitKey)
      ->onClick.AddListener(menu, &PauseMenu::QuitToMenu);

  const Ref<GameObject> indirectPage = popup_parts::Child(menuObject, "IndirectPage");
  popup_parts::PlaceCentred(indirectPage, {0.0f, 0.0f}, {800.0f, 400.0f});
  const Ref<Image> indirectFrame = indirectPage->AddComponent<Image>();
  indirectFrame->SetColor(popup_parts::kPanelColour);
  popup_parts::CentredText(indirectPage, "Title", {0.0f, 100.0f}, {700.0f, 80.0f}, 48)
      ->SetText(PauseLabelText(names::kPausedKey));
  MakeButtonOf<platform::engine::Button>(indirectPage, "Resume", {0.0f, -60.0f}, {560.0f, 110.0f},
                                         names::kResumeKey)
      ->onClick.AddListener([] { PauseMenu::ResumeGame(); });

  menu->pages = {pauseFrame, indirectFrame};
  menu->indirectPausePage = indirectFrame;
  menu->liveOnlyObject = endLevel->gameObject();

  const Ref<PauseMenuPageButton> pauseButton = MakeButtonOf<PauseMenuPageButton>(
      hud, "PauseButton", {100.0f, -60.0f}, {160.0f, 80.0f}, names::kPauseKey);
  // Held in the top left corner whatever the window's shape: placed from the centre for a wide
  // screen, it was off a 4:3 window.
  auto& pauseRect = *pauseButton->transform().As<platform::engine::RectTransform>();
  pauseRect.SetAnchorMin({0.0f, 1.0f});
  pauseRect.SetAnchorMax({0.0f, 1.0f});
  // It and the money beside it are the HUD's: the level's world labels keep clear of them.
  pauseButton->gameObject()->AddComponent<HudMarker>();
  // Under the button, clear of the money beside it.
  AddHotkeyTooltip(pauseButton, {100.0f, -84.0f}, names::kPauseTooltipKey);
  pauseButton->clickSound = menu->audioSource;
  // The money beside it reads as every other amount of the level does ("¥2,000"), on a panel of
  // its own: dark ink on the bare sky could not be read once the player panned the ground behind
  // it. The panel is what is placed (beside the button, or under it in a narrow window); the
  // text fills it.
  const Ref<GameObject> moneyPanel = popup_parts::Child(pauseButton->gameObject(), "Money");
  popup_parts::PlaceCentred(moneyPanel, names::kMoneyCentre, names::kMoneySize);
  popup_parts::Panel(moneyPanel)->raycastTarget = false;
  const Ref<Text> money = popup_parts::CentredText(moneyPanel, "Amount", {0.0f, 0.0f},
                                                   names::kMoneySize, kLabelFontSize);
  popup_parts::StretchOver(money->gameObject());
  money->transform().As<platform::engine::RectTransform>()->SetOffsetMin({kMoneyInset, 0.0f});
  money->SetAlignment(platform::engine::TextAnchor::MiddleLeft);
  money->SetColor(kMoneyInk);
  money->raycastTarget = false;
  pauseButton->moneyText = money;
}

}  // namespace frontend
