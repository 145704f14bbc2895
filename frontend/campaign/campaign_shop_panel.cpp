/*
 * Lists the round's offers as panel entries and carries out what the player picks. Build() fills
 * the base panel's entries and two maps keyed by the same index, a click goes through Select(),
 * which stores the entry's action, and Confirm() runs that action. Money is taken by whoever
 * answers the screen's purchase request, and that answer leads back into Build(). Offers are
 * looked up by number each time they are needed, while the seen keys in GameSession decide the
 * highlights and part of whether the panel counts as shown.
 */
#include "frontend/campaign/campaign_shop_panel.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <utility>

#include "base/logging.h"
#include "frontend/app/campaign_manager.h"
#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/campaign_panel_records.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/prefab_panel.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/ui/popups/popup_parts.h"
#include "platform/engine/core/object.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Ref;

namespace {

constexpr const char* kOfferPercentModifier = "PropertyMultiplyModifier";

// Ownership goes by the offer's number, not its template, so two offers made from one template are
// owned separately.
bool OwnsOffer(const simulation::Participant& player, const simulation::PricedOffer& offer) {
  return std::find(player.AcceptedOffers.begin(), player.AcceptedOffers.end(), offer.Number) !=
         player.AcceptedOffers.end();
}

// For example, "loan-discount" gives "offer_seen_loan-discount".
std::string SeenKeyOfOffer(const std::string& templateId) {
  return CampaignShopPanel::kSeenPrefix + templateId;
}

// At most two decimals, without trailing zeros: 1 walker, not 1.00.
std::string TwoDecimals(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
  // The format always writes a decimal point, so stripping zeros stops there and "10.00" keeps its
  // 10: it becomes "10." and then "10", while "1.50" becomes "1.5".
  std::string text = buffer;
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  // A tiny negative such as -0.001 prints as "-0.00" and is stripped to "-0", hence the special
  // case.
  return text == "-0" ? "0" : text;
}

}  // namespace

// The marker is created on the first call with true, so an entry that was never owned keeps a null
// ownedMarker. Later calls only switch the existing marker on or off.
void ShopEntry::ShowOwned(bool owned) {
  if (!ownedMarker && owned) {
    ownedMarker = popup_parts::Child(gameObject(), "Owned");
    popup_parts::PlaceCentred(ownedMarker, {150.0f, 0.0f}, {36.0f, 36.0f});
    popup_parts::CentredText(ownedMarker, "Mark", {0.0f, 0.0f}, {36.0f, 36.0f}, 28)
        ->SetText("\u2713");
  }
  if (ownedMarker) ownedMarker->SetActive(owned);
}

// Keys are made from the template id, so a new offer of an already viewed template counts as seen
// even under another number.
bool CampaignShopPanel::HasSeen(const std::string& templateId) {
  const std::vector<std::string>& seen = GameSession::StringListA();
  return std::find(seen.begin(), seen.end(), SeenKeyOfOffer(templateId)) != seen.end();
}

// The result points into the campaign's own offer list. Use it at once and keep the number
// instead, because changing the list invalidates the pointer.
const simulation::PricedOffer* CampaignShopPanel::FindOffer(int32_t number) {
  const auto campaign = CampaignUI::GetCampaign();
  if (!campaign) return nullptr;
  const auto found = std::find_if(
      campaign->Offers.begin(), campaign->Offers.end(),
      [number](const simulation::PricedOffer& offer) { return offer.Number == number; });
  return found != campaign->Offers.end() ? &*found : nullptr;
}

bool CampaignShopPanel::IsShopOpen() {
  const auto campaign = CampaignUI::GetCampaign();
  if (!campaign || !campaign->Definition || campaign->GetCurrentStageIndex() == -1) return false;
  if (campaign->Def().ShopItems.empty()) return false;
  // The shop stays closed until the round its own panel opens in.
  const CampaignPanelRecord* shop = FindPanelRecord(CampaignPanel::KindId(Kind::Shop));
  // With no record for the shop panel there is no round limit, and the shop counts as open.
  return shop == nullptr || campaign->Round >= shop->RequiredRound;
}

void CampaignShopPanel::OnEnable() {
  if (screen != nullptr) {
    // The handler captures a plain this, so the subscription is held in a member and must not
    // outlive the panel. The direct call below sets the state without waiting for the first event.
    stateSubscription_ =
        screen->StateChanged.Subscribe([this](const ScreenEventArgs&) { UpdateShown(); });
  }
  UpdateShown();
}

