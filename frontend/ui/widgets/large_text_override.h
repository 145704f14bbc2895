#pragma once

// Enlarges the text element on its object while the large-text option is on: a larger font size
// (also the auto-size maximum), a moved anchored position, optionally another auto-sizing, size
// and material, and an extra object shown. It captures the element's values when it wakes and
// applies at start, so texts started after the option changed pick it up (typically at the next
// scene load).
//
//   auto large = label->gameObject()->AddComponent<LargeTextOverride>();
//   large->largeFontSize = 48;
//   large->positionOffset = {0, -6};
//
// Apply works from the captured values (applying twice changes nothing more); Restore puts back
// size, maximum size, position, size delta and material and hides the extra object (the
// auto-sizing switch stays). A material map without the element's material keeps the material.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/scriptable_object.h"
#include "platform/engine/core/vector2.h"
#include "platform/engine/render/material.h"
#include "platform/engine/ui/tmp_text.h"

namespace frontend {

// A normal text material and its large-text counterpart.
struct TextMaterialPair {
  platform::engine::Ref<platform::engine::Material> normal;
  platform::engine::Ref<platform::engine::Material> large;
};

class TextMaterialMap final : public platform::engine::ScriptableObject {
 public:
  std::string_view GetTypeName() const override { return "TextMaterialMap"; }
  // Searched in order; the first pair whose normal material has the element's material name wins.
  std::vector<TextMaterialPair> materials;
};

class LargeTextOverride final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LargeTextOverride);
  // Removed from material names before they are compared (the engine marks copies with it).
  static constexpr std::string_view kMaterialNameNoise = " (Instance)";

  float largeFontSize = 0.0f;
  platform::engine::Vector2 positionOffset;
  bool overrideAutoSizing = false;
  bool autoSizing = false;
  bool overrideSize = false;
  platform::engine::Vector2 size;
  bool swapMaterial = false;
  platform::engine::Ref<TextMaterialMap> materialMap;
  platform::engine::Ref<platform::engine::GameObject> extraObject;

  void Apply();
  void Restore();

 protected:
  void Awake() override;
  void Start() override { Apply(); }

 private:
  platform::engine::Ref<platform::engine::TMP_Text> text_;
  float initialFontSize_ = 0.0f;
  float initialFontSizeMax_ = 0.0f;
  platform::engine::Ref<platform::engine::Material> initialMaterial_;
  std::string initialMaterialName_;
  platform::engine::Vector2 initialAnchoredPosition_;
  platform::engine::Vector2 initialSizeDelta_;
};

}  // namespace frontend
