#pragma once

// The panel in which the player picks one of four characters before a new campaign starts. The
// main menu prepares it with two mode flags (Setup); each character's toggle selects it, showing
// its portrait, its localised name in its colour and its description; the start button starts
// the campaign of the definition the two flags choose.
//
//   panel->Setup(false, true);        // every item reads its keyModeB entry
//   panel->OnCharacter2Changed(true); // the third character, the start button enabled
//   panel->StartCampaign();
//
// The characters come from a GuyMapping (one GuyMap per key): an item key without an entry gets
// the empty record (no portrait, colour 0) and the start button does nothing for it. Main thread
// only.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/color.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/scriptable_object.h"
#include "platform/engine/core/text_asset.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/text.h"

namespace frontend {

// One character of the mapping asset.
struct GuyMap {
  std::string key;
  // Empty in the empty record.
  std::optional<std::string> characterName;
  platform::engine::Color itemColor{0, 0, 0, 0};
  platform::engine::Color detailColor{0, 0, 0, 0};
  platform::engine::Ref<platform::engine::Sprite> portraitSprite;
};

// The characters' mapping asset (its entries are asset data).
struct GuyMapping final : platform::engine::ScriptableObject {
  std::vector<GuyMap> entries;
  std::string_view GetTypeName() const override { return "GuyMapping"; }
};

struct CharacterItem {
  platform::engine::Ref<platform::engine::Image> frameImage;
  platform::engine::Ref<platform::engine::Image> backImage;
  std::string key;
  std::string keyModeB;
  std::string keyModeA;
  platform::engine::Ref<platform::engine::Image> portrait;
  platform::engine::Ref<platform::engine::Graphic> colorGraphic;
  platform::engine::Ref<platform::engine::Image> detailObject;
  platform::engine::Ref<platform::engine::Sprite> detailSprite;
  platform::engine::Ref<platform::engine::Sprite> desktopPortraitSprite;
  platform::engine::Ref<platform::engine::Text> detailNameText;
  platform::engine::Ref<platform::engine::Text> label;
};

class CharacterSelectPanel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(CharacterSelectPanel);

  static constexpr std::string_view kNamePrefix = "character.name.";
  static constexpr std::string_view kDetailNamePrefix = "character.detail.";
  static constexpr std::string_view kDescriptionPrefix = "character.description.";
  static constexpr std::string_view kModeASuffix = ".a";
  static constexpr std::string_view kSeparator = "\n";
  static constexpr std::string_view kChooseKey = "character.choose";
  static constexpr std::string_view kStartKey = "character.start";
  static constexpr std::string_view kEventName = "character_selected";
  static constexpr std::string_view kSaveNameModeA = "campaign_character_a";
  static constexpr std::string_view kSaveNameOther = "campaign_character";

  std::vector<CharacterItem> items;
  platform::engine::Ref<platform::engine::Image> portraitImage;
  platform::engine::Ref<platform::engine::Image> detailImage;
  platform::engine::Ref<platform::engine::Text> descriptionText;
  platform::engine::Ref<platform::engine::Text> nameText;
  platform::engine::Ref<GuyMapping> guyMapping;
  platform::engine::Ref<platform::engine::GameObject> modeBIndicator;
  platform::engine::Ref<platform::engine::Sprite> normalFrameSprite;
  platform::engine::Ref<platform::engine::Sprite> normalBackSprite;
  platform::engine::Ref<platform::engine::Sprite> selectedFrameSprite;
  platform::engine::Ref<platform::engine::Sprite> selectedBackSprite;
  platform::engine::Ref<platform::engine::Text> startCaption;
  platform::engine::Ref<platform::engine::Selectable> startButton;
  std::vector<GuyMap> entries;
  int32_t selectedIndex = 0;
  bool modeA = false;
  bool modeB = false;
  // (modeA, modeB) = (false, false), (false, true), (true, false), (true, true).
  std::array<platform::engine::Ref<platform::engine::TextAsset>, 4> definitionAssets;

  void Setup(bool setModeA, bool setModeB);
  void Populate(bool setModeA, bool setModeB);
  void SelectCharacter(int32_t index, bool on);
  void OnCharacter0Changed(bool on) { SelectCharacter(0, on); }
  void OnCharacter1Changed(bool on) { SelectCharacter(1, on); }
  void OnCharacter2Changed(bool on) { SelectCharacter(2, on); }
  void OnCharacter3Changed(bool on) { SelectCharacter(3, on); }
  void OnModeBOff(bool on) {
    if (on) Setup(modeA, false);
  }
  void OnModeBOn(bool on) {
    if (on) Setup(modeA, true);
  }
  std::string Description(int32_t index) const;
  // The definition asset the two flags choose.
  const platform::engine::Ref<platform::engine::TextAsset>& ChosenDefinition() const;
  void StartCampaign();

 protected:
  void OnEnable() override;
};

}  // namespace frontend
