/*
 * Builds the account screen in code as a hidden tree of objects, with an AccountPanel at its root
 * that switches between the sections. BuildAccountScreen creates each section, stores it in the
 * panel and then calls the helper that fills it; the helpers read those fields, so a section must
 * be assigned before its helper runs. Data is asked for through callbacks left on the sections and
 * the user page (Refresh, Reset, Loaded). Buttons act through captured references, which most
 * handlers test before use. The sign-in and registration overlay comes last and lies over
 * everything else.
 */
#include "frontend/menus/account_screen.h"

#include <functional>
#include <string>

#include "frontend/app/online_data_cache.h"
#include "frontend/app/online_service.h"
#include "frontend/menus/account_lists_panel.h"
#include "frontend/menus/account_panel.h"
#include "frontend/menus/challenge_screen.h"
#include "frontend/menus/collection_panel.h"
#include "frontend/menus/leaderboard_panel.h"
#include "frontend/menus/login_panel.h"
#include "frontend/menus/online_campaign_entry.h"
#include "frontend/menus/online_campaign_setup.h"
#include "frontend/menus/online_campaign_setup_opener.h"
#include "frontend/menus/online_entry_list.h"
#include "frontend/menus/online_users_panel.h"
#include "frontend/menus/profile_editor_panel.h"
#include "frontend/menus/registration_form.h"
#include "frontend/menus/toggle_group_state.h"
#include "frontend/menus/video_guide_panel.h"
#include "frontend/ui/popups/confirm_dialog.h"
#include "frontend/ui/popups/popup_parts.h"
#include "frontend/ui/widgets/back_key_panel.h"
#include "frontend/ui/widgets/declared_layout.h"
#include "frontend/ui/widgets/keyed_text.h"
#include "frontend/ui/widgets/ui_theme.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/layout_group.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Ref;
using platform::engine::Vector2;
namespace parts = popup_parts;

namespace {

constexpr Color kScreenColour = UiTheme::kScreen;
constexpr Vector2 kButtonSize{300, 80};
// The sections' row: five buttons and their gaps within the 4:3 window's 1440 reference px.
constexpr float kButtonRowWidth = 1400.0f;
// Five buttons have four gaps between them, so each gets (1400 - 80) / 5 = 264 units, less than
// the 300 of kButtonSize.
constexpr float kButtonRowGap = 20.0f;
// The smallest size a button's label shrinks to, still read at a glance.
constexpr int32_t kButtonLabelMinSize = 22;
// An empty field's hint: dimmer than what is typed, yet read on the field's own colour (the
// theme's muted text, made for the darker screen and panels, stood at 3.8:1 on it).
constexpr Color kPlaceholderColour{0.78f, 0.80f, 0.83f, 1.0f};

// Looks for the text from the given object downwards, hidden children included. SeatSlot passes
// the text's own object, so the search has to begin at the object itself.
void Label(const Ref<GameObject>& button, std::string_view key) {
  const Ref<platform::engine::Text> text =
      button->GetComponentInChildren<platform::engine::Text>(true);
  // KeyOf gives an empty key for a name it does not know; the label then stays as it was made, and
  // the caller can set one with a call of its own, as the register button does.
  if (!text || key.empty()) return;
  // One line, drawn smaller where a language's text is longer than the button ("Игровой
  // аккаунт" wrapped onto two lines).
  text->horizontalOverflow = platform::engine::HorizontalWrapMode::Overflow;
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = kButtonLabelMinSize;
  KeyedText::Attach(text, key);
}

// Finds the text key for a button's object name in the screen's table. The first match counts, and
// an unknown name gives an empty view, which Label takes as nothing to do.
std::string_view KeyOf(std::string_view name) {
  for (const auto& [object, key] : account_screen::kLabels) {
    if (object == name) return key;
  }
  return {};
}

// The name serves twice, as the object's name and as the key into kLabels, so renaming a button
// here can cost it its label. For buttons in a layout row the position does not matter, as the row
// places them.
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
  // Without this the section would appear together with the screen, before the panel has chosen
  // which one to open.
  section->SetActive(false);
  return section->AddComponent<AccountSection>();
}

// A timed event's results over the lists: a row of result cards (the participant's name, score,
// text and rank; a tap replays the result), Skip for the reveal and Close back to the lists.
Ref<GameObject> BuildEventResultView() {
  // Made without a parent because it is a prefab's root: BuildAccountLists registers this
  // function, and the results panel refers to it by name.
  const Ref<GameObject> root = parts::Child(nullptr, "Result");
  parts::PlaceCentred(root, {0, 0}, {220, 300});
  const Ref<platform::engine::Image> frame = root->AddComponent<platform::engine::Image>();
  frame->SetColor(parts::kFieldColour);
  const Ref<ToggleGroupState> view = root->AddComponent<ToggleGroupState>();
  // No listener is added here. The card only offers its button and texts through the view's
  // fields.
  view->button = root->AddComponent<platform::engine::Button>();
  view->button->targetGraphic = frame;
  view->nameText = parts::CentredText(root, "Name", {0, 100}, {200, 40}, 24);
  view->countText = parts::CentredText(root, "Score", {0, 40}, {200, 40}, 28);
  view->itemText = parts::CentredText(root, "Text", {0, -30}, {200, 60}, 20);
  view->rankText = parts::CentredText(root, "Rank", {0, -100}, {200, 50}, 36);
  return root;
}