// The base runs first so that UpdateShown() has the last word on the result.
void CampaignShopPanel::UpdateVisibility() {
  CampaignPanel::UpdateVisibility();
  UpdateShown();
}

void CampaignShopPanel::UpdateShown() {
  const auto campaign = CampaignUI::GetCampaign();
  if (!campaign || !campaign->Definition || campaign->Participants.empty()) {
    UpdateForParticipant(false);
    return;
  }
  // The round limits apply only outside a campaign game; inside one, this test is skipped whatever
  // the round.
  if (!SceneLoader::IsCampaignGame() &&
      (campaign->Round < RequiredRound() || campaign->IsPastLastRound() || campaign->IsOver())) {
    UpdateForParticipant(false);
    return;
  }
  if (screen == nullptr || !screen->panelsEnabled) {
    UpdateForParticipant(false);
    return;
  }
  const bool unseen =
      std::any_of(campaign->Offers.begin(), campaign->Offers.end(),
                  [](const simulation::PricedOffer& offer) { return !HasSeen(offer.TemplateId); });
  // Either reason is enough: an open shop keeps the panel shown even after every offer has been
  // viewed, and an unseen offer does so while the shop is closed.
  UpdateForParticipant(gameObject()->activeInHierarchy() && (IsShopOpen() || unseen));
}

Ref<platform::engine::Sprite> CampaignShopPanel::GetKindIcon(const std::string& kindName) const {
  // Starts at the index after the named kinds, so an unknown name gets the sixth icon:
  // "scanner-discount" gives 2, anything unlisted gives 5. If fewer icons are set, the result is
  // an empty Ref.
  std::size_t index = kKindNames.size();
  for (std::size_t i = 0; i < kKindNames.size(); ++i) {
    if (kindName == kKindNames[i]) {
      index = i;
      break;
    }
  }
  return index < kindIcons.size() ? kindIcons[index] : Ref<platform::engine::Sprite>();
}

std::string CampaignShopPanel::DescribeOffer(const simulation::PricedOffer& offer) {
  const auto campaign = CampaignUI::GetCampaign();
  const simulation::OfferTemplate* offerTemplate =
      campaign && campaign->Definition ? campaign->Def().FindOfferTemplate(offer.TemplateId)
                                       : nullptr;
  if (offerTemplate == nullptr) {
    base::GetLogger("CampaignShopPanel")->error("no offer template '{}'", offer.TemplateId);
    return CampaignText(kMissingKey);
  }
  std::vector<std::string> values;
  for (std::size_t i = 0; i < offerTemplate->Effects.size(); ++i) {
    const simulation::OfferEffect& effect = offerTemplate->Effects[i];
    // An effect without a stored draw is evaluated with a draw of zero.
    const simulation::FixedQ16 draw =
        i < offer.EffectDraws.size() ? offer.EffectDraws[i] : simulation::FixedQ16::Zero;
    const float t =
        simulation::FixedQ16::FromRaw(effect.ToModifierDefinition(offer.Variant, draw).Value)
            .ToFloat();
    std::string text;
    // A factor is shown as its distance from 1 without a sign: 0.75 and 1.25 both give 25. The
    // localized text has to say whether that is less or more.
    if (effect.TypeName == kOfferPercentModifier) {
      // Rounded to the nearest whole: the factor is a Q16 value, so a floor would show 1.3 as 29.
      text = std::to_string(static_cast<int64_t>(std::lround(std::fabs(t - 1.0f) * 100.0f)));
    } else {
      text = TwoDecimals(PlatformHelpers::RoundTo(2, t));
    }
    // The list alternates names and values, counted from 1: "value1", "25", "value2", and so on.
    values.push_back("value" + std::to_string(i + 1));
    values.push_back(std::move(text));
  }
  std::string description =
      CampaignText(kNamePrefix + offer.TemplateId + kDescriptionSuffix, values);
  // The campaign needs no null check here, since a template was found only through it. Money equal
  // to the price counts as affordable.
  const bool tooDear = campaign->Participants.empty() || campaign->Player().Money() < offer.Price;
  description += "\n";
  description += CampaignText(tooDear ? kPriceExpensiveKey : kPriceAffordableKey);
  description += " ";
  description += PlatformHelpers::FormatMoneyRounded(static_cast<float>(offer.Price));
  return description;
}

