/*
 * Builds the challenge screen, the rankings screen and the level results section in code, as trees
 * of game objects that are handed back hidden. A builder first registers its row factories as
 * prefabs, then adds a panel component, fills the panel's references with the objects it creates
 * and connects the buttons to the panel's methods. What the lists show is left to those panels.
 * Button texts are looked up in kLabels by object name, so an object's name decides its label. The
 * rankings screen has to be built before the challenge screen, whose Rankings button opens it.
 */
#include "frontend/menus/challenge_screen.h"

#include <string>
#include <type_traits>

#include "frontend/menus/account_gate.h"
#include "frontend/menus/challenge_menu.h"
#include "frontend/menus/leaderboard_panel.h"
#include "frontend/menus/level_info_panel.h"
#include "frontend/menus/online_challenge_panel.h"
#include "frontend/menus/ranking_panel.h"
#include "frontend/ui/popups/popup_parts.h"
#include "frontend/ui/widgets/back_key_panel.h"
#include "frontend/ui/widgets/declared_layout.h"
#include "frontend/ui/widgets/keyed_text.h"
#include "frontend/ui/widgets/ui_theme.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/layout_element.h"
#include "platform/engine/ui/layout_group.h"
#include "platform/engine/ui/toggle.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Image;
using platform::engine::Ref;
using platform::engine::Text;
using platform::engine::Vector2;
namespace parts = popup_parts;