// Runs as a prefab's builder, so it captures nothing from the account screen and returns a root
// without a parent. Its cards come from the second prefab, which it knows only by name; the two
// are therefore registered together.
Ref<GameObject> BuildEventResults() {
  const Ref<GameObject> root = parts::Child(nullptr, "EventResults");
  parts::StretchOver(root);
  root->AddComponent<platform::engine::Image>()->SetColor(kScreenColour);
  const Ref<CollectionPanel> panel = root->AddComponent<CollectionPanel>();
  panel->viewPrefab = std::string(account_screen::kEventResultViewPrefab);
  panel->viewParent = parts::Child(root, "Row");
  // At a card's built width of 220, five cards and four gaps of 20 take 1180 of these 1300 units;
  // six would need 1420.
  parts::PlaceCentred(panel->viewParent, {0, 40}, {1300, 320});
  const auto row = panel->viewParent->AddComponent<platform::engine::HorizontalLayoutGroup>();
  row->spacing = 20.0f;
  row->childForceExpandWidth = false;
  panel->layoutGroup = row;
  // The handlers below keep this copy and test it at each press, not once while building.
  const Ref<CollectionPanel> weak = panel;
  auto skip = parts::MakeButton(root, "Skip", {400, -300}, {240, 70});
  skip.label->SetText(">>");
  skip.button->onClick.AddListener([weak] {
    if (weak) weak->ShowFinal();
  });
  panel->skipObject = skip.button->gameObject();
  auto close = parts::MakeButton(root, "Close", {-400, -300}, {240, 70});
  close.label->SetText("X");
  close.button->onClick.AddListener([weak] {
    if (weak) weak->Close();
  });
  // The panel is given the text's object, so it can show or hide the whole mark without touching
  // the text.
  panel->busyObject = parts::CentredText(root, "Busy", {0, 300}, {400, 40}, 26)->gameObject();
  panel->busyObject->GetComponent<platform::engine::Text>()->SetText("...");
  panel->busyObject->SetActive(false);
  return root;
}

// The main section: the requests, notices and online campaigns, loaded each time it shows.
void BuildAccountLists(const Ref<AccountPanel>& panel) {
  const Ref<GameObject> section = panel->MainSection->gameObject();
  const Ref<AccountListsPanel> lists = section->AddComponent<AccountListsPanel>();
  lists->Owner = panel;
  // The rows under the lists' header, which holds the three categories' counts (counted by the
  // filters, none of them on, so every row of the lists shows), the busy mark and the two
  // actions: a new online campaign (through the set-up's opener, added with the set-up) and the
  // removal mode.
  lists->Filters.enabled = true;
  // At 680 high and centred at -40 the rows reach from -380 to 300, just under the header, whose
  // lower edge is at 340 - 35 = 305.
  lists->RowContainer = parts::Child(section, "Rows");
  parts::PlaceCentred(lists->RowContainer, {0, -40}, {1200, 680});
  auto column = lists->RowContainer->AddComponent<platform::engine::VerticalLayoutGroup>();
  column->spacing = 8.0f;
  column->childForceExpandHeight = false;
  const Ref<OnlineEntryList> entries = section->AddComponent<OnlineEntryList>();
  // Makes one category: count("CountA", key) gives a row "CountACategory" holding the caption
  // "Name" and an empty text "CountA" for the number. The paths looked up further down are built
  // from these names, so both must change together.
  const auto count = [](const char* name, std::string_view key) {
    return DeclaredLayout::Row(std::string(name) + "Category",
                               {DeclaredLayout::Text("Name", std::string(key), 26),
                                DeclaredLayout::Text(name, "", 26)})
        .Spacing(8);
  };
  const Ref<GameObject> header =
      DeclaredLayout::Row(
          "Header",
          {count("CountA", account_screen::kCountAKey), count("CountB", account_screen::kCountBKey),
           count("CountC", account_screen::kCountCKey), DeclaredLayout::Text("Busy", "", 26),
           DeclaredLayout::Space(),
           DeclaredLayout::Button("NewCampaign", "account.new_campaign", 30,
                                  [section] {
                                    if (!section) return;
                                    // Looked up at each press because BuildCampaignSetup adds the
                                    // opener only after this header is built. A reference taken
                                    // here would be empty for good.
                                    if (const auto opener =
                                            section->GetComponent<OnlineCampaignSetupOpener>()) {
                                      opener->Open();
                                    }
                                  })
               .MinSize({240, 60}),
           DeclaredLayout::Button("Leave", std::string(OnlineCampaignEntry::kLeaveConfirmKey), 30,
                                  [entries] {
                                    // The same button ends the mode: a second press switches it
                                    // back off.
                                    if (entries) entries->removalMode = !entries->removalMode;
                                  })
               .MinSize({240, 60})})
          .Spacing(28)
          .Placed({0, 340}, {1200, 70})
          .Build(section);
  // The result of Find is used untested, so a path must name a row that the header above really
  // has.
  const auto text = [&header](const char* path) {
    return header->transform()->Find(path)->GetComponent<platform::engine::Text>();
  };
  lists->CountAText = text("CountACategory/CountA");
  lists->CountBText = text("CountBCategory/CountB");
  lists->CountCText = text("CountCCategory/CountC");
  lists->BusyMark = header->transform()->Find("Busy")->gameObject();
  // Sets the dots once; from here on only the object is switched on and off.
  lists->BusyMark->GetComponent<platform::engine::Text>()->SetText("...");
  lists->BusyMark->SetActive(false);
  // The rows' online entries: in the removal mode a campaign's row asks to leave it.
  lists->Entries = entries;
  const Ref<GameObject> dialog = BuildConfirmDialogPrefab();
  // Added after the rows and the header, so it is drawn over both when it opens. Each screen gets
  // a dialog of its own.
  dialog->transform()->SetParent(section->transform(), false);
  parts::StretchOver(dialog);
  dialog->SetActive(false);
  entries->confirmDialog = dialog->GetComponent<ConfirmDialog>();
  using platform::engine::PrefabRegistry;
  // The registry outlives a single screen, so a second build finds the names taken and skips this.
  // Testing one name is enough, as both are registered in the same step.
  if (!PrefabRegistry::Contains(std::string(account_screen::kEventResultsPrefab))) {
    PrefabRegistry::Register(std::string(account_screen::kEventResultsPrefab), BuildEventResults);
    PrefabRegistry::Register(std::string(account_screen::kEventResultViewPrefab),
                             BuildEventResultView);
  }
  entries->resultPanelPrefab = std::string(account_screen::kEventResultsPrefab);
  const Ref<AccountListsPanel> weak = lists;
  // When the lists are gone the caller still gets a promise, already resolved, so nothing that
  // waits on it is held up.
  panel->MainSection->Refresh = [weak] { return weak ? weak->Refresh() : Promise<>::Resolved(); };
  panel->MainSection->EntryCount = [weak] { return weak ? weak->RowCount() : 0; };
  // Added after Refresh is set, so an enabling of the section finds the callback in place.
  section->AddComponent<RefreshOnEnable>()->Section = panel->MainSection;
}

