#pragma once

// Pieces the view prefabs are built from: UI objects on the UI layer, stretched or placed in
// their parent, with their graphics.
//
//   Ref<GameObject> root = prefab_parts::UiObject("Panel");
//   Ref<Image> frame = prefab_parts::Add<Image>(root, "Frame");          // stretched over root
//   Ref<Text> title = prefab_parts::Add<Text>(root, "Title");
//   prefab_parts::Place(*title->rectTransform(), {0, 0}, {200, 40});    // bottom-left, sized

#include <cstdint>
#include <string>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/vector2.h"

namespace frontend::prefab_parts {

// The layer UI objects live on (the canvases' raycasters look at it).
inline constexpr int32_t kUiLayer = 5;

// An object with a RectTransform on the UI layer, under `parent` when one is given, stretched
// over it.
platform::engine::Ref<platform::engine::GameObject> UiObject(
    std::string name, const platform::engine::Ref<platform::engine::GameObject>& parent = nullptr);

// Anchors and offsets so that the rectangle covers its parent.
void Stretch(platform::engine::RectTransform& rt);
// Anchored at the parent's bottom-left corner with the pivot there: `position` is the offset of
// the bottom-left corner, `size` the size.
void Place(platform::engine::RectTransform& rt, platform::engine::Vector2 position,
           platform::engine::Vector2 size);

// A child UI object holding a new component T (a graphic, a control), stretched over the parent.
template <class T>
platform::engine::Ref<T> Add(const platform::engine::Ref<platform::engine::GameObject>& parent,
                             std::string name) {
  return UiObject(std::move(name), parent)->template AddComponent<T>();
}

}  // namespace frontend::prefab_parts