namespace {

constexpr Color kChallengeScreenColour = UiTheme::kScreen;
constexpr Color kRowColour = UiTheme::kRow;
constexpr float kRowHeight = 64.0f;
constexpr Vector2 kChallengeButtonSize{360, 90};
// The centre line of the screens' bottom row: Back and the buttons beside it.
constexpr float kBottomRowY = -480.0f;

void Label(const Ref<Text>& text, std::string_view key) { KeyedText::Attach(text, key); }

// Finds the key by the name of the button's object. A name without an entry in kLabels leaves the
// text as it was, so renaming a button loses its label without any error.
void LabelButton(const parts::LabelledButton& button) {
  for (const auto& [name, key] : challenge_screen::kLabels) {
    if (button.button->gameObject()->name() == name) Label(button.label, key);
  }
}

// A row of the online list: its label wraps and the row grows with it (a notice in place of
// the challenges can take two lines).
Ref<GameObject> BuildRow() {
  using platform::engine::TextAnchor;
  const Ref<GameObject> row =
      DeclaredLayout::Column(
          "Row", {DeclaredLayout::Text("Label", "", 32).Wrap().Align(TextAnchor::MiddleLeft)})
          .Align(TextAnchor::MiddleLeft)
          .MinSize({-1.0f, kRowHeight})
          .BuildChild(nullptr);
  const Ref<Image> back = row->AddComponent<Image>();
  back->SetColor(kRowColour);
  row->AddComponent<platform::engine::Button>()->targetGraphic = back;
  return row;
}

// A column of rows from the top of its rectangle down.
Ref<GameObject> RowList(const Ref<GameObject>& parent, const char* name, Vector2 position,
                        Vector2 size) {
  const Ref<GameObject> rows = parts::Child(parent, name);
  parts::PlaceCentred(rows, position, size);
  const auto list = rows->AddComponent<platform::engine::VerticalLayoutGroup>();
  list->spacing = 8.0f;
  // Keeps a list with few rows from stretching them over the whole rectangle; the rows stay at the
  // height they ask for.
  list->childForceExpandHeight = false;
  return rows;
}

Ref<Text> LeftText(const Ref<GameObject>& parent, const char* name, Vector2 position, Vector2 size,
                   int32_t fontSize) {
  const Ref<Text> text = parts::CentredText(parent, name, position, size, fontSize);
  text->SetAlignment(platform::engine::TextAnchor::MiddleLeft);
  // Lets pointer events pass through the text to whatever lies under it.
  text->raycastTarget = false;
  return text;
}

Ref<platform::engine::Sprite> Picture(std::string_view folder, std::string_view name) {
  // The two parts are joined as they are, so a folder has to end in a slash: "UI/Ranking/" and
  // "medal_1" give "UI/Ranking/medal_1".
  return platform::engine::Resources::Load<platform::engine::Sprite>(std::string(folder) +
                                                                     std::string(name));
}

// The key of a button's label, by the button's name.
std::string_view LabelKey(std::string_view name) {
  // Serves layouts that take the key while they are being declared, before there is a button
  // object whose name LabelButton could read.
  for (const auto& [button, key] : challenge_screen::kLabels) {
    if (button == name) return key;
  }
  // An unknown name gives an empty key, not an error.
  return {};
}

// The rows of the local challenges: a title over a description that wraps, so a longer
// translation makes a taller row instead of running past it; a badge on the available ones.
template <class Row>
Ref<GameObject> BuildLocalRow(const char* name) {
  using platform::engine::TextAnchor;
  // The second padding value keeps the texts clear of the badge. The local column is 640 wide with
  // 20 of padding on both sides, so a row is 600 wide and reaches 300 to the right of its centre.
  // Less 110, the texts end at 190, while the badge, 80 wide around 260, starts at 220.
  const Ref<GameObject> row =
      DeclaredLayout::Column(
          name, {DeclaredLayout::Text("Title", "", 32).Align(TextAnchor::MiddleLeft),
                 DeclaredLayout::Text("Description", "", 26).Wrap().Align(TextAnchor::UpperLeft)})
          .Padding({12, 110, 12, 12})
          .Spacing(4)
          .Align(TextAnchor::MiddleLeft)
          .MinSize({-1.0f, 2 * kRowHeight})
          .BuildChild(nullptr);
  const Ref<Image> back = row->AddComponent<Image>();
  back->SetColor(kRowColour);
  const Ref<platform::engine::Button> button = row->AddComponent<platform::engine::Button>();
  button->targetGraphic = back;
  const Ref<Row> info = row->AddComponent<Row>();
  // Both texts are found by the names given in the layout above, so a name has to change in both
  // places. Any type used as Row needs titleText, descriptionText and OnClick.
  info->titleText = row->transform()->Find("Title")->GetComponent<Text>();
  info->descriptionText = row->transform()->Find("Description")->GetComponent<Text>();
  // This branch is dropped at compile time for ChallengeContinueRow, so that type needs no
  // badgeImage.
  if constexpr (std::is_same_v<Row, ChallengeRow>) {
    const Ref<GameObject> badge = parts::Child(row, "Badge");
    // Placed by hand over the row's right end, outside its column of texts.
    badge->AddComponent<platform::engine::LayoutElement>()->SetIgnoreLayout(true);
    info->badgeImage = badge->AddComponent<Image>();
    parts::PlaceCentred(info->badgeImage->gameObject(), {260, 0}, {80, 80});
    info->badgeImage->gameObject()->SetActive(false);
  }
  const Ref<Row> self = info;
  button->onClick.AddListener([self] { self->OnClick(); });
  return row;
}

// A column of rows from its top down, each as wide as the column.
void RowColumn(const Ref<GameObject>& go) {
  const auto list = go->AddComponent<platform::engine::VerticalLayoutGroup>();
  list->spacing = 8.0f;
  list->childForceExpandHeight = false;
}

void BuildLocal(const Ref<GameObject>& screen) {
  using platform::engine::TextAnchor;
  for (const char* prefab :
       {challenge_screen::kContinueRowPrefab, challenge_screen::kLocalRowPrefab}) {
    // A second build of the screen finds the path taken and keeps the factory that was registered
    // first.
    if (platform::engine::PrefabRegistry::Contains(prefab)) continue;
    // Compares addresses, not text. That holds because the loop takes its values straight from the
    // two constants; a path that came from elsewhere with the same letters would not match.
    if (prefab == challenge_screen::kContinueRowPrefab) {
      platform::engine::PrefabRegistry::Register(
          prefab, [] { return BuildLocalRow<ChallengeContinueRow>("ContinueRow"); });
    } else {
      platform::engine::PrefabRegistry::Register(
          prefab, [] { return BuildLocalRow<ChallengeRow>("ChallengeRow"); });
    }
  }
  // The two buttons share the line and wrap their labels: a long translation makes them
  // taller, and the column makes room.
  const auto progressButton = [](const char* name) {
    return DeclaredLayout::Button(name, std::string(LabelKey(name)), 36)
        .Wrap()
        .Flexible({1.0f, -1.0f})
        .MinSize({0.0f, 80.0f});
  };
  // The list heights follow from the local rows, which are at least 2 * 64 = 128 high.
  // ChallengeRows asks for 4 * 64 + 8 = 264, two such rows and the gap between them; ContinueRows
  // asks for 136, one row with 8 to spare. The column spans x from 240 to 880 and the online part
  // from -930 to 170, so they stay 70 apart.
  const Ref<GameObject> local =
      DeclaredLayout::Column(
          "Local", {DeclaredLayout::Text("ContinueTitle",
                                         std::string(challenge_screen::kContinueTitleKey), 34),
                    DeclaredLayout::Custom("ContinueRows", RowColumn)
                        .PreferredSize({600, 2 * kRowHeight + 8}),
                    DeclaredLayout::Text("ChallengesTitle",
                                         std::string(challenge_screen::kLocalTitleKey), 34),
                    DeclaredLayout::Custom("ChallengeRows", RowColumn)
                        .PreferredSize({600, 4 * kRowHeight + 8}),
                    DeclaredLayout::Row("Progress", {progressButton("ResetChallenges"),
                                                     progressButton("RestoreChallenges")})
                        .Spacing(10)
                        .Flexible({1.0f, -1.0f})})
          .Padding({20, 20, 155, 20})
          .Spacing(16)
          .Align(TextAnchor::UpperCenter)
          .Placed({560, 0}, {640, 1080})
          .Build(screen);
  // The menu is added to an inactive object, so it does not start before its prefabs, parents and
  // challenges are filled in below.
  local->SetActive(false);
  const Ref<ChallengeMenu> menu = local->AddComponent<ChallengeMenu>();
  // The whole screen is handed over, not this column, so the online part is hidden along with it.
  menu->hideOnPlay = screen;
  for (const char* asset : challenge_screen::kLocalCampaignChallenges) {
    // An asset that does not load is left out; the others keep their order from the table.
    if (const auto challenge =
            platform::engine::Resources::Load<GrandpumpCampaignChallenge>(asset)) {
      menu->challenges.push_back(challenge);
    }
  }
  // Loaded by the same path that was registered at the top of this function, so the registration
  // has to stay ahead of it.
  menu->continueRowPrefab = platform::engine::Resources::Load<platform::engine::Prefab>(
      challenge_screen::kContinueRowPrefab);
  menu->challengeRowPrefab = platform::engine::Resources::Load<platform::engine::Prefab>(
      challenge_screen::kLocalRowPrefab);
  menu->continueRowParent = local->transform()->Find("ContinueRows")->gameObject();
  menu->challengeRowParent = local->transform()->Find("ChallengeRows")->gameObject();
  const Ref<ChallengeMenu> self = menu;
  // The path runs through the "Progress" row and has to match the names given in the layout above,
  // as the result of Find is used straight away.
  local->transform()
      ->Find("Progress/ResetChallenges")
      ->GetComponent<platform::engine::Button>()
      ->onClick.AddListener([self] { self->ResetProgress(); });
  local->transform()
      ->Find("Progress/RestoreChallenges")
      ->GetComponent<platform::engine::Button>()
      ->onClick.AddListener([self] { self->RestoreFromCloud(); });
  // Sets this object's own flag. The screen above it is still inactive, so the menu does not come
  // alive until the screen is opened.
  local->SetActive(true);
}

void BuildOnline(const Ref<GameObject>& screen, const Ref<GameObject>& rankingScreen) {
  const Ref<GameObject> online = parts::Child(screen, "Online");
  parts::PlaceCentred(online, {-380, 0}, {1100, 1080});
  // Wired while inactive: the panel starts with its references set, when the screen opens.
  online->SetActive(false);
  const Ref<OnlineChallengePanel> panel = online->AddComponent<OnlineChallengePanel>();
  // From the top down: the countdown around 360, the rows from 256 to -96, the own result around
  // -170, Play around -270 and the footer on the bottom row at -480. Moving or enlarging one of
  // them means checking its neighbours.
  panel->countdownText = parts::CentredText(online, "Countdown", {0, 360}, {1000, 60}, 36);
  // Room for five rows and the four gaps between them: 5 * 64 + 4 * 8 = 352. The 8 repeats the
  // spacing set in RowList and has to follow it.
  panel->listRoot = RowList(online, "Rows", {0, 80}, {1000, 5 * kRowHeight + 4 * 8.0f});
  panel->rowPrefab =
      platform::engine::Resources::Load<platform::engine::Prefab>(challenge_screen::kRowPrefab);
  panel->ownResultText = parts::CentredText(online, "Own", {0, -170}, {1000, 60}, 34);
  // The panel gets the container that holds Play, while the click is connected to the button
  // inside it.
  panel->playArea = parts::Child(online, "PlayArea");
  auto play = parts::MakeButton(panel->playArea, "ChallengePlay", {0, -270}, kChallengeButtonSize);
  LabelButton(play);
  const Ref<OnlineChallengePanel> self = panel;
  play.button->onClick.AddListener([self] { self->OnPlayClicked(); });
  // The footer's button sits at 0 within the online part, which is itself centred at -380. At 360
  // wide it spans -560 to -200 on the screen, 20 short of Back, which starts at -180.
  panel->listFooter = parts::Child(online, "Footer");
  // On Back's row, left of it: the screen's bottom row of buttons.
  auto rankings =
      parts::MakeButton(panel->listFooter, "Rankings", {0, kBottomRowY}, kChallengeButtonSize);
  LabelButton(rankings);
  // With no rankings screen passed in, the button stays visible but a click does nothing.
  rankings.button->onClick.AddListener([rankingScreen] {
    if (rankingScreen) rankingScreen->SetActive(true);
  });
  online->SetActive(true);
}

}  // namespace

