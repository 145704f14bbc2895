#include "frontend/menus/account_list_rows.h"

#include <string>
#include <utility>

#include "frontend/core/localization.h"
#include "frontend/menus/online_entry_countdown.h"
#include "frontend/ui/widgets/prefab_parts.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/layout_element.h"
#include "platform/engine/ui/text.h"

namespace frontend::account_rows {

using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Image;
using platform::engine::RectTransform;
using platform::engine::Ref;
using platform::engine::Text;
using platform::engine::Vector2;

namespace {

constexpr Vector2 kRowSize{1200, 90};
// The two lines of a row: their middles and heights.
constexpr float kTopY = 21;
constexpr float kBottomY = -23;
constexpr float kTopHeight = 42;
constexpr float kBottomHeight = 38;
// A participant's cell: the bottom line's, grown up to the row's middle, so that two lines fit.
constexpr Vector2 kParticipantSize{100, 44};
constexpr float kParticipantY = -22;
// An answer button, its label a little inside it.
constexpr Vector2 kAnswerButtonSize{140, 70};
constexpr Vector2 kAnswerSize{132, 66};
constexpr Color kAcceptColour{0.18f, 0.50f, 0.28f, 1};
constexpr Color kDeclineColour{0.58f, 0.20f, 0.18f, 1};
constexpr Color kBadgeColour{1.0f, 0.55f, 0.1f, 1};

// A UI object under the parent, centred at `position` from the parent's middle (set once: no
// stretch first). Sized and placed before it is parented, where nothing is notified yet: the
// parent places it once.
Ref<GameObject> RowObject(std::string name, const Ref<GameObject>& parent, Vector2 position,
                          Vector2 size) {
  const Ref<GameObject> go = GameObject::CreateWithRectTransform(std::move(name));
  go->SetLayer(prefab_parts::kUiLayer);
  RectTransform* rt = go->EnsureRectTransform();
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  rt->SetParent(parent->transform(), false);
  return go;
}

Ref<Text> RowText(std::string name, const Ref<GameObject>& parent, Vector2 position, Vector2 size,
                  int32_t fontSize) {
  const Ref<Text> text = RowObject(std::move(name), parent, position, size)->AddComponent<Text>();
  text->SetFontSize(fontSize);
  text->SetAlignment(platform::engine::TextAnchor::MiddleCenter);
  text->raycastTarget = false;
  return text;
}

Ref<Image> RowImage(std::string name, const Ref<GameObject>& parent, Vector2 position, Vector2 size,
                    Color colour) {
  const Ref<Image> image =
      RowObject(std::move(name), parent, position, size)->AddComponent<Image>();
  image->SetColor(colour);
  image->raycastTarget = false;
  return image;
}

Ref<platform::engine::Button> RowButton(std::string name, const Ref<GameObject>& parent,
                                        Vector2 position, Color colour) {
  const Ref<GameObject> go = RowObject(std::move(name), parent, position, kAnswerButtonSize);
  const Ref<Image> face = go->AddComponent<Image>();
  face->SetColor(colour);
  const Ref<platform::engine::Button> button = go->AddComponent<platform::engine::Button>();
  button->targetGraphic = face;
  return button;
}

float ParticipantX(std::size_t index) { return 330.0f + 105.0f * static_cast<float>(index); }

}  // namespace

Ref<AccountListRow> PlainRow(const Ref<GameObject>& container, AccountListRow::Family family) {
  const Ref<GameObject> row = RowObject("Row", container, {0, 0}, kRowSize);
  // The list lays its rows out one under another: each asks for its own height there (without
  // it a row gets none, shows its texts over the next and takes no press).
  row->AddComponent<platform::engine::LayoutElement>()->SetPreferredHeight(kRowSize.y);
  const Ref<AccountListRow> component = row->AddComponent<AccountListRow>();
  if (family == AccountListRow::Family::kRequest) {
    // The names over the row, the answers at its right end.
    component->Label = row->AddComponent<Text>();
    component->Label->SetFontSize(30);
    component->Label->SetAlignment(platform::engine::TextAnchor::MiddleLeft);
    component->Label->raycastTarget = false;
    component->FirstButton = RowButton("First", row, {400, 0}, kAcceptColour);
    component->SecondButton = RowButton("Second", row, {540, 0}, kDeclineColour);
    component->FirstButtonLabel =
        RowText("Label", component->FirstButton->gameObject(), {0, 0}, kAnswerSize, 22);
    component->SecondButtonLabel =
        RowText("Label", component->SecondButton->gameObject(), {0, 0}, kAnswerSize, 22);
    return component;
  }
  // The whole row is the entry's main button over its background.
  const Ref<Image> face = row->AddComponent<Image>();
  face->SetColor(kEntryColour);
  component->Background = face;
  component->FirstButton = row->AddComponent<platform::engine::Button>();
  component->FirstButton->targetGraphic = face;
  component->Label = RowText("Label", row, {-390, kTopY}, {400, kTopHeight}, 28);
  component->StageLabel = RowText("Stage", row, {-390, kBottomY}, {400, kBottomHeight}, 22);
  return component;
}

Ref<GameObject> PlainEntryPart(const Ref<GameObject>& entry, OnlineEntryPart part,
                               std::size_t index) {
  if (!entry) return nullptr;
  switch (part) {
    case OnlineEntryPart::kTitle:
      // Wide enough for a campaign's turn and round on one line in every language.
      return RowText("Title", entry, {-40, kTopY}, {300, kTopHeight}, 24)->gameObject();
    case OnlineEntryPart::kValue:
      return RowText("Value", entry, {-60, kBottomY}, {240, kBottomHeight}, 22)->gameObject();
    case OnlineEntryPart::kAmount:
      return RowText("Amount", entry, {200, kTopY}, {160, kTopHeight}, 24)->gameObject();
    case OnlineEntryPart::kCountdown: {
      const Ref<Text> time = RowText("Countdown", entry, {170, kBottomY}, {200, kBottomHeight}, 22);
      const Ref<OnlineEntryCountdown> countdown =
          time->gameObject()->AddComponent<OnlineEntryCountdown>();
      countdown->timeText = time;
      countdown->countdownObject = time->gameObject();
      const Ref<GameObject> owner = entry;
      countdown->makeExpired = [owner]() -> Ref<GameObject> {
        if (!owner) return nullptr;
        const Ref<Text> ended = RowText("Ended", owner, {170, kBottomY}, {200, kBottomHeight}, 22);
        ended->SetText(Localization::Get(kEndedKey));
        return ended->gameObject();
      };
      return time->gameObject();
    }
    case OnlineEntryPart::kBadge:
      return RowImage("Badge", entry, {585, 30}, {16, 16}, kBadgeColour)->gameObject();
    case OnlineEntryPart::kPlayerRank:
      return RowImage("PlayerRank", entry, {300, kTopY}, {36, 36}, Color{1, 1, 1, 1})->gameObject();
    case OnlineEntryPart::kPlayerScore:
      return RowText("PlayerScore", entry, {400, kTopY}, {150, kTopHeight}, 22)->gameObject();
    case OnlineEntryPart::kRow: {
      if (index >= kPlainParticipantRows) return nullptr;
      // A name comes from the service and the waiting text is long in some languages: either
      // shrinks to its cell rather than run over its neighbours.
      const Ref<Text> text = RowText("Participant", entry, {ParticipantX(index), kParticipantY},
                                     kParticipantSize, kParticipantFont);
      text->resizeTextForBestFit = true;
      text->resizeTextMinSize = kParticipantLeastFont;
      return text->gameObject();
    }
    case OnlineEntryPart::kRowRank: {
      // Over the participant's name, at its left end.
      if (index >= kPlainParticipantRows) return nullptr;
      const Ref<Image> rank = RowImage("Rank", entry, {ParticipantX(index) - 40, kBottomY},
                                       {28, 28}, Color{1, 1, 1, 1});
      RowText("RankText", rank->gameObject(), {0, 0}, {28, 28}, 14);
      return rank->gameObject();
    }
    case OnlineEntryPart::kStatus:
      return RowText("Status", entry, {-390, kBottomY}, {400, kBottomHeight}, 22)->gameObject();
  }
  return nullptr;
}

std::vector<Ref<platform::engine::Sprite>> MakePlainRankSprites() {
  static constexpr Color kRankColours[] = {{1.0f, 0.80f, 0.20f, 1},
                                           {0.78f, 0.80f, 0.84f, 1},
                                           {0.80f, 0.50f, 0.25f, 1},
                                           {0.5f, 0.55f, 0.6f, 1}};
  std::vector<Ref<platform::engine::Sprite>> sprites;
  for (const Color& colour : kRankColours) {
    const Ref<platform::engine::Texture2D> texture = platform::engine::Texture2D::Create(1, 1);
    texture->SetPixel(0, 0, colour);
    texture->Apply();
    sprites.push_back(
        platform::engine::Sprite::Create(texture, platform::engine::Rect(0, 0, 1, 1)));
  }
  return sprites;
}

}  // namespace frontend::account_rows