// A framed text input.
Ref<platform::engine::InputField> InputBox(const Ref<GameObject>& parent, const char* name,
                                           Vector2 position, Vector2 size) {
  const Ref<GameObject> box = parts::Child(parent, name);
  parts::PlaceCentred(box, position, size);
  const Ref<platform::engine::Image> frame = box->AddComponent<platform::engine::Image>();
  frame->SetColor(parts::kFieldColour);
  const Ref<platform::engine::InputField> input = box->AddComponent<platform::engine::InputField>();
  input->targetGraphic = frame;
  // The text is a child of its own, stretched over the box, because the frame's image already
  // takes the box's one place for a graphic.
  const Ref<GameObject> textObject = parts::Child(box, "Text");
  parts::StretchOver(textObject);
  const Ref<platform::engine::Text> text = textObject->AddComponent<platform::engine::Text>();
  text->SetFontSize(30);
  // Where a placeholder stands: typed text in the box's corner ran into its edges.
  text->SetAlignment(platform::engine::TextAnchor::MiddleCenter);
  // Presses have to reach the box, whose frame is the field's target, and not stop at the text
  // lying over it.
  text->raycastTarget = false;
  input->textComponent = text;
  return input;
}

// A framed input with its placeholder (a key), masked for a password.
Ref<platform::engine::InputField> LabelledInput(const Ref<GameObject>& parent, const char* name,
                                                Vector2 position, std::string_view placeholderKey,
                                                bool password) {
  const Ref<platform::engine::InputField> input = InputBox(parent, name, position, {520, 70});
  if (password) input->contentType = platform::engine::InputField::ContentType::Password;
  // Has the size and centred alignment of the typed text, so nothing jumps when the first
  // character replaces the hint.
  const Ref<platform::engine::Text> hint =
      parts::CentredText(input->gameObject(), "Placeholder", {0, 0}, {520, 70}, 28);
  hint->SetColor(kPlaceholderColour);
  KeyedText::Attach(hint, placeholderKey);
  input->placeholder = hint;
  return input;
}

// The game's own account, over the account screen: signing in by name and password (LoginPanel)
// beside registering a new name (RegistrationForm, whose failed sign-in hands over to the
// sign-in column with the fields filled).
void BuildGameAccount(const Ref<GameObject>& screen) {
  namespace names = account_screen;
  // A child of the screen and not of the entries, so it covers the section buttons and the name as
  // well.
  const Ref<GameObject> overlay = parts::Child(screen, names::kGameAccountName);
  parts::StretchOver(overlay);
  overlay->AddComponent<platform::engine::Image>()->SetColor(kScreenColour);
  overlay->SetActive(false);
  KeyedText::Attach(parts::CentredText(overlay, "Title", {0, 440}, {900, 70}, 44),
                    names::kGameAccountKey);

  const Ref<GameObject> signIn = parts::Child(overlay, names::kSignInName);
  // Two columns 640 wide, centred at -380 and 380, reach from -700 to -60 and from 60 to 700. That
  // leaves 120 units between them.
  parts::PlaceCentred(signIn, {-380, 0}, {640, 640});
  const Ref<LoginPanel> login = signIn->AddComponent<LoginPanel>();
  KeyedText::Attach(parts::CentredText(signIn, "Caption", {0, 250}, {600, 60}, 36),
                    names::kSignInKey);
  login->NameInput = LabelledInput(signIn, "Name", {0, 150}, names::kNameKey, false);
  login->PasswordInput = LabelledInput(signIn, "Password", {0, 60}, names::kPasswordKey, true);
  const Ref<GameObject> signInButton =
      parts::MakeButton(signIn, "SignInButton", {0, -50}, kButtonSize).button->gameObject();
  Label(signInButton, names::kSignInKey);
  // The panel receives the button's object and no listener is added here, while the register
  // button further down calls its form directly.
  login->LoginButton = signInButton;
  login->StatusText = parts::CentredText(signIn, "Status", {0, -150}, {600, 100}, 26);

  const Ref<GameObject> registration = parts::Child(overlay, names::kRegisterName);
  parts::PlaceCentred(registration, {380, 0}, {640, 640});
  const Ref<RegistrationForm> form = registration->AddComponent<RegistrationForm>();
  const Ref<platform::engine::Text> caption =
      parts::CentredText(registration, "Caption", {0, 250}, {600, 60}, 36);
  // The caption gets no key here, unlike the sign-in column's; its text is handed to this
  // component instead.
  registration->AddComponent<UpperCaseCaption>()->text = caption;
  form->NameInput = LabelledInput(registration, "Name", {0, 150}, names::kNameKey, false);
  form->PasswordInput = LabelledInput(registration, "Password", {0, 60}, names::kPasswordKey, true);
  form->RepeatInput = LabelledInput(registration, "Repeat", {0, -30}, names::kRepeatKey, true);
  // Needs the finished LoginPanel, which is why the sign-in column is built first.
  form->SignInForm = login;
  const Ref<RegistrationForm> formRef = form;
  const Ref<GameObject> registerButton =
      Button(registration, "RegisterButton", {0, -140}, [formRef] {
        if (formRef) formRef->Register();
      });
  Label(registerButton, names::kRegisterKey);
  form->StatusText = parts::CentredText(registration, "Status", {0, -240}, {600, 100}, 26);

  // Closes the overlay alone. The account screen underneath stays open at the section it was
  // showing.
  Button(overlay, "Back", {0, -480}, [overlay] { overlay->SetActive(false); });
  const Ref<GameObject> open =
      parts::MakeButton(screen, names::kGameAccountButtonName, {760, 480}, kButtonSize)
          .button->gameObject();
  Label(open, names::kGameAccountKey);
  open->GetComponent<platform::engine::Button>()->onClick.AddListener([overlay] {
    overlay->SetActive(true);
    // The opening button is made after the overlay and is therefore drawn over it. Moving the
    // overlay to the end on each opening covers that button and anything else added to the screen
    // since.
    overlay->transform()->SetAsLastSibling();
  });
}