Ref<GameObject> BuildRankingRow() {
  // Prefab factories build their row without a parent. The x positions below count from the row's
  // centre and assume the 1200 wide list of BuildRankingScreen.
  const Ref<GameObject> row = parts::Child(nullptr, "RankingRow");
  const Ref<LevelInfoPanel> info = row->AddComponent<LevelInfoPanel>();
  row->AddComponent<Image>()->SetColor(kRowColour);
  row->AddComponent<platform::engine::LayoutElement>()->SetPreferredHeight(kRowHeight);
  // The row button: a tab at the row's left edge in the row's colour, or the rank's face.
  const Ref<Image> tab = parts::Child(row, "Tab")->AddComponent<Image>();
  parts::PlaceCentred(tab->gameObject(), {-588, 0}, {20, kRowHeight - 8});
  // The button sits on the narrow tab, not on the row's object, so the tab's image is what it
  // tints and what takes the click.
  info->RowButton = tab->gameObject()->AddComponent<platform::engine::Button>();
  info->RowButton->targetGraphic = tab;
  // The own row's outline, enabled by Setup.
  const Ref<GameObject> outline = parts::Child(row, "Self");
  const Ref<Image> mark = outline->AddComponent<Image>();
  mark->SetColor({1.0f, 1.0f, 1.0f, 0.15f});
  // The outline is created after the tab, so it could otherwise take clicks meant for it.
  mark->raycastTarget = false;
  // Switches off the image component and leaves its object active, so showing the mark means
  // enabling the component again.
  mark->SetEnabled(false);
  info->SelfMarker = mark;
  info->MedalImage = parts::Child(row, "Medal")->AddComponent<Image>();
  parts::PlaceCentred(info->MedalImage->gameObject(), {-560, 0}, {48, 48});
  info->MedalImage->gameObject()->SetActive(false);
  info->RankText = parts::CentredText(row, "Rank", {-480, 0}, {100, 60}, 32);
  // Name spans -420 to 140, exactly up to where Score begins (260 less half of 240). Widening
  // either one means moving the other.
  info->NameText = parts::CentredText(row, "Name", {-140, 0}, {560, 60}, 32);
  info->NameText->SetAlignment(platform::engine::TextAnchor::MiddleLeft);
  info->ScoreText = parts::CentredText(row, "Score", {260, 0}, {240, 60}, 32);
  info->BadgeImage = parts::Child(row, "Badge")->AddComponent<Image>();
  parts::PlaceCentred(info->BadgeImage->gameObject(), {410, 0}, {48, 48});
  info->BadgeImage->gameObject()->SetActive(false);
  auto watch = parts::MakeButton(row, "Watch", {530, 0}, {160, 56});
  LabelButton(watch);
  info->OtherPart = watch.button->gameObject();
  info->ExtraGraphic = watch.label;
  // The message stretches over nearly the whole row, across the columns, and therefore starts
  // hidden.
  info->MessageText = parts::CentredText(row, "Message", {0, 0}, {1100, 60}, 32);
  info->MessageText->gameObject()->SetActive(false);
  // Index i holds the pictures of rank i + 1: index 0 loads "medal_1", "badge_1" and "button_1",
  // index 2 those ending in 3.
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string rank = std::to_string(i + 1);
    info->MedalSprites[i] = Picture(challenge_screen::kRankPictureFolder, "medal_" + rank);
    info->BadgeSprites[i] = Picture(challenge_screen::kRankPictureFolder, "badge_" + rank);
    info->ButtonSprites[i] = Picture(challenge_screen::kRankPictureFolder, "button_" + rank);
  }
  return row;
}

