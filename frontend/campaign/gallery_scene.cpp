/*
 * Builds the gallery screen and its slot in code and registers both builders under their prefab
 * paths. BuildGallery hands the objects it makes to a GalleryView, which from then on decides what
 * is visible and what each button does. The campaign screen's button makes a gallery from the
 * prefab on each click and passes it the running saved game. The slots are not part of the gallery
 * prefab: GalleryView::Setup adds them to the rows.
 */
#include "frontend/campaign/gallery_scene.h"

#include <string>

#include "frontend/app/game_session.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/gallery_view.h"
#include "frontend/ui/popups/popup_parts.h"
#include "frontend/ui/widgets/prefab_parts.h"
#include "frontend/ui/widgets/replay_preview_image.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/layout_group.h"
#include "platform/engine/ui/raw_image.h"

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

constexpr const char* kSlotPrefab = "Campaign/GallerySlot";
constexpr const char* kButtonKey = "campaign.gallery.open";
constexpr const char* kBackKey = "campaign.button.back";
constexpr const char* kPreviousKey = "campaign.gallery.previous";
constexpr const char* kNextKey = "campaign.gallery.next";
constexpr const char* kBuyKey = "campaign.gallery.buy";

// The locked and the numbered button lie in the same place, and GallerySlotButton shows one of
// them at a time. Both have to be wired here, since it turns them on and off through these
// references.
Ref<GameObject> BuildSlot() {
  const Ref<GameObject> root = prefab_parts::UiObject("Slot");
  root->AddComponent<platform::engine::LayoutElement>()->SetPreferredWidth(110.0f);
  const Ref<GallerySlotButton> slot = root->AddComponent<GallerySlotButton>();
  const auto locked = parts::MakeButton(root, "Locked", {0.0f, 0.0f}, {100.0f, 100.0f});
  locked.label->SetText("-");
  locked.button->targetGraphic->SetColor(Color(0.25f, 0.25f, 0.28f, 1.0f));
  slot->unavailableButton = locked.button;
  const auto numbered = parts::MakeButton(root, "Numbered", {0.0f, 0.0f}, {100.0f, 100.0f});
  slot->numberedButton = numbered.button;
  slot->numberText = numbered.label;
  return root;
}