// A column of rows under a section of the friends screen, with its header.
OnlineUsersPanel::Section FriendsSection(const Ref<GameObject>& parent, const char* name,
                                         Vector2 position, Vector2 size) {
  OnlineUsersPanel::Section section;
  section.container = parts::Child(parent, name);
  parts::PlaceCentred(section.container, position, size);
  // The header takes the top 40 units and the list the rest. For a height of 300 the header is
  // centred at 130 and spans 110 to 150, while the list is 260 high, centred at -20, and spans
  // -150 to 110, so they meet without overlapping.
  section.header =
      parts::CentredText(section.container, "Header", {0, size.y / 2 - 20}, {size.x, 40}, 26);
  section.listParent = parts::Child(section.container, "List");
  parts::PlaceCentred(section.listParent, {0, -20}, {size.x, size.y - 40});
  auto column = section.listParent->AddComponent<platform::engine::VerticalLayoutGroup>();
  column->spacing = 6.0f;
  column->childForceExpandHeight = false;
  return section;
}

// The list section: the friends screen, opened afresh each time.
void BuildFriends(const Ref<AccountPanel>& panel) {
  // Everything here hangs on the section's own object, so the friends screen is shown and hidden
  // with it. ListSection must already be set.
  const Ref<GameObject> section = panel->ListSection->gameObject();
  const Ref<OnlineUsersPanel> users = section->AddComponent<OnlineUsersPanel>();
  users->Account = panel;
  // Each of the three lists gets its own container, header and row parent from FriendsSection. The
  // search block takes the fourth place, at the lower right.
  users->Section1 = FriendsSection(section, "Requests", {-360, 200}, {660, 300});
  users->Section2 = FriendsSection(section, "Sent", {360, 200}, {660, 300});
  users->Section3 = FriendsSection(section, "Friends", {-360, -200}, {660, 380});
  const Ref<GameObject> search = parts::Child(section, "Search");
  parts::PlaceCentred(search, {360, -200}, {660, 380});
  users->Input = InputBox(search, "Input", {0, 160}, {640, 60});
  const Ref<OnlineUsersPanel> weak = users;
  users->Input->onValueChanged.AddListener([weak](const std::string&) {
    if (weak) weak->OnInputChanged();
  });
  auto send = parts::MakeButton(search, "Send", {0, 90}, {300, 60});
  send.label->SetText("+");
  send.button->onClick.AddListener([weak] {
    // Sends the text as it stands at the moment of the press. The field is tested too, since it is
    // read here.
    if (weak && weak->Input) weak->SendRequest(weak->Input->text());
  });
  users->ErrorText = parts::CentredText(search, "Error", {0, 40}, {640, 40}, 24);
  users->ResultHeader = parts::CentredText(search, "ResultHeader", {0, 0}, {640, 40}, 24);
  users->ResultList = parts::Child(search, "Results");
  parts::PlaceCentred(users->ResultList, {0, -100}, {640, 200});
  auto column = users->ResultList->AddComponent<platform::engine::VerticalLayoutGroup>();
  column->childForceExpandHeight = false;
  // The callback brings only an id, so the name is looked up in the three lists. The search does
  // not stop at a match: for a user in both the second and the third list, the name from the third
  // is used. An id found nowhere still opens the page, with an empty name.
  users->ProfileCallback = [panel, weak](int32_t id) {
    if (!panel || !weak) return;
    std::string name;
    for (const auto* list : {&weak->FirstList, &weak->SecondList, &weak->ThirdList}) {
      for (const OnlineUser& user : *list) {
        if (user.id == id) name = user.name;
      }
    }
    panel->ShowSection(id, name, true, false);
  };
  // Opening through the section's Reset means the friends screen is not opened while the tree is
  // still being built.
  panel->ListSection->Reset = [weak] {
    if (weak) weak->Open(false, nullptr, {});
  };
}

