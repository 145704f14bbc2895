#pragma once

// Settings for a UI subtree: alpha (multiplied down the tree), interactable and blocksRaycasts
// (each must hold at every group above, up to one that ignores its parents).
//
//   auto group = panel->AddComponent<CanvasGroup>();
//   group->SetAlpha(0.5f);
//   group->SetBlocksRaycasts(false);      // the panel lets pointers through

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"

namespace platform::engine {

class CanvasGroup final : public MonoBehaviour {
 public:
  ENGINE_COMPONENT(CanvasGroup);

  float alpha() const { return alpha_; }
  void SetAlpha(float a);
  bool interactable() const { return interactable_; }
  void SetInteractable(bool v);
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool v);

  // The products and tests over the enabled groups from an object up.
  static float AlphaOf(const GameObject& go);
  static bool AllowsInteraction(const GameObject& go);
  static bool AllowsRaycasts(const GameObject& go);

 protected:
  void OnEnable() override { Changed(); }
  void OnDisable() override { Changed(); }

 private:
  void Changed();
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace platform::engine