Ref<GameObject> BuildGallery() {
  const Ref<GameObject> root = prefab_parts::UiObject("Gallery");
  parts::StretchOver(root);
  // Opaque over the whole screen: the campaign screen does not show through the gallery.
  root->AddComponent<Image>()->SetColor(Color(0.05f, 0.06f, 0.08f, 1.0f));
  const Ref<GalleryView> view = root->AddComponent<GalleryView>();
  view->entries = CampaignGalleryEntries();
  view->headingText = parts::CentredText(root, "Heading", {0.0f, 440.0f}, {1200.0f, 80.0f}, 48);
  // Four rows, 130 apart, from 260 down to -130. Five slots of 110 with four gaps of 10 take 590
  // of a row's 600, so the twenty entries fit.
  for (int32_t row = 0; row < 4; ++row) {
    const Ref<GameObject> container = parts::Child(root, "Row" + std::to_string(row + 1));
    parts::PlaceCentred(container, {-420.0f, 260.0f - 130.0f * static_cast<float>(row)},
                        {600.0f, 110.0f});
    auto layout = container->AddComponent<platform::engine::HorizontalLayoutGroup>();
    layout->spacing = 10.0f;
    layout->childForceExpandWidth = false;
    // The order matters: Setup picks a row by its position in this list, so the top row must go in
    // first.
    view->rowContainers.push_back(container->transform());
  }
  // The slot is found by its path, so kSlotPrefab must be registered by the time this builder
  // runs.
  view->slotPrefab = Resources::Load<Prefab>(kSlotPrefab);
  const Ref<GameObject> details = parts::Child(root, "Details");
  parts::PlaceCentred(details, {420.0f, 60.0f}, {760.0f, 640.0f});
  parts::Panel(details);
  view->detailsPanel = details;
  view->titleText = parts::CentredText(details, "Title", {0.0f, 280.0f}, {700.0f, 50.0f}, 30);
  view->nameText = parts::CentredText(details, "Name", {0.0f, 220.0f}, {700.0f, 60.0f}, 38);
  const Ref<GameObject> content = parts::Child(details, "Content");
  view->entryContent = content;
  // The replay is a child of the picture, so it moves and hides with it.
  const Ref<GameObject> preview = parts::Child(content, "Preview");
  parts::PlaceCentred(preview, {0.0f, 50.0f}, {420.0f, 240.0f});
  view->previewImage = preview->AddComponent<Image>();
  // The entry's replay, live over its picture, while the entry has both.
  const Ref<GameObject> replay = parts::Child(preview, "Replay");
  parts::StretchOver(replay);
  // The replay covers the whole picture, so it must not take the pointer input.
  replay->AddComponent<platform::engine::RawImage>()->raycastTarget = false;
  view->replayPreview = replay->AddComponent<ReplayPreviewImage>();
  // Starts hidden; ShowEntry turns it on for an entry that has what it needs.
  replay->SetActive(false);
  view->descriptionText =
      parts::CentredText(details, "Description", {0.0f, -150.0f}, {700.0f, 140.0f}, 26);
  const Ref<GameObject> offer = parts::Child(details, "Offer");
  const auto buy = parts::MakeButton(offer, "Buy", {0.0f, -50.0f}, {300.0f, 80.0f});
  buy.label->SetText(CampaignText(kBuyKey));
  // Unlock's result is not needed here: when it refuses, it changes nothing and the offer stays
  // up.
  buy.button->onClick.AddListener([view = Ref<GalleryView>(view)] {
    if (view) view->Unlock();
  });
  offer->SetActive(false);
  view->offerPanel = offer;
  const Ref<GameObject> marker = parts::Child(details, "Unlocked");
  parts::PlaceCentred(marker, {300.0f, 280.0f}, {60.0f, 60.0f});
  view->unlockedNumberText = parts::CentredText(marker, "Number", {0.0f, 0.0f}, {60.0f, 60.0f}, 28);
  marker->SetActive(false);
  view->unlockedMarker = marker;
  // Previous and next sit inside the details and vanish with them. Their objects are kept as well,
  // because ShowEntry hides either one when no unlocked entry lies that way.
  const auto previous = parts::MakeButton(details, "Previous", {-250.0f, -270.0f}, {200.0f, 70.0f});
  previous.label->SetText(CampaignText(kPreviousKey));
  previous.button->onClick.AddListener(Ref<GalleryView>(view), &GalleryView::ShowPrevious);
  view->previousButton = previous.button->gameObject();
  const auto next = parts::MakeButton(details, "Next", {250.0f, -270.0f}, {200.0f, 70.0f});
  next.label->SetText(CampaignText(kNextKey));
  next.button->onClick.AddListener(Ref<GalleryView>(view), &GalleryView::ShowNext);
  view->nextButton = next.button->gameObject();
  // A child of the root rather than of the details, so it is still there once the details are
  // hidden. The first press may only hide the details, and the next one leaves the gallery.
  const auto close = parts::MakeButton(root, "Close", {0.0f, -460.0f}, {320.0f, 80.0f});
  close.label->SetText(CampaignText(kBackKey));
  close.button->onClick.AddListener(Ref<GalleryView>(view), &GalleryView::Close);
  view->audioSource = root->AddComponent<platform::engine::AudioSource>();
  // The source has no sound of its own to start with; the view plays its clips through it one at a
  // time as they are needed.
  view->audioSource->playOnAwake = false;
  return root;
}

}  // namespace

// Must run before the gallery button is clicked, as the click loads the gallery by its path and
// the gallery loads the slot by its own.
void RegisterGalleryPrefabs() {
  PrefabRegistry::Register(kSlotPrefab, BuildSlot);
  PrefabRegistry::Register(GalleryView::kPrefabPath, BuildGallery);
}

void AddGalleryButton(const Ref<GameObject>& screenRoot) {
  const auto button = parts::MakeButton(screenRoot, "Gallery", {-440.0f, 460.0f}, {300.0f, 80.0f});
  button.label->SetText(CampaignText(kButtonKey));
  const Ref<platform::engine::Transform> parent = screenRoot->transform();
  // A new gallery is made on each click, which matches GalleryView::Close destroying the old one.
  // Nothing of the view's state is carried over, apart from what the saved game holds.
  button.button->onClick.AddListener([parent] {
    const Ref<GalleryView> view = Object::Instantiate(
        Resources::Load<Prefab>(GalleryView::kPrefabPath)->As<GalleryView>(), parent);
    if (!view) return;
    // The last sibling is drawn on top, which puts the gallery over the panels and over this
    // button.
    view->transform()->SetAsLastSibling();
    // Creates the slots, so it has to follow the instantiation. With no running game it logs an
    // error and the gallery stays empty, but Close still works.
    view->Setup(GameSession::RunningSaveGame());
  });
}

}  // namespace frontend
