#pragma once

// The look of a kind of hint: the queue finds a hint's style by its key in the queue's style set.
//
//   Ref<HintStyleSet> styles = ScriptableObject::CreateInstance<HintStyleSet>();
//   HintStyle tip;
//   tip.Key = "tip";
//   tip.PointerPrefab = Resources::Load<Prefab>(popup_prefabs::kFingerPointer);
//   styles->Styles.push_back(tip);
//   tip.TitleKey();                                     // "hint.title.tip"

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/color.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/scriptable_object.h"
#include "platform/engine/render/sprite.h"

namespace frontend {

struct HintStyle {
  // The localisation key of a style's title is this prefix followed by the style key.
  static constexpr std::string_view kTitleKeyPrefix = "hint.title.";

  std::string Key;
  // The tint of the bubble's coloured element.
  platform::engine::Color32 Colour;
  platform::engine::Ref<platform::engine::Sprite> Icon;
  // Carried along for other users of the style set; the hints do not use it.
  platform::engine::Ref<platform::engine::Object> Extra;
  // Instantiated as the finger pointer of hints of this style.
  platform::engine::Ref<platform::engine::Prefab> PointerPrefab;
  // The icon's horizontal anchored position in the bubble.
  float IconOffset = 0.0f;

  std::string TitleKey() const { return std::string(kTitleKeyPrefix) + Key; }
};

// The ordered styles; the first entry of a key wins.
class HintStyleSet final : public platform::engine::ScriptableObject {
 public:
  std::string_view GetTypeName() const override { return "HintStyleSet"; }
  std::vector<HintStyle> Styles;

  // The first style of the key, or an empty style.
  HintStyle Find(std::string_view key) const {
    for (const HintStyle& s : Styles) {
      if (s.Key == key) return s;
    }
    return {};
  }
};

}  // namespace frontend
