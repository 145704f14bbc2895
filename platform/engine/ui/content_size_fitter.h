#pragma once

// Sizes its own rect to the minimum or preferred size its layout elements give (a list's
// content grows with its rows).
//
//   auto fit = content->AddComponent<ContentSizeFitter>();
//   fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;

#include <cstdint>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/ui/layout_group.h"

namespace platform::engine {

class ContentSizeFitter final : public MonoBehaviour, public ILayoutSelfController {
 public:
  ENGINE_COMPONENT(ContentSizeFitter);
  static void AddRequiredComponents(GameObject& go) { go.EnsureRectTransform(); }
  enum class FitMode : int32_t { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
  void SetLayoutHorizontal() override { Fit(0); }
  void SetLayoutVertical() override { Fit(1); }
  // Asks for a rebuild (call after changing a fit mode).
  void SetDirty();

 protected:
  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }
  void OnRectTransformDimensionsChange() override { SetDirty(); }

 private:
  void Fit(int32_t axis);
};

}  // namespace platform::engine