namespace {

// One row of a level's results: icon, position, value, dates, money and its Watch button.
Ref<GameObject> BuildLeaderboardRow() {
  const Ref<GameObject> row = parts::Child(nullptr, "LeaderboardRow");
  row->AddComponent<Image>()->SetColor(kRowColour);
  row->AddComponent<platform::engine::LayoutElement>()->SetPreferredHeight(kRowHeight);
  const Ref<LeaderboardRow> info = row->AddComponent<LeaderboardRow>();
  for (const std::string_view key : challenge_screen::kResultIconKeys) {
    info->iconTable[std::string(key)] = Picture(challenge_screen::kResultIconFolder, key);
  }
  info->defaultIcon = Picture(challenge_screen::kResultIconFolder, "default");
  info->iconImage = parts::Child(row, "Icon")->AddComponent<Image>();
  parts::PlaceCentred(info->iconImage->gameObject(), {-560, 0}, {48, 48});
  info->positionLabel = parts::CentredText(row, "Position", {-480, 0}, {90, 60}, 32);
  info->valueLabel = parts::CentredText(row, "Value", {-360, 0}, {140, 60}, 32);
  // The dates get the widest column, from -280 to 160, between the value, which ends at -290, and
  // the money, which starts at 170.
  info->timeLabel = LeftText(row, "Time", {-60, 0}, {440, 60}, 28);
  info->moneyLabel = parts::CentredText(row, "Money", {290, 0}, {240, 60}, 32);
  auto watch = parts::MakeButton(row, "WatchResult", {510, 0}, {200, 56});
  LabelButton(watch);
  const Ref<LeaderboardRow> self = info;
  // The reference is tested when the click comes, so a row that is gone by then is skipped.
  watch.button->onClick.AddListener([self] {
    if (self) self->PlayReplay().ThenOrReport();
  });
  return row;
}

}  // namespace

