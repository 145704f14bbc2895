/*
 * Builds the card and the card game's pop-up in code as prefabs, and gives the campaign tile the
 * entry that opens the pop-up. The builders are registered under keys, and both the wiring and the
 * pop-up's own builder load prefabs by those keys. From then on a refresh makes the entry, its
 * click calls OpenGame, and OpenGame creates the pop-up on first use and hands it the current
 * player each time.
 */
#include "frontend/campaign/card_game_tile.h"

#include <string_view>
#include <utility>

#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/prefab_panel.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/ui/popups/popup_parts.h"
#include "frontend/ui/widgets/prefab_parts.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/layout_group.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Image;
using platform::engine::Object;
using platform::engine::Prefab;
using platform::engine::PrefabRegistry;
using platform::engine::Ref;
using platform::engine::Resources;
namespace parts = popup_parts;

namespace {

// Used both to register the card's builder and to load the card for the pop-up, so the two cannot
// drift apart.
constexpr const char* kCardPrefab = "Campaign/Card";
// The cards' pictures (data/UI/Cards, written by tools/menu_images): the back and a face per
// suit, in the suits' order (clubs, diamonds, hearts, spades).
constexpr std::string_view kCardBack = "UI/Cards/back";
// The position in this array is the card's suit number, which CardFaceIndex adds into its result.
// Reordering the entries would show wrong pictures without any error.
constexpr std::string_view kCardSuitFaces[CardView::SuitCount] = {
    "UI/Cards/clubs", "UI/Cards/diamonds", "UI/Cards/hearts", "UI/Cards/spades"};
// Ranks run from 0 to 12. The number of sprites pushed in BuildGame follows from it.
constexpr int32_t kCardRanks = 13;
// The ring round the card in play, in the card picture's pixels.
constexpr float kCardOutlineWidth = 5.0f;
constexpr const char* kCardGameStartKey = "campaign.cards.start";
constexpr const char* kCardGameCloseKey = "campaign.button.back";

std::string Money(float value) { return PlatformHelpers::FormatMoneyRounded(value); }

Ref<GameObject> BuildCard() {
  const Ref<GameObject> root = prefab_parts::UiObject("Card");
  root->AddComponent<platform::engine::LayoutElement>()->SetPreferredWidth(150.0f);
  const Ref<CardView> view = root->AddComponent<CardView>();
  // Where the face lies; the face itself is grown round it by its outline's border.
  const Ref<GameObject> place = parts::Child(root, "FacePlace");
  // Must stay equal to the face's rectangle set below. The outline sizes the face from this fixed
  // place, so the growth never feeds back into its own measure.
  parts::PlaceCentred(place, {0.0f, 40.0f}, {140.0f, 200.0f});
  const Ref<GameObject> face = parts::Child(root, "Face");
  parts::PlaceCentred(face, {0.0f, 40.0f}, {140.0f, 200.0f});
  view->Face = face->AddComponent<Image>();
  // The card's picture gives its colour; until one is set the back's blue.
  view->Face->SetColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
  view->Face->SetSprite(Resources::Load<platform::engine::Sprite>(std::string(kCardBack)));
  // The rank in the upper left corner, as on a playing card.
  view->FaceText = parts::CentredText(face, "Rank", {-38.0f, 68.0f}, {60.0f, 56.0f}, 40);
  view->FaceText->SetColor(Color(0.1f, 0.1f, 0.12f, 1.0f));
  // The card in play is ringed (CardView::SetButtonsVisible switches it on).
  view->Outline = face->AddComponent<SpriteOutline>();
  view->Outline->targetRect = place->GetComponent<platform::engine::RectTransform>();
  view->Outline->outlineWidth = kCardOutlineWidth;
  // Off from the start, so that cards waiting in the row have no ring.
  view->Outline->SetEnabled(false);
  const auto higher = parts::MakeButton(root, "Higher", {0.0f, -110.0f}, {140.0f, 60.0f});
  // No click listeners are added here, unlike for the pop-up's buttons: a card learns its panel
  // only in CardView::Setup.
  view->HigherButton = higher.button;
  view->HigherLabel = higher.label;
  const auto lower = parts::MakeButton(root, "Lower", {0.0f, -180.0f}, {140.0f, 60.0f});
  view->LowerButton = lower.button;
  view->LowerLabel = lower.label;
  // Hidden until the card comes into play, because guesses are made on the card shown last.
  higher.button->gameObject()->SetActive(false);
  lower.button->gameObject()->SetActive(false);
  return root;
}

Ref<GameObject> BuildGame() {
  const Ref<GameObject> root = prefab_parts::UiObject("CardGame");
  parts::StretchOver(root);
  // A black layer at three quarters opacity over the whole parent dims what lies behind the
  // window.
  root->AddComponent<Image>()->SetColor(Color(0.0f, 0.0f, 0.0f, 0.75f));
  const Ref<CardGamePanel> panel = root->AddComponent<CardGamePanel>();
  const Ref<GameObject> window = parts::Child(root, "Window");
  parts::PlaceCentred(window, {0.0f, 0.0f}, {1200.0f, 760.0f});
  parts::Panel(window);
  panel->Picture = window->transform();
  panel->CaptionText = parts::CentredText(window, "Caption", {0.0f, 320.0f}, {1100.0f, 70.0f}, 40);
  panel->PrizeText = parts::CentredText(window, "Prize", {0.0f, 260.0f}, {1100.0f, 50.0f}, 32);
  panel->StatusText = parts::CentredText(window, "Status", {0.0f, -250.0f}, {1100.0f, 80.0f}, 28);
  const Ref<GameObject> row = parts::Child(window, "Cards");
  parts::PlaceCentred(row, {0.0f, 20.0f}, {1100.0f, 400.0f});
  auto layout = row->AddComponent<platform::engine::HorizontalLayoutGroup>();
  // Cards keep their preferred width of 150, so five of them need 5 * 150 + 4 * 20 = 830 of the
  // row's 1100.
  layout->spacing = 20.0f;
  layout->childForceExpandWidth = false;
  layout->childAlignment = platform::engine::TextAnchor::MiddleCenter;
  panel->CardRow = row->transform();
  panel->CardPrefab = Resources::Load<Prefab>(kCardPrefab);
  // The faces in CardFaceIndex's order: the back, then each rank's four suits.
  panel->CardFaces.push_back(Resources::Load<platform::engine::Sprite>(std::string(kCardBack)));
  // Rank is the outer loop and suit the inner one, to match 4 * rank + suit + 1: rank 2 of suit 1
  // lands at index 10, after the back, eight faces of ranks 0 and 1, and one of rank 2. Each
  // suit's picture is repeated for all ranks, since the rank itself is drawn as text.
  for (int32_t rank = 0; rank < kCardRanks; ++rank) {
    for (const std::string_view suit : kCardSuitFaces) {
      panel->CardFaces.push_back(Resources::Load<platform::engine::Sprite>(std::string(suit)));
    }
  }
  // Wide enough for "Заплатить и играть" on one line.
  const auto start = parts::MakeButton(window, "Start", {220.0f, -330.0f}, {400.0f, 80.0f});
  start.label->SetText(CampaignText(kCardGameStartKey));
  start.button->onClick.AddListener(Ref<CardGamePanel>(panel), &CardGamePanel::OnStartClicked);
  panel->StartButton = start.button->gameObject();
  const auto close = parts::MakeButton(window, "Close", {-220.0f, -330.0f}, {400.0f, 80.0f});
  close.label->SetText(CampaignText(kCardGameCloseKey));
  close.button->onClick.AddListener(Ref<CardGamePanel>(panel), &CardGamePanel::OnCloseClicked);
  panel->AudioOut = root->AddComponent<platform::engine::AudioSource>();
  // The source stays silent when the pop-up is created and plays only on request.
  panel->AudioOut->playOnAwake = false;
  return root;
}

}  // namespace

