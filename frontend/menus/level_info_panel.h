#pragma once

// LevelInfoPanel: one row of an online ranking: rank, player name, score and an extra column,
// coloured by row parity or as the player's own row (all four columns then), with the medal,
// badge and button sprites of ranks 1 to 3 on a white button. Clicking the name of a clickable row
// opens the account panel at that player's page. The same row serves as the list's message row
// (HideAll).
//
//   const Ref<LevelInfoPanel> row = Object::Instantiate(prefab->As<LevelInfoPanel>(), list);
//   row->Setup(index, rank, userId == me, userId, /*clickable=*/true);
//   row->NameText->SetText(name);
//
// Main thread only.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class LevelInfoPanel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LevelInfoPanel);

  static constexpr std::string_view kProfileEvent = "ranking_open_profile";
  static constexpr std::string_view kProfileEventKey = "source";
  static constexpr std::string_view kProfileEventValue = "ranking_row";
  static constexpr platform::engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

  // The account panel, made when the scene has none.
  platform::engine::Ref<platform::engine::Prefab> ProfilePrefab;
  platform::engine::Ref<platform::engine::Text> RankText;
  platform::engine::Ref<platform::engine::Text> NameText;
  platform::engine::Ref<platform::engine::Text> ScoreText;
  platform::engine::Ref<platform::engine::Graphic> ExtraGraphic;
  platform::engine::Ref<platform::engine::Text> MessageText;
  platform::engine::Ref<platform::engine::Image> MedalImage;
  platform::engine::Ref<platform::engine::Image> BadgeImage;
  platform::engine::Ref<platform::engine::Button> RowButton;
  platform::engine::Ref<platform::engine::GameObject> OtherPart;
  platform::engine::Ref<platform::engine::Behaviour> SelfMarker;
  // The columns' colours (texts and the row button's image) on the row's own background.
  platform::engine::Color EvenColour{0.93f, 0.94f, 0.96f, 1.0f};
  platform::engine::Color OddColour{0.76f, 0.82f, 0.90f, 1.0f};
  platform::engine::Color SelfColour{0.98f, 0.80f, 0.30f, 1.0f};
  // Ranks 1, 2 and 3.
  std::array<platform::engine::Ref<platform::engine::Sprite>, 3> BadgeSprites;
  std::array<platform::engine::Ref<platform::engine::Sprite>, 3> MedalSprites;
  std::array<platform::engine::Ref<platform::engine::Sprite>, 3> ButtonSprites;
  int32_t UserId = 0;

  void Setup(int32_t index, int32_t rank, bool isOwnRow, int32_t userId, bool clickable);
  void HideAll(const std::string& text);
  void OpenProfile();
};

}  // namespace frontend