void CampaignShopPanel::Build() {
  Clear();
  // Both maps are keyed by entry index, so they are emptied together with the entries; a leftover
  // would attach old text or an old offer to a new entry.
  entryTexts.clear();
  entryOffers.clear();
  selectedAction = nullptr;
  const auto campaign = CampaignUI::GetCampaign();
  if (!campaign || !campaign->Definition || campaign->Participants.empty() ||
      CampaignUI::IsCampaignOver()) {
    return;
  }
  const simulation::Participant& player = campaign->Player();
  const Ref<CampaignShopPanel> self(this);
  const std::string secondText = CampaignText(kSecondTextKey);
  int32_t n = 0;
  // Returns the entry just added, or an empty Ref when AddEntry() did not make the list grow.
  const auto add = [&](int32_t index, std::string label, Ref<platform::engine::Sprite> icon,
                       std::function<void()> action, std::function<void()> click) {
    PanelEntryDetails details;
    details.PrefabKey = kEntryKey;
    details.Id = index;
    details.Label = std::move(label);
    details.SelectedTitle = details.Label;
    details.ClickArgument = secondText;
    details.Icon = std::move(icon);
    details.ConfirmAction = std::move(action);
    details.Click = std::move(click);
    const std::size_t before = entries.size();
    AddEntry(std::move(details));
    return entries.size() > before ? entries.back() : Ref<PanelEntry>();
  };
  const auto selectOnClick = [self](int32_t index, std::string title) {
    return [self, index, title = std::move(title)] {
      if (self) self->Select(index, title);
    };
  };
  if (IsShopOpen()) {
    const std::string label = CampaignText(kShopEntryKey);
    const Ref<PanelEntry> entry = add(
        n, label, kindIcons.size() > 4 ? kindIcons[4] : nullptr,
        [self] {
          if (self) self->OpenDetailPanel();
        },
        selectOnClick(n, label));
    if (entry) entry->SetHighlighted(true);
    entryTexts[n] = CampaignText(kShopDescriptionKey);
    ++n;
  }
  if (player.ExtensionsLeft > 0 && !player.ExtensionUsed) {
    const std::string label = CampaignText(kChargeEntryKey);
    add(
        n, label, kindIcons.empty() ? nullptr : kindIcons[0],
        [self] {
          if (self) self->UseCharge();
        },
        selectOnClick(n, label));
    entryTexts[n] = CampaignText(kChargeDescriptionKey);
    ++n;
  }
  // Offers take the indexes after the leading entries: from 2 with both shop and charge, from 1
  // with one of them, from 0 with neither. A skipped offer does not advance n, so the indexes stay
  // without gaps.
  for (const simulation::PricedOffer& offer : campaign->Offers) {
    const simulation::OfferTemplate* offerTemplate =
        campaign->Def().FindOfferTemplate(offer.TemplateId);
    if (offerTemplate == nullptr) {
      base::GetLogger("CampaignShopPanel")
          ->error("the offer's template '{}' is not in the campaign", offer.TemplateId);
      continue;
    }
    const int32_t index = n;
    const std::string label = CampaignText(kNamePrefix + offerTemplate->Id);
    // The action captures the number rather than the offer, because the list may have been
    // replaced by the time the player confirms.
    const int32_t number = offer.Number;
    const Ref<PanelEntry> entry = add(
        index, label, GetKindIcon(offerTemplate->Id),
        [self, number] {
          const simulation::PricedOffer* found = FindOffer(number);
          if (self && found != nullptr) self->Buy(*found);
        },
        [self, index, label] {
          if (self) self->OnOfferClicked(index, label);
        });
    if (!entry) continue;
    const bool owned = OwnsOffer(player, offer);
    entry->gameObject()->AddComponent<ShopEntry>()->ShowOwned(owned);
    entryTexts[index] = DescribeOffer(offer);
    entryOffers[index] = number;
    entry->SetHighlighted(!HasSeen(offer.TemplateId));
    ++n;
  }
  // Nothing to list: the panel says so rather than open empty.
  if (n == 0 && captionText) captionText->SetText(CampaignText(kEmptyKey));
  UpdateShown();
}

// Makes the entry current and stores its action for Confirm(). An index without an action or text
// clears both, so nothing from the previous selection can be confirmed.
void CampaignShopPanel::Select(int32_t index, const std::string& title) {
  SelectEntry(index, title);
  if (titleText) titleText->SetText(title);
  const auto action = entryActions.find(index);
  selectedAction = action != entryActions.end() ? action->second : nullptr;
  const auto text = entryTexts.find(index);
  const std::string description = text != entryTexts.end() ? text->second : std::string();
  if (offerDescription) offerDescription->SetText(description);
  if (captionText) captionText->SetText(description);
  for (const Ref<PanelEntry>& entry : entries) {
    if (entry && entry->id == index) entry->SetHighlighted(false);
  }
}

