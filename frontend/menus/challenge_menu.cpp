/*
 * Lists challenges as rows made from prefabs, and passes a click on a row to the challenge's Play.
 * One static reference holds the live menu: Awake claims it and registers the function that hides
 * the menu, and OnDestroy gives both up. Refresh empties both lists and builds them again; a reset
 * or a cloud restore ends in the same Refresh once its request settles. The banner stands apart
 * and reads the current challenge when its own Refresh is called.
 */
#include "frontend/menus/challenge_menu.h"

#include <spdlog/spdlog.h>

#include "base/logging.h"
#include "frontend/app/cloud_profile_service.h"
#include "frontend/app/save_manager.h"
#include "frontend/core/localization.h"
#include "platform/engine/core/object.h"

namespace frontend {

using platform::engine::Object;
using platform::engine::Ref;

namespace {

Ref<ChallengeMenu>& LiveMenu() {
  static Ref<ChallengeMenu> menu;
  return menu;
}

// Challenge texts are language keys; a key without a text is shown as it stands.
std::string TextOf(const std::string& key) {
  return Localization::IsLoaded() && Localization::HasKey(key) ? Localization::Get(key) : key;
}

void Show(const Ref<platform::engine::Text>& label, const std::string& key) {
  if (label) label->SetText(TextOf(key));
}

}  // namespace

void ChallengeContinueRow::Set(const Ref<GrandpumpChallenge>& offered) {
  challenge = offered;
  if (!challenge) return;
  Show(titleText, challenge->title);
  Show(descriptionText, challenge->description);
}

void ChallengeContinueRow::OnClick() {
  if (challenge) challenge->Play(true);
}

void ChallengeRow::Setup(const Ref<GrandpumpChallenge>& offered) {
  if (!offered) return;
  Show(titleText, offered->title);
  Show(descriptionText, offered->description);
  challenge = offered;
  // The badge object is only switched on here, so the row prefab has to supply it inactive for a
  // challenge without a badge to show none.
  if (const Ref<platform::engine::Sprite> badge = challenge->GetBadge(); badge && badgeImage) {
    badgeImage->SetSprite(badge);
    badgeImage->gameObject()->SetActive(true);
  }
}

void ChallengeRow::OnClick() {
  if (challenge) challenge->Play(false);
}

void ChallengeBanner::Refresh() {
  const Ref<GrandpumpChallenge> current = GrandpumpChallenge::Current();
  if (panelGraphic) panelGraphic->SetEnabled(static_cast<bool>(current));
  if (frameGraphic) frameGraphic->SetEnabled(static_cast<bool>(current));
  if (!current) return;
  Show(titleText, current->title);
  Show(descriptionText, current->description);
  if (badgeImage) {
    const Ref<platform::engine::Sprite> badge = current->GetBadge();
    // A null badge is set too, so the previous challenge's sprite does not linger; the image is
    // then disabled.
    badgeImage->SetSprite(badge);
    badgeImage->SetEnabled(static_cast<bool>(badge));
  }
}

UnlockRecord& ChallengeMenu::UnlockRecord() { return frontend::UnlockRecord::Instance(); }

Ref<ChallengeMenu> ChallengeMenu::Instance() { return LiveMenu(); }

void ChallengeMenu::SetInstance(Ref<ChallengeMenu> menu) { LiveMenu() = std::move(menu); }

void ChallengeMenu::Awake() {
  const Ref<ChallengeMenu> live = LiveMenu();
  // A duplicate returns before touching the shared reference or the hider, both of which stay with
  // the first menu.
  if (live && live.get() != this) {
    Object::Destroy(Ref<ChallengeMenu>(this));
    return;
  }
  LiveMenu() = Ref<ChallengeMenu>(this);
  const Ref<ChallengeMenu> self(this);
  GrandpumpChallenge::SetMenuHider([self] {
    if (!self) return;
    const Ref<platform::engine::GameObject> hidden =
        self->hideOnPlay ? self->hideOnPlay : self->gameObject();
    hidden->SetActive(false);
  });
}

void ChallengeMenu::OnDestroy() {
  // A removed duplicate must not clear what the live menu registered.
  if (LiveMenu().get() != this) return;
  LiveMenu() = nullptr;
  GrandpumpChallenge::SetMenuHider({});
}

void ChallengeMenu::ClearChildren(const Ref<platform::engine::GameObject>& parent) {
  if (!parent) return;
  const auto root = parent->transform();
  for (int32_t i = root->childCount() - 1; i >= 0; --i) {
    const auto child = root->GetChild(i);
    // Detached first, so the child count falls at once and BuildRows adds to an empty parent
    // whenever Destroy takes effect. Walking down from the last index keeps the lower ones valid.
    child->SetParent(nullptr, false);
    Object::Destroy(child->gameObject());
  }
}

void ChallengeMenu::Refresh() {
  ClearChildren(continueRowParent);
  ClearChildren(challengeRowParent);
  BuildRows();
}

void ChallengeMenu::BuildRows() {
  // A challenge can pass both loops and then has a row in each list; rows follow the order of
  // challenges.
  for (const Ref<GrandpumpChallenge>& challenge : challenges) {
    if (!challenge || !challenge->CanContinue() || !continueRowPrefab || !continueRowParent) {
      continue;
    }
    const Ref<ChallengeContinueRow> row = Object::Instantiate(
        continueRowPrefab->As<ChallengeContinueRow>(), continueRowParent->transform(), false);
    if (row) row->Set(challenge);
  }
  for (const Ref<GrandpumpChallenge>& challenge : challenges) {
    if (!challenge || !challenge->IsAvailable() || !challengeRowPrefab || !challengeRowParent) {
      continue;
    }
    const auto clone = Object::Instantiate(challengeRowPrefab->As<platform::engine::Transform>(),
                                           challengeRowParent->transform(), false);
    if (!clone) continue;
    // A prefab without a row component stays as it was made.
    if (const Ref<ChallengeRow> row = clone->gameObject()->GetComponent<ChallengeRow>()) {
      row->Setup(challenge);
    }
  }
}

void ChallengeMenu::ResetProgress() {
  frontend::UnlockRecord empty;
  // Saved before the move below, which leaves the local record's contents unspecified.
  SaveManager::SaveUnlockRecord(empty);
  frontend::UnlockRecord::Instance() = std::move(empty);
  SaveManager::DeleteSave(GrandpumpCampaignChallenge::kSaveFileName);
  SaveManager::DeleteSlotInfo(GrandpumpSeedChallenge::kProgressSlot);
  const Ref<ChallengeMenu> self(this);
  // Local data is cleared first so the upload starts from the reset state. Finally runs on failure
  // as well, and self is tested because the menu may be gone by then.
  CloudProfileService::Instance().Upload().Finally([self] {
    if (self) self->Refresh();
  });
}

void ChallengeMenu::RestoreFromCloud() {
  base::GetLogger("ChallengeMenu")->info("{}", kRestoreLogLine);
  const Ref<ChallengeMenu> self(this);
  CloudProfileService::Instance().Compare(false).Finally([self] {
    if (self) self->Refresh();
  });
}

}  // namespace frontend