Ref<GameObject> BuildRankingScreen(const Ref<GameObject>& parent) {
  if (!platform::engine::PrefabRegistry::Contains(challenge_screen::kRankingRowPrefab)) {
    platform::engine::PrefabRegistry::Register(challenge_screen::kRankingRowPrefab,
                                               BuildRankingRow);
  }
  const Ref<GameObject> screen = parts::Child(parent, "Rankings");
  // Unlike the online part, this object is not switched back on at the end. The panel is added and
  // wired while inactive and first runs when the Rankings button shows the screen.
  screen->SetActive(false);
  screen->AddComponent<Image>()->SetColor(kChallengeScreenColour);
  const Ref<Text> title = parts::CentredText(screen, "Title", {0, 470.0f}, {900, 80}, 52);
  Label(title, challenge_screen::kRankingTitleKey);
  const Ref<RankingPanel> panel = screen->AddComponent<RankingPanel>();
  const Ref<RankingPanel> self = panel;
  const Ref<GameObject> tabs = parts::Child(screen, "Tabs");
  const Ref<platform::engine::ToggleGroup> group =
      tabs->AddComponent<platform::engine::ToggleGroup>();
  for (int32_t i = 0; i < RankingPanel::kModeCount; ++i) {
    // The names Mode0, Mode1 and Mode2 are the ones listed in kLabels. Their centres are -380, 0
    // and 380, which leaves gaps of 20 between tabs 360 wide. A further mode would need its own
    // label entry and a place in this row.
    auto tab = parts::MakeButton(tabs, "Mode" + std::to_string(i),
                                 {-380.0f + 380.0f * static_cast<float>(i), 380}, {360, 70});
    LabelButton(tab);
    // A tab is a toggle of the group; its button image shows which one is on.
    const Ref<GameObject> object = tab.button->gameObject();
    const Ref<Image> image = object->GetComponent<Image>();
    // Removes the Button component alone; the object, its image and its label stay and are reused
    // by the toggle. LabelButton and the lookups above go through tab.button, so they have to come
    // before this line.
    platform::engine::Object::Destroy(tab.button);
    const Ref<platform::engine::Toggle> toggle = object->AddComponent<platform::engine::Toggle>();
    toggle->targetGraphic = image;
    toggle->SetGroup(group);
    // The listener passes on the new state but not which tab changed. The index in modeToggles is
    // what ties a toggle to its mode.
    toggle->onValueChanged.AddListener([self](bool on) { self->OnTabToggled(on); });
    panel->modeToggles[static_cast<std::size_t>(i)] = toggle;
    panel->tabGraphics[static_cast<std::size_t>(i)] = image;
  }
  panel->dateLabel = parts::CentredText(screen, "Date", {0, 310}, {900, 60}, 34);
  // A one-day challenge shows its picture on both sides of the date, a longer one on the left.
  const Ref<GameObject> pictures = parts::Child(screen, "Pictures");
  // Two places, so singleDayImages must not hold more than two images. The multi-day picture
  // shares the left place with the first of them, so the two kinds are not meant to be shown
  // together.
  const Vector2 places[] = {{-520, 310}, {520, 310}};
  for (std::size_t i = 0; i < panel->singleDayImages.size(); ++i) {
    panel->singleDayImages[i] =
        parts::Child(pictures, "Single" + std::to_string(i))->AddComponent<Image>();
    parts::PlaceCentred(panel->singleDayImages[i]->gameObject(), places[i], {64, 64});
  }
  panel->multiDayImage = parts::Child(pictures, "Multi")->AddComponent<Image>();
  parts::PlaceCentred(panel->multiDayImage->gameObject(), places[0], {64, 64});
  // The sprites are stored under the bare image key, "single" or "multi", without the folder. A
  // new key needs an entry in kChallengeImageKeys and a picture of that name.
  for (const std::string_view key : challenge_screen::kChallengeImageKeys) {
    panel->imageSprites[std::string(key)] = Picture(challenge_screen::kChallengePictureFolder, key);
  }
  auto previousChallenge = parts::MakeButton(screen, "PreviousChallenge", {-760, 310}, {260, 70});
  LabelButton(previousChallenge);
  previousChallenge.button->onClick.AddListener([self] { self->PreviousChallenge(); });
  panel->previousChallengeObject = previousChallenge.button->gameObject();
  auto nextChallenge = parts::MakeButton(screen, "NextChallenge", {760, 310}, {260, 70});
  LabelButton(nextChallenge);
  nextChallenge.button->onClick.AddListener([self] { self->NextChallenge(); });
  panel->moreChallengesObject = nextChallenge.button->gameObject();
  // Ten rows and nine gaps make 10 * 64 + 9 * 8 = 712. Centred at -80, the list runs from 276 down
  // to -436, which just fits between the date, ending at 280, and the Results button, starting at
  // -445.
  panel->rowsRoot = RowList(screen, "Rows", {0, -80}, {1200, 10 * kRowHeight + 9 * 8.0f});
  panel->rowPrefab = platform::engine::Resources::Load<platform::engine::Prefab>(
      challenge_screen::kRankingRowPrefab);
  auto previousPage = parts::MakeButton(screen, "PreviousPage", {-760, -400}, {260, 70});
  LabelButton(previousPage);
  previousPage.button->onClick.AddListener([self] { self->PreviousPage(); });
  panel->previousPageButton = previousPage.button->gameObject();
  auto nextPage = parts::MakeButton(screen, "NextPage", {760, -400}, {260, 70});
  LabelButton(nextPage);
  nextPage.button->onClick.AddListener([self] { self->NextPage(); });
  panel->nextPageButton = nextPage.button->gameObject();
  // Beside Back, below the rows.
  auto results = parts::MakeButton(screen, "Results", {560, kBottomRowY}, {300, 70});
  LabelButton(results);
  results.button->onClick.AddListener([self] { self->OpenResults(); });
  // The panel keeps the object, to show or hide it as a whole, so the next line has to fetch its
  // Text again for the label. The text lies over the tenth row of a full list.
  panel->busyOverlay = parts::CentredText(screen, "Busy", {0, -400}, {400, 60}, 32)->gameObject();
  Label(panel->busyOverlay->GetComponent<Text>(), OnlineChallengePanel::kLoadingKey);
  // Back has no entry in kLabels, so LabelButton is not called for it.
  auto back = parts::MakeButton(screen, "Back", {0, kBottomRowY}, kChallengeButtonSize);
  back.button->onClick.AddListener([screen] { screen->SetActive(false); });
  screen->AddComponent<BackKeyPanel>()->closeButton = back.button;
  return screen;
}