// Joins the two parts into one resource path, so the variants of a sprite need only one constant.
// Without a suffix the path is used as it is.
Ref<platform::engine::Sprite> UiSprite(std::string_view path, std::string_view suffix = {}) {
  return platform::engine::Resources::Load<platform::engine::Sprite>(std::string(path) +
                                                                     std::string(suffix));
}

// Expects three more sprites next to the one named by the prefix, ending in "_highlighted",
// "_pressed" and "_disabled".
platform::engine::SpriteState SeatButtonStates(std::string_view prefix) {
  platform::engine::SpriteState states;
  states.highlightedSprite = UiSprite(prefix, "_highlighted");
  states.pressedSprite = UiSprite(prefix, "_pressed");
  // Selected shares the highlighted sprite, so a seat reached by keyboard or pad looks like one
  // under the pointer.
  states.selectedSprite = UiSprite(prefix, "_highlighted");
  states.disabledSprite = UiSprite(prefix, "_disabled");
  return states;
}

// A seat of the set-up with sprites: its picture at the left of its button, the name (or, while
// empty, the hint) on the button.
Ref<ParticipantSlot> SeatSlot(const Ref<GameObject>& parent) {
  const Ref<GameObject> go = parts::Child(parent, "Seat");
  parts::PlaceCentred(go, {0, 0}, {600, 70});
  // The column that holds the seats asks for a preferred height; this repeats the 70 units set
  // above.
  go->AddComponent<platform::engine::LayoutElement>()->SetPreferredHeight(70.0f);
  const Ref<ParticipantSlot> slot = go->AddComponent<ParticipantSlot>();
  slot->usesProfileView = false;
  // The sprites for every state are loaded once and kept on the slot, so a change of state only
  // has to exchange them.
  slot->emptySprite = UiSprite(account_screen::kSeatEmptySprite);
  slot->filledSprite = UiSprite(account_screen::kSeatTakenSprite);
  slot->emptyButtonSprite = UiSprite(account_screen::kSeatEmptyButton);
  slot->emptyButtonStates = SeatButtonStates(account_screen::kSeatEmptyButton);
  slot->filledButtonSprite = UiSprite(account_screen::kSeatTakenButton);
  slot->filledButtonStates = SeatButtonStates(account_screen::kSeatTakenButton);
  slot->lockedButtonSprite = UiSprite(account_screen::kSeatLockedButton);
  const Ref<GameObject> face = parts::Child(go, "Button");
  // The seat reaches from -300 to 300. The button, 530 wide and centred at 35, covers -230 to 300;
  // the picture, 60 wide and centred at -265, covers -295 to -235. A gap of 5 units keeps them
  // apart.
  parts::PlaceCentred(face, {35, 0}, {530, 70});
  const Ref<platform::engine::Image> image = face->AddComponent<platform::engine::Image>();
  // A new seat starts as empty in all its parts: the button sprite and its states here, the hidden
  // name and the empty picture below. Changing one of them alone would give a seat that
  // contradicts itself.
  image->SetSprite(slot->emptyButtonSprite);
  slot->slotButton = face->AddComponent<platform::engine::Button>();
  slot->slotButton->targetGraphic = image;
  // The sprites in spriteState are used only with this transition; with a colour tint they would
  // be ignored.
  slot->slotButton->transition = platform::engine::Selectable::Transition::SpriteSwap;
  slot->slotButton->spriteState = slot->emptyButtonStates;
  slot->nameLabel = parts::CentredText(face, "Name", {0, 0}, {500, 60}, 30);
  slot->nameLabel->gameObject()->SetActive(false);
  slot->hintLabel = parts::CentredText(face, "Hint", {0, 0}, {500, 60}, 26);
  // The hint's own object is passed, so its text is the one found and keyed.
  Label(slot->hintLabel->gameObject(), account_screen::kSeatHintKey);
  const Ref<GameObject> picture = parts::Child(go, "Picture");
  parts::PlaceCentred(picture, {-265, 0}, {60, 60});
  slot->stateImage = picture->AddComponent<platform::engine::Image>();
  slot->stateImage->SetSprite(slot->emptySprite);
  slot->stateImage->raycastTarget = false;
  // Spans -58 to -32, while the seat's lower edge is at -35, so this line lies mostly in the gap
  // of 20 that the seats' column leaves below each seat.
  slot->fillLabel = parts::CentredText(go, "Fill", {35, -45}, {530, 26}, 20);
  return slot;
}

