/*
 * Builds the account screen in code and leaves it hidden for its opener to show.
 * BuildAccountScreen makes the panel first, then a row of buttons that call it, then the sections
 * those calls switch between, and stores each section on the panel. The main section also gets a
 * lists panel, reached through callbacks on the section. Button texts come from a table of keys
 * looked up by object name, so renaming a button object also changes which label it finds.
 */
#include "frontend/ui/menus/account_screen.h"

#include <functional>
#include <string>

#include "frontend/ui/menus/account_lists_panel.h"
#include "frontend/ui/menus/account_panel.h"
#include "frontend/ui/popups/popup_parts.h"
#include "frontend/ui/widgets/back_key_panel.h"
#include "frontend/ui/widgets/keyed_text.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/layout_group.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Ref;
using platform::engine::Vector2;
namespace parts = popup_parts;

namespace {

constexpr Color kScreenColour{0.11f, 0.12f, 0.14f, 1.0f};
constexpr Vector2 kButtonSize{300, 80};

// Ties the button's text to a localisation key through a KeyedText that follows language changes.
// A button without a text, or a name without a key, is left as it was made.
void Label(const Ref<GameObject>& button, std::string_view key) {
  const Ref<platform::engine::Text> text =
      button->GetComponentInChildren<platform::engine::Text>(true);
  if (!text || key.empty()) return;
  const Ref<KeyedText> keyed = text->gameObject()->AddComponent<KeyedText>();
  keyed->text = text;
  keyed->key = std::string(key);
  keyed->followLanguageChanges = true;
}

// The first entry with this name wins, and an unknown name gives an empty view, which Label takes
// as nothing to do.
std::string_view KeyOf(std::string_view name) {
  for (const auto& [object, key] : account_screen::kLabels) {
    if (object == name) return key;
  }
  return {};
}

// The name serves twice, as the object's name and as the look-up for its label. The button object
// is returned for callers that need the component, as Back does.
Ref<GameObject> Button(const Ref<GameObject>& parent, const char* name, Vector2 position,
                       std::function<void()> action) {
  auto made = parts::MakeButton(parent, name, position, kButtonSize);
  made.button->onClick.AddListener(std::move(action));
  Label(made.button->gameObject(), KeyOf(name));
  return made.button->gameObject();
}

// A section: a child of the entries, hidden until its button opens it.
Ref<AccountSection> Section(const Ref<GameObject>& entries, const char* name) {
  const Ref<GameObject> section = parts::Child(entries, name);
  parts::PlaceCentred(section, {0, 0}, {1400, 760});
  // Hidden before the section component is added, so building the screen does not open it.
  section->SetActive(false);
  return section->AddComponent<AccountSection>();
}

// The main section: the requests, notices and online campaigns, loaded each time it shows.
void BuildAccountLists(const Ref<AccountPanel>& panel) {
  // MainSection must already be set on the panel when this runs.
  const Ref<GameObject> section = panel->MainSection->gameObject();
  const Ref<AccountListsPanel> lists = section->AddComponent<AccountListsPanel>();
  lists->Owner = panel;
  lists->RowContainer = parts::Child(section, "Rows");
  parts::PlaceCentred(lists->RowContainer, {0, 0}, {1200, 700});
  auto column = lists->RowContainer->AddComponent<platform::engine::VerticalLayoutGroup>();
  column->spacing = 8.0f;
  // Rows keep their own height instead of being stretched to fill the 700 units.
  column->childForceExpandHeight = false;
  lists->BusyMark = parts::CentredText(section, "Busy", {0, 360}, {400, 40}, 26)->gameObject();
  lists->BusyMark->GetComponent<platform::engine::Text>()->SetText("...");
  lists->BusyMark->SetActive(false);
  lists->CountAText = parts::CentredText(section, "CountA", {-520, 360}, {120, 40}, 26);
  lists->CountBText = parts::CentredText(section, "CountB", {-400, 360}, {120, 40}, 26);
  lists->CountCText = parts::CentredText(section, "CountC", {-280, 360}, {120, 40}, 26);
  // The callbacks test this reference at each call: without the lists, a refresh counts as done at
  // once and the row count is 0.
  const Ref<AccountListsPanel> weak = lists;
  panel->MainSection->Refresh = [weak] { return weak ? weak->Refresh() : Promise<>::Resolved(); };
  panel->MainSection->EntryCount = [weak] { return weak ? weak->RowCount() : 0; };
  // Added after Refresh is set and while the section is still inactive, so the first enabling
  // already finds the callback in place.
  section->AddComponent<RefreshOnEnable>()->Section = panel->MainSection;
}

}  // namespace

Ref<GameObject> BuildAccountScreen(const Ref<GameObject>& parent) {
  const Ref<GameObject> screen = parts::Child(parent, "Account");
  parts::StretchOver(screen);
  // Hidden before the panel is added, so the panel's fields are filled before it first becomes
  // active.
  screen->SetActive(false);
  screen->AddComponent<platform::engine::Image>()->SetColor(kScreenColour);
  const Ref<AccountPanel> panel = screen->AddComponent<AccountPanel>();
  panel->NameLabel = parts::CentredText(screen, "Name", {0, 480}, {900, 70}, 44);

  const Ref<GameObject> buttons = parts::Child(screen, "Buttons");
  // Four buttons 300 wide stand 320 apart, which leaves gaps of 20 and spans 1260 of the row's
  // 1400.
  parts::PlaceCentred(buttons, {0, 390}, {1400, 90});
  const Ref<AccountPanel> self = panel;
  Button(buttons, "Lists", {-480, 0}, [self] { self->OpenMain(); });
  Button(buttons, "Friends", {-160, 0}, [self] { self->OpenList(); });
  Button(buttons, "Profile", {160, 0}, [self] { self->OpenOwnPage(); });
  // Logs out before hiding, so the screen is still active while the panel does its work.
  Button(buttons, "Logout", {480, 0}, [self, screen] {
    self->Logout();
    screen->SetActive(false);
  });

  panel->EntryContainer = parts::Child(screen, "Entries");
  // At 760 high and centred on -40 the entries reach from 340 down to -420, between the button
  // row, whose lower edge is 345, and the Back button, whose top is -440.
  parts::PlaceCentred(panel->EntryContainer, {0, -40}, {1400, 760});
  panel->MainSection = Section(panel->EntryContainer, "Main");
  // Needs the MainSection assigned just above.
  BuildAccountLists(panel);
  panel->ListSection = Section(panel->EntryContainer, "Friends");
  // Built by hand rather than with Section, because it carries an AccountUserPage instead of an
  // AccountSection.
  const Ref<GameObject> page = parts::Child(panel->EntryContainer, "Page");
  parts::PlaceCentred(page, {0, 0}, {1400, 760});
  page->SetActive(false);
  panel->UserPage = page->AddComponent<AccountUserPage>();
  panel->UserPage->NameLabel = parts::CentredText(page, "Name", {0, 300}, {900, 70}, 40);
  panel->SectionThree = Section(panel->EntryContainer, "Three");
  panel->SectionFour = Section(panel->EntryContainer, "Four");

  const Ref<GameObject> back =
      Button(screen, "Back", {0, -480}, [screen] { screen->SetActive(false); });
  // The back key is given the same button, so both ways out run the one listener.
  screen->AddComponent<BackKeyPanel>()->closeButton =
      back->GetComponent<platform::engine::Button>();
  return screen;
}

}  // namespace frontend
