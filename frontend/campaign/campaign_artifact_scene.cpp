// The artifact panel's window on the campaign screen, built the first time the player opens it
// (one entry per artifact of the running campaign's definition, three offer slots).
#include <string>
#include <vector>

#include "frontend/app/game_session.h"
#include "frontend/campaign/campaign_artifact_panel.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/ui/popups/popup_parts.h"
#include "platform/engine/core/color.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "simulation/campaign/campaign_definition.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Image;
using platform::engine::Ref;
using platform::engine::Text;
using platform::engine::Vector2;
namespace parts = popup_parts;

namespace {

// Adds a button to the campaign screen and, on its first press, builds the window that button
// opens. Building creates the widgets, hands each to a public field of one CampaignArtifactPanel,
// and registers listeners that turn presses into calls on that panel. Texts that depend on the
// campaign stay unset here: each press of the button ends in the panel's Open, which fills them.
// The window is kept between presses, so its layout is made once and its contents are refreshed
// each time.
constexpr const char* kArtifactButtonKey = "campaign.button.artifacts";
constexpr const char* kArtifactCloseKey = "campaign.artifacts.close";
constexpr const char* kArtifactClaimKey = "campaign.artifacts.claim";
// Tied to the offer row's spacing: a fourth slot would be centred at x = 880, past the 700 that
// half of the 1400 wide area allows.
constexpr int32_t kArtifactOfferSlots = 3;
// Opaque: the screen behind does not show through the window.
constexpr Color kArtifactWindowColour{0.08f, 0.09f, 0.11f, 1.0f};
constexpr Color kArtifactHeldColour{1.0f, 0.78f, 0.25f, 1.0f};

// Returns the panel with its widgets wired but without offers or counts; the caller must activate
// it and call Open. Positions are offsets from the parent's centre, with y growing upwards.
Ref<CampaignArtifactPanel> BuildArtifactWindow(const Ref<GameObject>& screenRoot) {
  // Over the whole screen, as the gallery is: a smaller window left the rows and the top bar's
  // buttons beside it, which took presses and ran under its entries. Its parts lie in the
  // screen's middle 1400 by 860.
  const Ref<GameObject> root = parts::Child(screenRoot, "ArtifactPanel");
  parts::StretchOver(root);
  root->AddComponent<Image>()->SetColor(kArtifactWindowColour);
  const Ref<CampaignArtifactPanel> panel = root->AddComponent<CampaignArtifactPanel>();
  panel->titleTextA = parts::CentredText(root, "Title", {0.0f, 380.0f}, {1200.0f, 60.0f}, 44);
  panel->playerNameText =
      parts::CentredText(root, "Player", {-420.0f, 310.0f}, {500.0f, 50.0f}, 32);
  panel->moneyText = parts::CentredText(root, "Money", {0.0f, 310.0f}, {300.0f, 50.0f}, 32);
  panel->heldCountText = parts::CentredText(root, "Held", {420.0f, 310.0f}, {300.0f, 50.0f}, 32);
  panel->stageText = parts::CentredText(root, "Stage", {420.0f, 260.0f}, {400.0f, 44.0f}, 28);
  panel->statusText = parts::CentredText(root, "Status", {0.0f, 200.0f}, {1200.0f, 60.0f}, 30);
  // The entries down the left, the detail on the right.
  const auto definition = GameSession::CampaignDefinition();
  // Read only while building, so the rows keep to the definition of that moment. Without a
  // definition or its artifact list there are no rows, and the rest of the window is still built.
  std::vector<std::string> keys;
  if (definition && definition->Artifacts) {
    for (const auto& artifact : *definition->Artifacts) keys.push_back(artifact.Key);
  }
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // Rows 60 high at a step of 70 leave 10 between them: the first three are centred at 120, 50
    // and -20.
    const float y = 120.0f - 70.0f * static_cast<float>(i);
    const auto button =
        parts::MakeButton(root, "Entry" + std::to_string(i), {-420.0f, y}, {480.0f, 60.0f});
    ArtifactEntryView entry;
    entry.Icon = button.button->gameObject()->GetComponent<Image>();
    entry.NameText = button.label;
    // Ends flush with the button's right edge: 200 plus half of 80 is 240, half the button's
    // width.
    entry.CountText = parts::CentredText(button.button->gameObject(), "Count", {200.0f, 0.0f},
                                         {80.0f, 50.0f}, 30);
    const Ref<GameObject> mark = parts::Child(button.button->gameObject(), "Held");
    parts::PlaceCentred(mark, {-220.0f, 0.0f}, {24.0f, 24.0f});
    mark->AddComponent<Image>()->SetColor(kArtifactHeldColour);
    entry.HeldMark = mark;
    panel->entries.push_back(entry);
    // The listener keeps the position, not a pointer to the entry: later push_back calls may move
    // the vector's elements, and Key is filled in only after this loop. Entry and key are looked
    // up at the press.
    const std::size_t index = i;
    const Ref<CampaignArtifactPanel> ref = panel;
    button.button->onClick.AddListener([ref, index] {
      if (ref && index < ref->entries.size()) ref->ShowArtifactDetail(&ref->entries[index].Key);
    });
  }
  // Must follow the loop: the keys go in the order in which the entries were pushed, so entry i
  // gets key i.
  panel->SetEntries(keys);
  panel->detailText = parts::CentredText(root, "Detail", {300.0f, 60.0f}, {700.0f, 200.0f}, 28);
  const Ref<GameObject> valueArea = parts::Child(root, "ValueArea");
  parts::PlaceCentred(valueArea, {300.0f, -70.0f}, {700.0f, 50.0f});
  panel->valueText = parts::CentredText(valueArea, "Value", {0.0f, 0.0f}, {700.0f, 50.0f}, 28);
  panel->detailValueArea = valueArea;
  // The offers along the bottom.
  panel->titleTextB = parts::CentredText(root, "Offers", {0.0f, -150.0f}, {1200.0f, 50.0f}, 34);
  // Shares the middle slot's centre; the two do not collide because this line shows only while no
  // offer is left.
  panel->noOffersText = parts::CentredText(root, "NoOffers", {0.0f, -260.0f}, {1200.0f, 50.0f}, 30);
  for (int32_t i = 0; i < kArtifactOfferSlots; ++i) {
    // Centres at -440, 0 and 440; with buttons 400 wide, 40 stays between neighbours.
    const float x = -440.0f + 440.0f * static_cast<float>(i);
    const auto button =
        parts::MakeButton(root, "Offer" + std::to_string(i), {x, -260.0f}, {400.0f, 150.0f});
    ArtifactOfferSlot slot;
    // The button itself is the slot's root, so deactivating it hides the four texts and stops
    // presses together.
    slot.Root = button.button->gameObject();
    slot.Icon = slot.Root->GetComponent<Image>();
    slot.TitleText = button.label;
    slot.TitleText->SetText("");
    const Ref<GameObject> go = slot.Root;
    // Four lines down the button, the trader's title on top: the button's label in its middle
    // lay over the kind.
    parts::PlaceCentred(slot.TitleText->gameObject(), {0.0f, 52.0f}, {380.0f, 36.0f});
    slot.TitleText->SetFontSize(24);
    slot.NameText = parts::CentredText(go, "Name", {0.0f, 18.0f}, {380.0f, 34.0f}, 26);
    slot.KindText = parts::CentredText(go, "Kind", {0.0f, -16.0f}, {380.0f, 32.0f}, 24);
    slot.PriceText = parts::CentredText(go, "Price", {0.0f, -50.0f}, {380.0f, 34.0f}, 26);
    panel->offerSlots.push_back(slot);
    const Ref<CampaignArtifactPanel> ref = panel;
    // The captured i equals the slot's position in offerSlots and is the index OnOfferClicked
    // receives.
    button.button->onClick.AddListener([ref, i] {
      if (ref) ref->OnOfferClicked(i);
    });
  }
  const auto claim = parts::MakeButton(root, "Claim", {-300.0f, -380.0f}, {360.0f, 70.0f});
  claim.label->SetText(CampaignText(kArtifactClaimKey));
  claim.button->onClick.AddListener([] { CampaignArtifactPanel::PlaySpecialLevel(); });
  panel->claimButton = claim.button->gameObject();
  const auto close = parts::MakeButton(root, "Close", {300.0f, -380.0f}, {360.0f, 70.0f});
  close.label->SetText(CampaignText(kArtifactCloseKey));
  const Ref<CampaignArtifactPanel> ref = panel;
  close.button->onClick.AddListener([ref] {
    if (ref) ref->Close();
  });
  return panel;
}

}  // namespace

void AddArtifactButton(const Ref<GameObject>& screenRoot) {
  const auto button =
      parts::MakeButton(screenRoot, "Artifacts", {-120.0f, 460.0f}, {300.0f, 80.0f});
  button.label->SetText(CampaignText(kArtifactButtonKey));
  const Ref<GameObject> root = screenRoot;
  // Shared so that every copy of the listener sees the same window, and so that the lambda, whose
  // captures are const, can still store the panel once built.
  auto window = std::make_shared<Ref<CampaignArtifactPanel>>();
  button.button->onClick.AddListener([root, window] {
    if (!*window) *window = BuildArtifactWindow(root);
    if (!*window) return;
    (*window)->gameObject()->SetActive(true);
    (*window)->transform()->SetAsLastSibling();
    if (CampaignUI* screen = CampaignUI::Instance()) screen->MutePanels(false);
    (*window)->Open();
  });
}

}  // namespace frontend