// The third section: a new online campaign with friends, by seed code or by settings. It starts
// afresh each time it opens (the section's reset); the friend picker stands in its place while
// the player picks.
void BuildCampaignSetup(const Ref<AccountPanel>& panel) {
  // Reads three fields of the panel (SectionThree, EntryContainer and MainSection), so it has to
  // run after all of them are set.
  const Ref<GameObject> section = panel->SectionThree->gameObject();
  const Ref<OnlineCampaignSetup> setup = section->AddComponent<OnlineCampaignSetup>();
  setup->accountPanel = panel;
  // The set-up gets the function that makes a seat and not finished seats, so it can make them
  // when it needs them. SeatSlot captures nothing and works for whichever parent it is given.
  setup->MakeRow = &SeatSlot;
  panel->SectionThree->Reset = [setup] {
    if (setup) setup->Init();
  };
  setup->rowsParent = parts::Child(section, "Rows");
  // Four seats of 70 with three gaps of 20 need 340 of these 400 units; a fifth would bring it to
  // 430.
  parts::PlaceCentred(setup->rowsParent, {-350, 100}, {600, 400});
  auto column = setup->rowsParent->AddComponent<platform::engine::VerticalLayoutGroup>();
  column->spacing = 20.0f;
  column->childForceExpandHeight = false;
  setup->messageText = parts::CentredText(section, "Message", {-350, -150}, {600, 40}, 24);
  const Ref<OnlineCampaignSetup> weak = setup;
  // A seat's search by name, below the seats.
  setup->searchBox = parts::Child(section, "Search");
  parts::PlaceCentred(setup->searchBox, {-350, -230}, {600, 70});
  setup->searchInput = InputBox(setup->searchBox, "Input", {-95, 0}, {400, 70});
  auto find = parts::MakeButton(setup->searchBox, "Find", {205, 0}, {180, 70});
  Label(find.button->gameObject(), account_screen::kSearchKey);
  setup->searchButton = find.button;
  // Hidden at first, because the usual way to fill a seat is the friend picker.
  setup->searchBox->SetActive(false);
  setup->seedModeObjects = parts::Child(section, "Seed");
  parts::PlaceCentred(setup->seedModeObjects, {350, 100}, {600, 400});
  // The code's name over its field: the drawn code is kept, or a friend's typed in its place.
  KeyedText::Attach(
      parts::CentredText(setup->seedModeObjects, "CodeLabel", {0, 155}, {500, 40}, 26),
      account_screen::kCodeLabelKey);
  setup->codeField = InputBox(setup->seedModeObjects, "Code", {0, 95}, {500, 70});
  // Digits only and no more than a code holds: a code of other characters would let Create be
  // pressed and then send nothing.
  setup->codeField->SetCharacterLimit(OnlineCampaignSetup::kCodeLength);
  setup->codeField->onValidateInput = [](const std::string&, int32_t, char32_t added) {
    // Returning the null character makes the field drop what was typed. Only the ten ASCII digits
    // pass, so digits of other scripts are dropped as well.
    return added >= U'0' && added <= U'9' ? added : U'\0';
  };
  setup->codeField->onValueChanged.AddListener([weak](const std::string&) {
    if (weak) weak->OnCodeEdited();
  });
  // Fills each preset from its index alone: preset 2 becomes "preset2" with key id 2 and code
  // digit 2. The three ranges are the same for all of them.
  for (std::size_t i = 0; i < setup->presets.size(); ++i) {
    ArtifactMapping& preset = setup->presets[i];
    preset.artifactText = "preset" + std::to_string(i);
    preset.keyId = static_cast<int32_t>(i);
    preset.codeDigit = static_cast<int32_t>(i);
    preset.ranges[0] = {0, 4};
    preset.ranges[1] = {0, 4};
    preset.ranges[2] = {0, 4};
  }
  setup->standardModeObjects = parts::Child(section, "Standard");
  // The seed objects stay visible while these are hidden, so a newly built set-up begins with the
  // code and not with the settings.
  setup->standardModeObjects->SetActive(false);
  setup->busyOverlay = parts::CentredText(section, "Busy", {0, 300}, {400, 40}, 26)->gameObject();
  setup->busyOverlay->SetActive(false);
  auto create = parts::MakeButton(section, "Create", {350, -250}, {300, 80});
  Label(create.button->gameObject(), account_screen::kCreateKey);
  setup->createButton = create.button;
  // Why OK cannot be pressed yet, over it.
  setup->missingText = parts::CentredText(section, "Missing", {350, -155}, {600, 80}, 24);
  // Calls Create on every press that gets through; whether the button can be pressed is decided by
  // the set-up, which holds it as createButton.
  create.button->onClick.AddListener([weak] {
    if (weak) weak->Create();
  });
  // The friend picker of the empty seats: beside the set-up, which it replaces while open. Its
  // Search gives the seat's search box instead.
  const Ref<GameObject> picker = parts::Child(panel->EntryContainer, "SetupPicker");
  // Has a section's place and size, so it fits where the set-up was. It lies beside that section
  // in the tree because a child would be hidden together with it.
  parts::PlaceCentred(picker, {0, 0}, {1400, 760});
  picker->AddComponent<platform::engine::Image>()->SetColor(kScreenColour);
  const Ref<OnlineUsersPanel> users = picker->AddComponent<OnlineUsersPanel>();
  // Only the friends' column is given. The picker leaves the panel's first two sections, which the
  // friends screen fills with requests, unset.
  users->Section3 = FriendsSection(picker, "Friends", {0, 0}, {700, 600});
  auto search = parts::MakeButton(picker, "Search", {0, -340}, {300, 70});
  Label(search.button->gameObject(), account_screen::kOpenSearchKey);
  search.button->onClick.AddListener([users] {
    if (users) users->RunSecondaryAction();
  });
  // Closed until the set-up, which receives it in the next line, opens it.
  picker->SetActive(false);
  setup->friendPicker = users;
  // The lists open it as well (their header's button), beside their removal mode: the lists give
  // way to it.
  panel->MainSection->gameObject()->AddComponent<OnlineCampaignSetupOpener>()->setup = setup;
}

// A row of item buttons under the editor.
Ref<GameObject> ItemRow(const Ref<GameObject>& parent, const char* name, Vector2 position) {
  const Ref<GameObject> row = parts::Child(parent, name);
  parts::PlaceCentred(row, position, {820, 70});
  auto layout = row->AddComponent<platform::engine::HorizontalLayoutGroup>();
  layout->spacing = 12.0f;
  // Items keep their preferred width and stay together when a row holds only one or two, where
  // stretching would spread them over the full 820 units.
  layout->childForceExpandWidth = false;
  return row;
}

