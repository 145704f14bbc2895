#pragma once

// A user's picture in a frame, with the look the user chose in the online data (OnlineDataCache).
// A frame prefab is itself a ProfilePictureView: its parts replace this view's frame.
//
//   OnlineDataCache::GetByIdThen(view, userId).ThenOrReport();   // picture and frame of the user
//   view->ShowItems({3, 7});                                     // the items of those ids
//
// Main thread only.

#include <cstdint>
#include <vector>

#include "frontend/util/promise.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/image.h"

namespace frontend {

class ProfilePictureView final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ProfilePictureView);

  // The four visual parts (each on a child object): the tinted background, the frame, the
  // picture and the badge.
  platform::engine::Ref<platform::engine::Graphic> tintedGraphic;
  platform::engine::Ref<platform::engine::Image> frameImage;
  platform::engine::Ref<platform::engine::Image> pictureImage;
  platform::engine::Ref<platform::engine::Image> badgeImage;

  // Takes the prefab's parts in place of the view's own: the view keeps its rectangle, scale,
  // picture and colour and gets the new frame.
  static void ReplaceFrame(const platform::engine::Ref<ProfilePictureView>& view,
                           const platform::engine::PrefabRef<ProfilePictureView>& framePrefab);
  // Resolves and applies the picture (kind 1) and the frame (kind 2) of the ids.
  Promise<> ShowItems(const std::vector<int32_t>& ids);
};

}  // namespace frontend
