/*
 * Builds the challenge screen in code, hidden until its opener activates it. BuildChallengeScreen
 * first makes sure the row prefab is registered, because BuildOnline loads that prefab while
 * wiring the online panel. The panel gets its texts, row list and containers as references, and
 * Play calls back into it. Labels are attached as KeyedText components, for buttons by matching
 * the object's name against a table.
 */
#include "frontend/ui/menus/challenge_screen.h"

#include <string>

#include "frontend/ui/menus/online_challenge_panel.h"
#include "frontend/ui/popups/popup_parts.h"
#include "frontend/ui/widgets/back_key_panel.h"
#include "frontend/ui/widgets/keyed_text.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/layout_element.h"
#include "platform/engine/ui/layout_group.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Image;
using platform::engine::Ref;
using platform::engine::Text;
using platform::engine::Vector2;
namespace parts = popup_parts;

namespace {

constexpr Color kScreenColour{0.11f, 0.12f, 0.14f, 1.0f};
constexpr Color kRowColour{0.16f, 0.19f, 0.24f, 1.0f};
constexpr float kRowHeight = 64.0f;
constexpr Vector2 kButtonSize{360, 90};

void Label(const Ref<Text>& text, std::string_view key) {
  const Ref<KeyedText> keyed = text->gameObject()->AddComponent<KeyedText>();
  keyed->text = text;
  keyed->key = std::string(key);
  keyed->followLanguageChanges = true;
}

// A button whose name is not in the table keeps the text it was made with.
void LabelButton(const parts::LabelledButton& button) {
  for (const auto& [name, key] : challenge_screen::kLabels) {
    if (button.button->gameObject()->name() == name) Label(button.label, key);
  }
}

// Makes one list row for the prefab registry, with no parent, as the row is not yet part of a
// list.
Ref<GameObject> BuildRow() {
  const Ref<GameObject> row = parts::Child(nullptr, "Row");
  const Ref<Image> back = row->AddComponent<Image>();
  back->SetColor(kRowColour);
  row->AddComponent<platform::engine::Button>()->targetGraphic = back;
  // The preferred height is what the list's layout group works with, so the row needs no fixed
  // size of its own.
  row->AddComponent<platform::engine::LayoutElement>()->SetPreferredHeight(kRowHeight);
  // The zero size is a placeholder: the stretch on the next line makes the label fill the row.
  const Ref<Text> label = parts::CentredText(row, "Label", {0, 0}, {0, 0}, 32);
  parts::StretchOver(label->gameObject());
  label->SetAlignment(platform::engine::TextAnchor::MiddleLeft);
  return row;
}

// A column of rows from the top of its rectangle down.
Ref<GameObject> RowList(const Ref<GameObject>& parent, const char* name, Vector2 position,
                        Vector2 size) {
  const Ref<GameObject> rows = parts::Child(parent, name);
  parts::PlaceCentred(rows, position, size);
  const auto list = rows->AddComponent<platform::engine::VerticalLayoutGroup>();
  list->spacing = 8.0f;
  // With fewer rows than fit, each keeps its 64 units instead of growing to share the free space.
  list->childForceExpandHeight = false;
  return rows;
}

void BuildOnline(const Ref<GameObject>& screen) {
  const Ref<GameObject> online = parts::Child(screen, "Online");
  // Wired while inactive: the panel starts with its references set, when the screen opens.
  online->SetActive(false);
  const Ref<OnlineChallengePanel> panel = online->AddComponent<OnlineChallengePanel>();
  panel->countdownText = parts::CentredText(online, "Countdown", {0, 360}, {1000, 60}, 36);
  // Room for five rows and the four gaps between them: 5 * 64 + 4 * 8 = 352. Centred on 80, the
  // list runs from 256 down to -96, clear of the result text, whose upper edge is -140. The 8 has
  // to match the spacing set in RowList.
  panel->listRoot = RowList(online, "Rows", {0, 80}, {1000, 5 * kRowHeight + 4 * 8.0f});
  panel->rowPrefab =
      platform::engine::Resources::Load<platform::engine::Prefab>(challenge_screen::kRowPrefab);
  panel->ownResultText = parts::CentredText(online, "Own", {0, -170}, {1000, 60}, 34);
  panel->playArea = parts::Child(online, "PlayArea");
  auto play = parts::MakeButton(panel->playArea, "ChallengePlay", {0, -270}, kButtonSize);
  LabelButton(play);
  const Ref<OnlineChallengePanel> self = panel;
  play.button->onClick.AddListener([self] { self->OnPlayClicked(); });
  panel->listFooter = parts::Child(online, "Footer");
  // Buttons are 90 high, so Play ends at -315, Rankings fills -335 to -425 and Back starts at
  // -435; a taller button would make them overlap.
  auto rankings = parts::MakeButton(panel->listFooter, "Rankings", {0, -380}, kButtonSize);
  LabelButton(rankings);
  // This sets just the object's own flag; the screen above it is still inactive, so the panel
  // stays asleep until that opens.
  online->SetActive(true);
}

}  // namespace

Ref<GameObject> BuildChallengeScreen(const Ref<GameObject>& parent) {
  // The registry outlives a screen, so building a second one finds the prefab there and does not
  // register it again. This has to happen before BuildOnline loads it.
  if (!platform::engine::PrefabRegistry::Contains(challenge_screen::kRowPrefab)) {
    platform::engine::PrefabRegistry::Register(challenge_screen::kRowPrefab, BuildRow);
  }
  const Ref<GameObject> screen = parts::Child(parent, "Challenge");
  screen->SetActive(false);
  screen->AddComponent<Image>()->SetColor(kScreenColour);
  const Ref<Text> title = parts::CentredText(screen, "Title", {0, 470.0f}, {900, 80}, 52);
  Label(title, challenge_screen::kTitleKey);
  BuildOnline(screen);
  auto back = parts::MakeButton(screen, "Back", {0, -480.0f}, kButtonSize);
  back.button->onClick.AddListener([screen] { screen->SetActive(false); });
  // The back key shares the Back button and so its listener, which hides the screen and keeps it
  // for the next opening.
  screen->AddComponent<BackKeyPanel>()->closeButton = back.button;
  return screen;
}

}  // namespace frontend