// One button per catalogue item of the kind, made once (the catalogue is loaded at start-up).
void FillItemRow(const Ref<GameObject>& row, const Ref<ProfileEditorPanel>& editor,
                 ProfileItemKind kind) {
  // A row that has children is left alone, so opening the own page again does not double the
  // buttons. While there is no catalogue the row stays empty, and the next call tries again.
  if (!row || row->transform()->childCount() > 0 || !OnlineDataCache::Data().catalog) return;
  const auto normal = UiSprite(account_screen::kItemNormalSprite);
  const auto selected = UiSprite(account_screen::kItemSelectedSprite);
  for (const ProfileItemEntry& entry : OnlineDataCache::Data().catalog->entries) {
    // The entry stores its kind as a plain number, hence the cast. Pictures and frames share one
    // catalogue, and each row takes only its own kind.
    if (entry.kind != static_cast<int32_t>(kind)) continue;
    const Ref<GameObject> go = parts::Child(row, ("Item" + std::to_string(entry.id)).c_str());
    // Four items and three gaps of 12 take 796 of the row's 820 units; a fifth would need 998.
    go->AddComponent<platform::engine::LayoutElement>()->SetPreferredWidth(190.0f);
    const Ref<ProfileItemButton> item = go->AddComponent<ProfileItemButton>();
    item->itemId = entry.id;
    // Every button refers back to the same editor, and its item id tells the editor's buttons
    // apart.
    item->panel = editor;
    item->normalSprite = normal;
    item->selectedSprite = selected;
    item->image = go->AddComponent<platform::engine::Image>();
    // All items start with the normal sprite; both sprites are kept on the item so that the chosen
    // one can be changed later.
    item->image->SetSprite(normal);
    const Ref<platform::engine::Button> button = go->AddComponent<platform::engine::Button>();
    button->targetGraphic = item->image;
    item->nameLabel = parts::CentredText(go, "Name", {0, 0}, {180, 60}, 22);
    button->onClick.AddListener([item] {
      if (item) item->OnClick();
    });
  }
}

// The own page holds the profile editor: the preview, the name (checked while typing), the
// pickers of the picture and the frame, and the save button.
void BuildProfileEditor(const Ref<AccountPanel>& panel) {
  const Ref<GameObject> page = panel->UserPage->gameObject();
  const Ref<GameObject> root = parts::Child(page, "Editor");
  parts::PlaceCentred(root, {0, 0}, {900, 500});
  const Ref<ProfileEditorPanel> editor = root->AddComponent<ProfileEditorPanel>();
  // The editor shares the page's name label and has none of its own, so the page must have its
  // label before this helper runs.
  editor->nameLabel = panel->UserPage->NameLabel;
  editor->nameInput = InputBox(root, "NameInput", {0, 150}, {600, 70});
  const Ref<ProfileEditorPanel> weak = editor;
  editor->nameInput->onValueChanged.AddListener([weak](const std::string& text) {
    if (weak) weak->OnNameEdited(text);
  });
  editor->statusText = parts::CentredText(root, "Status", {0, 70}, {800, 40}, 24);
  auto save = parts::MakeButton(root, "Save", {0, -40}, {300, 80});
  save.label->SetText("OK");
  editor->saveButton = save.button;
  save.button->onClick.AddListener([weak] {
    if (weak) weak->Save();
  });
  // The preview left of the name: the frame over the picture.
  const Ref<GameObject> preview = parts::Child(root, "Preview");
  parts::PlaceCentred(preview, {-390, 150}, {100, 100});
  editor->preview = preview->AddComponent<ProfilePictureView>();
  const Ref<GameObject> picture = parts::Child(preview, "Picture");
  parts::StretchOver(picture);
  editor->preview->pictureImage = picture->AddComponent<platform::engine::Image>();
  const Ref<GameObject> frame = parts::Child(preview, "Frame");
  // Added after the picture, so it is drawn over it.
  parts::StretchOver(frame);
  editor->preview->frameImage = frame->AddComponent<platform::engine::Image>();
  // An image without a sprite draws as a plain white area. With an alpha of zero the frame stays
  // invisible and does not hide the picture beneath it.
  editor->preview->frameImage->SetColor(Color(1, 1, 1, 0));
  editor->preview->frameImage->raycastTarget = false;
  const Ref<GameObject> pictures = ItemRow(root, "Pictures", {0, -130});
  const Ref<GameObject> frames = ItemRow(root, "Frames", {0, -210});
  // The editor waits for Loaded below, so it does not show on a page before it is known whose page
  // that is.
  root->SetActive(false);
  // Runs for whichever user the page shows and decides anew each time. If user 7 is signed in,
  // page 42 hides the editor and page 7 brings it back. The id is compared at the call, so a
  // change of account is taken into account.
  panel->UserPage->Loaded = [weak, pictures, frames](int32_t userId, const std::string&) {
    if (!weak) return;
    const bool own = userId == OnlineService::Instance()->UserId();
    weak->gameObject()->SetActive(own);
    if (!own) return;
    // The rows are filled before Open, so the item buttons already exist when the editor starts
    // loading.
    FillItemRow(pictures, weak, ProfileItemKind::Picture);
    FillItemRow(frames, weak, ProfileItemKind::Frame);
    weak->Open().ThenOrReport();
    // Does not wait for the promise from Open above, so the name is refreshed at once.
    weak->RefreshName();
  };
}

