#pragma once

// The scale at which a depot's picture spans the width a depot stands on in the level: its view
// takes it when it is made, and the depot tool's cursor while it is armed, so the cursor shows
// the depot as big as it will stand.
//
//   transform->SetLocalScale(GetReferencePoint(view));   // a view, or null for the depot prefab
//
// Main thread only.

#include <optional>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/vector3.h"

namespace frontend {

// The level width (level units) a depot's picture spans.
inline constexpr float kScaleReferenceWidth = 112.5f;

// (s, s, 1) with s = the world width of kScaleReferenceWidth level units over the width of the
// object's sprite (its own renderer's, else its first child's). A null object stands for the
// depot view's prefab. Without a prefab, a sprite or a width: nothing.
std::optional<platform::engine::Vector3> GetReferencePoint(
    const platform::engine::Ref<platform::engine::GameObject>& object);

}  // namespace frontend
