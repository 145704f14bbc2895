/*
 * Slides a drawer open and shut by changing its frame's height, and fills it with one shop item.
 * Open and Close first stop the running routine, then start one that moves the height by SlideStep
 * once a frame, from wherever it stands. ShowItem keeps the item's linked and region objects, and
 * the routines use these to decide which attachments show.
 */
#include "frontend/campaign/slide_panel.h"

#include <utility>

#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/core/platform_helpers.h"
#include "platform/engine/core/time.h"

namespace frontend {

using platform::engine::Ref;
using platform::engine::Time;
using platform::engine::Vector2;

// The direction follows from the comparison, so one function serves both routines. At speed 1200
// and dt 0.016 the step is 19.2: from 290 towards 300 it gives 300, from 100 towards 0 it gives
// 80.8.
float SlideStep(float height, float limit, float speed, float dt) {
  const float step = speed * dt;
  if (height < limit) return height + step >= limit ? limit : height + step;
  return height - step <= limit ? limit : height - step;
}

// Worked out once, so later changes to OpenHeight or Duration do not alter the speed. A Duration
// of 0 or less avoids the division and gives OpenHeight units per second, a slide of about one
// second.
void SlidePanel::Awake() { Speed = Duration > 0.0f ? OpenHeight / Duration : OpenHeight; }

float SlidePanel::Height() const { return Frame ? Frame->sizeDelta().y : 0.0f; }

// The exact comparison of floats holds because SlideStep returns the limit itself and both
// routines end by setting it.
bool SlidePanel::IsOpen() const { return Height() == OpenHeight; }

bool SlidePanel::IsClosed() const { return Height() == 0.0f; }

void SlidePanel::SetHeight(float height) {
  if (Frame) Frame->SetSizeDelta(Vector2(Frame->sizeDelta().x, height));
}

void SlidePanel::ShowAttachments(bool show) {
  if (Follower) Follower->SetActive(show && static_cast<bool>(linked_));
  if (RegionImage) RegionImage->SetActive(show && static_cast<bool>(region_));
}

void SlidePanel::Open() {
  // A stopped CloseRoutine never reaches its last line, so its flag has to be cleared here;
  // otherwise IsMoving would stay true. Close does the same for Opening.
  Closing = false;
  StopAllCoroutines();
  // Routines run only on an active object: an inactive drawer stays where it is.
  if (!gameObject()->activeInHierarchy()) return;
  Opening = true;
  StartCoroutine(OpenRoutine());
}

void SlidePanel::Close() {
  Opening = false;
  StopAllCoroutines();
  if (gameObject()->activeInHierarchy()) {
    Closing = true;
    StartCoroutine(CloseRoutine());
    return;
  }
  // With no routine to do it, the end state of CloseRoutine is applied at once.
  SetHeight(0.0f);
  ShowAttachments(false);
}

platform::engine::IEnumerator SlidePanel::OpenRoutine() {
  // Attachments come on before the first step so that they show during the opening; CloseRoutine
  // hides them only after the last one.
  ShowAttachments(true);
  while (Height() < OpenHeight) {
    co_yield nullptr;
    SetHeight(SlideStep(Height(), OpenHeight, Speed, Time::deltaTime()));
  }
  SetHeight(OpenHeight);
  Opening = false;
}

platform::engine::IEnumerator SlidePanel::CloseRoutine() {
  while (Height() > 0.0f) {
    co_yield nullptr;
    SetHeight(SlideStep(Height(), 0.0f, Speed, Time::deltaTime()));
  }
  SetHeight(0.0f);
  ShowAttachments(false);
  Closing = false;
}

void SlidePanel::ShowItem(const simulation::ShopItem& item, const RegionalVariant* record,
                          std::vector<std::function<void()>> buyActions) {
  if (TitleText) {
    TitleText->SetText(CampaignText(kTitleKey, {kTitleValue, CampaignText(item.GetTitleKey())}));
  }
  if (DescriptionText) DescriptionText->SetText(CampaignText(item.GetDescriptionKey()));
  const std::string price = PlatformHelpers::FormatMoneyRounded(static_cast<float>(item.Price));
  if (PriceText) PriceText->SetText(price);
  if (ItemImage) {
    ItemImage->gameObject()->SetActive(!price.empty());
    if (record != nullptr && record->Icon) ItemImage->SetSprite(record->Icon);
  }
  // A null record resets both, so nothing of the item shown before is left for a later Open to
  // switch on.
  linked_ = record != nullptr ? record->Linked : Ref<platform::engine::GameObject>();
  region_ = record != nullptr ? record->GetActive() : Ref<platform::engine::GameObject>();
  if (Follower) Follower->SetActive(static_cast<bool>(linked_));
  if (RegionImage) RegionImage->SetActive(static_cast<bool>(region_));
  const auto show = [this](bool buy, bool tooExpensive) {
    if (BuyButton) BuyButton->gameObject()->SetActive(buy);
    if (TooExpensive) TooExpensive->SetActive(tooExpensive);
  };
  if (price.empty()) {
    show(false, false);
    return;
  }
  const auto campaign = CampaignUI::GetCampaign();
  // The list is tested before Player() is asked for. Money equal to the price is enough.
  const bool affordable =
      campaign && !campaign->Participants.empty() && campaign->Player().Money() >= item.Price;
  show(affordable, !affordable);
  if (!affordable || !BuyButton) return;
  // The drawer is reused for one item after another; without this, a click would also run the
  // purchases of items shown earlier.
  BuyButton->onClick.RemoveAllListeners();
  for (auto& action : buyActions) {
    if (action) BuyButton->onClick.AddListener(std::move(action));
  }
  const Ref<SlidePanel> self(this);
  BuyButton->onClick.AddListener([self] {
    if (self) self->CloseFromButton();
  });
}

}  // namespace frontend
