/*
 * Fills the row in two stages: the look found by name is painted at once, then a chain of
 * asynchronous lookups may replace the portrait. FindMember turns the row's text into a member,
 * whose user id starts that chain. The counter setups_ links the stages, as a late picture is
 * shown only if no newer Setup has run.
 */
#include "frontend/campaign/online_user_row.h"

#include <charconv>
#include <exception>
#include <vector>

#include "frontend/app/campaign_manager.h"
#include "frontend/app/game_session.h"
#include "frontend/app/online_data_cache.h"
#include "frontend/app/profile_items.h"
#include "frontend/campaign/round_report_panel.h"

namespace frontend {

using platform::engine::Ref;

const OnlineCampaignMember* OnlineUserRow::FindMember(const OnlineCampaignState& state,
                                                      const std::string& text) {
  for (const OnlineCampaignMember& member : state.Members) {
    if (member.Name == text) return &member;
  }
  int32_t id = -1;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, id);
  // from_chars stops at the first character that doesn't fit, so "4x" would pass as 4 without the
  // test against end. Negative ids are refused so that "-1" can't match a member that holds -1.
  if (text.empty() || error != std::errc() || at != end || id < 0) return nullptr;
  for (const OnlineCampaignMember& member : state.Members) {
    if (member.UserId == id) return &member;
  }
  return nullptr;
}

void OnlineUserRow::ShowPortrait(const Ref<platform::engine::Sprite>& sprite) {
  if (!portraitImage) return;
  portraitImage->SetSprite(sprite);
  portraitImage->SetEnabled(static_cast<bool>(sprite));
}

void OnlineUserRow::Setup(const std::string& participantName, bool skipOnline) {
  // If one Setup holds 1 and the next raises setups_ to 2, the first one's callback finds 2 != 1
  // and drops its picture.
  const int32_t setup = ++setups_;
  Ref<GuyMapping> mapping = looks;
  if (!mapping) {
    if (const auto campaign = GameSession::Campaign()) mapping = ReportLooks(*campaign);
  }
  const GuyMap look = FindLook(mapping, participantName);
  // Comes before the online request, so the look can't overwrite a picture that has already
  // arrived.
  ShowPortrait(look.portraitSprite);
  if (!skipOnline && !CampaignManager::IsQuitting()) {
    const Ref<CampaignManager> manager = CampaignManager::Instance();
    const OnlineCampaignMember* member =
        manager && manager->CampaignState() ? FindMember(*manager->CampaignState(), participantName)
                                            : nullptr;
    if (member != nullptr && !member->IsComputer()) {
      const Ref<OnlineUserRow> self(this);
      OnlineDataCache::GetById(member->UserId, false)
          .Then([](const std::vector<int32_t>& ids) {
            return OnlineDataCache::Resolve<ProfilePictureAsset>(ids, ProfileItemKind::Picture);
          })
          .Then([self, setup](const Ref<ProfilePictureAsset>& picture) {
            if (self && self->setups_ == setup && picture && picture->sprite) {
              self->ShowPortrait(picture->sprite);
            }
          })
          // No such user, or no service: the look's portrait stays.
          .Catch([](const std::exception_ptr&) {})
          .Done();
    }
  }
  if (firstGraphic) firstGraphic->SetColor(look.itemColor);
  if (secondGraphic) secondGraphic->SetColor(look.detailColor);
  if (thirdGraphic) thirdGraphic->SetColor(look.detailColor);
}

}  // namespace frontend