// Select() has to come first: it stores the buy action, which the owned case below then removes.
void CampaignShopPanel::OnOfferClicked(int32_t index, const std::string& title) {
  Select(index, title);
  const auto found = entryOffers.find(index);
  const auto campaign = CampaignUI::GetCampaign();
  const simulation::PricedOffer* shown =
      found != entryOffers.end() ? FindOffer(found->second) : nullptr;
  if (shown == nullptr || !campaign || campaign->Participants.empty()) return;
  const simulation::PricedOffer& offer = *shown;
  // The check keeps each key in the list once, however often the entry is clicked.
  if (!HasSeen(offer.TemplateId)) {
    GameSession::StringListA().push_back(SeenKeyOfOffer(offer.TemplateId));
  }
  const simulation::Participant& player = campaign->Player();
  const bool owned = OwnsOffer(player, offer);
  const bool canBuy = !owned && player.Money() >= offer.Price;
  if (buyButton) buyButton->SetInteractable(canBuy);
  if (confirmControl) confirmControl->SetInteractable(canBuy);
  if (ownedIndicator) ownedIndicator->SetActive(owned);
  if (owned) {
    // An owned offer is only looked at.
    SetContentVisible(false);
    SetDetailsVisible(false);
    // With the action cleared, Confirm() on an owned offer closes the panel and requests nothing.
    selectedAction = nullptr;
  }
  // Viewing the last unseen offer can change whether the panel counts as shown.
  UpdateShown();
}

void CampaignShopPanel::Confirm() {
  // The call is qualified because this class's Close() calls Confirm(); an unqualified call would
  // recurse without end.
  CampaignPanel::Close();
  // The action is moved out before it runs, since it may reach Build(), which resets
  // selectedAction and would destroy the function while it is executing.
  std::function<void()> action = std::move(selectedAction);
  selectedAction = nullptr;
  if (!action) return;
  action();
  if (screen != nullptr && screen->audioSource && confirmClip) {
    screen->audioSource->PlayOneShot(confirmClip);
  }
  RefreshTexts();
}

void CampaignShopPanel::Cancel() {
  // Qualified for the same reason: the override of HideContent() calls Cancel().
  CampaignPanel::HideContent();
  RefreshTexts();
  selectedAction = nullptr;
}

void CampaignShopPanel::OpenDetailPanel() {
  // An instance made earlier is shown again, so the prefab is instantiated at most once while that
  // instance lives.
  if (detailPanel) {
    detailPanel->SetActive(true);
    return;
  }
  if (detailPanelPrefab) {
    detailPanel =
        platform::engine::detail::InstantiatePrefab(detailPanelPrefab, transform(), false);
    return;
  }
  // Without a sub-panel of its own the entry leads to the screen's item shop.
  if (screen != nullptr) screen->ShowPanel(Kind::Shop);
}

void CampaignShopPanel::UseCharge() {
  const auto campaign = CampaignUI::GetCampaign();
  if (!campaign || campaign->Participants.empty()) return;
  campaign->UseExtension(campaign->Player());
  if (SceneLoader::IsCampaignGame() && !CampaignManager::IsQuitting()) {
    if (const auto manager = CampaignManager::Instance()) manager->FetchSlotData().ThenOrReport();
  }
  // Rebuilding drops the charge entry once the extension is marked used, and the offers move up
  // one index.
  Build();
}

// Only checks the money and raises the request; nothing is deducted here. Refusing an offer that
// is already owned is left to the handler, which reports back through the callback.
void CampaignShopPanel::Buy(const simulation::PricedOffer& offer) {
  const auto campaign = CampaignUI::GetCampaign();
  if (!campaign || campaign->Participants.empty() || screen == nullptr) return;
  if (campaign->Player().Money() < offer.Price) return;
  const Ref<CampaignShopPanel> self(this);
  screen->OfferPurchaseRequested.Raise({[self](bool done) {
                                          if (self) self->OnOfferHandled(done);
                                        },
                                        &offer});
}

// The outcome is ignored because Build() reads ownership and money afresh from the campaign, which
// suits both a purchase and a refusal.
void CampaignShopPanel::OnOfferHandled(bool) {
  if (screen != nullptr) screen->RaiseStateChanged();
  Build();
}

// Reuses the prefab registered under PrefabPanel's key for the offer rows. It is assigned once, so
// that prefab must be registered before this call, and this call must come before Build().
void WireCampaignShopPanel(CampaignShopPanel& panel) {
  panel.entryPrefabs[CampaignShopPanel::kEntryKey] = panel.entryPrefabs[PrefabPanel::kEntryKey];
}

}  // namespace frontend
