/*
 * Colours a ranking row, turns it into a message row and opens the account panel for its player.
 * Setup stores the user id and wires the click; OpenProfile reads that id and the name text only
 * when the click comes, so the name may be set after Setup. Setup switches parts on but never off,
 * and each clickable call adds another click entry, so it expects a fresh row.
 */
#include "frontend/menus/level_info_panel.h"

#include "frontend/core/analytics.h"
#include "frontend/menus/account_panel.h"
#include "frontend/util/scene_utility.h"
#include "platform/engine/core/object.h"
#include "platform/engine/ui/event_trigger.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::Ref;

namespace {

// An unset part is skipped, so a row may lack some columns.
void Paint(const Ref<platform::engine::Graphic>& graphic, Color colour) {
  if (graphic) graphic->SetColor(colour);
}

void SetActive(const Ref<platform::engine::Component>& part, bool active) {
  if (part) part->gameObject()->SetActive(active);
}

}  // namespace

void LevelInfoPanel::Setup(int32_t index, int32_t rank, bool isOwnRow, int32_t userId,
                           bool clickable) {
  UserId = userId;
  if (clickable && NameText) {
    Ref<platform::engine::EventTrigger> trigger =
        NameText->gameObject()->GetComponent<platform::engine::EventTrigger>();
    if (!trigger) trigger = NameText->gameObject()->AddComponent<platform::engine::EventTrigger>();
    // The name takes the click: the text is a raycast target of its own.
    NameText->raycastTarget = true;
    // The handler tests this reference first, so a click that outlives the row does nothing.
    const Ref<LevelInfoPanel> self(this);
    trigger->AddEntry(platform::engine::EventTriggerType::PointerClick,
                      [self](platform::engine::BaseEventData&) {
                        if (self) self->OpenProfile();
                      });
  }
  const Ref<platform::engine::Image> buttonImage =
      RowButton ? RowButton->gameObject()->GetComponent<platform::engine::Image>() : nullptr;
  Color colour = index % 2 != 0 ? OddColour : EvenColour;
  if (isOwnRow) {
    if (SelfMarker) SelfMarker->SetEnabled(true);
    colour = SelfColour;
    // The score is painted only here; on other rows it keeps the colour it had.
    Paint(ScoreText, colour);
  }
  Paint(RankText, colour);
  Paint(NameText, colour);
  Paint(ExtraGraphic, colour);
  Paint(buttonImage, colour);
  // Keeps rank - 1 within the three-sprite arrays: rank 3 uses index 2, while 0 or 4 leaves the
  // medal and badge as they were.
  if (rank < 1 || rank > 3) return;
  const std::size_t at = static_cast<std::size_t>(rank - 1);
  if (MedalImage) {
    SetActive(MedalImage, true);
    MedalImage->SetSprite(MedalSprites[at]);
  }
  if (BadgeImage) {
    SetActive(BadgeImage, true);
    BadgeImage->SetSprite(BadgeSprites[at]);
  }
  if (buttonImage) {
    buttonImage->SetSprite(ButtonSprites[at]);
    // Must follow the painting above, because the image's colour tints its sprite and the row
    // colour would stain it.
    buttonImage->SetColor(kWhite);
  }
}

void LevelInfoPanel::HideAll(const std::string& text) {
  SetActive(RankText, false);
  SetActive(NameText, false);
  SetActive(ScoreText, false);
  SetActive(ExtraGraphic, false);
  SetActive(MedalImage, false);
  SetActive(BadgeImage, false);
  SetActive(RowButton, false);
  if (OtherPart) OtherPart->SetActive(false);
  if (MessageText) {
    SetActive(MessageText, true);
    MessageText->SetText(text);
  }
}

void LevelInfoPanel::OpenProfile() {
  Ref<AccountPanel> panel = SceneUtility::FindInActiveScene<AccountPanel>(*this);
  if (!panel) {
    if (!ProfilePrefab) return;
    panel = platform::engine::Object::Instantiate(ProfilePrefab->As<AccountPanel>());
    if (!panel) return;
  } else {
    // The panel found may be an inactive one, so it is switched on before its section is shown.
    panel->gameObject()->SetActive(true);
  }
  Analytics::Instance().LogEvent(std::string(kProfileEvent), std::string(kProfileEventKey),
                                 std::string(kProfileEventValue));
  panel->ShowSection(UserId, NameText ? NameText->text() : std::string(), true, false);
}

}  // namespace frontend
