#pragma once

// Region variants, the language selector and two small components of the panels:
// - RegionalVariant: a shop entry's assets, with an overseas object that replaces the domestic
//   one where it exists (RegionalVariantSet holds them in order).
// - MaterialTimeAnimator advances a float of a material with scaled time.
// - LanguageDropdown lets the player pick the language from a toggle selector; the choice goes to
//   the scene's LanguageManager (the one language-choice component), which applies and stores it.
// - ObjectActivator activates one object (for scene events).
//
//   dropdown->Codes = {"en", "de", "ja"};   // in the selector's order
//   // start: the stored code's toggle is selected (the first when the code is not listed)
//
// Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "base/event.h"
#include "frontend/app/language_manager.h"
#include "frontend/ui/widgets/radio_group.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/scriptable_object.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/sprite.h"

namespace frontend {

struct RegionalVariant {
  std::string Key;
  platform::engine::Ref<platform::engine::Sprite> Icon;
  platform::engine::Ref<platform::engine::GameObject> Linked;
  platform::engine::Ref<platform::engine::GameObject> Default;
  // May be empty.
  platform::engine::Ref<platform::engine::GameObject> Overseas;

  platform::engine::Ref<platform::engine::GameObject> GetActive() const;
};

struct RegionalVariantSet final : platform::engine::ScriptableObject {
  std::vector<RegionalVariant> Variants;
  std::string_view GetTypeName() const override { return "RegionalVariantSet"; }
};

class MaterialTimeAnimator final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(MaterialTimeAnimator);

  static constexpr std::string_view kPropertyName = "_TimeValue";

  platform::engine::Ref<platform::engine::Material> Target;
  float Speed = 1.0f;
  float Value = 0.0f;
  int32_t PropertyId = 0;

 protected:
  void Start() override;
  void Update() override;
};

class LanguageDropdown final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LanguageDropdown);

  platform::engine::Ref<RadioGroup> Selector;
  std::vector<std::string> Codes;
  platform::engine::Ref<LanguageManager> Manager;

  // The selector's index of the stored code (the default code when none is stored); 0 when
  // Codes lacks it.
  int32_t StoredIndex() const;
  // A selector index without a code is logged and ignored.
  void OnSelected(int32_t index);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  platform::engine::ListenerId selectionListener_{};
  bool listening_ = false;
};

class ObjectActivator final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ObjectActivator);

  platform::engine::Ref<platform::engine::GameObject> Target;

  void Activate();
};

}  // namespace frontend