// Returns the panel component instead of the object, because the account screen stores it as its
// level section.
Ref<LeaderboardPanel> BuildLeaderboardSection(const Ref<GameObject>& entries) {
  if (!platform::engine::PrefabRegistry::Contains(challenge_screen::kLeaderboardRowPrefab)) {
    platform::engine::PrefabRegistry::Register(challenge_screen::kLeaderboardRowPrefab,
                                               BuildLeaderboardRow);
  }
  const Ref<GameObject> section = parts::Child(entries, "Level");
  parts::PlaceCentred(section, {0, 0}, {1400, 760});
  // Wired while inactive: the account panel shows it for a level.
  section->SetActive(false);
  const Ref<LeaderboardPanel> panel = section->AddComponent<LeaderboardPanel>();
  const Ref<LeaderboardPanel> self = panel;
  panel->headingLabel = parts::CentredText(section, "Heading", {0, 340}, {900, 60}, 38);
  const Ref<GameObject> tabs = parts::Child(section, "Tabs");
  parts::PlaceCentred(tabs, {0, 270}, {800, 70});
  // The two tabs are 300 wide around -160 and 160, which leaves a gap of 20 in the middle.
  auto resultsTab = parts::MakeButton(tabs, "ResultsTab", {-160, 0}, {300, 64});
  LabelButton(resultsTab);
  resultsTab.button->onClick.AddListener([self] { self->ShowFirstTab(); });
  panel->firstTabButton = resultsTab.button;
  auto summaryTab = parts::MakeButton(tabs, "SummaryTab", {160, 0}, {300, 64});
  LabelButton(summaryTab);
  summaryTab.button->onClick.AddListener([self] { self->ShowSecondTab(); });
  panel->secondTabButton = summaryTab.button;

  panel->firstPage = parts::Child(section, "Results");
  parts::PlaceCentred(panel->firstPage, {0, -60}, {1300, 620});
  panel->rowContainer = RowList(panel->firstPage, "Rows", {0, 0}, {1300, 600});
  panel->rowPrefab = platform::engine::Resources::Load<platform::engine::Prefab>(
      challenge_screen::kLeaderboardRowPrefab);
  panel->secondPage = parts::Child(section, "Summary");
  parts::PlaceCentred(panel->secondPage, {0, -60}, {1300, 620});
  // The number of labels comes from the panel's array. The first three stand at -400, 0 and 400,
  // 40 apart at a width of 360.
  for (std::size_t i = 0; i < panel->countLabels.size(); ++i) {
    panel->countLabels[i] =
        parts::CentredText(panel->secondPage, "Count" + std::to_string(i),
                           {-400.0f + 400.0f * static_cast<float>(i), 160}, {360, 70}, 40);
  }
  panel->detailLabel = parts::CentredText(panel->secondPage, "Detail", {0, 20}, {900, 60}, 34);
  panel->totalLabel = parts::CentredText(panel->secondPage, "Total", {0, -100}, {900, 60}, 34);
  panel->secondPage->SetActive(false);
  // The tab of the page on show is the one that cannot be pressed. This has to agree with the line
  // above: Summary is hidden, so Results is the open page.
  resultsTab.button->SetInteractable(false);
  panel->loadingIndicator =
      parts::CentredText(section, "Busy", {0, -360}, {400, 50}, 30)->gameObject();
  Label(panel->loadingIndicator->GetComponent<Text>(), OnlineChallengePanel::kLoadingKey);
  panel->loadingIndicator->SetActive(false);
  return panel;
}