// The fourth section: the guide shown on the first visit, one clip and caption per page.
void BuildGuide(const Ref<AccountPanel>& panel) {
  const Ref<GameObject> section = panel->SectionFour->gameObject();
  const Ref<VideoGuidePanel> guide = section->AddComponent<VideoGuidePanel>();
  // Each page pairs the key of its caption with the path of its clip. A page is added or moved
  // here alone, as the buttons below only step back and forth.
  guide->pages = {{"account.guide.lists", "Video/guide_lists"},
                  {"account.guide.friends", "Video/guide_friends"},
                  {"account.guide.campaign", "Video/guide_campaign"}};
  guide->player = section->AddComponent<platform::engine::VideoPlayer>();
  guide->caption = parts::CentredText(section, "Caption", {0, -250}, {1000, 60}, 30);
  // Gives the guide the panel to turn to when its last page is done.
  guide->finishTarget = panel;
  const Ref<VideoGuidePanel> weak = guide;
  auto previous = parts::MakeButton(section, "Previous", {-300, -340}, {200, 70});
  previous.label->SetText("<");
  previous.button->onClick.AddListener([weak] {
    if (weak) weak->Previous();
  });
  guide->previousButton = previous.button;
  auto next = parts::MakeButton(section, "Next", {300, -340}, {200, 70});
  next.label->SetText(">");
  next.button->onClick.AddListener([weak] {
    if (weak) weak->Next();
  });
  guide->nextButton = next.button;
  // Comes last, once the pages, player, caption and both buttons are in place.
  guide->Open();
}

}  // namespace

// Returns the screen hidden; the caller shows it by activating it. The order of the steps matters:
// the panel first, then the entries' container, then each section directly before its helper, and
// the overlay at the end.
Ref<GameObject> BuildAccountScreen(const Ref<GameObject>& parent) {
  const Ref<GameObject> screen = parts::Child(parent, "Account");
  parts::StretchOver(screen);
  // Hidden before any component is added, so the panel is not enabled while its sections are still
  // missing.
  screen->SetActive(false);
  screen->AddComponent<platform::engine::Image>()->SetColor(kScreenColour);
  const Ref<AccountPanel> panel = screen->AddComponent<AccountPanel>();
  panel->NameLabel = parts::CentredText(screen, "Name", {0, 480}, {900, 70}, 44);

  // The sections' buttons share the row evenly, a gap apart, whatever their labels (a longer
  // label is drawn smaller): the row is narrower than the narrowest window shape.
  const Ref<GameObject> buttons = parts::Child(screen, "Buttons");
  parts::PlaceCentred(buttons, {0, 390}, {kButtonRowWidth, kButtonSize.y});
  const auto row = buttons->AddComponent<platform::engine::HorizontalLayoutGroup>();
  row->spacing = kButtonRowGap;
  // The row sets the buttons' width and height itself and shares out the space left over, so the
  // size given by MakeButton has no effect here.
  row->childControlWidth = true;
  row->childControlHeight = true;
  row->childForceExpandWidth = true;
  row->childForceExpandHeight = true;
  // The five handlers use this without a test: the buttons lie below the panel's own object and do
  // not outlive it.
  const Ref<AccountPanel> self = panel;
  Button(buttons, "Lists", {}, [self] { self->OpenMain(); });
  Button(buttons, "Friends", {}, [self] { self->OpenList(); });
  Button(buttons, "NewCampaign", {}, [self] { self->OpenSectionThree(); });
  Button(buttons, "Profile", {}, [self] { self->OpenOwnPage(); });
  Button(buttons, "Logout", {}, [self, screen] {
    // The user is signed out first and the screen hidden after that, so the panel is still open
    // while Logout runs.
    self->Logout();
    screen->SetActive(false);
  });

  panel->EntryContainer = parts::Child(screen, "Entries");
  parts::PlaceCentred(panel->EntryContainer, {0, -40}, {1400, 760});
  panel->MainSection = Section(panel->EntryContainer, "Main");
  BuildAccountLists(panel);
  panel->ListSection = Section(panel->EntryContainer, "Friends");
  BuildFriends(panel);
  // Made by hand and not by Section, because it carries an AccountUserPage where the others have
  // an AccountSection. It is placed and hidden the same way.
  const Ref<GameObject> page = parts::Child(panel->EntryContainer, "Page");
  parts::PlaceCentred(page, {0, 0}, {1400, 760});
  page->SetActive(false);
  panel->UserPage = page->AddComponent<AccountUserPage>();
  // Must be set before the next call, which copies it into the editor.
  panel->UserPage->NameLabel = parts::CentredText(page, "Name", {0, 300}, {900, 70}, 40);
  BuildProfileEditor(panel);
  panel->SectionThree = Section(panel->EntryContainer, "Three");
  // Also adds the set-up's opener to the main section, so that section has to exist by now.
  BuildCampaignSetup(panel);
  panel->SectionFour = Section(panel->EntryContainer, "Four");
  BuildGuide(panel);
  panel->LevelSection = BuildLeaderboardSection(panel->EntryContainer);

  const Ref<GameObject> back =
      Button(screen, "Back", {0, -480}, [screen] { screen->SetActive(false); });
  // The back key is tied to the visible Back button, so both close the screen through the same
  // handler.
  screen->AddComponent<BackKeyPanel>()->closeButton =
      back->GetComponent<platform::engine::Button>();
  // Built last, so the overlay and its opening button are drawn over the sections made before
  // them.
  BuildGameAccount(screen);
  return screen;
}

}  // namespace frontend