void CardGameTile::RefreshContent(bool) {
  // Clearing comes before the checks, so an entry from an earlier refresh disappears when the
  // campaign is gone or over.
  Clear();
  const auto campaign = CampaignUI::GetCampaign();
  if (!campaign || campaign->Participants.empty() || CampaignUI::IsCampaignOver() ||
      campaign->GetCurrentStageIndex() < 0) {
    return;
  }
  PanelEntryDetails details;
  details.PrefabKey = PrefabPanel::kEntryKey;
  details.Id = kPlayEntry;
  details.Label = CampaignText(kPlayKey, {"stake", Money(campaign->GetCardGamePrice()), "prize",
                                          Money(campaign->GetCardGameReward())});
  // The click can outlive the tile, so it holds a Ref and tests it before use, where a bare this
  // could dangle.
  const Ref<CardGameTile> self(this);
  details.Click = [self] {
    if (self) self->OpenGame();
  };
  AddEntry(std::move(details));
}

void CardGameTile::OpenGame() {
  // Looked up and checked again, because the campaign may have changed between the refresh that
  // made the entry and the click.
  const auto campaign = CampaignUI::GetCampaign();
  if (!campaign || campaign->Participants.empty()) return;
  if (!game) {
    if (!gamePrefab) return;
    // Created on the first opening and kept in game, so later openings reuse the object that
    // closing has only hidden.
    game = Object::Instantiate(gamePrefab->As<CardGamePanel>(), gameParent);
    if (!game) return;
  }
  // Later siblings are drawn on top, so the pop-up covers whatever was added to the parent since
  // it was last open.
  game->transform()->SetAsLastSibling();
  game->Open(&campaign->Player(), this);
}

void RegisterCardGamePrefabs() {
  PrefabRegistry::Register(kCardPrefab, BuildCard);
  PrefabRegistry::Register(CardGamePanel::kPrefabPath, BuildGame);
}

void WireCardGameTile(CardGameTile& tile, const Ref<Prefab>& entry,
                      const Ref<platform::engine::Transform>& gameParent) {
  tile.entryPrefabs[PrefabPanel::kEntryKey] = entry;
  // Without this prefab OpenGame returns quietly and the entry's click does nothing.
  tile.gamePrefab = Resources::Load<Prefab>(CardGamePanel::kPrefabPath);
  tile.gameParent = gameParent;
}

}  // namespace frontend