Ref<GameObject> BuildChallengeScreen(const Ref<GameObject>& parent,
                                     const Ref<GameObject>& rankings) {
  // Has to come before BuildOnline, which loads this prefab by its path.
  if (!platform::engine::PrefabRegistry::Contains(challenge_screen::kRowPrefab)) {
    platform::engine::PrefabRegistry::Register(challenge_screen::kRowPrefab, BuildRow);
  }
  // What Play asks of a player who is not signed in.
  const std::string prompt(AccountGate::kLoginPromptPath);
  // The path belongs to AccountGate, so a prompt that is already registered under it is kept.
  if (!platform::engine::PrefabRegistry::Contains(prompt)) {
    platform::engine::PrefabRegistry::Register(prompt, BuildLoginPromptPrefab);
  }
  const Ref<GameObject> screen = parts::Child(parent, "Challenge");
  // Has to come before BuildOnline and BuildLocal. Both switch their own part back on when done,
  // and this inactive parent is what keeps their panels from starting then.
  screen->SetActive(false);
  screen->AddComponent<Image>()->SetColor(kChallengeScreenColour);
  const Ref<Text> title = parts::CentredText(screen, "Title", {0, 470.0f}, {900, 80}, 52);
  Label(title, challenge_screen::kTitleKey);
  BuildOnline(screen, rankings);
  BuildLocal(screen);
  auto back = parts::MakeButton(screen, "Back", {0, kBottomRowY}, kChallengeButtonSize);
  back.button->onClick.AddListener([screen] { screen->SetActive(false); });
  screen->AddComponent<BackKeyPanel>()->closeButton = back.button;
  return screen;
}

}  // namespace frontend
