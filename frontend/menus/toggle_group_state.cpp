/*
 * Keeps one result's values and copies them to whichever text parts are present, so the values are
 * stored even where a part is missing. The name is the exception: it arrives later from the online
 * service and is written only if the view still shows the user it was asked for.
 */
#include "frontend/menus/toggle_group_state.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"

namespace frontend {

using platform::engine::Ref;

void ToggleGroupState::ShowUser(int32_t userId) {
  UserId = userId;
  const Ref<OnlineService> service = OnlineService::Instance();
  FlagA = service && service->IsLoggedIn() && userId == service->UserId();
  // Cleared before the request, so the previous user's name does not stand here while the reply is
  // on its way or if it fails.
  if (nameText) nameText->SetText("");
  if (!service || !service->IsLoggedIn() || userId < 0 || !nameText) return;
  const Ref<ToggleGroupState> self(this);
  service->GetById(userId)
      .Then([self, userId](const nlohmann::json& reply) {
        // The view may have gone, or shows another user by now.
        if (!self || self->UserId != userId || !self->nameText || !reply.is_object()) return;
        const auto it = reply.find(OnlineServiceProtocol::Json::kName);
        if (it != reply.end() && it->is_string()) self->nameText->SetText(it->get<std::string>());
      })
      .ThenOrReport();
}

// The user, the name, the click listener and the message target are left as they are.
void ToggleGroupState::Reset() {
  FlagA = false;
  FlagB = false;
  Amount = 0;
  Count = 0;
  Rank = 0;
  ItemText.clear();
  Message.clear();
  for (const Ref<platform::engine::Text>& t : {countText, itemText, rankText}) {
    if (t) t->SetText("");
  }
  for (const Ref<platform::engine::GameObject>& go : {openingA, openingB, stampObject}) {
    if (go) go->SetActive(false);
  }
}

void ToggleGroupState::SetCount(int32_t count) {
  Count = count;
  if (countText) countText->SetText(std::to_string(count));
}

void ToggleGroupState::SetText(std::string text) {
  ItemText = std::move(text);
  if (itemText) itemText->SetText(ItemText);
}

void ToggleGroupState::SetListener(std::function<void()> onClick) {
  if (!button) return;
  // Removed first, so a second call replaces the listener instead of adding one; an empty function
  // leaves the button without any.
  button->onClick.RemoveAllListeners();
  if (onClick) button->onClick.AddListener(std::move(onClick));
}

void ToggleGroupState::SetMessage(const Ref<platform::engine::Text>& target, std::string text) {
  messageTarget_ = target;
  Message = std::move(text);
}

void ToggleGroupState::SetRank(int32_t rank) {
  Rank = rank;
  if (rankText) rankText->SetText(std::to_string(rank));
}

void ToggleGroupState::Activate() {
  FlagB = true;
  if (openingA) openingA->SetActive(true);
  if (openingB) openingB->SetActive(true);
}

void ToggleGroupState::OnPointerEnter(platform::engine::PointerEventData&) {
  if (messageTarget_) messageTarget_->SetText(Message);
}

void ToggleGroupState::OnPointerExit(platform::engine::PointerEventData&) {
  // The target may be shared: if another text has been put there since, it is left alone.
  if (messageTarget_ && messageTarget_->text() == Message) messageTarget_->SetText("");
}

}  // namespace frontend
